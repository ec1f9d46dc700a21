#include "proglib.h"

#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// A prefix such as "FN$ " and the longest name that 8 name words can hold.
char segname_buf[4 + 2 * MAX_NAME_WORDS + 1];

}  // namespace

// ---- Constants -----------------------------------------------------------------------

void prog_get_const(const word_t *entry, decnum *value)
{
    std::uint8_t packed[PACKED_CONST_BYTES];
    sym_get_packed(entry, packed);
    const int cc = dec_unpack(packed, PACKED_CONST_BYTES, value);
    assert(cc == 0);
    (void)cc;
}

int prog_put_const(word_t *entry, const decnum *value)
{
    std::uint8_t packed[PACKED_CONST_BYTES];
    const int cc = dec_pack(value, packed, PACKED_CONST_BYTES);
    sym_put_packed(entry, packed);
    return cc;
}

namespace {

// Appends to a text buffer; constants are listed in bulk, so this avoids the formatted
// printer's cost.
struct TextOut {
    char *at;

    void put(const char *text, int count)
    {
        std::memcpy(at, text, std::size_t(count));
        at += count;
    }
    void number(int value) { at = std::to_chars(at, at + 12, value).ptr; }
    void end() { *at = '\0'; }
};

// Whether a value with first-digit exponent e and last non-zero digit at n (0-based)
// lists in fixed form rather than with an exponent.
bool lists_fixed(int e, int n)
{
    if (e < -12 || e > 11)
        return false;
    return e >= 0 ? e - n <= 5 : -e <= 5 && n - e <= 12;
}

}  // namespace

void prog_const_text(const word_t *entry, char *buf)
{
    constexpr int digit_count = DEC_SCAN_DECIMALS;
    decnum value;
    prog_get_const(entry, &value);
    char digits[digit_count + 1];
    int point, sign;
    dec_to_digits(&value, digit_count, digits, &point, &sign);
    int n = digit_count - 1;
    while (n > 0 && digits[n] == '0')
        --n;
    if (n == 0 && digits[0] == '0') {
        std::strcpy(buf, "0");
        return;
    }
    const int e = point - 1;
    TextOut out{buf};
    if (sign == DEC_NEGATIVE)
        out.put("-", 1);
    if (!lists_fixed(e, n)) {
        out.put(digits, 1);
        if (n > 0) {
            out.put(".", 1);
            out.put(digits + 1, n);
        }
        out.put("E", 1);
        out.number(e);
    } else if (e >= 0) {
        out.put(digits, e + 1);
        if (n > e) {
            out.put(".", 1);
            out.put(digits + e + 1, n - e);
        }
    } else {
        out.put("0.", 2);
        out.put("0000", -e - 1);
        out.put(digits, n + 1);
    }
    out.end();
}

// ---- Names -------------------------------------------------------------------------------

void prog_unpack_name(char *buf, const word_t *words, int count)
{
    const int bytes = 2 * count;
    assert(bytes >= 0 && bytes <= MAX_SYMBOL_NAME + 1);
    for (int i = 0; i < bytes; ++i)
        buf[i] = char(i % 2 == 0 ? words[i / 2] >> 8 : words[i / 2] & 0xFF);
    buf[bytes] = '\0';
}

namespace {

// The name of a named entry into buf; false when its name words do not form a name.
bool entry_name(const word_t *entry, char *buf)
{
    const int count = sym_length(entry) - SYM_HEAD_WORDS;
    if (count < 1 || count > MAX_NAME_WORDS)
        return false;
    prog_unpack_name(buf, entry + SYM_HEAD_WORDS, count);
    return true;
}

// ---- Symbol texts --------------------------------------------------------------------------

// Text of a label-kind entry: line number or name; false for an unknown sub-kind.
bool label_text(const word_t *entry, char *buf)
{
    switch (sym_subkind(entry)) {
    case SYM_LINE_NUMBER:
        if (sym_length(entry) != SYM_HEAD_WORDS + 1)
            return false;
        *std::to_chars(buf, buf + PROG_TEXT_SIZE - 1, unsigned(entry[SYM_HEAD_WORDS])).ptr = '\0';
        return true;
    case SYM_NAMED_LABEL:
    case SYM_FN:
    case SYM_SUB: return entry_name(entry, buf);
    case SYM_FN_STRING:
        if (!entry_name(entry, buf))
            return false;
        std::strcat(buf, "$");
        return true;
    default: return false;
    }
}

// Text of a variable or structure entry; -1 when it has no name, else 1 for arrays and
// structures.
int variable_text(const word_t *entry, char *buf)
{
    if (!entry_name(entry, buf))
        return -1;
    const int kind = sym_kind(entry);
    if (kind == SYM_STRING)
        std::strcat(buf, "$");
    return kind == SYM_STRUCT || sym_subkind(entry) != 0;
}

}  // namespace

int prog_symbol_text(const Segment *seg, unsigned id, char *buf)
{
    buf[0] = '\0';
    const word_t *entry = seg_symbol(seg, id);
    if (entry == nullptr)
        return -1;
    int result;
    switch (sym_kind(entry)) {
    case SYM_CONST:
        if (sym_length(entry) != SYM_CONST_WORDS)
            return -1;
        prog_const_text(entry, buf);
        return 0;
    case SYM_LABEL: result = label_text(entry, buf) ? 0 : -1; break;
    case SYM_DINTEGER:
    case SYM_STRING:
    case SYM_REAL:
    case SYM_SHORT:
    case SYM_INTEGER:
    case SYM_STRUCT: result = variable_text(entry, buf); break;
    default: result = -1;
    }
    if (result < 0)
        buf[0] = '\0';
    return result;
}

// ---- Segment names -------------------------------------------------------------------------

namespace {

// The symbol id that the first statement of the segment's first line starts with, or 0
// when the line is damaged or has no such operand.
word_t first_operand(const Segment *seg)
{
    const int length = seg_line_length(seg, 0);
    int pos = 2;
    if (pos < length && is_symtab_id(seg->code[pos]))
        ++pos;  // the label
    if (pos < length && seg->code[pos] == EXT_PKEYWORD)
        ++pos;
    ++pos;  // the statement token
    return pos < length && is_symtab_id(seg->code[pos]) ? seg->code[pos] : 0;
}

const char *segment_prefix(int subkind)
{
    switch (subkind) {
    case SYM_SUB: return "SUB ";
    case SYM_FN: return "FN  ";
    case SYM_FN_STRING: return "FN$ ";
    default: return nullptr;
    }
}

}  // namespace

const char *segname(const Segment *seg)
{
    assert(seg->magic == SEGMENT_MAGIC);
    if (seg == seg_chain)
        return "main";
    const word_t id = first_operand(seg);
    const word_t *entry = id != 0 ? seg_symbol(seg, id) : nullptr;
    char name[2 * MAX_NAME_WORDS + 1];
    if (entry == nullptr || sym_kind(entry) != SYM_LABEL || !entry_name(entry, name))
        return "* Inconsistent symtab";
    const char *prefix = segment_prefix(sym_subkind(entry));
    if (prefix == nullptr)
        return "* Illegal segment type";
    std::snprintf(segname_buf, sizeof segname_buf, "%s%s", prefix, name);
    return segname_buf;
}
