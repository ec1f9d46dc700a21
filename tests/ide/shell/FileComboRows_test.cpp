/*
 * Checks the functions that fill the filter, open-as and save-as lists of a file dialog and that
 * turn a chosen row back into a plug-in, mode or file type. The filter and open-as lists start
 * with built-in rows followed by one row per plug-in in list order, so their row numbers depend on
 * how many plug-ins there are. The save-as list instead numbers the savable types of a single
 * plug-in. The fixture provides two fake plug-ins, and the expected types are compared by address
 * with the static tables below.
 */
#include "shell/FileComboRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests need only its address: a non-null pointer in this slot is what makes a type savable.
int SaveStub(psave *, const char *, const char *, const char *, const char *, const char *)
{
    return 0;
}

// Two plug-ins: the first reads .idm only and saves .idx and .ids; the second has one type.
const PluginFileType kFirstTypes[] = {
    {"Import", ".idm", 4, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Exchange", ".idx", 4, nullptr, SaveStub, nullptr, nullptr, nullptr},
    {"Source", ".ids", 4, nullptr, SaveStub, nullptr, nullptr, nullptr},
};
const PluginFileType kSecondTypes[] = {
    {"Form", ".form", 5, nullptr, SaveStub, nullptr, nullptr, nullptr},
};

// The descriptor refers to the type array instead of copying it, so the array must outlive it.
// That is also why a returned type can be compared with an element of kFirstTypes or kSecondTypes.
PluginDesc Plugin(const char *filter, const char *type_name, const PluginFileType *types,
                  intptr_t count)
{
    // Zeroes the members that are not set below.
    PluginDesc desc{};
    desc.filter = filter;
    desc.type_name = type_name;
    desc.filetypes = types;
    desc.nfiletypes = count;
    return desc;
}

struct FileComboRows : ::testing::Test {
    PluginDesc first = Plugin("IDM Dialogs", "IDM Dialog", kFirstTypes, 3);
    PluginDesc second = Plugin("Forms", "Form", kSecondTypes, 1);
    // Holds the addresses of the two members above, so an expected &first or &second is the very
    // object in the list.
    PluginList plugins = {&first, &second};
};

TEST_F(FileComboRows, FilterRowsEndWithAllFiles)
{
    const std::vector<std::string> rows = FileFilter_Rows(plugins);
    EXPECT_EQ(rows, (std::vector<std::string>{"Kestrel Program Files", "Text Files", "IDM Dialogs",
                                              "Forms", "All Files"}));
    // With two plug-ins "All Files" is row 4, and a row out of range at either end falls back to
    // it.
    EXPECT_EQ(FileFilter_Row(7, plugins), 4);  // a stored 7 is "All Files"
    EXPECT_EQ(FileFilter_Row(4, plugins), 4);
    EXPECT_EQ(FileFilter_Row(2, plugins), 2);  // the first plug-in's row, not "All Files"
    EXPECT_EQ(FileFilter_Row(-1, plugins), 4);
}

TEST_F(FileComboRows, FilterMatchesByRow)
{
    struct Case {
        int row;
        const char *name;
        bool match;
    };
    // A plug-in's row accepts each of its extensions, the load-only .idm included. Rows 5 and -1
    // match nothing here, as FileFilter_Match does not use the fallback of FileFilter_Row.
    const Case cases[] = {
        {2, "A.IDM", true},  // without regard to case
        {2, "b.ids", true},     {2, "b.form", false},   {3, "x.FORM", true},
        {2, "dm", false},  // shorter than the extension
        {3, "", false},         {4, "anything", true},  {5, "a.idm", false},  // no such row
        {-1, "a.idm", false},                                                 // no selection
        {0, "main.prog", true}, {1, "notes.txt", true}, {1, "main.prog", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileFilter_Match(c.row, plugins, c.name), c.match) << c.row << " " << c.name;
}

TEST_F(FileComboRows, OpenAsRowsAndModes)
{
    EXPECT_EQ(FileOpenAs_Rows(plugins),
              (std::vector<std::string>{"Auto", "Kestrel Program File", "Text File", "IDM Dialog",
                                        "Form"}));
    // Both plug-in rows give 100, so the mode alone does not tell which plug-in was chosen;
    // FileOpenAs_RowPlugin finds it from the row.
    const int modes[] = {0, 1, 4, 100, 100};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(FileOpenAs_Mode(row, plugins), modes[row]) << row;
    EXPECT_EQ(FileOpenAs_Row(4, plugins), 4);
    EXPECT_EQ(FileOpenAs_Row(5, plugins), 0);  // beyond the last row: "Auto"
    // Three built-in rows come first, so row 4 is plug-in index 4 - 3 = 1, while row 2 is the text
    // row and has no plug-in.
    EXPECT_EQ(FileOpenAs_RowPlugin(4, plugins), &second);
    EXPECT_EQ(FileOpenAs_RowPlugin(2, plugins), nullptr);
}

TEST_F(FileComboRows, OpenAsModeBeyondTheRowsIsAnAssertion)
{
    // The rows run from 0 to 4. FileOpenAs_Row turns the same 5 into "Auto", but here it must
    // abort, which the death test observes in a child process.
    EXPECT_DEATH(FileOpenAs_Mode(5, plugins), "index out of range");
}

TEST_F(FileComboRows, FindPluginFileTypeTakesTheFirstPluginInOrder)
{
    PluginMatch match = FileOpenAs_FindPluginFileType(plugins, "dlg/A.IDM");
    EXPECT_EQ(match.plugin, &first);
    EXPECT_EQ(match.type, &kFirstTypes[0]);
    match = FileOpenAs_FindPluginFileType(plugins, "m.form");
    EXPECT_EQ(match.type, &kSecondTypes[0]);
    // These are the last letters of ".form", but an extension matches only in full, dot included.
    match = FileOpenAs_FindPluginFileType(plugins, "rm");
    EXPECT_EQ(match.plugin, nullptr);
    EXPECT_EQ(match.type, nullptr);
}

TEST_F(FileComboRows, PluginTypeAddsTheFirstExtensionWhenAsked)
{
    struct Case {
        const char *name;
        bool add_ext;
        const char *result;
        const PluginFileType *type;
    };
    // A name that already ends in one of the plug-in's extensions keeps it. Otherwise the first
    // extension is added, and a trailing dot is reused, so "a." gives "a.idm" and not "a..idm".
    // Without the request the name stays as it is and no type is found.
    const Case cases[] = {
        {"a.ids", true, "a.ids", &kFirstTypes[2]},
        {"a", true, "a.idm", &kFirstTypes[0]},
        {"a.", true, "a.idm", &kFirstTypes[0]},
        {"a", false, "a", nullptr},
    };
    for (const Case &c : cases) {
        std::string name = c.name;
        EXPECT_EQ(FileOpenAs_PluginType(first, name, c.add_ext), c.type) << c.name;
        EXPECT_EQ(name, c.result);
    }
}

TEST_F(FileComboRows, SaveAsOffersTheSavableTypesOnly)
{
    const std::vector<const PluginFileType *> savable = FileSaveAs_SavableTypes(first);
    // The first type has no save function, which leaves indexes 1 and 2 of the table as rows 0 and
    // 1.
    ASSERT_EQ(savable.size(), 2U);
    EXPECT_EQ(savable[1], &kFirstTypes[2]);  // the second row is the second savable type
}

TEST_F(FileComboRows, SaveAsRowsMapToTheSavableTypes)
{
    struct Case {
        int file_type;  // the document's type, an index in the plug-in's types
        int row;
    };
    // The load-only first type and an unknown type show the first savable row.
    for (const Case &c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{7, 0}, Case{-1, 0}})
        EXPECT_EQ(FileSaveAs_Row(first, c.file_type), c.row) << c.file_type;
    // The reverse mapping gives -1 for a row past the end or for no selection, and none of these
    // rows leads back to the load-only type at index 0.
    for (const Case &c : {Case{1, 0}, Case{2, 1}, Case{-1, 2}, Case{-1, -1}})
        EXPECT_EQ(FileSaveAs_FileType(first, c.row), c.file_type) << c.row;
}

// The "Open as:" modes.
constexpr int kAuto = 0;
// These must agree with what FileOpenAs_Mode returns for the program row and the plug-in rows.
constexpr int kProgram = 1;
constexpr int kPlugin = 100;

TEST_F(FileComboRows, OpenAsChoosesThePluginByModeAndNamesNewFiles)
{
    struct Case {
        int mode;
        const PluginDesc *row_plugin;
        const char *name;
        // Decides whether the name may be changed. An existing "notes.txt" keeps its name although
        // it is read as a form, since an added extension would name a different file.
        bool exists;
        const PluginDesc *plugin;
        const PluginFileType *type;
        const char *result;
    };
    const Case cases[] = {
        // Auto: the plug-in that claims the extension, whatever the row.
        {kAuto, nullptr, "a.IDS", true, &first, &kFirstTypes[2], "a.IDS"},
        {kAuto, nullptr, "new.form", false, &second, &kSecondTypes[0], "new.form"},
        {kAuto, nullptr, "a.prog", true, nullptr, nullptr, "a.prog"},
        // A program or text mode never opens through a plug-in.
        {kProgram, nullptr, "a.idm", true, nullptr, nullptr, "a.idm"},
        // The plug-in row: a new name gets its first extension, an existing one is read as
        // the type it ends with, else as the first type.
        {kPlugin, &first, "fresh", false, &first, &kFirstTypes[0], "fresh.idm"},
        {kPlugin, &first, "b.ids", false, &first, &kFirstTypes[2], "b.ids"},
        {kPlugin, &first, "c.ids", true, &first, &kFirstTypes[2], "c.ids"},
        {kPlugin, &second, "notes.txt", true, &second, &kSecondTypes[0], "notes.txt"},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, because FileOpenAs_Choose may append an extension to it.
        std::string name = c.name;
        const PluginMatch match = FileOpenAs_Choose(c.mode, plugins, c.row_plugin, name, c.exists);
        EXPECT_EQ(match.plugin, c.plugin) << c.name;
        EXPECT_EQ(match.type, c.type) << c.name;
        EXPECT_EQ(name, c.result);
    }
}

TEST(FileComboExt, BadExtensionLengthsMatchNothing)
{
    // The name tested ends in ".a", so only the bad length or the null extension can prevent a
    // match. Length 9 is more than the six characters of "file.a", and a suffix of length 0 would
    // otherwise fit all names.
    const PluginFileType too_long = {"x", ".a", 9, nullptr, nullptr, nullptr, nullptr, nullptr};
    const PluginFileType empty = {"x", ".a", 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    const PluginFileType no_ext = {"x", nullptr, 2, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (const PluginFileType *type : {&too_long, &empty, &no_ext})
        EXPECT_FALSE(FileCombo_EndsWithExt("file.a", *type));
}

}  // namespace
