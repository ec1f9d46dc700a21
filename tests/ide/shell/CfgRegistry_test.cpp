/*
 * Checks the settings access layer from the bottom up: first the text forms of booleans, colours
 * and hex numbers as pure conversions, then the same forms written to and read from a profile,
 * then numbered lists and batched writes. The parsers take a string_view by reference and move it
 * past what they read, which is how the compound forms are built from single fields. Getters with
 * a target argument leave the target alone when nothing usable is stored, so the tests preset it
 * to a recognisable value. The tests on CfgProfileTest share one stored profile within a test, and
 * later steps build on what earlier ones wrote.
 */
#include "shell/CfgRegistry.h"

#include "cfgtestprofile.h"

namespace {

using CfgRegistryTest = CfgProfileTest;

// Letter case and leading blanks or tabs are ignored, but a trailing blank makes the word unknown.
// One field is consumed up to and including the comma even when it does not parse: "Truely,On"
// fails and still leaves "On" for the next read. Cfg_ParseHex behaves differently on failure.
TEST(CfgForms, BooleanTexts)
{
    struct Case {
        const char *text;
        bool parses;
        bool value;
        const char *rest;
    };
    const Case cases[] = {
        {" on", true, true, ""},
        {"FALSE", true, false, ""},
        {"True", true, true, ""},
        {"oFf", true, false, ""},
        {"\tTrue,Off", true, true, "Off"},
        {"yes", false, false, ""},
        {"", false, false, ""},
        {"on ", false, false, ""},
        {"1", false, false, ""},
        {"Truely,On", false, false, "On"},
    };
    for (const Case &c : cases) {
        std::string_view text = c.text;
        // Starts as the opposite of the expected result, so a parser that reports success without
        // storing anything fails the test.
        bool value = !c.value;
        EXPECT_EQ(Cfg_ParseBool(text, value), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(text, c.rest) << c.text;
    }
    EXPECT_STREQ(Cfg_FormatTrueFalse(true), "True");
    EXPECT_STREQ(Cfg_FormatTrueFalse(false), "False");
    EXPECT_STREQ(Cfg_FormatOnOff(true), "On");
    EXPECT_STREQ(Cfg_FormatOnOff(false), "Off");
}

// Three components are required, and text after the third is ignored. An empty component counts as
// 0, and digits are read up to the first other character, so "12abc" gives 12. Only the low byte
// of each number is kept: 300 becomes 44, 256 becomes 0, -1 becomes 255, and 99999999999
// (0x174876E7FF) also ends as 255.
TEST(CfgForms, ColourTexts)
{
    struct Case {
        const char *text;
        bool parses;
        CfgColorRef color;
    };
    const Case cases[] = {
        {"255, 128,0", true, Cfg_RGB(255, 128, 0)},
        {"1,2,3,4", true, Cfg_RGB(1, 2, 3)},
        {",,", true, Cfg_RGB(0, 0, 0)},
        {"300,256,-1", true, Cfg_RGB(44, 0, 255)},
        {"12abc,7,99999999999", true, Cfg_RGB(12, 7, 99999999999ull & 0xFFFFFFFF)},
        {"255,128", false, 0},
        {"255", false, 0},
        {"", false, 0},
    };
    for (const Case &c : cases) {
        CfgColorRef color = 0x123456;
        EXPECT_EQ(Cfg_ParseColor(c.text, color), c.parses) << c.text;
        EXPECT_EQ(color, c.parses ? c.color : 0x123456u) << c.text;
    }
}

// The prefix is optional and blanks around the digits are skipped. Values keep their low 32 bits,
// so 0x1ffffffff reads as 0xffffffff, which is -1; a minus sign is refused, since negative numbers
// are stored in that form. A blank or a lone comma yields 0, but an empty text fails, which lets
// compound forms notice a missing field.
TEST(CfgForms, HexTexts)
{
    struct Case {
        const char *text;
        bool parses;
        int32_t value;
        const char *rest;
    };
    const Case cases[] = {
        {"0x1f", true, 31, ""},
        {"0X1F", true, 31, ""},
        {"1F", true, 31, ""},
        {"0x", true, 0, ""},
        {" ", true, 0, ""},
        {"0xffffffff", true, -1, ""},
        {"0x1ffffffff", true, -1, ""},
        {" 0x10 ,0x20", true, 16, "0x20"},
        {",x", true, 0, "x"},
        {"", false, 0, ""},
        {"0x12 34", false, 0, "0x12 34"},
        {"g", false, 0, "g"},
        {"-1", false, 0, "-1"},
    };
    for (const Case &c : cases) {
        std::string_view text = c.text;
        int32_t value = 77;
        EXPECT_EQ(Cfg_ParseHex(text, value), c.parses) << c.text;
        EXPECT_EQ(value, c.parses ? c.value : 77) << c.text;
        // On failure the text must be left whole, unlike with Cfg_ParseBool.
        EXPECT_EQ(text, c.rest) << c.text;
    }
    EXPECT_EQ(Cfg_FormatHex(-1), "0xffffffff");
    EXPECT_EQ(Cfg_FormatHex(0x1f), "0x1f");
    EXPECT_EQ(Cfg_FormatHex(0), "0x0");
}

// A target changes only when all its fields were read. After "0x1" the second field of the point
// finds an empty text and fails, so the point must still be 16,32 rather than 1,32.
TEST(CfgForms, CompoundHexTextsParseWholeOrNotAtAll)
{
    CfgPoint point{5, 6};
    std::string_view text = "0x10,0x20";
    EXPECT_TRUE(Cfg_ParsePoint(text, point));
    EXPECT_EQ(point, (CfgPoint{16, 32}));
    text = "0x1";
    EXPECT_FALSE(Cfg_ParsePoint(text, point));
    EXPECT_EQ(point, (CfgPoint{16, 32}));

    CfgRect rect{1, 2, 3, 4};
    text = "0xa,0xb,0xc";
    EXPECT_FALSE(Cfg_ParseRect(text, rect));
    EXPECT_EQ(rect, (CfgRect{1, 2, 3, 4}));
    text = "0xa,0xb,0xc,0xd";
    EXPECT_TRUE(Cfg_ParseRect(text, rect));
    EXPECT_EQ(Cfg_FormatRect(rect), "0xa,0xb,0xc,0xd");

    CfgPlacement maximized;
    maximized.flags = CfgPlacement::RestoreToMaximized;
    maximized.showCmd = CfgPlacement::ShowMaximized;
    maximized.minPosition = {-1, -1};
    maximized.maxPosition = {-4, -4};
    maximized.normalPosition = {10, 20, 810, 620};
    // Ten fields in a fixed order: flags, show command, minimized x and y, maximized x and y, then
    // left, top, right and bottom. Negative coordinates are written as 32-bit patterns, so -4
    // becomes 0xfffffffc, and 810 becomes 0x32a.
    std::string stored = Cfg_FormatPlacement(maximized);
    EXPECT_EQ(stored, "0x2,0x3,0xffffffff,0xffffffff,0xfffffffc,0xfffffffc,0xa,0x14,0x32a,0x26c");
    CfgPlacement read;
    text = stored;
    EXPECT_TRUE(Cfg_ParsePlacement(text, read));
    EXPECT_EQ(read, maximized);

    CfgPlacement untouched;
    text = "0x2,0x3,0x0,0x0,0x0,0x0,0x0,0x0,0x0";  // nine fields
    EXPECT_FALSE(Cfg_ParsePlacement(text, untouched));
    EXPECT_EQ(untouched, CfgPlacement{});
}

// A stored empty string is treated like an absent one: the result is empty and the target keeps
// "kept". Section and value names are found whatever their letter case.
TEST_F(CfgRegistryTest, StringsAndIntegers)
{
    std::string out = "kept";
    EXPECT_EQ(Cfg_GetString("S", "absent", out), "");
    Cfg_WriteString("S", "empty", "");
    EXPECT_EQ(Cfg_GetString("S", "empty", out), "");
    EXPECT_EQ(out, "kept");
    Cfg_WriteString("S", "text", "value");
    EXPECT_EQ(Cfg_GetString("s", "TEXT", out), "value");
    EXPECT_EQ(out, "value");
    Cfg_DeleteValue("S", "text");
    EXPECT_EQ(Cfg_GetString("S", "text"), "");

    int target = 42;
    EXPECT_EQ(Cfg_GetInt("S", "absent", target), 0);
    EXPECT_EQ(Cfg_GetInt("S", "absent"), 0);
    Cfg_WriteInt("S", "negative", -5);
    // With a target a negative number is refused, returning 0 and leaving 42 in place; without one
    // the raw -5 comes back. Code that needs negative values must use the second form.
    EXPECT_EQ(Cfg_GetInt("S", "negative", target), 0);
    EXPECT_EQ(Cfg_GetInt("S", "negative"), -5);
    Cfg_WriteString("S", "string", "7");  // an integer must be stored as one
    EXPECT_EQ(Cfg_GetInt("S", "string", target), 0);
    EXPECT_EQ(target, 42);
    Cfg_WriteInt("S", "number", 7);
    EXPECT_EQ(Cfg_GetInt("S", "number", target), 7);
    EXPECT_EQ(target, 7);

    // Sections live below the profile root; deleting one deletes its sub-keys.
    Cfg_WriteString("S\\Deep", "x", "1");
    EXPECT_EQ(User().GetString(kProfileKey + "\\S\\Deep", "x"), "1");
    Cfg_DeleteKey("S");
    EXPECT_FALSE(User().KeyExists(kProfileKey + "\\S"));
}

// Cfg_GetBool and Cfg_GetColor return the value itself, so false or 0 may mean either a stored
// value or nothing usable; the target shows which. Cfg_GetHex, Cfg_GetPoint and Cfg_GetPlacement
// return whether the text parsed.
TEST_F(CfgRegistryTest, StoredForms)
{
    bool flag = true;
    EXPECT_FALSE(Cfg_GetBool("S", "absent", flag));
    EXPECT_TRUE(flag);
    Cfg_WriteString("S", "bad", "yes");
    EXPECT_FALSE(Cfg_GetBool("S", "bad", flag));
    EXPECT_TRUE(flag);
    Cfg_WriteBoolOnOff("S", "onoff", false);
    // The same return value as for "bad" above, but this time the target is written.
    EXPECT_FALSE(Cfg_GetBool("S", "onoff", flag));
    EXPECT_FALSE(flag);
    Cfg_WriteBoolTrueFalse("S", "truefalse", true);
    EXPECT_TRUE(Cfg_GetBool("S", "truefalse", flag));
    EXPECT_EQ(Cfg_GetString("S", "onoff"), "Off");
    EXPECT_EQ(Cfg_GetString("S", "truefalse"), "True");

    CfgColorRef color = 1;
    EXPECT_EQ(Cfg_GetColor("S", "absent", color), 0u);
    EXPECT_EQ(color, 1u);
    Cfg_WriteColor("S", "color", Cfg_RGB(255, 128, 0));
    EXPECT_EQ(Cfg_GetString("S", "color"), "255,128,0");
    EXPECT_EQ(Cfg_GetColor("S", "color", color), Cfg_RGB(255, 128, 0));
    EXPECT_EQ(color, Cfg_RGB(255, 128, 0));

    int32_t hex = 9;
    EXPECT_FALSE(Cfg_GetHex("S", "absent", hex));
    Cfg_WriteHex("S", "hex", -2);
    EXPECT_EQ(Cfg_GetString("S", "hex"), "0xfffffffe");
    EXPECT_TRUE(Cfg_GetHex("S", "hex", hex));
    EXPECT_EQ(hex, -2);

    CfgPoint point{1, 2};
    Cfg_WriteString("S", "point", "0x10");
    EXPECT_FALSE(Cfg_GetPoint("S", "point", point));
    EXPECT_EQ(point, (CfgPoint{1, 2}));
    Cfg_WritePoint("S", "point", {1920, 1080});
    EXPECT_EQ(Cfg_GetString("S", "point"), "0x780,0x438");
    EXPECT_TRUE(Cfg_GetPoint("S", "point", point));
    EXPECT_EQ(point, (CfgPoint{1920, 1080}));

    CfgPlacement placement;
    placement.normalPosition = {-4, -4, 100, 100};
    Cfg_WritePlacement("S", "placement", placement);
    CfgPlacement read;
    EXPECT_TRUE(Cfg_GetPlacement("S", "placement", read));
    EXPECT_EQ(read, placement);
}

// Names match in any letter case and give the table's value, which need not be a position:
// "PLUG-IN" gives 100. "Compact" is a real 0 and reaches the target, whereas an empty or absent
// text returns 0 and leaves 42.
TEST_F(CfgRegistryTest, Enumerations)
{
    struct Case {
        const char *stored;  // null: absent
        int result;
        int target;
    };
    const Case cases[] = {
        {"text_lf", 5, 5}, {"BinaryPROGv6", 3, 3}, {"PLUG-IN", 100, 100}, {"Compact", 0, 0},
        {"", 0, 42},       {nullptr, 0, 42},
    };
    for (const Case &c : cases) {
        if (c.stored)
            Cfg_WriteString("S", "mode", c.stored);
        else
            Cfg_DeleteValue("S", "mode");
        int target = 42;
        EXPECT_EQ(Cfg_GetEnum("S", "mode", Cfg_FileModeNames, target), c.result)
            << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(target, c.target) << (c.stored ? c.stored : "(absent)");
    }
    Cfg_WriteEnum("S", "codepage", Cfg_CodepageNames, CfgCodepage_ISO8859_1);
    EXPECT_EQ(Cfg_GetString("S", "codepage"), "ISO 8859-1");
    Cfg_WriteEnum("S", "shape", Cfg_CursorShapeNames, CfgCursorShape_Underline);
    EXPECT_EQ(Cfg_GetString("S", "shape"), "Underline");
}

// A list is a key holding names under "1", "2" and so on, the count under "Total", and one sub-key
// per entry for that entry's own values. Value names count from 1 but the index argument counts
// from 0, so index 1 fetches the name stored as "2".
TEST_F(CfgRegistryTest, ListsRoundTrip)
{
    EXPECT_EQ(Cfg_GetListCount("Server"), 0);
    EXPECT_EQ(Cfg_AppendListItem("Server", "alpha"), "Server\\alpha");
    EXPECT_EQ(Cfg_AppendListItem("Server", "Beta/2"), "Server\\Beta/2");
    Cfg_WriteString("Server\\Beta/2", "Title", "second");
    EXPECT_EQ(Cfg_GetListCount("Server"), 2);
    EXPECT_EQ(Cfg_GetInt("Server", "Total"), 2);
    EXPECT_EQ(Cfg_GetString("Server", "2"), "Beta/2");
    EXPECT_EQ(Cfg_GetListItemKey("Server", 1), "Server\\Beta/2");
    EXPECT_EQ(Cfg_GetListItemKey("Server", 2), "");
    EXPECT_EQ(Cfg_GetListItemKey("Server", -1), "");
    // The search ignores case, yet the key comes back in the stored spelling.
    EXPECT_EQ(Cfg_FindListItemKey("Server", "BETA/2"), "Server\\Beta/2");
    EXPECT_EQ(Cfg_FindListItemKey("Server", "gamma"), "");
    EXPECT_EQ(Cfg_ListItemName("Server\\Beta/2"), "Beta/2");
    // The name is what follows the first backslash, so a nested path stays together.
    EXPECT_EQ(Cfg_ListItemName("Debug\\a\\b"), "a\\b");
    EXPECT_EQ(Cfg_ListItemName("Server"), "");

    Cfg_ClearList("Server");
    EXPECT_EQ(Cfg_GetListCount("Server"), 0);
    EXPECT_EQ(Cfg_GetString("Server", "1"), "");
    EXPECT_FALSE(User().KeyExists(kProfileKey + "\\Server\\Beta/2"));
    EXPECT_EQ(User().Values(kProfileKey + "\\Server").size(), 1u);  // Total = 0
}

// Entries with values of their own cannot differ only in case: they would share one sub-key.
TEST_F(CfgRegistryTest, EntriesWithValuesMustDifferBeyondCase)
{
    EXPECT_EQ(Cfg_AppendListEntry("Debug", "Test"), "Debug\\Test");
    EXPECT_EQ(Cfg_AppendListEntry("Debug", "test"), "");
    // An empty result is the refusal. The empty name and the backslash below are refused too,
    // since neither can name a single sub-key of its own; the final count of 2 shows that refused
    // names add nothing.
    EXPECT_EQ(Cfg_AppendListEntry("Debug", "TEST"), "");
    EXPECT_EQ(Cfg_AppendListEntry("Debug", ""), "");
    EXPECT_EQ(Cfg_AppendListEntry("Debug", "\\"), "");
    EXPECT_EQ(Cfg_AppendListEntry("Debug", "Test 2"), "Debug\\Test 2");
    EXPECT_EQ(Cfg_GetListCount("Debug"), 2);
    // Plain name lists may hold names that differ only in case.
    Cfg_AppendListItem("Recent File List", "/a.prog");
    Cfg_AppendListItem("Recent File List", "/A.prog");
    EXPECT_EQ(Cfg_GetListCount("Recent File List"), 2);
}

TEST_F(CfgRegistryTest, DamagedListsStayHarmless)
{
    // "Total" 3 with the second name missing: that entry's name is empty.
    Cfg_WriteInt("Debug", "Total", 3);
    Cfg_WriteString("Debug", "1", "one");
    Cfg_WriteString("Debug", "3", "three");
    Cfg_WriteInt("Debug", "CurrentSession", 0);
    Cfg_WriteString("Debug\\one", "Command", "run");
    EXPECT_EQ(Cfg_GetListCount("Debug"), 3);
    // The key of a nameless entry is the list's key plus a backslash. Deleting it carelessly would
    // take the whole list, which is why the steps below check that the list's own key survives.
    EXPECT_EQ(Cfg_GetListItemKey("Debug", 1), "Debug\\");
    EXPECT_EQ(Cfg_ListItemName(Cfg_GetListItemKey("Debug", 1)), "");

    // Clearing deletes the entries, not the list's own key with its other values.
    Cfg_ClearList("Debug");
    EXPECT_EQ(Cfg_GetInt("Debug", "CurrentSession"), 0);
    EXPECT_FALSE(User().KeyExists(kProfileKey + "\\Debug\\one"));
    EXPECT_EQ(Cfg_GetString("Debug", "3"), "");
    Cfg_DeleteKey("Debug\\");
    EXPECT_TRUE(User().KeyExists(kProfileKey + "\\Debug"));

    // A huge "Total" counts only as far as names are stored.
    Cfg_WriteInt("Server", "Total", 0x7FFFFFFF);
    Cfg_WriteString("Server", "1", "a");
    Cfg_WriteString("Server", "2", "b");
    EXPECT_EQ(Cfg_GetListCount("Server"), 2);
    EXPECT_EQ(Cfg_AppendListItem("Server", "c"), "Server\\c");
    EXPECT_EQ(Cfg_GetInt("Server", "Total"), 3);
    // A negative total counts as an empty list.
    Cfg_WriteInt("Passwords", "Total", -1);
    EXPECT_EQ(Cfg_GetListCount("Passwords"), 0);
}

// While a CfgWriteBatch is alive, changes do not reach the file; leaving its scope writes them.
// The first write gives the file an inode to compare with, which must hold through twenty appends
// and differ after the closing brace.
TEST_F(CfgRegistryTest, BatchWritesTheProfileOnce)
{
    Cfg_WriteString("S", "first", "1");
    ino_t before = ProfileInode();
    {
        CfgWriteBatch batch;
        for (int i = 0; i < 20; ++i)
            Cfg_AppendListItem("FindHistory", "text " + std::to_string(i));
        EXPECT_EQ(ProfileInode(), before);
    }
    EXPECT_NE(ProfileInode(), before);
    EXPECT_EQ(Cfg_GetListCount("FindHistory"), 20);
}

}  // namespace
