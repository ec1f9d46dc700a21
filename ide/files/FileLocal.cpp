// The local half of the file layer: listings of this machine's directories, whole-file
// readers, and writers that replace the file atomically when committed.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "atomicfile.h"
#include "files/FileAccess.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/UserException.h"
#include "server/SrvQueue.h"

namespace {

// Sizes are 32-bit: files of 4 GiB or more are refused.
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

// File systems whose directories are never probed for subdirectories: probing them is slow
// (network, removable media), so every directory counts as having some.
constexpr long kSlowFileSystems[] = {
    0x6969,      // NFS
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x9660,      // ISO 9660
};

void FileErrorBox(const std::string &path, const char *verb, const std::string &why,
                  const char *caption)
{
    const std::string text = "File \"" + path + "\" could not be " + verb + ":\n" + why;
    MsgBox_Show(text.c_str(), caption, MsgBox_Ok | MsgBox_IconError);
}

bool IsSlowFileSystem(const std::string &path)
{
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0)
        return false;
    for (long type : kSlowFileSystems) {
        if (static_cast<long>(fs.f_type) == type)
            return true;
    }
    return false;
}

bool Matches(const std::string &pattern, const char *name)
{
    return pattern.empty() || fnmatch(pattern.c_str(), name, FNM_PERIOD) == 0;
}

