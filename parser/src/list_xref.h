// The list tool's view of a program: its symbol hook for the lister, the line numbers that
// line references name (list -n), and the cross-reference of each segment's symbols
// (list -x): which lines declare and which refer to every label, constant, variable,
// subprogram and function.
#pragma once

#include "lister.h"
#include "progseg.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// ---- Options -------------------------------------------------------------------------------

// Classes that -x selects, by its letters l, c, v and s.
enum XrefClass : unsigned {
    XREF_LABELS = 1,       // l: labels and line numbers
    XREF_CONSTANTS = 2,    // c
    XREF_VARIABLES = 4,    // v: variables and structures
    XREF_SUBPROGRAMS = 8,  // s: SUB, FN and FN$ names
    XREF_ALL = 15,
};

struct XrefOptions {
    unsigned classes = 0;  // XrefClass bits; none selected means all
    bool by_name = false;  // o: order by name first
};

// Adds the letters of a -x argument (null: none) to opt. Returns the first letter that is not
// one of "lcvso", or '\0'.
char xref_parse_letters(const char *letters, XrefOptions *opt);

// ---- The symbol hook ------------------------------------------------------------------------

// The lister's hook for this tool: the symbol's text as prog_symbol_text writes it; while a
// cross-reference is collected it also records the occurrence. The segment must be the one
// set below.
int list_tool_symbol_name(const Segment *seg, unsigned id, char *buf);

// The segment whose lines are listed next, as the hook expects it.
void list_tool_set_segment(const Segment *seg);

// ---- Referenced line numbers (list -n) -----------------------------------------------------

// Collects the line numbers that the line-number entries of every segment's symbol table
// name. Returns null, or the message of a symbol-table entry of a kind or sub-kind that no
// program holds.
const char *list_collect_ref_lines();
bool list_line_referenced(int line_number);

// ---- Cross-reference (list -x) --------------------------------------------------------------

// One occurrence of a symbol: the key packs the line (bits 0-15), the lister's declaration
// context (16-17), the symbol's kind (18-21) and its label sub-kind or dimensions (22-24); the
// symbol's text is kept once per segment, and the entry names it by number.
struct t_XREF {
    std::uint32_t key;
    std::uint32_t name;
};

inline int xref_line(const t_XREF &x)
{
    return int(x.key & 0xFFFF);
}
inline int xref_context(const t_XREF &x)
{
    return int(x.key >> 16 & 0x3);
}
inline int xref_kind(const t_XREF &x)
{
    return int(x.key >> 18 & 0xF);
}
inline int xref_subkind(const t_XREF &x)
{
    return int(x.key >> 22 & 0x7);
}

// Walks every line of the segment silently and collects the occurrences of the symbols of
// the selected classes; returns them, sorted for printing.
const std::vector<t_XREF> &xref_collect(Segment *seg, const XrefOptions &opt);

// Prints the collected table of a segment on out: its name, the column heads and rule, one
// row per symbol, and a blank line.
void xref_print(std::FILE *out, const Segment *seg, const std::vector<t_XREF> &entries);

// Raised when a table cannot grow; names the table for the message.
struct ListNoMemory {
    const char *table;
};
