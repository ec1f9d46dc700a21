// The IDE's compile entries: the editor compiles a program one line at a time, in editor
// order, and numbers the lines itself. One entry compiles a line only to check it and to
// obtain the words the lister turns into its normalised text; the other appends the line to
// the last segment of the library's chain. Line-number references are refused in this mode,
// since the editor renumbers lines: labels serve instead.
//
// Also the image accessor through which the IDE writes a program into a buffer of its own.
#pragma once

#include "progfile.h"
#include "progseg.h"

#include <cstddef>

// Results of the compile entries. An error leaves its message and column in the code
// generator's error state (cg_error_message, cg_error_column).
constexpr int IDE_LINE_ERROR = -1;
constexpr int IDE_LINE_EMPTY = 0;
constexpr int IDE_LINE_DONE = 1;

// Compiles the line for checking only, with no current segment, so that every symbol counts
// as new for the line. On IDE_LINE_DONE, *result becomes a segment record outside the chain
// (magic set, charset CHARSET_NOT_SET so that listing it converts nothing) whose code is the
// compiled line and whose symbol table holds the entries the line would add; both stay valid
// until the next check. The chain is not touched.
int cg_ide_check_line(const char *text, int length, bool space_dependent, Segment *result);

// Compiles the line and appends it to the last segment of the chain (the root is created
// when there is no chain), or to a new segment when the line is a SUB or multi-line DEF FN
// header. On IDE_LINE_DONE the segment and the word offset of the new line in its code are
// returned. A line that fails leaves the chain as it was.
int cg_ide_store_line(const char *text, int length, bool space_dependent, Segment **seg_out,
                      int *line_out);

// The last segment of the chain, or null when there is none.
Segment *ide_last_segment();

// Appends a flushed line (its length in the low byte of line[1]) to the end of the
// segment's code and returns its word offset. Beyond 65,279 words: "Code size exceeds
// maximum"; a failed allocation: "Unable to (re-)allocate code area". Both are errors of the
// line being compiled: they end it through ide_error.
int ide_add_code(Segment *seg, const word_t *line);

// Appends count symbol-table words to the segment. Beyond 32,767 words: "Symbol table size
// exceeds maximum"; a failed allocation: "Unable to (re-)allocate symbol table"; errors of
// the line as above.
void ide_add_symtab(Segment *seg, const word_t *words, int count);

// Ends the line being compiled with the message, at column 0.
[[noreturn]] void ide_error(const char *message);

// Builds the image that ks__prog_init_store sized into the caller's buffer of size bytes.
// 0; -1 with the error record set when the buffer is smaller than the image or when the
// program no longer has the size it had when the image was sized (it changed in between).
int ks__prog_store_image(ProgHdr *hdr, void *buffer, std::size_t size);
