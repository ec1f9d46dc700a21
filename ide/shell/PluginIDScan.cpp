// The search of the lib directory tree for plug-in modules. Only files and directories
// that nobody but the user or root can change are trusted, since a module runs as the IDE.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "shell/PluginID.h"
#include "trustedfile.h"

namespace {

constexpr const char *manager_caption = "Plug-In Manager";

using FileId = std::pair<dev_t, ino_t>;

void ReportRefused(const std::string &path)
{
    Diag_ErrorBox(manager_caption,
                  "Unable to load Plug-In module:\n%s\nIt may be changed by other users.",
                  path.c_str());
}

std::vector<std::string> SortedNames(DIR *dir)
{
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Scanner {
public:
    void Scan(const std::string &dir, const struct stat &info)
    {
        if (!m_seen.insert({info.st_dev, info.st_ino}).second)
            return;
        if (!Trust_Owner(info)) {
            ReportRefused(dir);
            return;
        }
        DIR *listing = opendir(dir.c_str());
        if (!listing) {
            if (errno != ENOENT)
                Sys_ErrorBox(errno, (dir + " is not accessible:").c_str(), manager_caption,
                             MsgBox_IconError);
            return;
        }
        const std::vector<std::string> names = SortedNames(listing);
        closedir(listing);
        for (const std::string &name : names)
            Visit(dir + "/" + name, name);
    }

private:
    void Visit(const std::string &path, const std::string &name)
    {
        struct stat link_info;
        if (lstat(path.c_str(), &link_info) != 0)
            return;
        if (S_ISDIR(link_info.st_mode)) {
            Scan(path, link_info);
            return;
        }
        // A link may name a module, never a directory to descend into.
        struct stat info;
        if (!PluginID_IsModuleName(name.c_str()) || stat(path.c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            return;
        // A link's own mode means nothing: its target and the folders on the target's way
        // decide.
        if (S_ISLNK(link_info.st_mode) ? !Trust_Path(path) : !Trust_Owner(info)) {
            ReportRefused(path);
            return;
        }
        PluginID::Load(path);
    }

    std::set<FileId> m_seen;
};

}  // namespace

bool PluginID_IsModuleName(const char *name)
{
    const std::size_t length = std::strlen(name);
    return length > 6 && strncasecmp(name, "dlp-", 4) == 0 &&
           strcasecmp(name + length - 3, ".so") == 0;
}

void PluginID::ScanDirectory(const std::string &dir)
{
    struct stat info;
    // The configured directory itself may be a link; nothing below it is followed.
    if (stat(dir.c_str(), &info) != 0) {
        if (errno != ENOENT)
            Sys_ErrorBox(errno, (dir + " is not accessible:").c_str(), manager_caption,
                         MsgBox_IconError);
        return;
    }
    if (S_ISDIR(info.st_mode))
        Scanner().Scan(dir, info);
}
