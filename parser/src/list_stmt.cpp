// Statements of a listed line: the statement keyword and the primary list handlers, the item
// loop that lists expressions with their separators and context words, and the statement
// words that print themselves (separators, THEN, the ON words, declaration and number words).
#include "lister_impl.h"

namespace lister {

namespace {

constexpr word_t COMMENT_BANG = 0x0227;
constexpr word_t COMMENT_REM = 0x059F;
constexpr word_t COM = 0x029D;
constexpr word_t DEL = 0x0305;
constexpr word_t TRACE_PAUSE = 0xA829;
constexpr word_t LITERAL_STAR = '*';  // ASSIGN: close the file
constexpr word_t LITERAL_HASH = '#';  // ON KEY: a "#" item

constexpr std::uint32_t PRIMARY_GROUPS =
    group_mask({1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 17, 18, 21, 27});

// ---- Statement words ------------------------------------------------------------------------

std::string number_text(unsigned n)
{
    return std::to_string(n);
}

void out_symbol(word_t id)
{
    out(symbol(id).text);
}

// Line references separated by commas.
void out_refs(int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out(",", LC_KEYWORD);
        const word_t id = next();
        if (!is_symtab_id(id))
            fail();
        out_symbol(id);
    }
}

int count_word(int min, int max)
{
    const int count = next();
    if (count < min || count > max || count > words_left())
        fail();
    return count;
}

void out_bound()
{
    const word_t value = next();
    if (value != 0) {
        out(number_text(value));
        return;
    }
    const word_t magnitude = next();
    if (magnitude != 0)
        out("-");
    out(number_text(magnitude));
}

void then_rest();

// A statement word, as its keyword record's handler says; true when the statement ends with it.
bool list_word(const t_SKEYWORD *rec, word_t previous)
{
    switch (rec->list) {
    case SL_WORD:
    case SL_SEPARATOR:
    case SL_DECL_WORD: out(rec->text, LC_KEYWORD); return false;
    case SL_END: out(previous == CG_TO ? "END" : " END", LC_KEYWORD); return false;
    case SL_SKIP_COUNT:
        out(number_text(next()));
        out(rec->text, LC_KEYWORD);
        return false;
    case SL_NUMBER_WORD:
        out(rec->text, LC_KEYWORD);
        out(number_text(next()));
        return false;
    case SL_TYPED:
        out_symbol(next());
        out(rec->text, LC_KEYWORD);
        out_symbol(next());
        return false;
    case SL_LENGTH:
        out(rec->text, LC_KEYWORD);
        out(number_text(next()));
        out("]", LC_KEYWORD);
        return false;
    case SL_BOUND:
        out(rec->text, LC_KEYWORD);
        out_bound();
        return false;
    case SL_FILE_NUMBER:
        out("#", LC_KEYWORD);
        out(number_text(next()));
        return false;
    case SL_CASE_NUMBER: out(std::to_string(std::int16_t(next()))); return false;
    case SL_LINE_REF_OR_NUMBER: {
        const word_t w = next();
        if (is_symtab_id(w))
            out_symbol(w);
        else
            out(number_text(w));
        return false;
    }
    case SL_ON_JUMP:
        out(rec->text, LC_KEYWORD);
        out_refs(count_word(1, MAX_LINE_WORDS));
        return false;
    case SL_ON_EVENT:
        out(rec->text, LC_KEYWORD);
        out_refs(1);
        return false;
    case SL_THEN:
        out(rec->text, LC_KEYWORD);
        then_rest();
        return true;
    default: fail();
    }
}

// ---- The item loop ----------------------------------------------------------------------

struct ItemRules {
    bool eol_required = false;   // the statement must end with EOL
    bool hash_after_to = false;  // ASSIGN: the "#" before the file number is not stored
};

// Expressions, separators, context words and symbols until EOL or the end of the statement.
void list_items(ItemRules rules = {})
{
    expr_reset();
    word_t previous = 0;
    for (;;) {
        if (at_end() || trailing_text_here()) {
            expr_flush();
            if (rules.eol_required)
                fail();
            return;
        }
        const word_t w = peek();
        if (w == EOL) {
            next();
            expr_flush();
            return;
        }
        if (w == LITERAL_STAR || w == LITERAL_HASH) {
            next();
            expr_flush();
            out(std::string(1, char(w)), LC_KEYWORD);
            previous = w;
            continue;
        }
        if (is_symtab_id(w) && raw_code_word(w) == nullptr) {
            next();
            expr_flush();
            out_symbol(w);
            previous = w;
            continue;
        }
        const t_SKEYWORD *rec = read_secondary();
        if (is_node(rec)) {
            expr_node(rec);
            continue;
        }
        expr_flush();
        if (list_word(rec, previous))
            return;
        if (rules.hash_after_to && rec->token == CG_TO) {
            out("#", LC_KEYWORD);
            rules.hash_after_to = false;
        }
        previous = word_t(rec->token);
    }
}

// After THEN: nothing (block IF), a line reference, or a second statement.
void then_rest()
{
    if (at_end() || trailing_text_here())
        return;
    if (is_symtab_id(peek())) {
        out_symbol(next());
        return;
    }
    list_statement();
}

// ---- Primary list handlers --------------------------------------------------------------

void items(const t_PKEYWORD *)
{
    list_items();
}
void nothing(const t_PKEYWORD *) {}

void assign(const t_PKEYWORD *)
{
    ItemRules rules;
    rules.hash_after_to = true;
    list_items(rules);
}

void redim(const t_PKEYWORD *)
{
    ItemRules rules;
    rules.eol_required = true;
    list_items(rules);
}

void skip_word_then_items(const t_PKEYWORD *)
{
    next();
    list_items();
}

// DEL, SECURE, TRACE, TRACE ALL VARIABLES: a count and that many line references.
void counted_refs(const t_PKEYWORD *rec)
{
    if (rec->token == TRACE_PAUSE) {
        list_items();
        return;
    }
    out_refs(count_word(rec->token == DEL ? 1 : 0, 2));
}

// One parameter of a SUB or DEF FN header.
void parameter()
{
    const word_t w = peek();
    if (is_symtab_id(w) && raw_code_word(w) == nullptr) {
        const SymbolText s = symbol(next());
        out(s.text);
        if (s.array)
            out("(*)");
        return;
    }
    const t_SKEYWORD *rec = read_secondary();
    if (rec->token == CG_STRUCT) {
        out(rec->text, LC_KEYWORD);
        out_symbol(next());
        return;
    }
    if (rec->list == SL_DECL_WORD) {
        out(rec->text, LC_KEYWORD);  // a type word; the parameter follows
        parameter();
        return;
    }
    if (rec->list != SL_TYPED && rec->list != SL_FILE_NUMBER)
        fail();
    list_word(rec, 0);
}

void sub_def_fn(const t_PKEYWORD *)
{
    set_decl_context(LIST_DEFINITION);
    out_symbol(next());
    const int count = count_word(0, MAX_LINE_WORDS);
    if (count > 0) {
        out("(");
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out(",");
            parameter();
        }
        out(")");
    }
    set_decl_context(LIST_REFERENCE);
    list_items();
}

