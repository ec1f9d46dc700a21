/*
 * Writes the statement-level words of a line into the compile buffer, as the parser recognises
 * each piece of syntax. The calls share one state object, st, which cg_stmt_begin clears once the
 * statement token is in the buffer, so it has to run before the others. Values known only later
 * (counts, a distance, an array's dimension count, the MAT mode) are first emitted as a 0 word,
 * whose position st keeps, and later calls overwrite that word in place. Names go in as temporary
 * symbols, which cg_flush turns into symbol ids. Limits and conflicts end in cg_error at the
 * current token's column.
 */
#include "cg_stmt.h"

#include "cg_expr.h"
#include "cg_line.h"
#include "cg_symtab.h"
#include "scanner.h"

#include <cstring>

namespace {

// A placeholder word of the buffer that counts items or holds a distance.
struct Placeholder {
    // -1 until place() has run; bump() and the direct cg_code_set calls need a real position.
    int pos = -1;
};

// A symbol emitted before its dimension count is known (declarations and REDIM).
struct PendingArray {
    // Buffer position of the 0 word that end_array replaces with the symbol.
    int pos = -1;
    int kind = 0;
    char name[MAX_SYMBOL_NAME + 1];
    int dims = 0;
};

struct CgStmt {
    int token_pos = -1;         // buffer position of the statement token
    // One field serves many statements, so a statement can have just one such counted part at a
    // time.
    Placeholder count;          // FOR offset, ON count, DEL/SECURE/TRACE count, TOTALS ...
    Placeholder params;         // SUB and DEF FN parameter count
    // Bit n is set once alternative n has been used.
    unsigned options_seen = 0;  // alternatives of open modes / PRINTER IS options used
    int items = 0;              // items of SORT BY and of DLG CALL arguments
    PendingArray array;
    int image_depth = 0;
    int image_signs = 0;
    Placeholder mat_mode;
    char mat_target[MAX_SYMBOL_NAME + 1];
    CgValueKind mat_kind = CG_NUM;
};

CgStmt st;

constexpr int MAX_TOTALS = 50;
constexpr int MAX_TRACE_VARIABLES = 5;
constexpr int MAX_FILE_NUMBER = 10;
constexpr int MAX_IMAGE_DEPTH = 4;

[[noreturn]] void fail(const char *message)
{
    cg_error(scan_token_column(), message);
}

// Appends the 0 word and remembers where it is; words emitted afterwards do not move it.
void place(Placeholder &ph)
{
    cg_emit(0);
    ph.pos = cg_code_size() - 1;
}

// The counter lives in the buffer word itself. The new value is checked before it is stored, so
// with limit 5 the fifth call stores 5 and the sixth fails with the word still at 5.
void bump(Placeholder &ph, int limit = 0xFFFF, const char *message = nullptr)
{
    const std::uint32_t value = cg_code_at(ph.pos) + 1;
    if (int(value) > limit)
        fail(message);
    cg_code_set(ph.pos, value);
}

void emit_named(int kind, int subtype, const char *name)
{
    cg_emit(cg_add_named_tmpsym(kind, subtype, name));
}

// Declared variable kind of a type code; CG_TYPE_STATEMENT takes the statement's own type.
int kind_of(long type_code)
{
    // The statement's type is read back from its token in the buffer, so token_pos must still
    // point at the declaration's token. A token that is not in the table gives SYM_REAL.
    static const struct {
        std::uint32_t token;
        int kind;
    } statement_types[] = {
        {0x0586, SYM_REAL}, {0x0630, SYM_SHORT}, {0x03D9, SYM_INTEGER}, {0x9F25, SYM_DINTEGER}};
    switch (type_code) {
    case CG_TYPE_SHORT: return SYM_SHORT;
    case CG_TYPE_INTEGER: return SYM_INTEGER;
    case CG_TYPE_DINTEGER: return SYM_DINTEGER;
    case CG_TYPE_STRING: return SYM_STRING;
    case CG_TYPE_STATEMENT:
        for (const auto &t : statement_types)
            if (cg_code_at(st.token_pos) == t.token)
                return t.kind;
        return SYM_REAL;
    default: return SYM_REAL;
    }
}

// Type words in parameter lists and in COM.
std::uint32_t param_type_word(long type_code)
{
    // Indexed directly by CgTypeCode, so the code must not exceed CG_TYPE_NUMERIC; the order has
    // to follow the enum.
    static const std::uint32_t words[] = {
        0, CG_PARAM_REAL, CG_PARAM_SHORT, CG_PARAM_INTEGER, CG_PARAM_DINTEGER, CG_PARAM_NUMERIC};
    return words[type_code];
}

std::uint32_t com_type_word(long type_code)
{
    // Same direct indexing, but the last valid code here is CG_TYPE_DINTEGER.
    static const std::uint32_t words[] = {0, CG_COM_REAL, CG_COM_SHORT, CG_COM_INTEGER,
                                          CG_COM_DINTEGER};
    return words[type_code];
}

void check_file_number(long number)
{
    if (number < 1 || number > MAX_FILE_NUMBER)
        fail("IMPROPER FILE NUMBER");
}

// The name is copied because the symbol is created only in end_array, after the bounds have been
// parsed.
void begin_array(const char *name, long type_code)
{
    st.array.kind = kind_of(type_code);
    std::strncpy(st.array.name, name, MAX_SYMBOL_NAME);
    // strncpy writes no terminator when the name fills the whole length.
    st.array.name[MAX_SYMBOL_NAME] = '\0';
    st.array.dims = 0;
    cg_emit(0);
    st.array.pos = cg_code_size() - 1;
}

void add_dimension()
{
    if (++st.array.dims > CG_MAX_DIMENSIONS)
        fail("TOO MANY DIMENSIONS");
}

// The array's symbol, now that its dimension count is known.
void end_array()
{
    cg_code_set(st.array.pos, cg_add_named_tmpsym(st.array.kind, st.array.dims, st.array.name));
}

// A bound of 0 or below is a 0 word followed by the magnitude.
void emit_bound_value(long value)
{
    // The leading 0 marks the sign: 5 gives the word 5, -3 gives 0 3, and 0 gives 0 0.
    if (value <= 0)
        cg_emit(0);
    cg_emit(std::uint32_t(value < 0 ? -value : value));
}

}  // namespace

