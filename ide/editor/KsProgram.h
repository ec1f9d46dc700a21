// The IDE's one door into the language library: a program's segment chain, its information
// block and its open program-file context. It numbers and indents lines as they are
// compiled, lists them with colour markers, and reads and writes program images. The library
// keeps one global chain; every operation first makes this program's root that chain, so
// that several open programs coexist. Message boxes go through an injected reporter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progfile.h"
#include "progseg.h"

// Where the program's message boxes go: a stop box for failures, a warning box otherwise.
class KsReporter {
public:
    enum class Icon { Stop, Warning };
    virtual ~KsReporter() = default;
    virtual void ShowBox(const std::string &text, Icon icon) = 0;
};

// A position in a program: a segment and one of its lines, or none before the first line.
struct ProgIter {
    Segment *seg = nullptr;
    word_t *lp = nullptr;

    ProgIter() = default;
    ProgIter(Segment *segment, word_t *line) : seg(segment), lp(line) {}
    // At the segment's first code word (none when the segment is empty).
    static ProgIter AtFirstLine(Segment *segment);

    // The next segment, position none; false (unchanged) at the end.
    bool NextSegment();
    // The next line, continuing with the first line of the following segments; false after
    // the last line of the program.
    bool NextLine();
};

// The 32 lowercase hexadecimal digits of the MD5 digest of the text.
std::string GetPswdMD5(const std::string &text);

class KsProgram {
public:
    // Results of the line operations.
    static constexpr int LINE_ERROR = -1;
    static constexpr int LINE_EMPTY = 0;
    static constexpr int LINE_DONE = 1;

    // file_name: the program file the image comes from, as the user knows it; named in the
    // boxes about a damaged image (empty: not named).
    explicit KsProgram(KsReporter &reporter, std::string file_name = {});
    ~KsProgram();
    KsProgram(const KsProgram &) = delete;
    KsProgram &operator=(const KsProgram &) = delete;

    // Settings the program document writes before each compile; New and Clear then restart
    // the numbering at start_line.
    std::uint16_t start_line = 1;
    std::uint16_t increment = 1;
    int auto_indent = 0;
    int base_column = 0;
    int step = 0;
    bool space_depend = false;

    std::uint32_t Clear();
    bool New();

    int CheckLine(const char *text, int length, bool allow_space_dependent, std::string *listing,
                  std::uint32_t *flags);
    int StoreLine(const char *text, int length, std::string *listing, std::uint32_t *line_number,
                  std::uint32_t *flags);
    std::string ListLine(const ProgIter &iter, int flags);

    bool IsEmpty() const { return m_root == nullptr; }
    Segment *Root() const { return m_root; }

    int GetFormat() const;
    void SetFormat(int format);
    int GetCharset() const;
    void SetCharset(int charset);
    void SetPassword(const char *digest_text);

    unsigned LineNumber(const ProgIter &iter) const;
    std::uint32_t StatementFlags(const ProgIter &iter) const;
    static bool IsBlockOpen(std::uint32_t flags) { return (flags & 4) != 0; }
    static bool IsBlockClose(std::uint32_t flags) { return (flags & 2) != 0; }
    std::string SegmentName(const ProgIter &iter);

    int Load(const void *image, std::size_t size);
    bool IsSecured() const;
    bool CheckPassword(const char *digest_text);
    int ReadSegments();
    int PrepareImage(std::size_t *size);
    int WriteImage(void *buffer);

    std::string GetError() const;

private:
    void MakeCurrent() const;
    void FreeChain();
    ProgInfo &EnsureInfo();
    int Report(int result);
    void Indent(Segment *seg, word_t *line, std::uint32_t flags, word_t token);
    void DropLine(Segment *seg, int pos, bool new_segment, int old_symsz);

    KsReporter &m_reporter;
    std::string m_fileName;
    std::unique_ptr<ProgInfo> m_info;
    Segment *m_root = nullptr;
    std::unique_ptr<ProgHdr> m_hdr;
    std::vector<std::uint8_t> m_image;  // the image being read, kept until its segments are
    std::uint32_t m_nextLine = 1;       // 32 bits, so that numbering can never wrap
    int m_depth = 0;
    std::string m_error;
};