void free_text(const t_PKEYWORD *)
{
    const std::string text = read_text_block();
    const int column = next();
    pad_to(column);
    out(text);
}

void single_symbol(const t_PKEYWORD *)
{
    const word_t id = next();
    if (!is_symtab_id(id))
        fail();
    out_symbol(id);
}

void option_base(const t_PKEYWORD *)
{
    out(number_text(next()));
}

void type(const t_PKEYWORD *)
{
    single_symbol(nullptr);
    if (!at_end() && peek() == CG_EXTENDS) {
        out(read_secondary()->text, LC_KEYWORD);
        single_symbol(nullptr);
    }
    if (next() != EOL)
        fail();
}

void database(const t_PKEYWORD *)
{
    out("(", LC_KEYWORD);
    list_items();
}

void trace_variables(const t_PKEYWORD *)
{
    const int count = count_word(1, 5);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out(",", LC_KEYWORD);
        const SymbolText s = symbol(next());
        out(s.text);
        if (s.array)
            out("(*)");
    }
}

void mat_list(const t_PKEYWORD *)
{
    expr_bare_arrays(true);
    try {
        list_items();
    } catch (...) {
        expr_bare_arrays(false);
        throw;
    }
    expr_bare_arrays(false);
}

// ---- MAT ----------------------------------------------------------------------------------

void out_array(word_t id)
{
    if (!is_symtab_id(id))
        fail();
    out_symbol(id);
}

// "(expression)" up to its ")" word.
void mat_expression()
{
    out("(", LC_KEYWORD);
    expr_reset();
    for (;;) {
        if (peek() == CG_RPAREN) {
            next();
            expr_flush();
            out(")", LC_KEYWORD);
            return;
        }
        const t_SKEYWORD *rec = read_secondary();
        if (!is_node(rec))
            fail();
        expr_node(rec);
    }
}

