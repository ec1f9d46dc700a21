// The file list's cell texts, row images and sort order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "files/FileViewRules.h"

namespace {

// Builds an entry from the fields the rules look at. The group stays at its default; a test that
// needs one sets it afterwards.
DirEntry Entry(const char *name, std::uint32_t mode, std::uint32_t size = 0, std::int64_t mtime = 0,
               const char *owner = "")
{
    DirEntry entry;
    entry.name = name;
    entry.mode = mode;
    entry.size = size;
    entry.mtime = mtime;
    entry.owner = owner;
    return entry;
}

TEST(FileViewRules, ModeText)
{
    // The values are Unix mode words: 0x81A4 is octal 100644 and 0x41ED is 040755. The text is d
    // or a dash for the kind, followed by a single rwx triple, so 100644 gives "-rw-".
    const struct {
        std::uint32_t mode;
        const char *text;
    } cases[] = {
        {0x8124, "-r--"}, {0x41ED, "drwx"}, {0x81A4, "-rw-"}, {0x8049, "---x"}, {0x8000, "----"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileView_ModeText(Entry("x", c.mode)), c.text) << std::hex << c.mode;
}

TEST(FileViewRules, CellsOfTreeNodesDirectoriesAndFiles)
{
    const DirEntry_Node node("My Computer", 6);
    // The directory has a size of 4096, yet its Size cell must stay empty; its time of 1000 is
    // still shown.
    const DirEntry dir = Entry("sub", 0x41ED, 4096, 1000, "ann");
    DirEntry file = Entry("a.prog", 0x81A4, 1234, 0, "ann");
    file.group = "staff";
    for (int column : {FileViewColumn_Size, FileViewColumn_Modified, FileViewColumn_Mode,
                       FileViewColumn_Owner, FileViewColumn_Group})
        EXPECT_EQ(FileView_CellText(node, column), "") << column;
    EXPECT_EQ(FileView_CellText(node, FileViewColumn_Name), "My Computer");
    EXPECT_EQ(FileView_CellText(dir, FileViewColumn_Size), "");
    EXPECT_EQ(FileView_CellText(file, FileViewColumn_Size), "1234");
    EXPECT_EQ(FileView_CellText(file, FileViewColumn_Group), "staff");
    EXPECT_FALSE(FileView_ShowsTime(file)) << "time 0 leaves Last Modified empty";
    EXPECT_TRUE(FileView_ShowsTime(dir));
    EXPECT_FALSE(FileView_ShowsTime(node));

    // When a display name is present, the Name column shows it in place of the name.
    DirEntry_Named named;
    named.name = "u1";
    named.display_name = "User One";
    EXPECT_EQ(FileView_CellText(named, FileViewColumn_Name), "User One");
}

TEST(FileViewRules, RowImages)
{
    // The extension is looked at before the execute bits: "a.PROG" is executable (octal 100755)
    // but keeps the program image. For other names one execute bit is enough, even the last one
    // alone, as in 0x8001.
    const struct {
        const char *name;
        std::uint32_t mode;
        int image;
    } cases[] = {
        {"sub", 0x41ED, FileViewImage_Dir},       {"a.PROG", 0x81ED, FileViewImage_Prog},
        {"a.prog", 0x81A4, FileViewImage_Prog},   {"notes.txt", 0x81A4, FileViewImage_Text},
        {"run", 0x81E4, FileViewImage_Exec},      {"tool", 0x8001, FileViewImage_Exec},
        {"data.bin", 0x81A4, FileViewImage_File},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileView_ImageIndex(Entry(c.name, c.mode), 99), c.image) << c.name;
    EXPECT_EQ(FileView_ImageIndex(DirEntry_Node("srv", 5), 5), 5);
}

// Sorts the entries by the column and gives their names in order.
std::vector<std::string> Sorted(std::vector<const DirEntry *> entries, int column)
{
    // The sort must be stable, because the expected orders below depend on equal entries keeping
    // their input order. It moves pointers, so a DirEntry_Node is compared as itself and not as a
    // sliced copy.
    std::ranges::stable_sort(entries, [column](const DirEntry *a, const DirEntry *b) {
        return FileView_Compare(*a, *b, column) < 0;
    });
    std::vector<std::string> names;
    for (const DirEntry *entry : entries)
        names.push_back(entry->name);
    return names;
}

TEST(FileViewRules, DirectoriesComeFirstThenTheColumnsOrder)
{
    const DirEntry big = Entry("Big", 0x81A4, 900, 30, "zed");
    const DirEntry small = Entry("small", 0x81A4, 10, 20, "Amy");
    const DirEntry dir_b = Entry("b-dir", 0x41ED, 0, 10, "bob");
    // Its time of 40 is the latest of all, so the Modified order shows that directories precede
    // files whatever the column says.
    const DirEntry dir_a = Entry("A-dir", 0x41ED, 0, 40, "carl");
    const DirEntry_Node node("srv", 5);
    const std::vector<const DirEntry *> all = {&big, &small, &dir_b, &node, &dir_a};
    using Names = std::vector<std::string>;
    EXPECT_EQ(Sorted(all, FileViewColumn_Name), (Names{"A-dir", "b-dir", "srv", "Big", "small"}));
    // Both directories have size 0 and so keep their input order. The node moves ahead of them
    // although it stands between them in the input.
    EXPECT_EQ(Sorted(all, FileViewColumn_Size), (Names{"srv", "b-dir", "A-dir", "small", "Big"}));
    EXPECT_EQ(Sorted(all, FileViewColumn_Modified),
              (Names{"srv", "b-dir", "A-dir", "small", "Big"}));
    EXPECT_EQ(Sorted(all, FileViewColumn_Owner), (Names{"srv", "b-dir", "A-dir", "small", "Big"}));
    // Nothing within a kind is reordered here: b-dir, srv and A-dir follow the input, then Big and
    // small do.
    EXPECT_EQ(Sorted(all, FileViewColumn_Mode), (Names{"b-dir", "srv", "A-dir", "Big", "small"}))
        << "Mode keeps the order within each kind";
}

}  // namespace
