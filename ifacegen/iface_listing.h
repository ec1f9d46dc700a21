// The one printer of ifacegen's messages, source listing and summary. Its first output
// opens the listing page with the page header. Errors are reported with the line they were
// found in: the line's text first (when the listing does not show it already), then the
// message with " in line N"; a further error on the same line gets the message alone.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class Listing {
public:
    // echo: every input line is printed as it is read (-l).
    Listing(std::FILE *out, bool echo);

    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // Line numbers count from 1 in each input file.
    void begin_file();
    // A piece of input as it is read: a whole line or a part of a long one, its line end
    // included when it has one.
    void source_piece(const char *text, std::size_t length);
    // Ends a listed last line that has no line end of its own.
    void end_file();

    void report_error(const char *message);
    // An error that is reported without the line form.
    void count_error() { ++m_errors; }
    int errors() const { return m_errors; }
    bool echo() const { return m_echo; }

private:
    void open_page();
    void print_text(const std::string &text);

    std::FILE *m_out;
    bool m_echo;
    bool m_page_open = false;
    long m_line = 0;           // the line being read, from 1
    long m_error_line = 0;     // the line of the last error, 0 for none
    bool m_line_ended = true;  // the last piece ended its line
    std::string m_line_text;   // what has been read of the current line
    int m_errors = 0;
};
