// The in-memory program: a chain of segments, each holding its program lines and its
// symbol table as 16-bit words. This header fixes the records and word layouts that the
// scanner, code generator, lister, program-file writer and reader share.
#pragma once

#include "charset.h"

#include <cstdint>

typedef std::uint16_t word_t;

// ---- Segments ------------------------------------------------------------------------

constexpr std::uint32_t SEGMENT_MAGIC = 0x5345474D;  // "SEGM"

constexpr int SEG_MAX_CODE = 65279;    // code words per segment
constexpr int SEG_MAX_SYMTAB = 32767;  // symbol-table words per segment

// Segment flags; no other bit is ever set.
constexpr std::uint32_t SEG_SECURED = 0x1;     // read from a protected program
constexpr std::uint32_t SEG_AUTHORISED = 0x2;  // ... and its password was given

struct SymIndex;

// One segment. code, symtab, extra and extra2 are malloc'd blocks owned by the segment
// and freed with it (seg_release), as is symindex.
struct Segment {
    std::uint32_t magic;   // SEGMENT_MAGIC
    word_t *code;          // program lines in ascending line-number order
    std::int32_t codesz;   // words used
    std::int32_t codemax;  // words allocated
    word_t *symtab;        // symbol-table entries
    std::int32_t symsz;    // words
    Segment *next;         // next segment of the chain
    void *extra;           // not used by the compiler
    charset_id charset;    // set of the text in this segment; CHARSET_NOT_SET: unknown
    std::uint32_t flags;   // SEG_SECURED, SEG_AUTHORISED
    void *extra2;          // per-segment records of flowgen
    SymIndex *symindex;    // lookup index of symtab, built on demand by seg_find_symbol
    std::uint32_t serial;  // set by seg_alloc, never given twice: tells a new segment at a freed
                           // one's address
};

// First segment (the root, "main") of the library's one segment chain, or null.
extern Segment *seg_chain;

// A zeroed segment with the magic and charset 0, appended to the end of the chain (the
// first one becomes the root). Null when memory is exhausted.
Segment *seg_alloc();

// Frees the segment's blocks and the record itself. The caller unlinks it first.
void seg_release(Segment *seg);

// Results of growing a segment.
constexpr int SEG_TOO_BIG = -1;    // the limit of the code or the symbol table is passed
constexpr int SEG_NO_MEMORY = -2;  // the allocation failed; the segment is unchanged

// Inserts count words at word offset pos of the code (the words from pos on move up);
// the code area grows at least to the new size, doubling its room. 0, SEG_TOO_BIG or SEG_NO_MEMORY.
int seg_insert_code(Segment *seg, int pos, const word_t *words, int count);

// Appends count words to the symbol table. 0 (also for none), SEG_TOO_BIG or SEG_NO_MEMORY.
int seg_append_symtab(Segment *seg, const word_t *words, int count);

// ---- Program lines ---------------------------------------------------------------------
//
// word 0: line number (bits 0-14); word 1: length in words (low byte, words 0 and 1
// included) and the statement's source column + 1 (high byte); word 2, only for a labelled
// line: the label's symbol id; then the statement token (EXT_PKEYWORD first for an
// extension token), its operand words, and mostly EOL; optionally a trailing text block
// and its column word.

constexpr int MAX_LINE_NUMBER = 32767;
constexpr int MAX_LINE_WORDS = 255;

constexpr word_t EOL = 0x08C0;           // end of a statement's operands
constexpr word_t EXT_PKEYWORD = 0x0932;  // escape before an extension statement token
constexpr word_t EXT_SKEYWORD = 0x093A;  // escape before an extension secondary token
constexpr word_t TEXT_BLOCK = 0xFF00;    // text block header; low byte: byte count
constexpr int MAX_TEXT_BLOCK = 255;

inline int pl_number(const word_t *line)
{
    return line[0] & 0x7FFF;
}
inline int pl_length(const word_t *line)
{
    return line[1] & 0xFF;
}
inline int pl_column(const word_t *line)
{
    return line[1] >> 8;
}
inline word_t pl_head_word(int length, int column)
{
    return word_t(column << 8 | length);
}

// Length of the line at word offset pos when it lies whole inside the code (at least the
// two head words, and not past codesz); 0 for a damaged line, where a walk must stop.
int seg_line_length(const Segment *seg, int pos);

inline bool is_text_block(word_t w)
{
    return (w & 0xFF00) == TEXT_BLOCK;
}
// Words of a text block of n bytes, its header included.
inline int text_block_words(int n)
{
    return 1 + (n + 1) / 2;
}

// ---- Symbol ids --------------------------------------------------------------------------

