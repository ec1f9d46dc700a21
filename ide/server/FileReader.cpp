/*
 * Loads a whole file into memory and then hands it out line by line, cutting the lines in place. A
 * remote path is read by its server's connection, a local one here after checks on its type and
 * size. GetData gives the whole buffer and has to come before the first NextLine, which writes
 * into it.
 */
#include "server/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <new>

#include "server/DirAccess.h"
#include "shell/Diag.h"

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    // Negative after a failed open; then there is nothing to close.
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Reads size bytes; false on a short read or an error.
bool ReadAll(int fd, char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // One read may give less than asked: of 10 bytes, 6 may come first, and the next call asks
        // for 4 at data + 6. A result of 0 means that the file ended before the size fstat gave.
        const ssize_t got = read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

}  // namespace

std::unique_ptr<FileReader> FileReader::Open(const std::string &path, const void *context)
{
    std::string local = path;
    bool is_remote = false;
    std::unique_ptr<DirConnection> connection = DIR_Connect(local, &is_remote, context);
    if (is_remote)
        return connection ? connection->Read(local, path, context) : nullptr;
    return FileReader_Local::Open(path);
}

std::unique_ptr<FileReader> FileReader_Local::Open(const std::string &path)
{
    // Non-blocking, so that a FIFO cannot hang the IDE; it is refused below.
    Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks and the read concern the same
    // file.
    if (file.fd < 0 || fstat(file.fd, &st) != 0) {
        DIR_FileErrorBox(path, "opened", std::strerror(errno), "Open File [1]");
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        DIR_FileErrorBox(path, "opened", std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL),
                         "Open File [1]");
        return nullptr;
    }
    if (std::uint64_t(st.st_size) >= MAX_FILE_SIZE) {
        DIR_FileErrorBox(path, "opened", "The file is 4 GiB or larger.", "Open File [1]");
        return nullptr;
    }
    auto reader = std::make_unique<FileReader_Local>();
    const std::size_t size = std::size_t(st.st_size);
    // Must come before GetData, which asserts that a buffer exists.
    if (!reader->Alloc(size)) {
        Diag_GeneralFailure("Unable to setup file transfer buffer:\nOut of memory (size=%u).",
                            unsigned(size));
        return nullptr;
    }
    char *data = nullptr;
    std::size_t got = 0;
    reader->GetData(&data, &got);
    if (!ReadAll(file.fd, data, size)) {
        DIR_FileErrorBox(path, "opened", "File seems to be corrupt.", "Open File [3]");
        return nullptr;
    }
    return reader;
}

void FileReader::GetData(char **data, std::size_t *size)
{
    assert(m_data && "data");
    assert(m_currOffs == 0 && "!curr_offs");
    *data = m_data;
    *size = m_size;
}

bool FileReader::Alloc(std::size_t size)
{
    try {
        // The extra byte takes the NUL of a last line without separator, and gives an empty file a
        // buffer too.
        m_own.assign(size + 1, '\0');
    } catch (const std::bad_alloc &) {
        return false;
    }
    m_data = m_own.data();
    m_size = size;
    m_currOffs = 0;
    return true;
}

// Borrows the caller's memory without a copy, so it must outlive the reader's use of it. The byte
// at data[size] must be writable, since NextLine may put a NUL there.
void FileReader::Attach(char *data, std::size_t size)
{
    m_own.clear();
    m_data = data;
    m_size = size;
    m_currOffs = 0;
}

char *FileReader::NextLine()
{
    assert(m_data && "data");
    assert(m_currOffs <= m_size && "curr_offs <= size");
    // A separator at the very end opens no further line: "a\n" gives "a" and then null.
    if (m_currOffs >= m_size)
        return nullptr;
    char *line = m_data + m_currOffs;
    std::size_t pos = m_currOffs;
    while (pos < m_size && m_data[pos] != '\0' && m_data[pos] != '\r' && m_data[pos] != '\n')
        ++pos;
    LineSepKind kind = LINESEP_NONE;
    std::size_t next = pos + 1;
    if (pos < m_size) {
        // A line feed after a carriage return or a NUL belongs to the same separator. With
        // "a\r\nb", the first call stops at 1 and moves on to 3, the second returns "b" and the
        // third null.
        const bool lf_follows = pos + 1 < m_size && m_data[pos + 1] == '\n';
        if (m_data[pos] == '\n') {
            kind = LINESEP_LF;
        } else {
            kind = m_data[pos] == '\0' ? LINESEP_NUL : lf_follows ? LINESEP_CRLF : LINESEP_CR;
            next += lf_follows ? 1 : 0;
        }
    }
    m_data[pos] = '\0';  // at the end: the extra byte
    // The first separator met decides the kind kept for the file; later ones of another kind do
    // not change it.
    if (m_sepKind == LINESEP_NONE)
        m_sepKind = kind;
    // A last line without separator puts next one past the size, so it is held to the size that
    // the assertion above demands.
    m_currOffs = next > m_size ? m_size : next;
    return line;
}
