/*
 * Collects the code words, temporary symbols and trailing texts of one source line in a single
 * static record, along with the error state a failing step leaves. Exceeded limits go through
 * cg_error, which fills that state before it throws, so the catcher can still read message and
 * column. cg_reset_line has to run before each line, or the counts and texts of the previous one
 * carry over. Words already emitted can be read and replaced by position, which lets an operator
 * be changed after its operands have followed it.
 */
#include "cg_line.h"

#include "keywords.h"
#include "scanner.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace {

struct TrailingText {
    const char *text = nullptr;  // null: none
    int length = 0;
    int column = 0;
};

struct CgLine {
    std::uint32_t code[CG_MAX_CODE];
    int code_size = 0;
    CgTmpSym tmpsym[CG_MAX_TMPSYMS];
    int tmpsym_count = 0;
    TrailingText comment;
    TrailingText free_text;
    // The message of a failure, or the preset one (kept as a pointer: set for every line, it
    // is read only when the line fails).
    std::string error_message;
    bool failed = false;
    int error_column = -1;
    const char *preset_error = "";
    bool trace = false;
};

CgLine line;

constexpr int MAX_COLUMN = 255;

}  // namespace

// Resetting the counts is enough: old array entries stay in memory but lie beyond them. The old
// error_message is hidden by failed being false, and the trace switch survives.
void cg_reset_line()
{
    line.code_size = 0;
    line.tmpsym_count = 0;
    line.comment = {};
    line.free_text = {};
    line.failed = false;
    line.error_column = -1;
    line.preset_error = "";
}

void cg_set_trace(bool on)
{
    line.trace = on;
}
bool cg_trace()
{
    return line.trace;
}

// ---- Error state ------------------------------------------------------------------------------

void cg_error(int column, const char *message)
{
    // The string takes a copy, so the message need not outlive the throw.
    line.error_message = message;
    line.failed = true;
    line.error_column = column;
    throw CgLineError{};
}

void cg_preset_error(const char *message)
{
    line.preset_error = message;
    line.failed = false;
    line.error_column = -1;
}

CgLineMark cg_mark_line()
{
    return {line.code_size, line.tmpsym_count};
}

// Drops later entries by count alone. Words before the mark that cg_code_set changed keep their
// new value, and the trailing texts stay as they are.
void cg_rewind_line(const CgLineMark &mark)
{
    line.code_size = mark.code_size;
    line.tmpsym_count = mark.tmpsym_count;
    cg_preset_error(line.preset_error);
}

const char *cg_error_message()
{
    return line.failed ? line.error_message.c_str() : line.preset_error;
}
int cg_error_column()
{
    return line.error_column;
}

// ---- Compile buffer ---------------------------------------------------------------------------

void cg_emit(std::uint32_t entry)
{
    // Bits 0 to 16 may be set: a 16-bit code word, or CG_TMPSYM plus an index, such as 0x10005 for
    // symbol 5.
    assert((entry & 0xfffe0000L) == 0);
    if (line.code_size == CG_MAX_CODE)
        cg_error(scan_token_column(), "CG-CODE OVERFLOW");
    line.code[line.code_size++] = entry;
}

namespace {

void emit_keyword(std::uint32_t token, word_t escape)
{
    // The escape goes first, so the token is the last entry either way and callers find it at
    // cg_code_size() - 1.
    if (keyword_is_extension(token))
        cg_emit(escape);
    cg_emit(token);
}

}  // namespace

void cg_emit_pkeyword(std::uint32_t token)
{
    emit_keyword(token, EXT_PKEYWORD);
}
void cg_emit_skeyword(std::uint32_t token)
{
    emit_keyword(token, EXT_SKEYWORD);
}

void cg_emit_line_head(int line_number, int keyword_offset, std::uint32_t label,
                       std::uint32_t token)
{
    cg_emit(std::uint32_t(line_number));
    // The column has one byte: offset 0 gives 1, offset 254 gives 255, and offset 300 is held at
    // 255.
    cg_emit(pl_head_word(0, std::min(keyword_offset + 1, MAX_COLUMN)));
    if (label != 0)
        cg_emit(label);
    cg_emit_pkeyword(token);
}

int cg_code_size()
{
    return line.code_size;
}

std::uint32_t cg_code_at(int pos)
{
    assert(pos >= 0 && pos < line.code_size);
    return line.code[pos];
}

void cg_code_set(int pos, std::uint32_t entry)
{
    assert(pos >= 0 && pos < line.code_size);
    assert((entry & 0xfffe0000L) == 0);
    line.code[pos] = entry;
}

