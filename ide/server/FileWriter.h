// File writers of the file layer: the whole file is assembled in memory and reaches the
// disk or the server only in Commit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "server/FileReader.h"

class FileWriter {
public:
    explicit FileWriter(std::string path) : m_path(std::move(path)) {}
    virtual ~FileWriter() = default;

    static std::unique_ptr<FileWriter> Open(const std::string &path, const void *context);

    void SetLineSepKind(int kind) { m_sepKind = kind; }
    // n new bytes at the end for the caller to fill; valid until the next call.
    char *Reserve(std::size_t n);
    // The bytes and one separator.
    void WriteLine(const char *text, std::size_t length);
    // "\n" for kinds 0, 1 and 3, "\r" for 2, "\r\n" for 4, nothing for others.
    void WriteSeparator();
    // Writes the file; after a failure's message box it throws FileSaveFailed.
    virtual void Commit() = 0;

    const std::string &Path() const { return m_path; }
    const std::vector<char> &Bytes() const { return m_bytes; }

private:
    std::string m_path;
    std::vector<char> m_bytes;
    int m_sepKind = LINESEP_NONE;
};

// Writes a local file as a whole: a temporary file beside it, renamed over it when
// complete, so that a failure leaves the old file as it was.
class FileWriter_Local : public FileWriter {
public:
    using FileWriter::FileWriter;
    void Commit() override;
};
