/*
 * Formats the product line from three shared strings and walks usage tables up to an end mark; the
 * banner calls return, while printing a usage table ends the process.
 */
#include "banner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char kest_product_name[] = "KESTREL";
const char kest_version[] = "B.07.00";
const char kest_legal_line[] = "(C) Vandrell 2026";

namespace {

const char usage_end[] = "<$END>";

}  // namespace

void print_banner(const char *tool)
{
    if (tool == nullptr)
        std::fprintf(stderr, "\n%s %s (%s)\n", kest_product_name, kest_legal_line, kest_version);
    else if (*tool != '\0')
        std::fprintf(stderr, "\n%s %s %s (%s)\n", kest_product_name, tool, kest_legal_line,
                     kest_version);
}

void print_banner_nl(const char *tool)
{
    if (tool == nullptr)
        return;
    print_banner(tool);
    std::fputs("\n", stderr);
}

void show_banner(const char *tool)
{
    print_banner_nl(tool);
}

void print_usage(const char *const table[])
{
    // Compares text, not pointers, so a caller can spell the end mark itself; a table without it
    // would be read past its end.
    for (; std::strcmp(*table, usage_end) != 0; ++table)
        std::fprintf(stderr, "%s\n", *table);
    std::fputs("\n", stderr);
    std::exit(2);
}
