/*
 * Turns a directory entry into what a file list shows: cell texts, a row image and a sort order.
 * The functions keep no state and work from the entry's mode bits, its name and whether it is a
 * tree node. Tree nodes carry the directory bit too, so code that treats them differently has to
 * test IsTreeNode first.
 */
#include "files/FileViewRules.h"

#include <strings.h>

#include "files/FileAccess.h"
#include "platform/PathUtil.h"

// Indexed by FileViewColumn, so the rows must stay in the order of that enum.
const FileViewColumnInfo FileView_Columns[FileViewColumn_Count] = {
    {"File Name", -1, 192}, {"Size", 1, 64},   {"Last Modified", 0, 96},
    {"Mode", -1, 48},       {"Owner", -1, 64}, {"Group", -1, 64},
};

namespace {

constexpr std::uint32_t kOwnerRead = 0x100;
constexpr std::uint32_t kOwnerWrite = 0x80;
constexpr std::uint32_t kOwnerExec = 0x40;
// The execute bits of owner, group and others together: 0x40 + 0x08 + 0x01.
constexpr std::uint32_t kAnyExec = 0x49;

int Sign(auto a, auto b)
{
    // Compares instead of subtracting, which could overflow or wrap: sizes are unsigned, so 1 - 2
    // would come out large and positive.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNoCase(const std::string &a, const std::string &b)
{
    return Sign(strcasecmp(a.c_str(), b.c_str()), 0);
}

// A tree-node entry before any other; then the column's own order.
template <typename Order>
int NodesFirst(const DirEntry &a, const DirEntry &b, Order order)
{
    if (a.IsTreeNode() != b.IsTreeNode())
        return a.IsTreeNode() ? -1 : 1;
    return order(a, b);
}

}  // namespace

bool FileView_IsDir(const DirEntry &entry)
{
    return (entry.mode & DirEntry_DIRECTORY) != 0;
}

bool FileView_ShowsTime(const DirEntry &entry)
{
    // An mtime of 0 counts as no time known; local listings also store 0 for times before 1970.
    return !entry.IsTreeNode() && entry.mtime != 0;
}

std::string FileView_ModeText(const DirEntry &entry)
{
    if (entry.IsTreeNode())
        return {};
    // Mode 0x81A4 (octal 100644) gives "-rw-", and 0x41ED (octal 40755) gives "drwx".
    return {FileView_IsDir(entry) ? 'd' : '-', (entry.mode & kOwnerRead) ? 'r' : '-',
            (entry.mode & kOwnerWrite) ? 'w' : '-', (entry.mode & kOwnerExec) ? 'x' : '-'};
}

std::string FileView_CellText(const DirEntry &entry, int column)
{
    const bool plain = !entry.IsTreeNode();
    switch (column) {
    case FileViewColumn_Name: return entry.GetDisplayName() ? entry.GetDisplayName() : entry.name;
    case FileViewColumn_Size:
        return plain && !FileView_IsDir(entry) ? std::to_string(entry.size) : std::string();
    case FileViewColumn_Mode: return FileView_ModeText(entry);
    case FileViewColumn_Owner: return plain ? entry.owner : std::string();
    case FileViewColumn_Group: return plain ? entry.group : std::string();
    default: return {};
    }
}

int FileView_ImageIndex(const DirEntry &entry, int node_image)
{
    if (entry.IsTreeNode())
        return node_image;
    if (FileView_IsDir(entry))
        return FileViewImage_Dir;
    // The name goes before the execute bits, so an executable file with a text file's name gets
    // the text image.
    if (DIR_IsProgFile(entry.name))
        return FileViewImage_Prog;
    if (DIR_IsTextFile(entry.name))
        return FileViewImage_Text;
    return (entry.mode & kAnyExec) ? FileViewImage_Exec : FileViewImage_File;
}

int FileView_Compare(const DirEntry &a, const DirEntry &b, int column)
{
    // Directories come first whatever the column. Within each group the column decides, and a
    // column without a case, such as Mode, makes all entries equal.
    if (FileView_IsDir(a) != FileView_IsDir(b))
        return FileView_IsDir(a) ? -1 : 1;
    switch (column) {
    case FileViewColumn_Name: return CompareNoCase(a.name, b.name);
    case FileViewColumn_Size:
        return NodesFirst(a, b, [](auto &x, auto &y) { return Sign(x.size, y.size); });
    case FileViewColumn_Modified:
        return NodesFirst(a, b, [](auto &x, auto &y) { return Sign(x.mtime, y.mtime); });
    case FileViewColumn_Owner:
        return NodesFirst(a, b, [](auto &x, auto &y) { return CompareNoCase(x.owner, y.owner); });
    case FileViewColumn_Group:
        return NodesFirst(a, b, [](auto &x, auto &y) { return CompareNoCase(x.group, y.group); });
    default: return 0;
    }
}
