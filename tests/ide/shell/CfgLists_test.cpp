/*
 * Checks the lists and settings the shell keeps in the profile: recent files, search history,
 * breakpoints and explorer settings. Most tests change an object, save it, and then compare either
 * the raw profile entries or a second object loaded from them. A modified flag runs through all
 * four classes: it decides whether Save has anything to write, and the tests pin down which calls
 * set or clear it. Tests that touch the profile use the CfgProfileTest fixture; the others work in
 * memory.
 */
#include "shell/CfgBreakpoints.h"
#include "shell/CfgExplore.h"
#include "shell/CfgMruFiles.h"
#include "shell/CfgRegistry.h"
#include "shell/HistoryList.h"

#include "cfgtestprofile.h"

namespace {

using CfgListsTest = CfgProfileTest;

std::vector<std::string> Names(CfgMruFiles &list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.GetItem(i).FileName());
    return names;
}

// Reads the entries straight from the profile, past the classes under test, so that a fault shared
// by Save and Load cannot hide.
std::vector<std::string> StoredList(const char *section)
{
    std::vector<std::string> names;
    for (int i = 0, count = Cfg_GetListCount(section); i < count; ++i)
        names.push_back(Cfg_ListItemName(Cfg_GetListItemKey(section, i)));
    return names;
}

void Add(CfgMruFiles &list, const std::string &name)
{
    list.AddItem(std::make_unique<CfgMruItem>(name));
}

TEST(CfgMruFiles, AddingKeepsTheMostRecentFirst)
{
    CfgMruFiles list;
    for (const char *name : {"/D", "/C", "/B", "/A"})
        Add(list, name);
    // Four is the maximum without a stored setting: the list was /A, /B, /C, /D, and the new head
    // pushes out /D.
    Add(list, "/E");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/E", "/A", "/B", "/C"}));
    EXPECT_TRUE(list.IsModified());
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    // Emptying the list also clears the flag, so it does not count as a change to be saved.
    EXPECT_FALSE(list.IsModified());
}

TEST_F(CfgListsTest, RecentFilesRoundTrip)
{
    CfgMruFiles list;
    for (const char *name : {"/src/b.prog", "/src/B.prog", "srv://usr/a.prog"})
        Add(list, name);
    // Paths that differ only in case are separate entries.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"srv://usr/a.prog", "/src/B.prog", "/src/b.prog"}));
    // The most recent again: nothing changes, not even the modified flag.
    list.Save();
    EXPECT_FALSE(list.IsModified());
    // The result tells whether the list changed. An entry that is already at the head gives false.
    EXPECT_FALSE(list.AddItem(std::make_unique<CfgMruItem>("srv://usr/a.prog")));
    EXPECT_FALSE(list.IsModified());
    // One further down moves to the head.
    EXPECT_TRUE(list.AddItem(std::make_unique<CfgMruItem>("/src/b.prog")));
    EXPECT_TRUE(list.IsModified());
    list.Save();
    EXPECT_EQ(StoredList("Recent File List"),
              (std::vector<std::string>{"/src/b.prog", "srv://usr/a.prog", "/src/B.prog"}));
    // The stored number is the maximum, not the three entries present.
    EXPECT_EQ(Cfg_GetInt("Recent File List", "FileCount"), 4);

    CfgMruFiles loaded;
    loaded.Load();
    EXPECT_EQ(Names(loaded), Names(list));
    EXPECT_TRUE(loaded.IsModified());  // a loaded list is written back at exit
}

TEST_F(CfgListsTest, RecentFileCountAndOverlongLists)
{
    struct Case {
        int fileCount;  // -2: absent
        int maximum;
    };
    // A count above 8 is cut to 8, and 0, negative or absent counts give the default of 4. A value
    // in between, such as 2, is taken as it is.
    for (const Case &c : {Case{-2, 4}, Case{12, 8}, Case{0, 4}, Case{-1, 4}, Case{2, 2}}) {
        if (c.fileCount == -2)
            Cfg_DeleteValue("Recent File List", "FileCount");
        else
            Cfg_WriteInt("Recent File List", "FileCount", c.fileCount);
        CfgMruFiles list;
        list.Load();
        EXPECT_EQ(list.Maximum(), c.maximum) << c.fileCount;
    }

    // A stored list longer than the maximum keeps its first maximum - 1 names and its last.
    Cfg_WriteInt("Recent File List", "FileCount", 3);
    // With a maximum of 3 the first two names stay and the last place goes to "/5"; "/3" and "/4"
    // are lost.
    for (const char *name : {"/1", "/2", "/3", "/4", "/5"})
        Cfg_AppendListItem("Recent File List", name);
    CfgMruFiles list;
    list.Load();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/1", "/2", "/5"}));
}