std::string Join(const std::string &dir, const char *name)
{
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool WantedKind(int mode, bool is_dir)
{
    return mode == DirListMode_All || (mode == DirListMode_Files) != is_dir;
}

class DirList_Local final : public DirList {
public:
    DirList_Local(std::string path, std::string pattern, int mode, bool assume_subdirs)
        : m_path(std::move(path)), m_pattern(std::move(pattern)), m_mode(mode),
          m_assumeSubdirs(assume_subdirs)
    {
    }
    ~DirList_Local() override
    {
        if (m_handle != nullptr)
            closedir(m_handle);
    }
    DirList_Local(const DirList_Local &) = delete;
    DirList_Local &operator=(const DirList_Local &) = delete;

    std::unique_ptr<DirEntry> Next() override
    {
        if ((m_mode == DirListMode_FirstDir && m_found) || (!m_started && !Start()) ||
            m_handle == nullptr)
            return nullptr;
        while (const dirent *found = readdir(m_handle)) {
            // Hidden names (leading ".") are never listed.
            if (found->d_name[0] == '.' || !Matches(m_pattern, found->d_name))
                continue;
            if (std::unique_ptr<DirEntry> entry = MakeEntry(found->d_name)) {
                m_found = true;
                return entry;
            }
        }
        return nullptr;
    }

    // Opens quietly: a probe of a subdirectory shows no box.
    bool Start(bool quiet = false)
    {
        m_started = true;
        m_handle = opendir(m_path.c_str());
        if (m_handle == nullptr && errno != ENOENT && !quiet) {
            const std::string text = m_path + " is not accessible:";
            Sys_ErrorBox(errno, text.c_str(), m_path.c_str(), MsgBox_IconError);
        }
        return m_handle != nullptr;
    }

private:
    // None for a name the mode leaves out or that vanished in between.
    std::unique_ptr<DirEntry> MakeEntry(const char *name)
    {
        const std::string full = Join(m_path, name);
        struct stat st {};
        if (stat(full.c_str(), &st) != 0 || !WantedKind(m_mode, S_ISDIR(st.st_mode)))
            return nullptr;
        auto entry = std::make_unique<DirEntry>();
        entry->name = name;
        entry->mode = static_cast<std::uint32_t>(st.st_mode) & 0xFFFF;
        if (S_ISDIR(st.st_mode) && (m_assumeSubdirs || HasSubdirectory(full)))
            entry->mode |= DirEntry_HAS_SUBDIRS;
        const auto size = static_cast<std::uint64_t>(st.st_size);
        entry->size = static_cast<std::uint32_t>(size > kMaxFileSize ? kMaxFileSize : size);
        entry->mtime = st.st_mtime > 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
        return entry;
    }

    bool HasSubdirectory(const std::string &dir) const
    {
        DirList_Local probe(dir, "", DirListMode_FirstDir, true);  // one level only
        return probe.Start(true) && probe.Next() != nullptr;
    }

    std::string m_path;
    std::string m_pattern;
    int m_mode;
    bool m_assumeSubdirs;
    DIR *m_handle = nullptr;
    bool m_started = false;
    bool m_found = false;
};

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool ReadAll(int fd, unsigned char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

class FileReader_Local final : public FileReader {
public:
    // The content and the one byte more the line splitter ends the last line with; false
    // when memory runs out.
    bool Allocate(std::uint32_t size)
    {
        try {
            m_bytes.assign(std::size_t(size) + 1, 0);
        } catch (const std::bad_alloc &) {
            return false;
        }
        Attach(m_bytes.data(), size);
        return true;
    }
    unsigned char *Bytes() { return m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

// Why a descriptor cannot be read as a file, or none.
const char *Refusal(int fd, struct stat &st)
{
    if (fd < 0 || fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (static_cast<std::uint64_t>(st.st_size) >= kMaxFileSize)
        return "The file is 4 GiB or larger.";
    return nullptr;
}

std::unique_ptr<FileReader> ReadLocal(const std::string &path)
{
    // Non-blocking, so that a FIFO cannot hang the IDE; it is refused as no regular file.
    Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (const char *why = Refusal(file.fd, st)) {
        FileErrorBox(path, "opened", why, "Open File [1]");
        return nullptr;
    }
    auto reader = std::make_unique<FileReader_Local>();
    const auto size = static_cast<std::uint32_t>(st.st_size);
    if (!reader->Allocate(size)) {
        Diag_GeneralFailure("Unable to setup file transfer buffer:\nOut of memory (size=%u).",
                            size);
        return nullptr;
    }
    if (!ReadAll(file.fd, reader->Bytes(), size)) {
        FileErrorBox(path, "opened", "File seems to be corrupt.", "Open File [3]");
        return nullptr;
    }
    return reader;
}

// The bytes stay in memory until Commit writes them as a whole, so that a failure leaves
// the old file as it was.
class FileWriter_Local final : public FileWriter {
public:
    explicit FileWriter_Local(std::string path) : FileWriter(std::move(path), nullptr) {}

    unsigned char *Reserve(std::size_t n) override
    {
        m_bytes.resize(m_bytes.size() + n);
        return m_bytes.data() + m_bytes.size() - n;
    }

    void Commit() override
    {
        if (atomic_write(m_path.c_str(), m_bytes.data(), m_bytes.size()))
            return;
        const int error = errno;
        const bool full = error == ENOSPC;
        FileErrorBox(m_path, "saved",
                     full ? "There is probably not enough disc space left." : std::strerror(error),
                     full ? "Save File [2]" : "Save File [1]");
        throw UserException();
    }

private:
    std::vector<unsigned char> m_bytes;
};

class FileAccessDisk final : public FileAccessLocal {
public:
    std::unique_ptr<DirList> OpenList(const std::string &path, const std::string &pattern,
                                      int mode) override
    {
        const bool assume_subdirs = path.rfind("//", 0) == 0 || IsSlowFileSystem(path);
        return std::make_unique<DirList_Local>(path, pattern, mode, assume_subdirs);
    }
    std::unique_ptr<FileReader> OpenReader(const std::string &path) override
    {
        return ReadLocal(path);
    }
    std::unique_ptr<FileWriter> OpenWriter(const std::string &path) override
    {
        return std::make_unique<FileWriter_Local>(path);
    }
};

}  // namespace

FileAccessLocal &FileAccess_Disk()
{
    static FileAccessDisk disk;
    return disk;
}

// A local name is asked of the file system directly, since a hidden name never shows in a
// listing, and must match byte for byte; a server's file system decides case itself, so there
// the name is looked for in its directory's listing without regard to case.
bool DIR_FileExists(const std::string &path, const void *context)
{
    const std::string name = DIR_GetNamePart(path);
    if (name.empty())
        return false;
    if (!DIR_GetRemotePart(path)) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }
    std::unique_ptr<DirList> list =
        DirList::Open(DIR_GetDirPart(path), name, DirListMode_Files, context);
    bool found = false;
    while (std::unique_ptr<DirEntry> entry = list ? list->Next() : nullptr)
        found = found || strcasecmp(entry->name.c_str(), name.c_str()) == 0;
    return found;
}