// ---- Statement frame --------------------------------------------------------------------------

void cg_stmt_begin()
{
    st = CgStmt{};
    // Takes the last word emitted as the statement token, so nothing may be emitted between the
    // token and this call.
    st.token_pos = cg_code_size() - 1;
    cg_expr_reset();
}

// Starts over with fresh state, so counts and options of the statement before THEN do not carry
// into this one.
void cg_second_statement()
{
    cg_emit_pkeyword(scan_keyword()->token);
    cg_stmt_begin();
}

void cg_implied_let()
{
    cg_emit_pkeyword(PK_IMPLIED_LET);
}

void cg_sep(std::uint32_t word)
{
    cg_emit_skeyword(word);
    cg_expr_reset();
}

void cg_eol()
{
    cg_sep(CG_EOL);
}
void cg_trailing_text()
{
    cg_emit_comment();
}
void cg_free_text()
{
    cg_emit_free_text();
}

void cg_context_word(std::uint32_t token)
{
    cg_emit_skeyword(token);
    cg_expr_reset();
}

void cg_number_word(long value)
{
    // Keeps the low 16 bits, so -1 is stored as 0xFFFF.
    cg_emit(std::uint32_t(value) & 0xFFFF);
}

// Replaces the token already in the buffer, since the block form is recognised only after it was
// emitted.
void cg_block_if()
{
    cg_code_set(st.token_pos, CG_BLOCK_IF);
}

void cg_store_option()
{
    static const struct {
        std::uint32_t plain, optioned;
    } changes[] = {{0x0563, 0x0564}, {0x0678, 0x0679}, {0x0432, 0x0433}};
    // No optioned token is itself a plain one in the table, so a second call leaves the token
    // unchanged.
    for (const auto &c : changes)
        if (cg_code_at(st.token_pos) == c.plain)
            cg_code_set(st.token_pos, c.optioned);
}

// ---- Symbols at statement level ----------------------------------------------------------------

void cg_emit_var(const char *name, int kind, int dims)
{
    emit_named(kind, dims, name);
}
void cg_emit_struct(const char *name)
{
    emit_named(SYM_STRUCT, 0, name);
}

void cg_emit_label_name(const char *name, int label_kind)
{
    emit_named(SYM_LABEL, label_kind, name);
}

void cg_line_ref(long number, CgRefForm form)
{
    if (number < 1 || number > MAX_LINE_NUMBER)
        fail("IMPROPER LINE NUMBER");
    if (form == CG_REF_PREFIXED)
        cg_emit(CG_LINE_REF_PREFIX);
    // Stored as 16 bits because build_entry reads the same size back when the line is flushed,
    // adding the line offset there.
    const std::uint16_t line = std::uint16_t(number);
    cg_emit(cg_add_tmpsym(SYM_LABEL, CG_LABEL_LINE_NUMBER, &line, sizeof line));
}

