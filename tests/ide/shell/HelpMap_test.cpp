/*
 * Parses literal help map text with HelpMap_Parse and looks the entries up by key, checking which
 * lines become an entry and which value is kept.
 */
#include "shell/HelpMap.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpMap, ReadsQuotedAndUnquotedEntries)
{
    // The three lines differ in blanks, quotes, line ending and the case of the word target; none
    // of that may reach the stored values.
    HelpMap map = HelpMap_Parse("HIDD_FIND = find.html : target=main\n"
                                "HIDD_REPLACE=\"replace page.html\" : TARGET=\"a b\"\r\n"
                                "Key__PRINT =print.html:Target=side  \n");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map["HIDD_FIND"].file, "find.html");
    EXPECT_EQ(map["HIDD_FIND"].target, "main");
    EXPECT_EQ(map["HIDD_REPLACE"].file, "replace page.html");
    EXPECT_EQ(map["HIDD_REPLACE"].target, "a b");
    EXPECT_EQ(map["Key__PRINT"].file, "print.html");
    EXPECT_EQ(map["Key__PRINT"].target, "side");
}

TEST(HelpMap, ALaterDuplicateWins)
{
    HelpMap map = HelpMap_Parse("A=one.html:target=x\nA=two.html:target=y\n");
    EXPECT_EQ(map["A"].file, "two.html");
}

TEST(HelpMap, SkipsLinesOfAnotherForm)
{
    // A leading blank, a missing equals sign or colon, another word than target, or an unclosed
    // quote drops the line.
    const char *lines[] = {
        "# A=x.html:target=y", " A=x.html:target=y",  "A x.html:target=y",   "A=x.html target=y",
        "A=x.html:goal=y",     "A=\"x.html:target=y", "A=x.html:target=\"y",
    };
    for (const char *line : lines)
        EXPECT_TRUE(HelpMap_Parse(line).empty()) << line;
}

TEST(HelpMap, ReadsLongLinesWhole)
{
    std::string file(2000, 'f');
    // The second line has 1501 characters and no equals sign; a size of 1 shows that no part of it
    // became an entry.
    HelpMap map = HelpMap_Parse("LONG=" + file + ":target=t\nB" + std::string(1500, 'x') + "\n");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map["LONG"].file, file);
    EXPECT_EQ(map["LONG"].target, "t");
}

}  // namespace
