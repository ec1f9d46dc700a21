// Parsing one input file: the scanner picks the KsDLL declarations out of the header text,
// the grammar checks them and its actions add the functions and arguments to the interface.
// Errors go to the listing; a syntax error ends the parse of that file.
#pragma once

#include "dll_interface.h"
#include "iface_listing.h"

#include <cstdio>

// The parser's trace level for a parse: 1 with -d (requested), or the digit that the
// environment variable YYDEBUG starts with, which takes precedence.
int parse_trace_level(bool requested);

// Parses the whole input into the interface. The scanner starts afresh in every file.
// 0, or the errno of a failed read.
int parse_interface(std::FILE *in, DllInterface &interface, Listing &listing, int trace_level);

// ---- For the scanner -----------------------------------------------------------------------

// The input of the scanner: the next piece of the current line (see Listing::source_piece),
// at most max characters; 0 at the end of the input.
int scan_read_piece(char *buffer, int max);
// A copy of a token's text that lasts until the end of the parse.
const char *scan_keep_text(const char *text, int length);
// Defined by the scanner: forgets all its state (start condition, nesting depths, buffers).
void scan_reset();

// ---- For the grammar ---------------------------------------------------------------------

int iface_lex();
void iface_error(const char *message);
// bison's "memory exhausted" is reported as "yacc stack overflow".
const char *iface_parser_message(const char *text);

void decl_function(const char *name);
void decl_argument(const char *name);
void decl_var_args();
void decl_kind(ArgKind kind);
void decl_array_size(const char *digits);
