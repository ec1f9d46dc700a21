// The frame of a listed line: line number, label, indentation, the statement, the trailing
// comment, the error forms and the character-set step.
#include "lister_impl.h"

#include "proglib.h"

#include <cassert>
#include <cstdio>

ListSymbolName list_symbol_name = prog_symbol_text;

namespace lister {

namespace {

// Working state of the line being listed, shared by the functions of this namespace. There is a
// single instance, so calling list_line from inside the symbol hook would overwrite the outer
// line's text and reading position.
struct ListState {
    ListText buf;  // the output line
    const Segment *seg = nullptr;
    const word_t *codep = nullptr;  // reading position
    const word_t *nextp = nullptr;  // end of the line
    ListDeclContext decl = LIST_REFERENCE;
    bool silent = false;  // LIST_SILENT: no text is made
};

ListState l;

constexpr int MAX_COLUMN = 255;

// Bit n stands for extension group n. read_secondary reports a group whose bit is clear, such as
// 6, as LIST_MISSING_DROM.
constexpr std::uint32_t SECONDARY_GROUPS =
    group_mask({0, 1, 2, 3, 4, 5, 7, 9, 11, 12, 13, 17, 18, 21});

// Code words with bit 15 that the code generator writes without their escape.
constexpr word_t RAW_CODE_WORDS[] = {CG_LPAREN, CG_PARAM_DINTEGER, CG_PARAM_NUMERIC,
                                     CG_COM_DINTEGER};

int class_of(const word_t *entry)
{
    switch (sym_kind(entry)) {
    case SYM_CONST: return LC_CONSTANT;
    case SYM_LABEL:
        switch (sym_subkind(entry)) {
        case SYM_LINE_NUMBER: return LC_LINE_NUMBER;
        case SYM_NAMED_LABEL: return LC_LABEL;
        default: return LC_SUB_FN;
        }
    default: return LC_VARIABLE;
    }
}

// Whether a constant entry holds a packed value that converts (other entries: true); the
// constant text asserts on one that does not.
bool constant_readable(const word_t *entry)
{
    if (sym_kind(entry) != SYM_CONST)
        return true;
    if (sym_length(entry) != SYM_CONST_WORDS)
        return false;
    std::uint8_t packed[PACKED_CONST_BYTES];
    sym_get_packed(entry, packed);
    decnum value;
    return dec_unpack(packed, PACKED_CONST_BYTES, &value) == 0;
}

// Whether a symbol-table entry starts at offset: the entries are walked from the first.
bool entry_starts_at(const Segment *seg, int offset)
{
    // Entries vary in length, so a start can only be confirmed by stepping over those before it.
    // With entries of 4 and 6 words, offset 4 is a start, while offset 5 is not: the walk goes
    // from 4 to 10 and misses it.
    int pos = 0;
    while (pos < offset) {
        const word_t *entry = sym_entry_at(seg->symtab, seg->symsz, pos);
        if (entry == nullptr)
            return false;
        pos += sym_length(entry);
    }
    return pos == offset && sym_entry_at(seg->symtab, seg->symsz, pos) != nullptr;
}

void reset_output()
{
    l.buf = ListText{};
    l.decl = LIST_REFERENCE;
}

void out_number(int number, int flags)
{
    if (!(flags & LIST_NO_NUMBER))
        out(std::to_string(number) + " ");
}

void out_error_form(int number, int flags, int code)
{
    // Drops whatever was listed before the failure, so the result is the bare form, for example
    // "10 * ERROR 1004".
    reset_output();
    out_number(number, flags);
    out("* ");
    if (code == LIST_MISSING_DROM) {
        out("MISSING DROM", LC_ERROR);
        return;
    }
    out("ERROR", LC_ERROR);
    out(" ");
    out(std::to_string(code));
}

void list_label()
{
    if (!is_symtab_id(peek()))
        return;
    // Must precede symbol(), whose hook call may read the context to record this occurrence as a
    // definition.
    set_decl_context(LIST_DEFINITION);
    const word_t id = next();
    const word_t *entry = seg_symbol(l.seg, id);
    if (entry == nullptr || sym_kind(entry) != SYM_LABEL || sym_subkind(entry) != SYM_NAMED_LABEL)
        fail();
    out(symbol(id).text);
    out(":");
}

void list_trailing_text()
{
    const std::string text = read_text_block();
    const int column = next();
    // The column word has to be the last word of the line; anything after it makes the line
    // malformed.
    if (!at_end() || column > MAX_COLUMN)
        fail();
    if (text.empty())
        return;
    pad_to(column);
    out(text, LC_COMMENT);
}

void list_body(const word_t *lp, int available)
{
    // Two header words come before the statement, and the length is checked against the words left
    // in the segment's code. Reads through peek and next then stop at nextp, inside that code.
    if (available < 2)
        fail();
    const int length = pl_length(lp);
    if (length < 3 || length > available)
        fail();
    l.codep = lp + 2;
    l.nextp = lp + length;
    list_label();
    pad_to(pl_column(lp));
    list_statement();
    if (!at_end())
        list_trailing_text();
}

void convert(const Segment *seg)
{
    const charset_id to = list_output_charset();
    // Conversion needs both sets known and different. It works in place on the finished line, so
    // the byte count stays the same.
    if (seg->charset == CHARSET_NOT_SET || to == CHARSET_NOT_SET || seg->charset == to)
        return;
    charset_convert(seg->charset, to, l.buf.text.data(), l.buf.text.size());
}

}  // namespace

// Always throws, so callers need no return path after it; list_line catches the exception and
// lists the error form instead.
void fail(int code)
{
    throw ListFailure{code};
}

// ---- Words ----------------------------------------------------------------------------------

const Segment *segment()
{
    return l.seg;
}
bool at_end()
{
    return l.codep >= l.nextp;
}
int words_left()
{
    return int(l.nextp - l.codep);
}

word_t peek()
{
    if (at_end())
        fail();
    return *l.codep;
}

word_t next()
{
    const word_t w = peek();
    ++l.codep;
    return w;
}

// True when a text block and the one column word after it fill the rest of the line exactly.
// Nothing is consumed.
bool trailing_text_here()
{
    if (at_end() || !is_text_block(*l.codep))
        return false;
    return text_block_words(*l.codep & 0xFF) + 1 == words_left();
}

std::string read_text_block()
{
    const word_t head = next();
    if (!is_text_block(head))
        fail();
    const int bytes = head & 0xFF;
    // text_block_words counts the head word, already taken by next(), hence the 1 subtracted.
    if (text_block_words(bytes) - 1 > words_left())
        fail();
    std::string text(std::size_t(bytes), '\0');
    // Characters are packed two to a word, high byte first. A text of 3 bytes takes two words, and
    // the low byte of the second is skipped.
    for (int i = 0; i < bytes; ++i)
        text[std::size_t(i)] = char(i % 2 == 0 ? l.codep[i / 2] >> 8 : l.codep[i / 2] & 0xFF);
    l.codep += (bytes + 1) / 2;
    return text;
}

// ---- Output ---------------------------------------------------------------------------------

bool silent()
{
    return l.silent;
}

void out(const ListText &text)
{
    if (!l.silent)
        l.buf.add(text);
}
void out(std::string_view plain)
{
    if (!l.silent)
        l.buf.add(plain);
}
void out(std::string_view text, int cls)
{
    if (!l.silent)
        l.buf.add(do_str(text, cls));
}

ListText styled(std::string_view text, int cls)
{
    return l.silent ? ListText{} : do_str(text, cls);
}

// Columns count from 1 and leave markup out. After "10 " the width is 3, so padding to column 11
// adds 7 blanks; text already past the column is left alone.
void pad_to(int column)
{
    if (l.silent)
        return;
    const int missing = column - 1 - l.buf.width();
    if (missing > 0)
        l.buf.add(std::string(std::size_t(missing), ' '));
}

void set_decl_context(ListDeclContext context)
{
    l.decl = context;
}

// ---- Symbols and tokens -------------------------------------------------------------------

SymbolText symbol(word_t id)
{
    if (!is_symtab_id(id))
        fail();
    const word_t *entry = seg_symbol(l.seg, id);
    // Constants are tested before the hook is called, because the constant text asserts on a value
    // that does not unpack.
    if (entry == nullptr || !constant_readable(entry))
        fail();
    char name[LIST_SYMBOL_TEXT_SIZE] = {};
    // Called in silent mode too, since a cross-reference depends on it; only the styled text is
    // then left empty. The last byte is zeroed afterwards so that the name ends inside the buffer
    // whatever the hook wrote.
    const int result = list_symbol_name(l.seg, id, name);
    name[LIST_SYMBOL_TEXT_SIZE - 1] = '\0';
    if (result < 0 || name[0] == '\0')
        fail();
    const int kind = sym_kind(entry);
    // The hook returns 1 for structures as well as arrays, so the kind is needed to flag arrays
    // alone. The last flag marks a constant whose text starts with a minus sign.
    return SymbolText{styled(name, class_of(entry)), kind, result == 1 && kind != SYM_STRUCT,
                      kind == SYM_CONST && name[0] == '-'};
}

// Accepts three forms: a plain token, an extension token behind the EXT_SKEYWORD escape, and one
// of the few extension words written without it.
const t_SKEYWORD *read_secondary()
{
    word_t token = next();
    if (token == EXT_SKEYWORD) {
        token = next();
        if (!keyword_is_extension(token))
            fail();
        if (!(SECONDARY_GROUPS >> keyword_drom(token) & 1))
            fail(LIST_MISSING_DROM);
    } else if (keyword_is_extension(token)) {
        const t_SKEYWORD *raw = raw_code_word(token);
        if (raw == nullptr)
            fail();
        return raw;
    }
    const t_SKEYWORD *rec = skeywd_find(token);
    if (rec == nullptr || rec->list == SL_NONE)
        fail();
    return rec;
}

// Such a word has bit 15 set and could also be a symbol id. It counts as a token only if no
// symbol-table entry starts at the offset it would name.
const t_SKEYWORD *raw_code_word(word_t word)
{
    for (word_t raw : RAW_CODE_WORDS)
        if (word == raw && !entry_starts_at(l.seg, symtab_offset(word)))
            return skeywd_find(word);
    return nullptr;
}

}  // namespace lister

