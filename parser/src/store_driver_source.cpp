// The source driver of store: reads the source line by line, handles the control directives,
// expands tabs, echoes, hands each line to the line driver and reports what failed.
#include "store_driver.h"

#include "cg_line.h"
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// One physical source line, of which at most STORE_MAX_LINE characters are kept. The text
// lies in the reader's block and stays valid until the next line is read.
struct SourceLine {
    const char *text;
    int length;     // characters kept
    bool too_long;  // longer than STORE_MAX_LINE, or the last line without a newline
};

enum class Read { Line, End, Failed };

// Reads the source in blocks and hands out each line where it lies in the block; the rest of
// a line that is too long is passed over. One CR before the newline is dropped.
class LineReader {
public:
    explicit LineReader(std::FILE *in)
        : m_in(in), m_block(std::make_unique_for_overwrite<char[]>(BLOCK_SIZE)),
          m_typed(console_is_terminal(in))
    {
    }

    Read next(SourceLine *line)
    {
        const char *newline = find_newline();
        if (newline == nullptr && m_failed)
            return Read::Failed;
        if (newline == nullptr)
            return m_start == m_filled ? Read::End : last_line(line);
        long count = newline - (m_block.get() + m_start);
        if (count > 0 && newline[-1] == '\r')
            --count;
        hand_out(line, m_block.get() + m_start, count, count > STORE_MAX_LINE);
        m_start = std::size_t(newline - m_block.get()) + 1;
        return Read::Line;
    }

private:
    // Holds the longest line kept, its newline, and room to read ahead.
    static constexpr std::size_t BLOCK_SIZE = 1 << 16;

    static void hand_out(SourceLine *line, const char *text, long count, bool too_long)
    {
        *line = {text, int(std::min<long>(count, STORE_MAX_LINE)), too_long};
    }

    // The newline that ends the line at m_start, reading more as needed; null at the end of
    // the input or after a read error. A line longer than the block keeps its first
    // characters at the front and has the rest passed over up to its newline.
    const char *find_newline()
    {
        std::size_t searched = m_start;
        for (;;) {
            char *base = m_block.get();
            if (const void *nl = std::memchr(base + searched, '\n', m_filled - searched))
                return static_cast<const char *>(nl);
            if (m_end_of_input)
                return nullptr;
            searched = m_filled - m_start;
            make_room();
            searched = std::min(searched, m_filled);
            fill();
        }
    }

    // Moves the unfinished line to the front of the block. A line that fills the block is cut
    // back to the characters kept plus two, so that it still counts as too long when a CR
    // ends it.
    void make_room()
    {
        const std::size_t pending = m_filled - m_start;
        std::memmove(m_block.get(), m_block.get() + m_start, pending);
        m_start = 0;
        m_filled = pending == BLOCK_SIZE ? STORE_MAX_LINE + 2 : pending;
    }

    void fill()
    {
        const std::size_t room = BLOCK_SIZE - m_filled;
        char *to = m_block.get() + m_filled;
        const std::size_t got = m_typed ? read_typed_line(to, room) : std::fread(to, 1, room, m_in);
        m_filled += got;
        if (std::feof(m_in) || std::ferror(m_in)) {
            m_end_of_input = true;
            m_failed = std::ferror(m_in) != 0;
        }
    }

    // Typed input goes on line by line, so that each line is echoed and checked as it is
    // typed rather than once a block is full.
    std::size_t read_typed_line(char *to, std::size_t room)
    {
        std::size_t got = 0;
        for (int ch = 0; got < room && ch != '\n' && (ch = std::getc(m_in)) != EOF;)
            to[got++] = char(ch);
        return got;
    }

    // The last line without a newline: it counts as too long.
    Read last_line(SourceLine *line)
    {
        hand_out(line, m_block.get() + m_start, long(m_filled - m_start), true);
        m_start = m_filled;
        return Read::Line;
    }

    std::FILE *m_in;
    std::unique_ptr<char[]> m_block;  // BLOCK_SIZE characters, written before read
    std::size_t m_start = 0;          // first character of the next line
    std::size_t m_filled = 0;         // characters read into the block
    bool m_typed;                     // the input is a terminal
    bool m_end_of_input = false;
    bool m_failed = false;
};

struct SourceState {
    StoreSettings *settings;
    long line_number = 0;  // of the line being handled, for messages
    int errors = 0;
};

// A failed line: the long form shows the line and a caret under the column (when it is known),
// the message and the place; the short form all on one line.
void report(SourceState &st, const char *text, int length, int column, const char *message)
{
    const StoreSettings &set = *st.settings;
    std::FILE *err = console_errors();
    if (set.long_errors) {
        std::fwrite(text, 1, std::size_t(length), err);
        std::fputc('\n', err);
        if (column >= 0)
            std::fprintf(err, "%*s^\n", column, "");
        std::fprintf(err, "%s\n", message);
        std::fprintf(err, "%s: %s, line %ld\n", set.tool, set.file_name.c_str(), st.line_number);
    } else {
        std::fprintf(err, "%s: %s, line %ld: %s\n", set.tool, set.file_name.c_str(), st.line_number,
                     message);
    }
    ++st.errors;
}

// A number as the C library scans "%d": blanks, an optional sign, digits. false when there are
// no digits or the value does not fit.
bool scan_int(const char *&p, long *value)
{
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    p = end;
    *value = parsed;
    return true;
}

bool in_range(long value, const StoreRange &range)
{
    return value >= range.low && value <= range.high;
}

