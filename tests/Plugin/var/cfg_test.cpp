/*
 * Exercises the configuration reader in layers: PluginCfg splits text into merged sections and
 * entries, Cfg_ParsePropDef decodes one definition, and CfgTable builds classes on top and walks
 * or looks up their definitions. Most tests pass literal text under an invented file name, because
 * that name returns in the messages, which are compared word for word. The two tests of Read use
 * real paths, one of them below a temporary folder. Several CfgTable tests share base_text, so a
 * new entry there shifts the name lists and counts they expect.
 */
#include "cfg.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "temp_dir.h"
#include "trustedfile.h"

namespace {

// The Button line points to two sections: ButtonClass with numbers for the class and ButtonAttr
// with its definitions, while [attributes] serves all classes. The caption entry carries the alias
// "(text)", so a walk leaves it out: four definitions give the three names name, text and style.
// [Styles] is reached through the "@Styles" part of style.
const char *const base_text = "[classes]\n"
                              "Button = ButtonClass:ButtonAttr\n"
                              "[ButtonClass]\n"
                              "f_ampersand = 1\n"
                              "w_char_offset = 2\n"
                              "[ButtonAttr]\n"
                              "caption = (text)string:1:attr:General\n"
                              "style = int:0:attr@Styles:Look:4\n"
                              "[attributes]\n"
                              "name = ident:0:native$14:General\n"
                              "text = string:0:native$15:General\n"
                              "[Styles]\n"
                              "gui_setws = style+1\n";

// Section headers that differ in case are one section, so the three headers here leave two
// sections and b lands behind a. A comment may be indented, and the blanks around key and value in
// "b = 2 " are dropped.
TEST(PluginCfg, MergesSectionsAndComparesNamesWithoutCase)
{
    PluginCfg file;
    std::string error;
    ASSERT_TRUE(file.Parse("[Buttons]\na=1\n[classes]\n  # note = 5\n\n[BUTTONS]\nb = 2 \n",
                           "x.cfg", error))
        << error;
    ASSERT_EQ(file.Sections().size(), 2u);
    const CfgSection *buttons = file.Find("buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->entries.size(), 2u);
    EXPECT_EQ(buttons->entries[1].key, "b");
    EXPECT_EQ(buttons->entries[1].value, "2");
    EXPECT_NE(buttons->Find("A"), nullptr);
    // A section holding just a comment is still found, with an empty entry list, so Find gives a
    // pointer that can be followed here.
    EXPECT_TRUE(file.Find("CLASSES")->entries.empty());
}

// Both spellings are the same key. The query is written like the second entry and still gets 1, so
// the order in the file decides and not the closer spelling.
TEST(PluginCfg, FindsTheFirstOfDuplicateKeys)
{
    PluginCfg file;
    std::string error;
    ASSERT_TRUE(file.Parse("[s]\nwidth=1\nWidth=2\n", "x.cfg", error));
    EXPECT_EQ(file.Find("s")->Find("Width")->value, "1");
}

TEST(PluginCfg, ReportsSyntaxErrorsWithTheirLine)
{
    // "key=" and 252 characters make a line of 256, one more than the reader takes.
    const std::string long_line = "[s]\nkey=" + std::string(252, 'v') + "\n";
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"[s]\nabc\n", "Syntax error in configuration file:\nx.cfg, line 2"},
        {"a = 1\n", "Syntax error in configuration file:\nx.cfg, line 1"},
        {"[s]\n\n[t\n", "Syntax error in configuration file:\nx.cfg, line 3"},
        {long_line, "Syntax error in configuration file:\nx.cfg, line 2"},
    };
    for (const auto &c : cases) {
        PluginCfg file;
        std::string error;
        EXPECT_FALSE(file.Parse(c.text, "x.cfg", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // The counterpart to long_line: 4 + 251 = 255 characters are accepted, and the "\r" before the
    // line feed does not count towards the length.
    PluginCfg file;
    std::string error;
    EXPECT_TRUE(file.Parse("[s]\nkey=" + std::string(251, 'v') + "\r\n", "x.cfg", error));
}

TEST(PluginCfg, ReportsAMissingFile)
{
    PluginCfg file;
    std::string error;
    EXPECT_FALSE(file.Read("/nonexistent/dlp-x.cfg", error));
    EXPECT_EQ(error, "Plug-In configuration file not found:\n/nonexistent/dlp-x.cfg");
}

// The file steers the editor of every user: what is not a regular file of a settings file's
// size, or may be changed by others (itself or a folder it lies in), is refused at once and
// named; a FIFO must not block and /dev/zero must not be read without end.
TEST(PluginCfg, RefusesFilesThatAreNoTrustedRegularFile)
{
    // make prepares the file, and if need be its folder, for one situation. reason is the text
    // expected in brackets in the message; null stands for a file that must be read.
    struct Case {
        const char *what;
        std::function<void(const std::string &dir, const std::string &file)> make;
        const char *reason;
    };
    // Sets the mode with chmod because the mode of a newly created file depends on the umask of
    // whoever runs the tests; a umask of 002 would leave it writable by the group.
    const auto write = [](const std::string &, const std::string &file) {
        write_bytes(file, "[classes]\n");
        chmod(file.c_str(), 0644);
    };
    const Case cases[] = {
        {"fifo",
         [](const std::string &, const std::string &file) {
             // Nobody opens the writing end, so a plain blocking open for reading would hang the
             // test instead of failing it.
             EXPECT_EQ(mkfifo(file.c_str(), 0644), 0);
         },
         "not a regular file"},
        {"endless device",
         [](const std::string &, const std::string &file) {
             // Making a device node needs privileges, a link to an existing one does not.
             EXPECT_EQ(symlink("/dev/zero", file.c_str()), 0);
         },
         "not a regular file"},
        {"too large",
         [](const std::string &, const std::string &file) {
             // Mode 0644 is set as in the good case, so that size remains the reason for refusal.
             // truncate then extends the file to one byte over the limit without writing 16 MB of
             // data.
             write_bytes(file, "");
             chmod(file.c_str(), 0644);
             EXPECT_EQ(truncate(file.c_str(), kMaxSettingsFileSize + 1), 0);
         },
         "larger than 16777216 bytes"},
        {"writable by the group",
         [&](const std::string &dir, const std::string &file) {
             write(dir, file);
             chmod(file.c_str(), 0664);
         },
         "may be changed by other users"},
        {"in a folder others may write",
         [&](const std::string &dir, const std::string &file) {
             // The file itself gets a good mode first, which leaves the folder's 0777 as the
             // reason for refusal.
             write(dir, file);
             chmod(dir.c_str(), 0777);
         },
         "may be changed by other users"},
        {"safe", write, nullptr},
    };
    // A fresh folder for each case keeps a FIFO or link of an earlier case from standing where the
    // next one creates its file.
    for (const Case &c : cases) {
        TempDir root;
        const std::string etc = root / "etc";
        mkdir(etc.c_str(), 0755);
        const std::string file = etc + "/dlp-x.cfg";
        c.make(etc, file);
        PluginCfg cfg;
        std::string error;
        const bool read = cfg.Read(file, error);
        chmod(etc.c_str(), 0755);
        if (!c.reason) {
            EXPECT_TRUE(read) << c.what << ": " << error;
            continue;
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(error,
                  std::string("Plug-In configuration file refused (") + c.reason + "):\n" + file)
            << c.what;
    }
}

// FindClass ignores case, yet head.name keeps the spelling of the file. Of the class section,
// f_ampersand = 1 becomes a bit in flags and w_char_offset is taken as a number; w_edge_offset is
// not in the text and reads as 0. Int returns the caller's default for a key that is absent, here
// 10.
TEST(CfgTable, BuildsTheClassTable)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(base_text, "x.cfg", error)) << error;
    const CfgClass *button = table.FindClass("BUTTON");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->head.name, "Button");
    EXPECT_EQ(button->head.flags, CLASS_F_AMPERSAND);
    EXPECT_EQ(button->head.w_char_offset, 2);
    EXPECT_EQ(button->head.w_edge_offset, 0);
    EXPECT_EQ(button->Int("w_default", 10), 10);
}

TEST(CfgTable, RefusesInconsistentFiles)
{
    // Has all that a table needs except [classes]. Used alone it fails on that section; the cases
    // that put a [classes] section in front get past this check and fail on the Button entry or on
    // a section it names.
    const char *const tail = "[C]\nx=1\n[A]\ny=any:0:attr:G\n[attributes]\nz=any:0:attr:G\n";
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {tail, "Configuration file is inconsistent:\nx.cfg\nSection [classes] does not exist "
               "or is empty."},
        {std::string("[classes]\nButton = :A\n") + tail,
         "Configuration file is inconsistent:\nx.cfg\nEntry \"Button=\" in section [classes] "
         "has illegal format."},
        {std::string("[classes]\nButton = C:\n") + tail,
         "Configuration file is inconsistent:\nx.cfg\nEntry \"Button=\" in section [classes] "
         "has illegal format."},
        {std::string("[classes]\nButton = CA\n") + tail,
         "Configuration file is inconsistent:\nx.cfg\nEntry \"Button=\" in section [classes] "
         "has illegal format."},
        {std::string("[classes]\nButton = C:Missing\n") + tail,
         "Configuration file is inconsistent:\nx.cfg\nSection [Missing] does not exist or is "
         "empty."},
        {"[classes]\nButton = C:A\n[C]\nx=1\n[A]\ny=any:0:attr:G\n",
         "Configuration file is inconsistent:\nx.cfg\nSection [attributes] does not exist or "
         "is empty."},
    };
    for (const auto &c : cases) {
        CfgTable table;
        std::string error;
        EXPECT_FALSE(table.LoadText(c.text, "x.cfg", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A definition's key and value with the fields expected after parsing. In section and defval a
// null pointer means the part was not given, which differs from an empty string.
struct DefCase {
    const char *key;
    const char *value;
    int result;
    const char *name;
    int32_t type;
    int32_t flags;
    int32_t id;
    int32_t kind;
    int32_t native;
    int32_t count;
    const char *category;
    const char *section;
    const char *defval;
};

// The value reads type, id, kind, category and an optional default, parted by colons. In
// "int[3]:5:attr:Layout:0" this gives count 3, id 5 and default "0". The marks in "+*7:*native$10"
// set three flags and leave the numbers 7 and 10. "(text)string" replaces the key caption by the
// name text. No colon after the category gives a null default, a bare colon an empty one, and
// "a:b" stays whole because the default takes the rest of the line.
TEST(CfgParsePropDef, ParsesTheGrammar)
{
    const DefCase cases[] = {
        {"items", "int[3]:5:attr:Layout:0", 0, "items", PTYPE_INT, PDEF_ARRAY, 5, PKIND_ATTR, 0, 3,
         "Layout", nullptr, "0"},
        {"x", "int:+*7:*native$10:Geometry", 0, "x", PTYPE_INT,
         PDEF_PLUS | PDEF_CONST_LINK | PDEF_IDE_ONLY, 7, PKIND_NATIVE, 10, 0, "Geometry", nullptr,
         nullptr},
        {"caption", "(text)string:1:attr:General", 0, "text", PTYPE_STRING, PDEF_ALIAS, 1,
         PKIND_ATTR, 0, 0, "General", nullptr, nullptr},
        {"style", "INT:0:attr@Styles:Look:", 0, "style", PTYPE_INT, 0, 0, PKIND_ATTR, 0, 0, "Look",
         "Styles", ""},
        {"p", "path:2:attr:Files:a:b", 0, "p", PTYPE_PATH, 0, 2, PKIND_ATTR, 0, 0, "Files", nullptr,
         "a:b"},
    };
    for (const DefCase &c : cases) {
        prop_def def;
        PropDefText text;
        ASSERT_EQ(Cfg_ParsePropDef(c.key, c.value, &def, text), c.result) << c.value;
        EXPECT_STREQ(def.name, c.name);
        EXPECT_EQ(def.type, c.type) << c.value;
        EXPECT_EQ(def.flags, c.flags) << c.value;
        EXPECT_EQ(def.id, c.id) << c.value;
        EXPECT_EQ(def.kind, c.kind) << c.value;
        EXPECT_EQ(def.native, c.native) << c.value;
        EXPECT_EQ(def.count, c.count) << c.value;
        EXPECT_EQ(def.index, -1);
        EXPECT_STREQ(def.category, c.category);
        EXPECT_STREQ(def.section, c.section);
        EXPECT_STREQ(def.defval, c.defval);
    }
}

// Each value spoils one part of an otherwise usable definition. Among the limits, native$0 and a
// negative id are refused, and the last value has a category of 34 characters.
TEST(CfgParsePropDef, RefusesUnusableDefinitions)
{
    const std::string long_name(32, 'n');
    const char *const values[] = {
        "int[x]:5:attr:Layout",
        "int:5:native$0:G",
        "int:5:attr@:G",
        "int:5:attr",
        "number:5:attr:G",
        "int:x:attr:G",
        "int:5:nat:G",
        "int[]:5:attr:G",
        "()int:5:attr:G",
        "(a:5:attr:G",
        "int:5:native$:G",
        "int:-5:attr:G",
        "int:5:attr:0123456789012345678901234567890123",
    };
    for (const char *value : values) {
        prop_def def;
        PropDefText text;
        EXPECT_EQ(Cfg_ParsePropDef("k", value, &def, text), -1) << value;
    }
    prop_def def;
    PropDefText text;
    // The value is well formed here, so the 32-character key alone causes the refusal.
    EXPECT_EQ(Cfg_ParsePropDef(long_name.c_str(), "int:5:attr:G", &def, text), -1);
}

// Lists the names a walk delivers, in order. A state of 0 ends the walk both at the end of the
// definitions and at an unusable entry, so the list alone cannot tell these apart; a test that
// needs to know walks by itself and looks at error.
std::vector<std::string> Names(const CfgTable &table, const char *class_name)
{
    std::vector<std::string> names;
    prop_def def;
    PropDefText text;
    std::string error;
    for (int state = table.FirstPropDef(class_name, &def, text, error); state;
         state = table.NextPropDef(class_name, state, &def, text, error))
        names.emplace_back(def.name);
    return names;
}

// Common definitions from [attributes] come ahead of the class's own. A class that is not in the
// table is no error for a walk: it yields the common ones.
TEST(CfgTable, EnumeratesCommonThenClassDefinitionsSkippingAliases)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(base_text, "x.cfg", error)) << error;
    EXPECT_EQ(Names(table, "button"), (std::vector<std::string>{"name", "text", "style"}));
    EXPECT_EQ(Names(table, "Unknown"), (std::vector<std::string>{"name", "text"}));
}

// The place of a walk lives in the returned state. Were it kept in the table, the inner walk would
// use up the outer one and leave 3 pairs instead of 3 * 3 = 9.
TEST(CfgTable, NestedWalksKeepTheirOwnPlace)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(base_text, "x.cfg", error));
    std::vector<std::string> pairs;
    // The outer walk needs its own def and text, since outer.name is still read while the inner
    // names are being joined to it.
    prop_def outer;
    PropDefText outer_text;
    for (int a = table.FirstPropDef("Button", &outer, outer_text, error); a;
         a = table.NextPropDef("Button", a, &outer, outer_text, error)) {
        for (const std::string &inner : Names(table, "Button"))
            pairs.push_back(std::string(outer.name) + "/" + inner);
    }
    EXPECT_EQ(pairs.size(), 9u);
    EXPECT_EQ(pairs.back(), "style/style");
}