void cg_label_ref(const char *name, CgRefForm form)
{
    if (form == CG_REF_PREFIXED)
        cg_emit(CG_LINE_REF_PREFIX);
    emit_named(SYM_LABEL, CG_LABEL_NAMED, name);
}

void cg_command_label(const char *name)
{
    // Resolved at once to a number; a label that no line carries ends in an error inside
    // cg_label_line.
    cg_line_ref(cg_label_line(name), CG_REF_PREFIXED);
}

void cg_string_item(const char *text, int length)
{
    cg_push_string(text, length);
    cg_fix_sexpr();
}

void cg_list_search(const char *text, int length)
{
    if (length == 0)
        fail("EMPTY STRING");
    cg_string_item(text, length);
}

// ---- Counted statements -------------------------------------------------------------------------

void cg_for_begin()
{
    place(st.count);
}

void cg_for_to()
{
    // Stores the distance from the placeholder to the next free word: with the placeholder at 4
    // and 9 words in the buffer, it becomes 5.
    cg_code_set(st.count.pos, std::uint32_t(cg_code_size() - st.count.pos));
}

void cg_on_jump(std::uint32_t word)
{
    cg_sep(word);
    place(st.count);
}

void cg_count_inc_word()
{
    bump(st.count);
}
void cg_ref_count_begin()
{
    place(st.count);
}
void cg_ref_count_inc()
{
    bump(st.count);
}
void cg_totals_begin()
{
    place(st.count);
}
void cg_totals_item()
{
    bump(st.count, MAX_TOTALS, "TOO MANY EXPRESSIONS");
}
void cg_trace_vars_begin()
{
    place(st.count);
}

void cg_trace_var(const char *name, CgValueKind kind, CgShape shape)
{
    // Counted before the symbol is emitted, so a variable over the limit adds no word.
    bump(st.count, MAX_TRACE_VARIABLES, "TOO MANY VARIABLES");
    emit_named(kind == CG_STR ? SYM_STRING : SYM_REAL, shape, name);
}

void cg_list_item(int limit, const char *message)
{
    if (++st.items > limit)
        fail(message);
}

void cg_option_base(long value)
{
    if (value != 0 && value != 1)
        fail("IMPROPER STATEMENT");
    cg_number_word(value);
}

namespace {

// Each alternative of the open modes and of the PRINTER IS options may be given once.
void claim_option(int alternative)
{
    // Alternative 2 tests bit value 4. Numbers need to be distinct only within one statement,
    // because cg_stmt_begin clears the set.
    const unsigned bit = 1u << alternative;
    if (st.options_seen & bit)
        fail("IMPROPER OR CONFLICTING SPECIFICATION");
    st.options_seen |= bit;
}

}  // namespace

void cg_option_word(std::uint32_t token, int alternative)
{
    claim_option(alternative);
    cg_context_word(token);
}

void cg_printer_option(std::uint32_t token, int alternative, int operands)
{
    claim_option(alternative);
    cg_dump(operands, token);
}

// ---- SUB, DEF FN and declarations
// ----------------------------------------------------------------

void cg_new_segment()
{
    // With no segment set, cg_in_root() is false until the driver sets one.
    cg_set_segment(nullptr);
}
void cg_param_count()
{
    place(st.params);
}
void cg_param_inc()
{
    bump(st.params);
}

void cg_param_var(const char *name, long type_code, CgShape shape)
{
    // An untyped parameter gets no type word, and kind_of then makes it SYM_REAL.
    if (type_code != CG_TYPE_NONE)
        cg_emit_skeyword(param_type_word(type_code));
    emit_named(type_code == CG_TYPE_NUMERIC ? SYM_REAL : kind_of(type_code), shape, name);
}

void cg_param_svar(const char *name, CgShape shape)
{
    emit_named(SYM_STRING, shape, name);
}

void cg_param_struct(const char *name)
{
    cg_emit(CG_STRUCT);
    cg_emit_struct(name);
}

void cg_file_number(CgFileNumber where, long number)
{
    check_file_number(number);
    cg_emit(where);
    cg_number_word(number);
}

void cg_typed_struct(const char *name, CgTyping typing, const char *type)
{
    cg_emit(typing);
    cg_emit_struct(name);
    cg_emit_struct(type);
}

void cg_com_type(long type_code)
{
    cg_emit_skeyword(com_type_word(type_code));
}

void cg_com_whole_array(const char *name, long type_code)
{
    // Accepted only outside the root segment. The array is entered with one dimension, as its real
    // count is not given here.
    if (cg_in_root())
        fail("IMPROPER STATEMENT");
    emit_named(kind_of(type_code), 1, name);
    cg_emit(CG_WHOLE_COM_ARRAY);
}

void cg_decl_var(const char *name, long type_code)
{
    emit_named(kind_of(type_code), 0, name);
}

