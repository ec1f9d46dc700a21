/*
 * Picks a writer for a path and builds the file's content in memory before anything is stored.
 * Reserve, WriteLine and WriteSeparator append to one byte buffer, and the local Commit hands that
 * whole buffer to atomic_write in a single call.
 */
#include "server/FileWriter.h"

#include <cerrno>
#include <cstring>

#include "atomicfile.h"
#include "server/DirAccess.h"

std::unique_ptr<FileWriter> FileWriter::Open(const std::string &path, const void *context)
{
    std::string local = path;
    bool is_remote = false;
    std::unique_ptr<DirConnection> connection = DIR_Connect(local, &is_remote, context);
    if (is_remote)
        return connection ? connection->Write(local, path, context) : nullptr;
    return std::make_unique<FileWriter_Local>(path);
}

char *FileWriter::Reserve(std::size_t n)
{
    // With 10 bytes held and n = 4, the buffer grows to 14 and the result points at byte 10.
    m_bytes.resize(m_bytes.size() + n);
    return m_bytes.data() + m_bytes.size() - n;
}

void FileWriter::WriteLine(const char *text, std::size_t length)
{
    m_bytes.insert(m_bytes.end(), text, text + length);
    WriteSeparator();
}

void FileWriter::WriteSeparator()
{
    switch (m_sepKind) {
    case LINESEP_NONE:
    case LINESEP_NUL:
    case LINESEP_LF: m_bytes.push_back('\n'); break;
    case LINESEP_CR: m_bytes.push_back('\r'); break;
    case LINESEP_CRLF: m_bytes.insert(m_bytes.end(), {'\r', '\n'}); break;
    default: break;
    }
}

void FileWriter_Local::Commit()
{
    if (atomic_write(Path().c_str(), Bytes().data(), Bytes().size()))
        return;
    // Taken before the message box is built, since later calls may change errno.
    const int error = errno;
    DIR_FileErrorBox(Path(), "saved",
                     error == ENOSPC ? "There is probably not enough disc space left."
                                     : std::strerror(error),
                     error == ENOSPC ? "Save File [2]" : "Save File [1]");
    throw FileSaveFailed("File \"" + Path() + "\" could not be saved");
}