// Operand words with bit 15 set refer to the symbol-table entry at their low 15 bits.
constexpr word_t SYMTAB_ID = 0x8000;
inline bool is_symtab_id(unsigned w)
{
    return (w & SYMTAB_ID) != 0;
}
inline word_t symtab_id(int offset)
{
    return word_t(SYMTAB_ID | offset);
}
inline int symtab_offset(unsigned id)
{
    return int(id & 0x7FFF);
}

// ---- Symbol-table entries ----------------------------------------------------------------
//
// word 0: 0, or for labels SYM_UNBOUND until the runtime binds the label to a line;
// word 1: the kind word: bits 0-3 the entry's length in words (words 0 and 1 included),
// bits 9-11 a sub-kind or the number of dimensions, bits 12-15 the kind; then the data.

enum SymKind {
    SYM_CONST = 0,     // 4 words: the 8-byte packed constant
    SYM_LABEL = 1,     // sub-kind SymLabelKind; a line number or a packed name
    SYM_DINTEGER = 3,  // variables: packed name, dimensions in bits 9-11 (0 simple)
    SYM_STRING = 4,
    SYM_REAL = 5,
    SYM_SHORT = 6,
    SYM_INTEGER = 7,
    SYM_STRUCT = 8,  // packed name, bits 9-11 from the declaration
};

enum SymLabelKind {
    SYM_LINE_NUMBER = 0,  // 1 word: the line number
    SYM_NAMED_LABEL = 1,
    SYM_FN = 4,         // numeric function
    SYM_FN_STRING = 5,  // FN$
    SYM_SUB = 7,
};

constexpr word_t SYM_UNBOUND = 0xFFFF;
constexpr int SYM_HEAD_WORDS = 2;
constexpr int SYM_CONST_WORDS = 6;
constexpr word_t SYM_CONST_KIND_WORD = 0x0006;  // as compiled; file forms keep bits 4-8
constexpr int PACKED_CONST_BYTES = 8;

constexpr int MAX_SYMBOL_NAME = 15;
constexpr int MAX_NAME_WORDS = (MAX_SYMBOL_NAME + 1) / 2;
constexpr int MAX_SYMBOL_WORDS = SYM_HEAD_WORDS + MAX_NAME_WORDS;

inline int sym_length(const word_t *entry)
{
    return entry[1] & 0xF;
}
inline int sym_kind(const word_t *entry)
{
    return entry[1] >> 12;
}
inline int sym_subkind(const word_t *entry)
{
    return (entry[1] >> 9) & 0x7;
}
inline word_t sym_kind_word(int kind, int subkind, int length)
{
    return word_t(kind << 12 | subkind << 9 | length);
}

// The entry at word offset pos of a table of size words when it lies whole inside it
// (length at least 2); null for a damaged entry or an offset outside the table.
const word_t *sym_entry_at(const word_t *table, int size, int pos);
// The entry that a symbol id of the segment refers to, or null as above.
const word_t *seg_symbol(const Segment *seg, unsigned id);

// Packs up to MAX_SYMBOL_NAME characters two per word, the first in the high byte, an odd
// last one with a 0 low byte. Returns the number of words.
int prog_pack_name(word_t *words, const char *name);

// New entries as the code generator adds them; each returns the entry's length in words.
int sym_build_const(word_t *out, const std::uint8_t packed[PACKED_CONST_BYTES]);
int sym_build_line_ref(word_t *out, int line_number);
// Named labels, FN, FN$ and SUB names (kind SYM_LABEL with their SymLabelKind), variables
// (their kind, dimensions as sub-kind) and structures.
int sym_build_named(word_t *out, int kind, int subkind, const char *name);

// The 8 packed bytes of a constant entry, first byte in the high half of word 2.
void sym_get_packed(const word_t *entry, std::uint8_t packed[PACKED_CONST_BYTES]);
void sym_put_packed(word_t *entry, const std::uint8_t packed[PACKED_CONST_BYTES]);

// Whether two well-formed entries name the same symbol, so that each symbol has one entry
// per segment: constants by their packed bytes; line numbers by number; labels, FN, FN$ and
// SUB names by sub-kind and name; the numeric variable kinds share one name space; strings
// and structures by kind; variables and structures also by array-ness. Names compare byte
// for byte.
bool sym_same(const word_t *a, const word_t *b);

// Word offset of the first entry of the table that names the same symbol as entry, or -1.
// The search stops at a damaged entry.
int sym_find(const word_t *table, int size, const word_t *entry);

// sym_find over the segment's symbol table, through an index kept with the segment: it takes
// in appended entries on the next lookup and is rebuilt when the table was replaced or shrank.
// Without memory for the index the table is searched.
int seg_find_symbol(Segment *seg, const word_t *entry);
