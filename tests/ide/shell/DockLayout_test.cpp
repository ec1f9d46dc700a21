/*
 * Checks a store of docking-window entries, where an entry is a list of key=value fields
 * identified by its name field. Set validates and admits one entry, Value joins the entries behind
 * a "layout2" header, and Parse fills a store from such a string. The round-trip tests feed the
 * Value of one object to the Parse of another and compare whole strings, so the field text must
 * survive unchanged.
 */
#include "shell/DockLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kVariables = "name=VariableWindow;caption=;state=2099196;dir=2;layer=0;row=1;"
                               "pos=0;prop=100000;bestw=476;besth=300;minw=-1;minh=-1;maxw=-1;"
                               "maxh=-1;floatx=-1;floaty=-1;floatw=476;floath=360";
const std::string kOutput = "name=OutputWindow;caption=;state=2099196;dir=3;layer=0;row=0;pos=0;"
                            "prop=100000;bestw=-1;besth=160";

TEST(DockLayout, EntriesRoundTripThroughTheStoredValue)
{
    DockLayout layout;
    ASSERT_TRUE(layout.Set(kVariables));
    ASSERT_TRUE(layout.Set(kOutput));
    DockLayout read;
    read.Parse(layout.Value());
    EXPECT_EQ(read.Get("VariableWindow"), kVariables);
    EXPECT_EQ(read.Get("OutputWindow"), kOutput);
    EXPECT_EQ(read.Value(), "layout2|" + kVariables + "|" + kOutput + "|");
    EXPECT_EQ(read.Get("CallstackWindow"), "");
}

TEST(DockLayout, ANewEntryReplacesTheWindowsEarlierOne)
{
    DockLayout layout;
    layout.Set(kOutput);
    const std::string floated = "name=OutputWindow;state=16385;floatx=10;floaty=20";
    // The new entry replaces the old one as a whole: caption, dir and the other earlier fields are
    // not merged into it.
    ASSERT_TRUE(layout.Set(floated));
    EXPECT_EQ(layout.Value(), "layout2|" + floated + "|");
}

// What the docking manager would refuse (its reader asserts) or could not tell apart.
TEST(DockLayout, MalformedEntriesAreRefused)
{
    const char *const malformed[] = {
        "",
        "caption=Output;dir=3",                 // no name
        "name=OutputWindow;dir=three",          // not a number
        "name=OutputWindow;dir=",               // no number
        "name=OutputWindow;dock=3",             // a field the manager does not know
        "name=OutputWindow;dir",                // no value
        "name=Out;put;dir=3",                   // a delimiter in the name
        "name=OutputWindow;bestw=99999999999",  // out of range
        "name=OutputWindow|name=Other",         // two entries
    };
    for (const char *entry : malformed) {
        DockLayout layout;
        EXPECT_FALSE(layout.Set(entry)) << entry;
        // A refused entry must leave nothing behind, not even the fields that were valid.
        EXPECT_TRUE(layout.Empty()) << entry;
    }
}

TEST(DockLayout, ADamagedValueLosesOnlyTheDamagedEntries)
{
    DockLayout layout;
    // The first entry has a non-numeric dir and the last has no fields, so just the middle one
    // survives.
    layout.Parse("layout2|name=OutputWindow;dir=x|" + kVariables + "|garbage|");
    EXPECT_EQ(layout.Value(), "layout2|" + kVariables + "|");

    // No text, another header and no header at all. The object still holds an entry from the parse
    // above, so an empty result also shows that Parse discards the earlier content.
    for (const std::string &value : {std::string(), "layout1|" + kVariables + "|", kVariables}) {
        layout.Parse(value);
        EXPECT_TRUE(layout.Empty()) << value;
    }
}

TEST(DockLayout, EscapedDelimitersStayInsideTheirField)
{
    DockLayout layout;
    // The caption holds an escaped semicolon and an escaped bar, which must end neither the field
    // nor the entry. The escapes are still in the text that Get returns.
    const std::string entry = "name=DialogPropertyWindow;caption=a\\;b\\|c;dir=2";
    ASSERT_TRUE(layout.Set(entry));
    DockLayout read;
    read.Parse(layout.Value());
    EXPECT_EQ(read.Get("DialogPropertyWindow"), entry);
}

}  // namespace
