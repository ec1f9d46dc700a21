// Messages of the console tools: "who: text" on standard error, after standard output is
// flushed so that results and messages keep their order.
#pragma once

#include <cstdio>

// Standard error, once standard output is flushed: the stream every message is written to.
std::FILE *console_errors();

void console_message(const char *who, const char *text);

// console_message, then the end of the run with exit code 1.
[[noreturn]] void console_fatal(const char *who, const char *text);

// Flushes standard output; when anything written to it was lost (a full disk, a closed
// pipe), console_fatal with a message naming standard output.
void console_check_output(const char *who);

// console_message, then the end of the run with exit code 2: the command line was wrong.
[[noreturn]] void console_usage_error(const char *who, const char *text);

// Whether the stream is a terminal: someone types its input a line at a time.
bool console_is_terminal(std::FILE *stream);

// A whole text that is a decimal integer from low to high into value; false otherwise.
bool console_parse_long(const char *text, long low, long high, long *value);
