/*
 * Counts input lines and prints source text and errors to one stream. begin_file resets the line
 * state before a file's first source_piece, and end_file closes it; report_error uses the line
 * number and text gathered in between. The error count and the opened page carry over from file to
 * file.
 */
#include "iface_listing.h"

#include "banner.h"

#include <cstdarg>

namespace {

constexpr char PAGE_TITLE[] = " DLL INTERFACE PROCESSOR";  // after the product name
constexpr int PAGE_NUMBER = 1;                             // the listing has no page breaks

}  // namespace

Listing::Listing(std::FILE *out, bool echo) : m_out(out), m_echo(echo) {}

void Listing::open_page()
{
    m_page_open = true;
    std::fprintf(m_out, "PAGE %2d    %s%s %s\n\n", PAGE_NUMBER, kest_product_name, PAGE_TITLE,
                 kest_version);
}

void Listing::print(const char *format, ...)
{
    if (!m_page_open)
        open_page();
    va_list args;
    va_start(args, format);
    std::vfprintf(m_out, format, args);
    va_end(args);
}

// Source text may hold any byte, a NUL too.
void Listing::print_text(const std::string &text)
{
    if (!m_page_open)
        open_page();
    std::fwrite(text.data(), 1, text.size(), m_out);
}

void Listing::begin_file()
{
    m_line = 0;
    m_error_line = 0;
    m_line_ended = true;
    m_line_text.clear();
}

void Listing::source_piece(const char *text, std::size_t length)
{
    // The count moves when the next line's first piece arrives, not at the line end, so an error
    // found after a complete line still names that line.
    if (m_line_ended) {
        ++m_line;
        m_line_text.clear();
    }
    const std::string piece(text, length);
    m_line_text += piece;
    // back() needs at least one character, so length must not be 0.
    m_line_ended = piece.back() == '\n';
    if (m_echo)
        print_text(piece);
}

void Listing::end_file()
{
    if (m_echo && !m_line_ended)
        print("\n");
    m_line_ended = true;
}

void Listing::report_error(const char *message)
{
    ++m_errors;
    // Before a file's first piece both are 0, so an error there gets no line number.
    if (m_line == m_error_line) {
        print("*** %s\n", message);
        return;
    }
    m_error_line = m_line;
    if (!m_echo) {
        print_text(m_line_text);
        if (!m_line_ended)
            print("\n");
    }
    print("*** %s in line %ld\n", message, m_line);
}
