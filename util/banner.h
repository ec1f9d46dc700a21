// Version banner and usage printer shared by every console tool. All output goes to
// standard error, so that standard output carries only a tool's results.
#pragma once

extern const char kest_product_name[];  // "KESTREL"
extern const char kest_version[];       // "B.07.00"
extern const char kest_legal_line[];

// tool == nullptr: product banner only; tool == "": nothing; else product, tool, legal line.
void print_banner(const char *tool);
// print_banner, then an empty line; nothing at all for a null tool.
void print_banner_nl(const char *tool);
// The start-of-run banner of a console tool (its name in capitals).
void show_banner(const char *tool);
// Prints each line of a table ending in "<$END>", then an empty line, and exits with 2.
[[noreturn]] void print_usage(const char *const table[]);