// The second [ButtonAttr] merges into the first, so bad stands behind caption and style. Loading
// succeeds all the same: the entry is judged when the walk reaches it, after three good names.
TEST(CfgTable, StopsAtAnUnusableEntryWithItsMessage)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(std::string(base_text) + "[ButtonAttr]\nbad = int:x:attr:G\n",
                               "x.cfg", error));
    EXPECT_EQ(Names(table, "Button"), (std::vector<std::string>{"name", "text", "style"}));
    prop_def def;
    PropDefText text;
    // Runs the walk down to state 0, because error is filled by the call that meets the bad entry.
    int state = table.FirstPropDef("Button", &def, text, error);
    while (state)
        state = table.NextPropDef("Button", state, &def, text, error);
    EXPECT_EQ(error, "Unable to obtain attribute definition:\nThe configuration file seems to "
                     "be inconsistent\n(entry \"bad=\" for class \"Button\" has illegal format).");
}

// A second LoadText adds to the table instead of replacing it. The y.cfg text has neither
// [classes] nor [attributes] and would be refused in an empty table; it passes because those
// sections are there from x.cfg. The new border goes to the end of ButtonAttr.
TEST(CfgTable, ATableReadAgainKnowsTheDefinitionsAdded)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(base_text, "x.cfg", error));
    ASSERT_TRUE(table.LoadText("[ButtonAttr]\nborder = int:0:attr:Look:2\n[Extra]\na = 1\n",
                               "y.cfg", error))
        << error;
    EXPECT_EQ(Names(table, "Button"),
              (std::vector<std::string>{"name", "text", "style", "border"}));
    prop_def def;
    PropDefText text;
    ASSERT_EQ(table.FindPropDef(table.FindClass("Button"), "border", &def, text), 0);
    EXPECT_STREQ(def.defval, "2");
}

