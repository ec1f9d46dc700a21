#include "shell/CfgExplore.h"

#include "platform/PathUtil.h"
#include "shell/CfgRegistry.h"

#include <unistd.h>

#include <memory>

namespace {

constexpr const char kSection[] = "Explore";

std::string DirectoryOf(const std::string &path, bool isFile)
{
    return isFile ? DIR_GetDirPart(path) : path;
}

std::string CurrentDirectory()
{
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    std::string directory = cwd ? cwd.get() : "";
    DIR_NormalizePath(directory);
    return directory;
}

void SaveDirectory(const char *name, const std::string &directory)
{
    if (directory.empty())
        Cfg_DeleteValue(kSection, name);
    else
        Cfg_WriteString(kSection, name, directory);
}

} // namespace

template <typename T> void CfgExplore::Change(T &field, const T &value)
{
    if (field != value) {
        field = value;
        modified_ = true;
    }
}

std::string CfgExplore::GetSaveDirectory() const
{
    return saveDirectory_.empty() ? CurrentDirectory() : saveDirectory_;
}

void CfgExplore::SetOpenDirectory(const std::string &path, bool isFile)
{
    Change(openDirectory_, DirectoryOf(path, isFile));
}

void CfgExplore::SetSaveDirectory(const std::string &path, bool isFile)
{
    std::string directory = DirectoryOf(path, isFile);
    if (directory != GetSaveDirectory()) {
        saveDirectory_ = directory;
        modified_ = true;
    }
}

void CfgExplore::SetTreeWidth(int width)
{
    Change(treeWidth_, width);
}

void CfgExplore::SetListStyle(uint32_t style)
{
    Change(listStyle_, style);
}

void CfgExplore::SetFileFilter(int filter)
{
    Change(fileFilter_, filter);
}

void CfgExplore::SetFileMode(int mode)
{
    Change(fileMode_, mode);
}

void CfgExplore::Load()
{
    Cfg_GetString(kSection, "OpenDirectory", openDirectory_);
    Cfg_GetString(kSection, "SaveDirectory", saveDirectory_);
    Cfg_GetInt(kSection, "TreeWidth", treeWidth_);
    int32_t style = static_cast<int32_t>(listStyle_);
    if (Cfg_GetHex(kSection, "ListStyle", style))
        listStyle_ = static_cast<uint32_t>(style);
    Cfg_GetInt(kSection, "FileFilter", fileFilter_);
    Cfg_GetInt(kSection, "FileMode", fileMode_);
}

void CfgExplore::Save()
{
    if (!modified_)
        return;
    CfgWriteBatch batch;
    SaveDirectory("OpenDirectory", openDirectory_);
    SaveDirectory("SaveDirectory", saveDirectory_);
    Cfg_WriteInt(kSection, "TreeWidth", treeWidth_);
    Cfg_WriteHex(kSection, "ListStyle", static_cast<int32_t>(listStyle_));
    Cfg_WriteInt(kSection, "FileFilter", fileFilter_);
    Cfg_WriteInt(kSection, "FileMode", fileMode_);
    modified_ = false;
}
