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

namespace {

// One physical source line, of which at most STORE_MAX_LINE characters are kept.
struct SourceLine {
    char text[STORE_MAX_LINE];
    int length;     // characters kept
    bool too_long;  // longer than STORE_MAX_LINE, or the last line without a newline
};

enum class Read { Line, End, Failed };

// Reads up to the next newline; the rest of a line that is too long is passed over. One CR
// before the newline is dropped.
Read read_line(std::FILE *in, SourceLine *line)
{
    long count = 0;
    int c;
    int last = 0;
    while ((c = getc_unlocked(in)) != EOF && c != '\n') {
        if (count < STORE_MAX_LINE)
            line->text[count] = char(c);
        ++count;
        last = c;
    }
    if (std::ferror(in))
        return Read::Failed;
    if (c == EOF && count == 0)
        return Read::End;
    if (c == '\n' && last == '\r')
        --count;
    line->length = int(std::min<long>(count, STORE_MAX_LINE));
    line->too_long = c == EOF || count > STORE_MAX_LINE;
    return Read::Line;
}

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
    char text[sizeof line.text + 1];
    std::memcpy(text, line.text, std::size_t(line.length));
    text[line.length] = '\0';
    const char *failed =
        first == '#' ? position_directive(st, text) : numbering_directive(st, text);
    if (failed != nullptr)
        report(st, line.text, line.length, -1, failed);
    return true;
}

// Each tab becomes blanks up to and including the next column (counted from 1) that is a
// multiple of the width. false when the result is longer than a line may be.
bool expand_tabs(const SourceLine &line, int width, char *out, int *out_length)
{
    int n = 0;
    for (int i = 0; i < line.length; ++i) {
        if (line.text[i] != '\t' || width == 0) {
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
    char text[STORE_MAX_LINE];
    int length;
    if (!expand_tabs(line, set.tab_width, text, &length)) {
        report(st, line.text, line.length, -1, "Line too long (after Tab expansion)");
        return true;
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
    SourceLine line;
    for (;;) {
        const Read read = read_line(in, &line);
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