TEST_F(CfgListsTest, MenuTextIsMadeOnce)
{
    CfgMruFiles list;
    Add(list, "/a/very/long/path/to/file.prog");
    int calls = 0;
    // Stands in for a font of eight pixels per byte, which makes this path 240 pixels wide, and
    // counts how often it is asked.
    DirTextMeasure measure = [&](const std::string &text) {
        ++calls;
        return static_cast<int>(text.size()) * 8;
    };
    std::string text = list.GetItem(0).GetMenuText(measure);
    EXPECT_LE(static_cast<int>(text.size()) * 8, CfgMruFiles::kMenuTextWidth);
    int measured = calls;
    EXPECT_EQ(list.GetItem(0).GetMenuText(measure), text);
    // The second request must come from the kept text, without a single new measurement.
    EXPECT_EQ(calls, measured);
}

TEST_F(CfgListsTest, SearchHistory)
{
    using Texts = std::vector<std::string>;
    HistoryList history("FindHistory");
    EXPECT_TRUE(history.AddItem("abc"));
    history.Save();
    EXPECT_FALSE(history.AddItem("abc"));  // already the newest: nothing changes
    EXPECT_FALSE(history.IsModified());
    EXPECT_TRUE(history.AddItem("Abc"));  // case matters
    EXPECT_TRUE(history.AddItem("x"));
    EXPECT_TRUE(history.AddItem("abc"));  // an old entry moves up
    EXPECT_EQ(history.Texts(), (Texts{"abc", "x", "Abc"}));

    // Twelve new texts and the three already there fill the list to its limit of 15. The next one
    // drops "Abc", the oldest, which leaves "x" at the end.
    for (int n = 0; n < 12; ++n)
        history.AddItem("t" + std::to_string(n));
    EXPECT_EQ(history.Count(), 15);
    history.AddItem("sixteenth");  // the oldest goes
    EXPECT_EQ(history.Count(), 15);
    EXPECT_EQ(history.Texts().front(), "sixteenth");
    EXPECT_EQ(history.Texts().back(), "x");

    Texts stored;
    for (int n = 0; n < 17; ++n)
        stored.push_back("s" + std::to_string(n));
    Cfg_WriteList("ReplaceHistory", stored);
    HistoryList loaded("ReplaceHistory");
    loaded.Load();
    // Of the 17 stored texts, s0 to s13 fill the first 14 places and s16 takes the last one; s14
    // and s15 are dropped.
    Texts expected(stored.begin(), stored.begin() + 14);
    expected.push_back(stored.back());
    EXPECT_EQ(loaded.Texts(), expected);
    // Unlike the recent files, a loaded history counts as unmodified, so the AddItem below is what
    // makes Save write.
    EXPECT_FALSE(loaded.IsModified());
    loaded.AddItem("new");
    loaded.Save();
    EXPECT_EQ(StoredList("ReplaceHistory").front(), "new");
    // Saving replaces the whole stored list, so the two surplus entries disappear from the profile
    // as well.
    EXPECT_EQ(StoredList("ReplaceHistory").size(), 15U);
}

// A plain copy of an entry's place, with memberwise equality, so that whole lists can be compared.
// The segment name is not part of it.
struct Point {
    std::string file;
    int segment, line;
    bool operator==(const Point &) const = default;
};

std::vector<Point> Points(const CfgBreakpoints &list)
{
    std::vector<Point> points;
    for (const CfgBreakpoint &entry : list.Items())
        points.push_back({entry.FileName(), entry.Segment(), entry.Line()});
    return points;
}

TEST(CfgBreakpoints, SortedByFileSegmentAndLine)
{
    CfgBreakpoints list;
    list.Add("b.prog", 1, 5);
    list.Add("a.prog", 2, 1);
    // Both references are kept across later Add calls and compared by address below, so inserting
    // an entry must not move the others in memory.
    CfgBreakpoint &first = list.Add("a.prog", 1, 9);
    CfgBreakpoint &second = list.Add("a.prog", 1, 9);
    list.Add("A.prog", 7, 7);
    // As a signed char E9 would be negative and sort before "A"; compared as unsigned it comes
    // last.
    list.Add("\xE9.prog", 0, 0);  // bytes compare unsigned
    EXPECT_EQ(Points(list), (std::vector<Point>{{"A.prog", 7, 7},
                                                {"a.prog", 1, 9},
                                                {"a.prog", 1, 9},
                                                {"a.prog", 2, 1},
                                                {"b.prog", 1, 5},
                                                {"\xE9.prog", 0, 0}}));
    // An equal entry goes before the ones already there.
    EXPECT_EQ(&*std::next(list.Items().begin()), &second);
    // Removes this very object. Its twin has the same file, segment and line, so removal by value
    // could take the wrong one.
    list.Remove(second);
    EXPECT_EQ(&*std::next(list.Items().begin()), &first);
    EXPECT_EQ(list.Count(), 5);
}

