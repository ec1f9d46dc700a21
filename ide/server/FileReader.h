// Whole-file readers of the file layer: the content in memory with one byte more than its
// size, so that the last line can be ended in place, and a line splitter over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Line separators as first seen by NextLine (0 while none was seen).
enum LineSepKind {
    LINESEP_NONE = 0,
    LINESEP_NUL = 1,
    LINESEP_CR = 2,
    LINESEP_LF = 3,
    LINESEP_CRLF = 4
};

class FileReader {
public:
    // Files of this size or more are refused: sizes are 32-bit.
    static constexpr std::uint64_t MAX_FILE_SIZE = 0xFFFFFFFFu;

    virtual ~FileReader() = default;

    // The whole file, or none after the failure was shown.
    static std::unique_ptr<FileReader> Open(const std::string &path, const void *context);

    // The whole content; not after NextLine.
    void GetData(char **data, std::size_t *size);
    // The next line, ended with a NUL in place, or none at the end.
    char *NextLine();
    LineSepKind GetLineSepKind() const { return m_sepKind; }

    // A buffer of its own of size + 1 bytes; false when memory runs out.
    bool Alloc(std::size_t size);
    // Content that lives elsewhere: size + 1 bytes at data.
    void Attach(char *data, std::size_t size);

private:
    std::vector<char> m_own;
    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_currOffs = 0;
    LineSepKind m_sepKind = LINESEP_NONE;
};

// A reader of a local file.
class FileReader_Local : public FileReader {
public:
    static std::unique_ptr<FileReader> Open(const std::string &path);
};
