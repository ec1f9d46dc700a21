// What the explorer remembers: the last directories opened from and saved to, the tree width,
// the file list's style and the chosen filter and file mode. Written only when modified.
#pragma once

#include <cstdint>
#include <string>

class CfgExplore {
public:
    const std::string &OpenDirectory() const { return openDirectory_; }
    // The remembered save directory, else the current directory.
    std::string GetSaveDirectory() const;
    int TreeWidth() const { return treeWidth_; }
    uint32_t ListStyle() const { return listStyle_; }
    int FileFilter() const { return fileFilter_; }
    int FileMode() const { return fileMode_; }
    bool IsModified() const { return modified_; }

    // path names a directory, or a file in it when isFile.
    void SetOpenDirectory(const std::string &path, bool isFile);
    void SetSaveDirectory(const std::string &path, bool isFile);
    void SetTreeWidth(int width);
    void SetListStyle(uint32_t style);
    void SetFileFilter(int filter);
    void SetFileMode(int mode);

    void Load();
    // Writes the settings when they were modified.
    void Save();

private:
    template <typename T> void Change(T &field, const T &value);

    std::string openDirectory_;
    std::string saveDirectory_;
    int treeWidth_ = 192;
    uint32_t listStyle_ = 1;
    int fileFilter_ = 0;
    int fileMode_ = 0;
    bool modified_ = false;
};