TEST(CfgBreakpoints, ModifiedAndResend)
{
    CfgBreakpoints list;
    list.SetModified(true);
    EXPECT_TRUE(list.IsModified());
    EXPECT_TRUE(list.NeedsResend());
    list.SetModified(false);
    EXPECT_FALSE(list.IsModified());
    // Setting the modified flag also asks for a resend, but clearing it does not take that back.
    // Here only ClearResend does, so saving or emptying the list cannot lose a pending resend.
    EXPECT_TRUE(list.NeedsResend());
    list.Add("a.prog", 0, 1);
    list.SetModified(true);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.IsModified());
    EXPECT_TRUE(list.NeedsResend());
    list.ClearResend();
    EXPECT_FALSE(list.NeedsResend());
}

TEST_F(CfgListsTest, BreakpointTextsRoundTrip)
{
    CfgBreakpoints list;
    list.Add("C:/prog/main.prog", 0, 0x1f);
    list.Add("C:/prog/main.prog", 2, 5).SetSegmentName("CALC");
    list.Add("/odd;name.prog", 1, 2);
    list.Add("/odd;name.prog", 3, 4).SetSegmentName("SEG");
    list.Save();
    // Add alone does not mark the list as modified; the caller has to use SetModified(true) or
    // Save writes nothing.
    EXPECT_TRUE(StoredList("Breakpoints").empty());  // not modified: nothing written

    list.SetModified(true);
    list.Save();
    EXPECT_FALSE(list.IsModified());
    // Numbers are written in hexadecimal and a segment name goes between file and numbers. A file
    // name that holds a semicolon gets an empty middle field when there is no segment name;
    // without it "name.prog" could be read as the segment name of a file "/odd".
    EXPECT_EQ(StoredList("Breakpoints"), (std::vector<std::string>{
                                             "/odd;name.prog;;0x1,0x2",
                                             "/odd;name.prog;SEG;0x3,0x4",
                                             "C:/prog/main.prog;0x0,0x1f",
                                             "C:/prog/main.prog;CALC;0x2,0x5",
                                         }));

    CfgBreakpoints loaded;
    loaded.Load();
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(Points(loaded), Points(list));
    std::vector<std::string> names;
    for (const CfgBreakpoint &entry : loaded.Items())
        names.push_back(entry.SegmentName().value_or("(none)"));
    // The empty middle field loads as no segment name at all, not as an empty one.
    EXPECT_EQ(names, (std::vector<std::string>{"(none)", "SEG", "(none)", "CALC"}));
}

TEST_F(CfgListsTest, MalformedBreakpointTextsAreSkipped)
{
    // Refused are a missing comma, a missing separator, a segment of 0x10000, which does not fit
    // in 16 bits, and a line that is no number. Spaces around the numbers are accepted.
    for (const char *text : {"C:/x.prog;0x1", "no separator", "C:/x.prog;SEG;0x1,0xa",
                             "C:/y.prog;0x10000,0x1", "C:/y.prog;0x1,zz", "C:/z.prog; 0x2 , 0x3"})
        Cfg_AppendListItem("Breakpoints", text);
    CfgBreakpoints list;
    list.Load();
    EXPECT_EQ(Points(list), (std::vector<Point>{{"C:/x.prog", 1, 10}, {"C:/z.prog", 2, 3}}));
    EXPECT_EQ(list.Items().front().SegmentName(), "SEG");
}

// Tens of thousands of entries save and load whole (a list read entry by entry took minutes).
TEST_F(CfgListsTest, LongBreakpointListRoundTrips)
{
    constexpr int entries = 40000;
    CfgBreakpoints list;
    for (int i = 0; i < entries; ++i)
        list.Add("/p/f" + std::to_string(100 + i / 1000) + ".prog", 0,
                 static_cast<uint16_t>(i % 1000));
    list.SetModified(true);
    list.Save();
    CfgBreakpoints loaded;
    loaded.Load();
    EXPECT_EQ(Points(loaded), Points(list));
}

