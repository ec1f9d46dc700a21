/*
 * Lists a directory one entry at a time, either through a server's connection or with readdir and
 * a stat of each name. The local list opens its directory at the first Next and closes it when
 * destroyed. Directories also carry a flag for having subdirectories, found by a short probe with
 * a second list, or assumed where probing would be slow.
 */
#include "server/DirList.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstring>

#include "platform/MsgBox.h"
#include "server/DirAccess.h"
#include "shell/Diag.h"

namespace {

// File systems whose directories are never probed for subdirectories: probing them is slow
// (network, removable media), so every directory counts as having some.
constexpr long SLOW_FILE_SYSTEMS[] = {
    0x6969,      // NFS
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x9660,      // ISO 9660
};

bool IsSlowFileSystem(const std::string &path)
{
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0)
        return false;
    for (long type : SLOW_FILE_SYSTEMS) {
        if (static_cast<long>(fs.f_type) == type)
            return true;
    }
    return false;
}

// This also drops "." and "..", which would otherwise make every directory seem to have
// subdirectories.
bool IsVisible(const char *name)
{
    return name[0] != '.';
}

bool Matches(const std::string &pattern, const char *name)
{
    return pattern.empty() || fnmatch(pattern.c_str(), name, FNM_PERIOD) == 0;
}

std::string Join(const std::string &dir, const char *name)
{
    // Avoids a double slash: "/" and "etc" give "/etc", "/usr" and "lib" give "/usr/lib".
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool WantedKind(int mode, bool is_dir)
{
    // For FILES_ONLY the comparison is true, so only a non-directory differs from it; for both
    // directory modes it is false, so only a directory does.
    return mode == DirList::ALL || (mode == DirList::FILES_ONLY) != is_dir;
}

}  // namespace

std::unique_ptr<DirList> DirList::Open(const std::string &path, const std::string &pattern,
                                       int mode, const void *context)
{
    // A copy, since DIR_Connect replaces a remote path by its server part.
    std::string list_path = path;
    bool is_remote = false;
    std::unique_ptr<DirConnection> connection = DIR_Connect(list_path, &is_remote, context);
    if (is_remote)
        return connection ? connection->List(list_path, pattern, mode, context) : nullptr;
    return std::make_unique<DirList_Local>(path, pattern, mode);
}

DirList_Local::DirList_Local(std::string path, std::string pattern, int mode)
    : m_path(std::move(path)), m_pattern(std::move(pattern)), m_mode(mode)
{
    // rfind from position 0 tests only the start of the path, so a path beginning with "//" counts
    // as slow without a look at the file system.
    m_assumeSubdirs = m_path.rfind("//", 0) == 0 || IsSlowFileSystem(m_path);
}

DirList_Local::~DirList_Local()
{
    if (m_handle != nullptr)
        closedir(m_handle);
}

bool DirList_Local::Start()
{
    // Set before the open, so that a failure is reported once: later calls find a null handle and
    // just end the list. A directory that does not exist gives an empty list without a box.
    m_started = true;
    m_handle = opendir(m_path.c_str());
    if (m_handle == nullptr && errno != ENOENT) {
        const std::string text = m_path + " is not accessible:";
        Sys_ErrorBox(errno, text.c_str(), m_path.c_str(), MsgBox_IconError);
    }
    return m_handle != nullptr;
}

std::unique_ptr<DirEntry> DirList_Local::Next()
{
    if ((m_mode == FIRST_DIR_ONLY && m_found) || (!m_started && !Start()) || m_handle == nullptr)
        return nullptr;
    while (const dirent *found = readdir(m_handle)) {
        if (!IsVisible(found->d_name) || !Matches(m_pattern, found->d_name))
            continue;
        bool keep = false;
        std::unique_ptr<DirEntry> entry = MakeEntry(found->d_name, keep);
        if (keep) {
            m_found = true;
            return entry;
        }
    }
    return nullptr;
}

// The entry of a name found in the directory; keep false for one the mode leaves out or
// that vanished in between.
std::unique_ptr<DirEntry> DirList_Local::MakeEntry(const std::string &name, bool &keep)
{
    const std::string full = Join(m_path, name.c_str());
    struct stat st {};
    // stat follows links, so a link to a directory is listed as a directory.
    keep = stat(full.c_str(), &st) == 0 && WantedKind(m_mode, S_ISDIR(st.st_mode));
    if (!keep)
        return nullptr;
    // The low 16 bits hold type and permissions, clear of the flag added below: a directory with
    // mode 0755 is 0x41ED, and 0x10041ED with subdirectories.
    std::uint32_t mode = std::uint32_t(st.st_mode) & 0xFFFF;
    if (S_ISDIR(st.st_mode) && (m_assumeSubdirs || HasSubdirectory(full)))
        mode |= DIR_MODE_HAS_SUBDIRS;
    // Sizes beyond 32 bits are capped, and times before 1970 become 0, the value for not known.
    const std::uint64_t size = std::uint64_t(st.st_size);
    return std::make_unique<DirEntry>(name, "", "", size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size,
                                      st.st_mtime > 0 ? std::int64_t(st.st_mtime) : 0, mode);
}

bool DirList_Local::HasSubdirectory(const std::string &dir) const
{
    // The probe uses the same pattern, so only a subdirectory that this list would show counts.
    // Its handle is opened here instead of in Start, so an unreadable directory brings up no box
    // and counts as having none.
    DirList_Local probe(dir, m_pattern, FIRST_DIR_ONLY);
    probe.m_assumeSubdirs = true;  // one level only
    probe.m_started = true;
    probe.m_handle = opendir(dir.c_str());
    return probe.Next() != nullptr;
}