void mat_operator()
{
    out(read_secondary()->text, LC_OPERATOR);
}

// The argument array of a MAT function in parentheses.
void mat_function_of()
{
    out("(", LC_KEYWORD);
    out_array(next());
    out(")", LC_KEYWORD);
}

void mat(const t_PKEYWORD *)
{
    const word_t mode = next();
    if (mode >= CG_MAT_MODES)
        fail();
    out_array(next());
    out("=", LC_OPERATOR);
    switch (mode) {
    case CG_MAT_COPY: return out_array(next());
    case CG_MAT_EXPR_OP:
        mat_expression();
        mat_operator();
        return out_array(next());
    case CG_MAT_OP_EXPR:
        out_array(next());
        mat_operator();
        return mat_expression();
    case CG_MAT_OP:
    case CG_MAT_PRODUCT:
        out_array(next());
        mat_operator();
        return out_array(next());
    case CG_MAT_FILL: out(read_secondary()->text, LC_FUNCTION); return list_items();
    case CG_MAT_FUNCTION:
    case CG_MAT_NUMERIC_FUNCTION:
        out(read_secondary()->text, LC_FUNCTION);
        return mat_function_of();
    case CG_MAT_EXPR: return mat_expression();
    }
}

using PrimaryHandler = void (*)(const t_PKEYWORD *);

// Indexed by PListHandler.
constexpr PrimaryHandler PRIMARY_HANDLERS[] = {
    nullptr,               // PL_NONE
    nothing,               // PL_KEYWORD_ONLY
    items,                 // PL_EXPR_LIST
    items,                 // PL_USING: an optional format reference leads the list
    items,                 // PL_ASSIGN_FILE: "*" is a literal word of the list
    assign,                // PL_ASSIGN
    items,                 // PL_DECLARATION
    items,                 // PL_NEW
    redim,                 // PL_REDIM
    items,                 // PL_RESTORE
    counted_refs,          // PL_SECURE_DEL
    sub_def_fn,            // PL_SUB_DEF_FN
    free_text,             // PL_FREE_TEXT
    items,                 // PL_NAME_FIRST
    skip_word_then_items,  // PL_FOR: the offset word
    single_symbol,         // PL_SINGLE_SYMBOL
    items,                 // PL_IF: THEN ends it
    items,                 // PL_ON_KEY: "#" is a literal word of the list
    option_base,           // PL_OPTION_BASE
    type,                  // PL_TYPE
    database,              // PL_DATABASE
    counted_refs,          // PL_TRACE
    trace_variables,       // PL_TRACE_VARIABLES
    mat,                   // PL_MAT
    mat_list,              // PL_MAT_LIST
    skip_word_then_items,  // PL_TOTALS: the count word
    items,                 // PL_LOAD_DLL
};
static_assert(sizeof PRIMARY_HANDLERS / sizeof PRIMARY_HANDLERS[0] == PL_LOAD_DLL + 1,
              "one handler per PListHandler");

word_t read_statement_token()
{
    const word_t w = next();
    if (w != EXT_PKEYWORD) {
        if (keyword_is_extension(w))
            fail();
        return w;
    }
    const word_t token = next();
    if (!keyword_is_extension(token))
        fail();
    if (!(PRIMARY_GROUPS >> keyword_drom(token) & 1))
        fail(LIST_MISSING_DROM);
    return token;
}

ListDeclContext context_of(const t_PKEYWORD *rec)
{
    if (rec->token == COM)
        return LIST_COM;
    if (rec->flags & PK_DECLARATION)
        return LIST_DECLARATION;
    if (rec->list == PL_NEW)
        return LIST_DEFINITION;
    return LIST_REFERENCE;
}

}  // namespace

void list_statement()
{
    const word_t token = read_statement_token();
    const t_PKEYWORD *rec = pkeywd_find(token);
    if (rec == nullptr || rec->list == PL_NONE || rec->list > PL_LOAD_DLL)
        fail();
    const bool comment = token == COMMENT_BANG || token == COMMENT_REM;
    out(rec->text, comment ? LC_COMMENT : LC_KEYWORD);
    set_decl_context(context_of(rec));
    PRIMARY_HANDLERS[rec->list](rec);
}

}  // namespace lister