// A load asks for the same few names object after object; each answer is the definition of
// that class as the table stands now, also after it was read again.
TEST(CfgTable, AsksAgainAnswerAsTheTableStands)
{
    CfgTable table;
    std::string error;
    // Both classes define style, with defaults "4" and "x". An answer remembered by name alone
    // would hand one class the definition of the other.
    ASSERT_TRUE(table.LoadText(std::string(base_text) +
                                   "[classes]\nLabel = LabelClass:LabelAttr\n[LabelClass]\n"
                                   "f_ampersand = 0\n[LabelAttr]\nstyle = string:0:attr:Look:x\n",
                               "x.cfg", error))
        << error;
    // Copies the default into a string before def and text go out of scope, and turns a failed
    // lookup into "absent", so that one comparison covers both outcomes.
    const auto defval = [&](const char *cls, const char *name) {
        prop_def def;
        PropDefText text;
        return table.FindPropDef(table.FindClass(cls), name, &def, text) == 0
                   ? std::string(def.defval ? def.defval : "")
                   : std::string("absent");
    };
    // The second round asks for what was just answered, including the failed lookup of border, so
    // a remembered answer must equal the first one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(defval("Button", "style"), "4");
        EXPECT_EQ(defval("Label", "style"), "x");
        EXPECT_EQ(defval("Button", "border"), "absent");
    }
    // After this load the earlier "absent" for border is out of date and has to become "2", while
    // the two style answers stay.
    ASSERT_TRUE(table.LoadText("[ButtonAttr]\nborder = int:0:attr:Look:2\n", "y.cfg", error))
        << error;
    EXPECT_EQ(defval("Button", "border"), "2");
    EXPECT_EQ(defval("Button", "style"), "4");
    EXPECT_EQ(defval("Label", "style"), "x");
}

// A lookup finds alias entries, which a walk skips: CAPTION leads to the definition named text
// with PDEF_ALIAS set. Name comes from [attributes], so the common definitions are searched as
// well. A null class gives -1 like an unknown name, so the result of FindClass can be passed on
// unchecked.
TEST(CfgTable, FindsDefinitionsByNameAndAlias)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText(base_text, "x.cfg", error));
    const CfgClass *button = table.FindClass("Button");
    prop_def def;
    PropDefText text;
    ASSERT_EQ(table.FindPropDef(button, "CAPTION", &def, text), 0);
    EXPECT_STREQ(def.name, "text");
    EXPECT_TRUE(def.flags & PDEF_ALIAS);
    ASSERT_EQ(table.FindPropDef(button, "Name", &def, text), 0);
    EXPECT_EQ(def.native, NATIVE_NAME);
    EXPECT_EQ(table.FindPropDef(nullptr, "style", &def, text), -1);
    EXPECT_EQ(table.FindPropDef(button, "absent", &def, text), -1);
}

}  // namespace
