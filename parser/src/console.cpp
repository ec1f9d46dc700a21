/*
 * Prints "who: text" on stderr, flushing stdout first so earlier output stays ahead; the fatal
 * variants then exit with 1 or 2.
 */
#include "console.h"

#include <cstdio>
#include <cstdlib>

void console_message(const char *who, const char *text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", who, text);
}

void console_fatal(const char *who, const char *text)
{
    console_message(who, text);
    std::exit(1);
}

void console_usage_error(const char *who, const char *text)
{
    console_message(who, text);
    std::exit(2);
}
