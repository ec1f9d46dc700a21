/*
 * Funnels messages through console_errors for its flush; the fatal and usage variants differ only
 * in exit code, 1 or 2.
 */
#include "console.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

std::FILE *console_errors()
{
    std::fflush(stdout);
    return stderr;
}

void console_message(const char *who, const char *text)
{
    std::fprintf(console_errors(), "%s: %s\n", who, text);
}

void console_fatal(const char *who, const char *text)
{
    console_message(who, text);
    std::exit(1);
}

void console_check_output(const char *who)
{
    // The flush reports only what is still buffered; ferror also catches a write that failed
    // earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        console_fatal(who, "Unable to write to standard output");
}

void console_usage_error(const char *who, const char *text)
{
    console_message(who, text);
    std::exit(2);
}

bool console_parse_long(const char *text, long low, long high, long *value)
{
    char *end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

bool console_is_terminal(std::FILE *stream)
{
    return isatty(fileno(stream)) != 0;
}
