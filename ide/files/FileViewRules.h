// The file list's rules that need no window: the cell texts, the row images and the sort
// order of its entries.
#pragma once

#include <string>

#include "files/FileAccess.h"

// A row that stands for a tree node (My Computer's drives, a server's top level).
class DirEntry_Node final : public DirEntry {
public:
    DirEntry_Node(std::string node_name, int node_image) : image(node_image)
    {
        name = std::move(node_name);
        mode = DirEntry_DIRECTORY;
    }
    bool IsTreeNode() const override { return true; }
    int image;
};

enum FileViewColumn : int {
    FileViewColumn_Name = 0,
    FileViewColumn_Size,
    FileViewColumn_Modified,
    FileViewColumn_Mode,
    FileViewColumn_Owner,
    FileViewColumn_Group,
    FileViewColumn_Count,
};

struct FileViewColumnInfo {
    const char *heading;
    int align;  // -1 left, 0 centred, 1 right
    int default_width;
};
extern const FileViewColumnInfo FileView_Columns[FileViewColumn_Count];

// Row images, as indexes into both image lists.
enum FileViewImage : int {
    FileViewImage_Dir = 3,
    FileViewImage_Exec = 9,
    FileViewImage_File = 10,
    FileViewImage_Text = 11,
    FileViewImage_Prog = 12,
};

bool FileView_IsDir(const DirEntry &entry);
// The text of a cell; Last Modified only says whether it is shown (an empty text when not),
// since the date format is the desktop's.
std::string FileView_CellText(const DirEntry &entry, int column);
bool FileView_ShowsTime(const DirEntry &entry);
// 'd' or '-', then the owner's read, write and execute bits.
std::string FileView_ModeText(const DirEntry &entry);
// node_image: the tree item's image, for a tree-node row.
int FileView_ImageIndex(const DirEntry &entry, int node_image);
// Negative, zero or positive as a sorts before, with or after b by the column.
int FileView_Compare(const DirEntry &a, const DirEntry &b, int column);
