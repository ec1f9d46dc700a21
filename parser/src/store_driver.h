// The line driver of store: numbers each source line, finds its place in the segment chain,
// compiles it there and inserts it, opening a segment for each SUB and DEF FN header; and the
// source driver around it: reading lines, the control directives, tab expansion, the echo
// and the error reports.
#pragma once

#include "progseg.h"

#include <cstdio>
#include <string>

// ---- Line driver ----------------------------------------------------------------------------

// Results of store_line.
constexpr int STORE_LINE_STORED = 1;
constexpr int STORE_LINE_EMPTY = 0;   // nothing but blanks: nothing stored
constexpr int STORE_LINE_ERROR = -1;  // message and column in the code generator's error state
constexpr int STORE_LINE_FATAL = -2;  // store_fatal_message(): the program cannot go on

// Starts an empty program: frees the library's segment chain and allocates its root segment.
// false when memory is exhausted.
bool store_begin();
// Frees the chain.
void store_end();

// The number of the next unnumbered line and the step after it; both must be above 0.
void cg_set_numbering(int first_line, int increment);

// The hex trace: every stored line's words on standard output.
void store_set_hex_trace(bool on);

// Compiles one source line (without its newline) into the chain. A line that fails changes
// nothing but the numbering: an unnumbered line uses up its number all the same.
int store_line(const char *text, int length);

const char *store_fatal_message();

// Every segment's lines as the lister shows them, then the table of segments, on standard
// output.
void store_print_segment_list();

// ---- Values of options and directives --------------------------------------------------------

struct StoreRange {
    long low;
    long high;
    const char *message;  // a value outside the range
};

extern const StoreRange STORE_TAB_WIDTH;   // 0..20
extern const StoreRange STORE_FIRST_LINE;  // 1..32767
extern const StoreRange STORE_INCREMENT;   // 1..100
extern const StoreRange STORE_REVISION;    // 0..2

// ---- Source driver ----------------------------------------------------------------------------

constexpr int STORE_MAX_LINE = 510;  // characters of a source line, after tab expansion too

struct StoreSettings {
    const char *tool = "store";  // the program's name in messages
    std::string file_name;       // the source's name in messages; a '#' directive changes it
    bool long_errors = true;     // the line, a caret under the column, the message, the place
    bool verbose = false;        // echo every line
    bool debug = false;          // echo every line with an empty line before it
    bool hex = false;
    int list_count = 0;  // 1: segment list at the end; 2 or more: also at empty lines
    int tab_width = 8;   // 0: tabs stay
};

// Reads the stream to its end and stores every line. Returns the number of lines that failed,
// or -1 after a fatal error, which has been reported as "tool: message".
int store_source(std::FILE *in, StoreSettings &settings);
