/*
 * Keeps the explorer's settings in memory and notes whether any of them changed. Most setters go
 * through Change, which raises m_modified only for a different value; the save directory has its
 * own test because an unset one stands for the current directory. Save writes all values together,
 * or nothing when the flag is down.
 */
#include "shell/CfgExplore.h"

#include "platform/PathUtil.h"
#include "shell/CfgRegistry.h"

#include <unistd.h>

#include <memory>

namespace {

constexpr const char kSection[] = "Explore";

std::string DirectoryOf(const std::string &path, bool is_file)
{
    return is_file ? DIR_GetDirPart(path) : path;
}

std::string CurrentDirectory()
{
    // With a null buffer getcwd allocates the result, so it is released with free. On failure it
    // returns null and the directory starts out empty.
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    std::string directory = cwd ? cwd.get() : "";
    DIR_NormalizePath(directory);
    return directory;
}

void SaveDirectory(const char *name, const std::string &directory)
{
    // An unset directory removes the stored value instead of leaving an empty one.
    if (directory.empty())
        Cfg_DeleteValue(kSection, name);
    else
        Cfg_WriteString(kSection, name, directory);
}

}  // namespace

// On a new object SetTreeWidth(192) changes nothing, as 192 is the default, while
// SetTreeWidth(200) stores the width and marks the settings modified.
template <typename T>
void CfgExplore::Change(T &field, const T &value)
{
    if (field != value) {
        field = value;
        m_modified = true;
    }
}

std::string CfgExplore::GetSaveDirectory() const
{
    return m_saveDirectory.empty() ? CurrentDirectory() : m_saveDirectory;
}

void CfgExplore::SetOpenDirectory(const std::string &path, bool is_file)
{
    Change(m_openDirectory, DirectoryOf(path, is_file));
}

void CfgExplore::SetSaveDirectory(const std::string &path, bool is_file)
{
    std::string directory = DirectoryOf(path, is_file);
    // Compared with the effective directory: if none is remembered and the current one is /work,
    // choosing /work stores nothing, and the setting goes on following the current directory.
    if (directory != GetSaveDirectory()) {
        m_saveDirectory = directory;
        m_modified = true;
    }
}

void CfgExplore::SetTreeWidth(int width)
{
    Change(m_treeWidth, width);
}

void CfgExplore::SetListStyle(uint32_t style)
{
    Change(m_listStyle, style);
}

void CfgExplore::SetFileFilter(int filter)
{
    Change(m_fileFilter, filter);
}

void CfgExplore::SetFileMode(int mode)
{
    Change(m_fileMode, mode);
}

void CfgExplore::Load()
{
    Cfg_GetString(kSection, "OpenDirectory", m_openDirectory);
    Cfg_GetString(kSection, "SaveDirectory", m_saveDirectory);
    Cfg_GetInt(kSection, "TreeWidth", m_treeWidth);
    // The profile functions take a signed value, so the style passes through an int32_t and is
    // copied back only when the read succeeds.
    int32_t style = static_cast<int32_t>(m_listStyle);
    if (Cfg_GetHex(kSection, "ListStyle", style))
        m_listStyle = static_cast<uint32_t>(style);
    Cfg_GetInt(kSection, "FileFilter", m_fileFilter);
    Cfg_GetInt(kSection, "FileMode", m_fileMode);
}

void CfgExplore::Save()
{
    if (!m_modified)
        return;
    // Lives to the end of the function and so spans all the writes below.
    CfgWriteBatch batch;
    SaveDirectory("OpenDirectory", m_openDirectory);
    SaveDirectory("SaveDirectory", m_saveDirectory);
    Cfg_WriteInt(kSection, "TreeWidth", m_treeWidth);
    Cfg_WriteHex(kSection, "ListStyle", static_cast<int32_t>(m_listStyle));
    Cfg_WriteInt(kSection, "FileFilter", m_fileFilter);
    Cfg_WriteInt(kSection, "FileMode", m_fileMode);
    m_modified = false;
}