using namespace lister;

ListDeclContext list_decl_context()
{
    return l.decl;
}

void ListText::add(const ListText &other)
{
    text += other.text;
    markup += other.markup;
}

void ListText::add(std::string_view plain)
{
    text += plain;
}

// The marker bytes are counted apart so that width() gives printed columns: with the tag set, the
// constant 5 becomes "<C>5</C>", 8 bytes of which 7 are markup, so width 1.
ListText do_str(std::string_view text, int cls)
{
    assert(cls >= 0 && cls < LC_CLASS_COUNT && "do_str: iilegal ListCtrlOp");
    ListText result;
    if (text.empty())
        return result;
    int open_length, close_length;
    const char *open = list_markup_open(cls, &open_length);
    const char *close = list_markup_close(cls, &close_length);
    result.text.reserve(text.size() + std::size_t(open_length + close_length));
    result.text.append(open, std::size_t(open_length));
    result.text.append(text);
    result.text.append(close, std::size_t(close_length));
    result.markup = open_length + close_length;
    return result;
}

const char *list_line(const Segment *seg, const word_t *lp, int flags)
{
    assert(seg != nullptr && "seg != NULL");
    assert(seg->magic == SEGMENT_MAGIC);
    assert(lp != nullptr && "lp != NULL");
    assert(lp >= seg->code && lp < seg->code + seg->codesz);
    pkeywd_init();
    skeywd_init();
    reset_output();
    l.seg = seg;
    l.silent = (flags & LIST_SILENT) != 0;
    const int number = pl_number(lp);
    // A secured segment that is not authorised shows only the number and "* PROTECTED". Its body
    // is not walked, so the symbol hook is not called either, unless LIST_PROTECTED is given.
    const bool locked = (seg->flags & SEG_SECURED) && !(seg->flags & SEG_AUTHORISED);
    if (locked && !(flags & LIST_PROTECTED)) {
        out_number(number, flags);
        out("* ");
        out("PROTECTED", LC_ERROR);
    } else {
        out_number(number, flags);
        try {
            list_body(lp, int(seg->code + seg->codesz - lp));
        } catch (const ListFailure &failure) {
            out_error_form(number, flags, failure.code);
        }
    }
    // Runs after the error and protected forms too, so each kind of result leaves in the same
    // character set.
    if (!(flags & LIST_NO_CONVERT) && !l.silent)
        convert(seg);
    return l.buf.text.c_str();
}
