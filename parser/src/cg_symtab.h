// The end of a line in the code generator: the segment the line goes into, the symbols of
// the line moved into that segment's symbol table, and the flush that turns the compile
// buffer into the line's 16-bit words.
#pragma once

#include "progseg.h"

#include <cstdint>

// The segment the line driver compiles into. A SUB or DEF FN header clears it, so that the
// driver opens a new segment for the line; whether it is the root decides the form of DIM
// and the numeric declarations.
void cg_set_segment(Segment *seg);
Segment *cg_segment();
bool cg_in_root();

// The symbol id of temporary symbol idx in the current segment: the entry already in its
// symbol table or among the words this line adds, else a new entry in those words.
word_t cg_addsymbol(int idx);

// Converts the compile buffer into the line's words, adding line_offset to line-number
// references; with count_words (program lines) it adds the length to the head word. Checks that the
// line and the symbols it adds fit the current segment ("Code size exceeds maximum", "Symbol table
// size exceeds maximum") before anything is handed out, so that a line that does not fit changes
// nothing.
void cg_flush(bool count_words = true, int line_offset = 0);

// The flushed line and the symbol-table words it adds, valid until the next line.
const word_t *cg_line_words();
int cg_line_word_count();
const word_t *cg_new_symbol_words();
int cg_new_symbol_word_count();

// The line number of the line that carries the named label, searched in the current segment
// (unless it is the root), then in every segment from the root; "LABEL NOT FOUND" when no
// line carries it.
int cg_label_line(const char *name);
