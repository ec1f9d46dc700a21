// Helpers that read the program model: symbol and constant texts, names, segment names,
// and the packed constants of symbol-table entries.
#pragma once

#include "decnum.h"
#include "progseg.h"

// Room for any text these helpers write: a name with "$", a line number, or a constant
// such as -1.23456789012E-130.
constexpr int PROG_TEXT_SIZE = 32;

// The listing text of a symbol id of the segment into buf (PROG_TEXT_SIZE bytes): a
// constant as prog_const_text, a line number as "%u", a label, FN or SUB name as its name,
// an FN$ name and a string variable with "$", other variables by name. 1 for structures
// and arrays, else 0. -1 (and an empty text) when the id does not lead to a well-formed
// entry, as in a damaged program file.
int prog_symbol_text(const Segment *seg, unsigned id, char *buf);

// The listing text of a constant entry, at most 12 significant digits, into buf
// (PROG_TEXT_SIZE bytes): fixed form for moderate exponents (100000, 0.00001, 1234.5),
// else exponent form (1E6, 1E-6, 1.23456789012E12).
void prog_const_text(const word_t *entry, char *buf);

// Unpacks count words of a packed name into buf (MAX_SYMBOL_NAME + 2 bytes), NUL-ended.
void prog_unpack_name(char *buf, const word_t *words, int count);

// "main" for the root; otherwise "SUB ", "FN  " or "FN$ " and the name that the segment's
// first statement defines. A segment whose first line does not define one (a damaged
// file) gets "* Inconsistent symtab" or "* Illegal segment type" instead; every name fits
// in 23 characters. The text lives until the next call.
const char *segname(const Segment *seg);

// The constant of an entry as a value, and a value packed into an entry. prog_put_const
// returns the packing result (0, or DEC_RANGE with the largest value packed).
void prog_get_const(const word_t *entry, decnum *value);
int prog_put_const(word_t *entry, const decnum *value);
