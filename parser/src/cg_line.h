// The line part of the code generator: the compile buffer of the line being compiled, its
// temporary symbols, its trailing text blocks and its error state. The scanner emits the line
// head through it; the expression and statement code of the code generator adds the rest of
// the line to the same buffer and flushes it.
#pragma once

#include "codewords.h"
#include "progseg.h"

#include <cstdint>

constexpr int CG_MAX_CODE = 255;              // compile-buffer entries of one line
constexpr int CG_MAX_TMPSYMS = 80;            // temporary symbols of one line
constexpr int CG_TMPSYM_DATA = 16;            // data bytes of a temporary symbol
constexpr std::uint32_t CG_TMPSYM = 0x10000;  // buffer entry: a temporary symbol's index

// ---- Line state -------------------------------------------------------------------------------

// Clears the compile buffer, the temporary symbols, the trailing texts and the error state
// before a line is compiled.
void cg_reset_line();

// The debug trace of the language library (store -d): scanner, keyword and code-word traces
// print to standard output while it is on.
void cg_set_trace(bool on);
bool cg_trace();

// ---- Error state ------------------------------------------------------------------------------

// What cg_error throws. The line loop catches it, takes the message and column from the
// error state, and drops the line.
struct CgLineError {};

// Records the message and the 0-based column of the failing character (-1: unknown) and
// ends the line's compilation.
[[noreturn]] void cg_error(int column, const char *message);

// Sets the message that a failure without a report of its own leaves (column unknown); a
// literal, as only the pointer is kept.
void cg_preset_error(const char *message);

// The buffer and temporary symbols as they stand, and a return to them that also restores
// the preset error: what a line's compilation left before an attempt that gave up.
struct CgLineMark {
    int code_size;
    int tmpsym_count;
};
CgLineMark cg_mark_line();
void cg_rewind_line(const CgLineMark &mark);

const char *cg_error_message();
int cg_error_column();

// ---- Compile buffer ---------------------------------------------------------------------------

// Appends an entry: a code word, or CG_TMPSYM plus a temporary symbol's index. The 256th
// entry is "CG-CODE OVERFLOW".
void cg_emit(std::uint32_t entry);

// A primary or secondary keyword token; an extension token (bit 15) is preceded by the escape
// word EXT_PKEYWORD or EXT_SKEYWORD.
void cg_emit_pkeyword(std::uint32_t token);
void cg_emit_skeyword(std::uint32_t token);

// The line head: word 0 the line number (0 when none; the line driver fills it), word 1 the
// statement's column (the keyword's 0-based offset + 1, at most 255) in its high byte (the
// length is added at flush), the label's temporary symbol when label is not 0, and the
// statement token.
void cg_emit_line_head(int line_number, int keyword_offset, std::uint32_t label,
                       std::uint32_t token);

int cg_code_size();
std::uint32_t cg_code_at(int pos);
void cg_code_set(int pos, std::uint32_t entry);

// A text block (string constant): the header TEXT_BLOCK plus the length, then the bytes two
// per word, the first in the high half. Above 255 bytes: "STRING CONSTANT TOO LONG".
void cg_emit_text(const char *text, int length);

// ---- Trailing texts ---------------------------------------------------------------------------
//
// The scanner hands over the texts that end a line as it meets them; the statement code emits
// each as a text block followed by its column word where the line's format puts it. The text
// stays in the source line, which lives as long as the line is compiled. column is the
// 1-based column of the text's first character; the checks report at that character.

// A comment: a trailing '!' comment (the '!' included) or the text of REM and "! ".
// "COMMENT TOO LONG" from 256 bytes, "BAD COMMENT POSITION" from column 256.
void cg_set_comment(const char *text, int length, int column);
// The free text of DATA and IMAGE: "STRING CONSTANT TOO LONG" above 255 bytes,
// "BAD COMMENT POSITION" from column 256.
void cg_set_free_text(const char *text, int length, int column);

// Emit the text block and its column word, when the text was set.
void cg_emit_comment();
void cg_emit_free_text();

// ---- Temporary symbols ------------------------------------------------------------------------

struct CgTmpSym {
    int type;     // SymKind: SYM_CONST, SYM_LABEL, SYM_DINTEGER ... SYM_STRUCT
    int subtype;  // labels: CG_LABEL_*; variables and structures: the dimension count
    std::uint8_t data[CG_TMPSYM_DATA];  // packed constant, line number or NUL-padded name
};

// Adds a symbol the line mentions (size bytes of data, the rest zero) and returns CG_TMPSYM
// plus its index; the same symbol twice gets one index. The 81st is "TOO MUCH SYMBOLS".
std::uint32_t cg_add_tmpsym(int type, int subtype, const void *data, int size);
// The same for a named symbol (at most MAX_SYMBOL_NAME characters).
std::uint32_t cg_add_named_tmpsym(int type, int subtype, const char *name);

int cg_tmpsym_count();
const CgTmpSym &cg_tmpsym(int index);
