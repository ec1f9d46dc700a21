/*
 * Keeps the list of session copies as one file of path pairs, and picks from it the copies worth
 * offering. A SessionCopies object holds only the list's path, so Add, Find, Untitled and Forget
 * each read the list again through Read. Add and Forget change the result in memory and hand the
 * whole of it to Write, which replaces the file or removes it when no entry remains. The free
 * functions work on a single copy: its bytes, its time and its lines.
 */
#include "editor/SessionCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "atomicfile.h"
#include "shell/CfgParts.h"

namespace {

// A list longer than this is not one the IDE wrote.
constexpr std::size_t kMaxListBytes = 1 << 20;

// The path itself is examined, not a link's target: a symbolic link, a directory or a missing file
// gives false and leaves `when` untouched.
bool Modified(const std::string &path, timespec &when)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    when = info.st_mtim;
    return true;
}

bool Later(const timespec &a, const timespec &b)
{
    // Nanoseconds decide only within the same second, and equal times are not later.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool Exists(const SessionCopy &entry)
{
    timespec unused{};
    return Modified(entry.copy, unused);
}

}  // namespace

SessionCopies SessionCopies::Private()
{
    const std::string state = Cfg_PrivateStateDir();
    // Without a state directory the list path stays empty, which Read takes as an empty list and
    // Write as a failure.
    return SessionCopies(state.empty() ? std::string() : state + "/session-copies");
}

// The list: the copy's path and the document's path, each ended by a NUL byte, since a
// path may hold any other byte.
std::vector<SessionCopy> SessionCopies::Read() const
{
    std::string bytes;
    if (m_listPath.empty() || !SessionCopy_Read(m_listPath, bytes) || bytes.size() > kMaxListBytes)
        return {};
    std::vector<SessionCopy> copies;
    std::size_t at = 0;
    for (;;) {
        const std::size_t copy_end = bytes.find('\0', at);
        // A failed first search is passed on as it is, since npos + 1 would wrap to 0 and search
        // from the start again.
        const std::size_t doc_end =
            copy_end == std::string::npos ? copy_end : bytes.find('\0', copy_end + 1);
        // A pair lacking either NUL is dropped, the pairs before it are kept.
        if (doc_end == std::string::npos)
            break;
        // For "/s/1", NUL, "/d/x", NUL the ends are 4 and 9, and the next pair starts at 10.
        copies.push_back(
            {bytes.substr(at, copy_end - at), bytes.substr(copy_end + 1, doc_end - copy_end - 1)});
        at = doc_end + 1;
    }
    return copies;
}

// Entries whose copy is gone are left out.
bool SessionCopies::Write(const std::vector<SessionCopy> &copies) const
{
    if (m_listPath.empty())
        return false;
    std::string bytes;
    for (const SessionCopy &entry : copies)
        if (Exists(entry)) {
            bytes += entry.copy;
            bytes += '\0';
            bytes += entry.document;
            bytes += '\0';
        }
    // An empty list is stored as no file at all, so one that is already missing counts as success.
    if (bytes.empty())
        return std::remove(m_listPath.c_str()) == 0 || errno == ENOENT;
    return atomic_write(m_listPath.c_str(), bytes.data(), bytes.size(), ATOMIC_PRIVATE);
}

bool SessionCopies::Add(const std::vector<SessionCopy> &kept) const
{
    if (kept.empty())
        return true;
    std::vector<SessionCopy> copies = Read();
    for (const SessionCopy &entry : kept) {
        // A copy path stands in the list once: the newer entry replaces the older one and moves to
        // the end.
        std::erase_if(copies, [&](const SessionCopy &old) { return old.copy == entry.copy; });
        copies.push_back(entry);
    }
    return Write(copies);
}

std::optional<SessionCopy> SessionCopies::Find(const std::string &document) const
{
    timespec file_time{};
    if (document.empty() || !Modified(document, file_time))
        return std::nullopt;
    std::optional<SessionCopy> found;
    timespec found_time{};
    for (const SessionCopy &entry : Read()) {
        timespec copy_time{};
        // Among several copies of one document the newest wins. With the file at 10 s and copies
        // at 9, 11 and 12 s, the one at 12 s is returned; a copy as old as the file is not
        // offered.
        if (entry.document == document && Modified(entry.copy, copy_time) &&
            Later(copy_time, file_time) && (!found || Later(copy_time, found_time))) {
            found = entry;
            found_time = copy_time;
        }
    }
    return found;
}

std::vector<SessionCopy> SessionCopies::Untitled() const
{
    std::vector<SessionCopy> untitled;
    for (const SessionCopy &entry : Read())
        if (entry.document.empty() && Exists(entry))
            untitled.push_back(entry);
    return untitled;
}

void SessionCopies::Forget(const std::string &copy, bool remove_file) const
{
    std::vector<SessionCopy> copies = Read();
    std::erase_if(copies, [&](const SessionCopy &entry) { return entry.copy == copy; });
    if (remove_file)
        std::remove(copy.c_str());
    Write(copies);
}

bool SessionCopy_Read(const std::string &copy, std::string &bytes)
{
    const int fd = open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(got));
    // close() may change errno, and the caller is promised the error of the read.
    const int error = errno;
    close(fd);
    errno = error;
    // Zero is the end of the file, -1 an error; after an error `bytes` may hold the part already
    // read.
    return got == 0;
}

std::string SessionCopy_TimeText(const std::string &copy)
{
    timespec when{};
    if (!Modified(copy, when))
        return "";
    std::tm local{};
    localtime_r(&when.tv_sec, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::vector<std::string> SessionCopy_Lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        // Only one CR before the LF is removed. "a\r\n\r\nb\n\n" gives "a", "", "b" and "", of
        // which the loop below drops the last.
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}