namespace {

// The block itself; the caller has checked the length.
void emit_text_block(const char *text, int length)
{
    // Unsigned bytes keep a character above 127 from sign-extending into the upper bits of the
    // word.
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    cg_emit(TEXT_BLOCK | unsigned(length));
    // An odd last byte is paired with 0: "ABC" gives the header, 0x4142 and 0x4300. Empty text
    // gives the header alone.
    for (int i = 0; i < length; i += 2)
        cg_emit(unsigned(bytes[i]) << 8 | (i + 1 < length ? bytes[i + 1] : 0u));
}

}  // namespace

void cg_emit_text(const char *text, int length)
{
    if (length > MAX_TEXT_BLOCK)
        cg_error(scan_token_column(), "STRING CONSTANT TOO LONG");
    emit_text_block(text, length);
}

// ---- Trailing texts ---------------------------------------------------------------------------

namespace {

void set_trailing(TrailingText &slot, const char *text, int length, int column,
                  const char *too_long)
{
    // Both checks precede the store, so a rejected text leaves the slot unchanged. The 1-based
    // column becomes cg_error's 0-based one.
    if (length > MAX_TEXT_BLOCK)
        cg_error(column - 1, too_long);
    if (column > MAX_COLUMN)
        cg_error(column - 1, "BAD COMMENT POSITION");
    slot = {text, length, column};
}

void emit_trailing(const TrailingText &slot)
{
    // Null means never set; a text of length 0 still emits its header and column.
    if (slot.text == nullptr)
        return;
    emit_text_block(slot.text, slot.length);
    cg_emit(std::uint32_t(slot.column));
}

}  // namespace

void cg_set_comment(const char *text, int length, int column)
{
    set_trailing(line.comment, text, length, column, "COMMENT TOO LONG");
}

void cg_set_free_text(const char *text, int length, int column)
{
    set_trailing(line.free_text, text, length, column, "STRING CONSTANT TOO LONG");
}

void cg_emit_comment()
{
    emit_trailing(line.comment);
}
void cg_emit_free_text()
{
    emit_trailing(line.free_text);
}

// ---- Temporary symbols ------------------------------------------------------------------------

namespace {

[[maybe_unused]] bool valid_type(int type)
{
    return type == SYM_CONST || type == SYM_LABEL || (type >= SYM_DINTEGER && type <= SYM_STRUCT);
}

[[maybe_unused]] bool valid_subtype(int type, int subtype)
{
    if (type == SYM_CONST)
        return subtype == 0;
    if (type == SYM_LABEL)
        return subtype == CG_LABEL_LINE_NUMBER || subtype == CG_LABEL_NAMED ||
               subtype == CG_LABEL_FN || subtype == CG_LABEL_FN_STRING || subtype == CG_LABEL_SUB;
    return subtype >= 0 && subtype <= 7;  // dimensions
}

}  // namespace

std::uint32_t cg_add_tmpsym(int type, int subtype, const void *data, int size)
{
    assert(valid_type(type) && "cg_add_tmpsym: Illegal symbol type");
    assert(valid_subtype(type, subtype) && "cg_add_tmpsym: Illegal symbol sub-type");
    assert(size >= 0 && size <= CG_TMPSYM_DATA);
    // Zeroed data makes the whole-field comparison below valid for shorter names and constants.
    CgTmpSym sym{type, subtype, {}};
    if (size == CG_TMPSYM_DATA)  // a whole name field: a copy of known size, without a call
        std::memcpy(sym.data, data, CG_TMPSYM_DATA);
    else if (size > 0)
        std::memcpy(sym.data, data, std::size_t(size));
    // Type and subtype count too, so one name with 0 and with 1 dimension takes two entries.
    for (int i = 0; i < line.tmpsym_count; ++i) {
        const CgTmpSym &old = line.tmpsym[i];
        if (old.type == type && old.subtype == subtype &&
            std::memcmp(old.data, sym.data, sizeof sym.data) == 0)
            return CG_TMPSYM | std::uint32_t(i);
    }
    if (line.tmpsym_count == CG_MAX_TMPSYMS)
        cg_error(scan_token_column(), "TOO MUCH SYMBOLS");
    line.tmpsym[line.tmpsym_count] = sym;
    // Returns the index just filled; the 80th symbol gives 0x1004F.
    return CG_TMPSYM | std::uint32_t(line.tmpsym_count++);
}

std::uint32_t cg_add_named_tmpsym(int type, int subtype, const char *name)
{
    const std::size_t length = std::strlen(name);
    assert(length <= MAX_SYMBOL_NAME);
    return cg_add_tmpsym(type, subtype, name, int(length));
}

int cg_tmpsym_count()
{
    return line.tmpsym_count;
}

const CgTmpSym &cg_tmpsym(int index)
{
    assert(index >= 0 && index < line.tmpsym_count);
    return line.tmpsym[index];
}