// "# n [name]": the next line is line n, of the file name when one is given.
const char *position_directive(SourceState &st, const char *text)
{
    const char *p = text + 1;
    long number;
    if (!scan_int(p, &number))
        return "Unknown control directive";
    if (number < 0)
        return STORE_FIRST_LINE.message;
    while (*p == ' ' || *p == '\t')
        ++p;
    const std::size_t name_length = std::strcspn(p, " \t");
    if (name_length > 0)
        st.settings->file_name.assign(p, name_length);
    st.line_number = number - 1;
    return nullptr;
}

// The number after a directive's keyword, when the text starts with the keyword and a number
// follows; p then stands after the number.
bool keyword_number(const char *&p, const char *keyword, long *value)
{
    const std::size_t length = std::strlen(keyword);
    const char *number = p + length;
    if (std::strncmp(p, keyword, length) != 0 || !scan_int(number, value))
        return false;
    p = number;
    return true;
}

// "$LINE first[,increment]" restarts the numbering (increment 10 when none is given);
// "$TAB width" sets the tab width.
const char *numbering_directive(SourceState &st, const char *text)
{
    const char *p = text;
    long first;
    long increment = 10;
    long width;
    if (keyword_number(p, "$LINE", &first)) {
        if (*p == ',')
            scan_int(++p, &increment);
        if (!in_range(first, STORE_FIRST_LINE))
            return STORE_FIRST_LINE.message;
        if (!in_range(increment, STORE_INCREMENT))
            return STORE_INCREMENT.message;
        cg_set_numbering(int(first), int(increment));
        return nullptr;
    }
    if (keyword_number(p, "$TAB", &width)) {
        if (!in_range(width, STORE_TAB_WIDTH))
            return STORE_TAB_WIDTH.message;
        st.settings->tab_width = int(width);
        return nullptr;
    }
    return "Unknown control directive";
}

// Handles a directive line; false when the line is not one.
bool directive(SourceState &st, const SourceLine &line)
{
    const char first = line.length > 0 ? line.text[0] : '\0';
    if (first != '#' && first != '$')
        return false;
    // The directive parsers read a NUL-terminated text; a NUL inside the line ends it early,
    // which only makes the directive shorter.
    char text[STORE_MAX_LINE + 1];
    std::memcpy(text, line.text, std::size_t(line.length));
    text[line.length] = '\0';
    const char *failed =
        first == '#' ? position_directive(st, text) : numbering_directive(st, text);
    if (failed != nullptr)
        report(st, line.text, line.length, -1, failed);
    return true;
}

// Each tab becomes blanks up to and including the next column (counted from 1) that is a
// multiple of the width (above 0). false when the result is longer than a line may be.
bool expand_tabs(const SourceLine &line, int width, char *out, int *out_length)
{
    int n = 0;
    for (int i = 0; i < line.length; ++i) {
        if (line.text[i] != '\t') {
            if (n == STORE_MAX_LINE)
                return false;
            out[n++] = line.text[i];
            continue;
        }
        // The tab's first blank lands in column n + 1; the last in the next multiple of width.
        const int stop = (n / width + 1) * width;
        if (stop > STORE_MAX_LINE)
            return false;
        std::memset(out + n, ' ', std::size_t(stop - n));
        n = stop;
    }
    *out_length = n;
    return true;
}

// The traces print an empty line before each line, verbose only the line.
void echo(const StoreSettings &set, const char *text, int length)
{
    const bool traced = set.debug || set.hex;
    if (!traced && !set.verbose)
        return;
    if (traced)
        std::putchar('\n');
    std::fwrite(text, 1, std::size_t(length), stdout);
    std::putchar('\n');
}

// One line; false after a fatal error.
bool handle_line(SourceState &st, const SourceLine &line)
{
    StoreSettings &set = *st.settings;
    if (line.too_long) {
        report(st, line.text, line.length, -1, "Line too long");
        return true;
    }
    if (line.length == 0) {
        if (set.list_count >= 2)
            store_print_segment_list();
        return true;
    }
    if (directive(st, line))
        return true;
    char expanded[STORE_MAX_LINE];
    const char *text = line.text;
    int length = line.length;
    if (set.tab_width > 0 && std::memchr(line.text, '\t', std::size_t(line.length)) != nullptr) {
        if (!expand_tabs(line, set.tab_width, expanded, &length)) {
            report(st, line.text, line.length, -1, "Line too long (after Tab expansion)");
            return true;
        }
        text = expanded;
    }
    echo(set, text, length);
    const int result = store_line(text, length);
    if (result == STORE_LINE_ERROR)
        report(st, text, length, cg_error_column(), cg_error_message());
    if (result != STORE_LINE_FATAL)
        return true;
    console_message(set.tool, store_fatal_message());
    return false;
}

}  // namespace

int store_source(std::FILE *in, StoreSettings &settings)
{
    SourceState st{&settings};
    LineReader reader(in);
    SourceLine line;
    for (;;) {
        const Read read = reader.next(&line);
        if (read == Read::End)
            break;
        if (read == Read::Failed) {
            std::fprintf(console_errors(), "%s: %s: %s\n", settings.tool,
                         settings.file_name.c_str(), std::strerror(errno));
            return -1;
        }
        ++st.line_number;
        if (!handle_line(st, line))
            return -1;
    }
    if (settings.list_count >= 1)
        store_print_segment_list();
    return st.errors;
}