void cg_decl_array(const char *name, long type_code)
{
    begin_array(name, type_code);
    // The opening word tells constant bounds in the root segment from the form used elsewhere. The
    // symbol's own word precedes it and stays 0 until the bounds end.
    cg_emit(cg_in_root() ? CG_BOUNDS_OPEN : CG_DECL_OPEN);
}

void cg_redim_array(const char *name, long type_code)
{
    begin_array(name, type_code);
    // Goes through cg_sep rather than a plain emit because the bounds are expressions, which must
    // start afresh.
    cg_sep(CG_DECL_OPEN);
}

void cg_bound(long value)
{
    add_dimension();
    emit_bound_value(value);
}

void cg_bound_range(long low, long high)
{
    // A range is one dimension, though it writes two bounds: -1 to 5 gives 0 1, the range word,
    // then 5.
    add_dimension();
    emit_bound_value(low);
    cg_emit(CG_BOUNDS_RANGE);
    emit_bound_value(high);
}

void cg_bound_next()
{
    cg_emit(CG_BOUNDS_NEXT);
}

void cg_bounds_close()
{
    cg_emit(CG_BOUNDS_CLOSE);
    end_array();
}

void cg_bound_expr()
{
    // Only counts; the bound's words come from the expression code.
    add_dimension();
}
void cg_bounds_end()
{
    // Emits nothing itself, in contrast to cg_bounds_close, and just fills in the array symbol.
    end_array();
}

void cg_string_length(long length)
{
    cg_emit(CG_LENGTH_OPEN);
    cg_number_word(length);
}

// ---- CASE, packing, IMAGE ---------------------------------------------------------------------

void cg_case_number(long value)
{
    cg_emit(CG_CASE_NUMBER);
    cg_number_word(value);
}

void cg_case_word(std::uint32_t word)
{
    cg_emit(word);
}

void cg_skip_item(CgSkip where, long count, const char *name)
{
    // The grammar passes whatever name followed the count, so anything but an exact "X" is
    // rejected here.
    if (std::strcmp(name, "X") != 0)
        fail("IMPROPER STATEMENT");
    if (count < 1)
        fail(where == CG_PACK_SKIP ? "ILLEGAL X VALUE" : "ILLEGAL SKP VALUE");
    cg_context_word(CG_SKIP_X);
    cg_number_word(count);
}

void cg_skip_count(std::uint32_t token, long count, const char *message)
{
    if (count < 1)
        fail(message);
    cg_context_word(token);
    cg_number_word(count);
}

void cg_image_field()
{
    st.image_signs = 0;
}

void cg_image_group_open()
{
    // Four nested groups pass and a fifth fails. Closing lowers the depth, so groups side by side
    // do not add up.
    if (++st.image_depth > MAX_IMAGE_DEPTH)
        fail("IMPROPER STATEMENT");
    // The sign count restarts at both edges of a group and at each field, so a sign before a group
    // does not clash with one inside it.
    st.image_signs = 0;
}

void cg_image_group_close()
{
    --st.image_depth;
    st.image_signs = 0;
}

void cg_image_sign()
{
    if (++st.image_signs > 1)
        fail("DUPLICATE SIGN");
}

// ---- MAT
// -------------------------------------------------------------------------------------------

void cg_mat_target(const char *name, CgValueKind kind)
{
    // Held back because the mode word must precede the target in the buffer, and cg_mat writes
    // both once the mode is known.
    std::strncpy(st.mat_target, name, MAX_SYMBOL_NAME);
    st.mat_target[MAX_SYMBOL_NAME] = '\0';
    st.mat_kind = kind;
}

void cg_mat(CgMatMode mode)
{
    place(st.mat_mode);
    cg_mat_mode(mode);
    cg_mat_array(st.mat_target, st.mat_kind);
}

void cg_mat_mode(CgMatMode mode)
{
    // May be called again after cg_mat to change the mode as more of the statement is read; the
    // word is overwritten in place.
    cg_code_set(st.mat_mode.pos, std::uint32_t(mode));
}

void cg_mat_array(const char *name, CgValueKind kind)
{
    emit_named(kind == CG_STR ? SYM_STRING : SYM_REAL, 1, name);
}

void cg_mat_op(long op)
{
    cg_emit_skeyword(std::uint32_t(op));
}

void cg_mat_string_fill(std::uint32_t token)
{
    // Checked before cg_mat emits anything, so a refused fill leaves no MAT words behind.
    if (token != CG_MAT_ZER)
        fail("NOT ALLOWED WITH STRING ARRAYS");
    cg_mat(CG_MAT_FILL);
    cg_context_word(token);
}