// A damaged list: "Total" beyond the entries present and a gap; the keys read in one pass are
// those read one by one.
TEST_F(CfgListsTest, ListKeysInOnePassMatchTheKeysOneByOne)
{
    Cfg_WriteString("Server", "1", "A");
    Cfg_WriteString("Server", "2", "B");
    Cfg_WriteString("Server", "4", "D");
    Cfg_WriteString("Server", "999999999", "far");
    Cfg_WriteInt("Server", "Total", 999999999);
    std::vector<std::string> one_by_one;
    // Ends after four rounds despite the huge "Total", because the count stops at the last entry
    // before the far one. The missing entry 3 keeps its place as a key with an empty name, so
    // later indexes do not shift.
    for (int i = 0, count = Cfg_GetListCount("Server"); i < count; ++i)
        one_by_one.push_back(Cfg_GetListItemKey("Server", i));
    EXPECT_EQ(Cfg_GetListItemKeys("Server"),
              (std::vector<std::string>{"Server\\A", "Server\\B", "Server\\", "Server\\D"}));
    EXPECT_EQ(Cfg_GetListItemKeys("Server"), one_by_one);
}

TEST_F(CfgListsTest, ExplorerSettingsRoundTrip)
{
    CfgExplore explore;
    EXPECT_EQ(explore.TreeWidth(), 192);
    EXPECT_EQ(explore.ListStyle(), 1u);
    // Setting a value that is already in force does not count as a change, so Save leaves the
    // profile without an Explore key.
    explore.SetTreeWidth(192);
    explore.SetListStyle(1);
    EXPECT_FALSE(explore.IsModified());
    explore.Save();
    EXPECT_FALSE(User().KeyExists(kProfileKey + "\\Explore"));

    // With true the path names a file and its directory is kept; with false the path is taken as
    // the directory itself.
    explore.SetOpenDirectory("/src/main.prog", true);
    EXPECT_EQ(explore.OpenDirectory(), "/src");
    explore.SetSaveDirectory("srv://usr/prog", false);
    explore.SetTreeWidth(250);
    // Has the top bit set, which a signed 32-bit integer cannot hold as a positive number. The
    // style is stored as hexadecimal text and comes back whole.
    explore.SetListStyle(0x80000003);
    explore.SetFileFilter(2);
    explore.SetFileMode(5);
    EXPECT_TRUE(explore.IsModified());
    explore.Save();
    EXPECT_FALSE(explore.IsModified());
    EXPECT_EQ(Cfg_GetString("Explore", "ListStyle"), "0x80000003");

    CfgExplore loaded;
    loaded.Load();
    EXPECT_EQ(loaded.OpenDirectory(), "/src");
    EXPECT_EQ(loaded.GetSaveDirectory(), "srv://usr/prog");
    EXPECT_EQ(loaded.TreeWidth(), 250);
    EXPECT_EQ(loaded.ListStyle(), 0x80000003u);
    EXPECT_EQ(loaded.FileFilter(), 2);
    EXPECT_EQ(loaded.FileMode(), 5);
    EXPECT_FALSE(loaded.IsModified());

    // An emptied directory is deleted from the profile.
    loaded.SetOpenDirectory("", false);
    loaded.Save();
    EXPECT_FALSE(User().GetValue(kProfileKey + "\\Explore", "OpenDirectory"));
}

TEST_F(CfgListsTest, ExplorerLoadTakesOnlyValidValues)
{
    Cfg_WriteString("Explore", "OpenDirectory", "");
    // Each bad value is ignored by itself and leaves the default: -5 gives width 192 and "wide"
    // gives style 1. Filter 3 gives 0, while 2 loads in the round trip above.
    Cfg_WriteInt("Explore", "TreeWidth", -5);
    Cfg_WriteString("Explore", "ListStyle", "wide");
    Cfg_WriteString("Explore", "FileFilter", "3");
    CfgExplore explore;
    explore.Load();
    EXPECT_EQ(explore.OpenDirectory(), "");
    EXPECT_EQ(explore.TreeWidth(), 192);
    EXPECT_EQ(explore.ListStyle(), 1u);
    EXPECT_EQ(explore.FileFilter(), 0);
}

TEST_F(CfgListsTest, SaveDirectoryDefaultsToTheCurrentDirectory)
{
    // The current directory belongs to the whole process, so it is put back at the end. The checks
    // in between are EXPECT and not ASSERT, which would return before that.
    std::string saved = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    CfgExplore explore;
    EXPECT_EQ(explore.GetSaveDirectory(), m_root);
    explore.SetSaveDirectory(m_root + "/file.prog", true);
    // The file lies in the directory that is already the default, so nothing has changed.
    EXPECT_FALSE(explore.IsModified());
    explore.SetSaveDirectory(m_root + "/sub", false);
    EXPECT_TRUE(explore.IsModified());
    EXPECT_EQ(explore.GetSaveDirectory(), m_root + "/sub");
    std::filesystem::current_path(saved);
}

}  // namespace
