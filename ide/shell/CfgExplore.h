// What the explorer remembers: the last directories opened from and saved to, the tree width,
// the file list's style and the chosen filter and file mode. Written only when modified.
#pragma once

#include <cstdint>
#include <string>

class CfgExplore {
public:
    const std::string &OpenDirectory() const { return m_openDirectory; }
    // The remembered save directory, else the current directory.
    std::string GetSaveDirectory() const;
    int TreeWidth() const { return m_treeWidth; }
    uint32_t ListStyle() const { return m_listStyle; }
    int FileFilter() const { return m_fileFilter; }
    int FileMode() const { return m_fileMode; }
    bool IsModified() const { return m_modified; }

    // path names a directory, or a file in it when isFile.
    void SetOpenDirectory(const std::string &path, bool is_file);
    void SetSaveDirectory(const std::string &path, bool is_file);
    void SetTreeWidth(int width);
    void SetListStyle(uint32_t style);
    void SetFileFilter(int filter);
    void SetFileMode(int mode);

    void Load();
    // Writes the settings when they were modified.
    void Save();

private:
    template <typename T>
    void Change(T &field, const T &value);

    std::string m_openDirectory;
    std::string m_saveDirectory;
    int m_treeWidth = 192;
    uint32_t m_listStyle = 1;
    int m_fileFilter = 0;
    int m_fileMode = 0;
    bool m_modified = false;
};
