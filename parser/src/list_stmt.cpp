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
constexpr word_t WORD_TO = 0x0825;
constexpr word_t WORD_RPAREN = 0x08CC;
constexpr word_t WORD_EXTENDS = 0x2002;
constexpr word_t STRUCT_PARAM = 0x2006;
constexpr word_t LITERAL_STAR = '*';  // ASSIGN: close the file
constexpr word_t LITERAL_HASH = '#';  // ON KEY: a "#" item

constexpr std::uint32_t PRIMARY_GROUPS =
    group_mask({1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 17, 18, 21, 27});

// ---- Statement words ------------------------------------------------------------------------

// How a statement-level word prints, where its text alone does not say it.
enum WordForm {
    WF_TEXT,         // its text
    WF_END,          // END: a blank before it unless TO stands there
    WF_COUNT_X,      // "n X" skip item: the count word follows the word
    WF_TEXT_NUMBER,  // text and the number word that follows
    WF_TYPED,        // name AS type, name:type
    WF_LENGTH,       // "[n]"
    WF_BOUND,        // text and a bound: a 0 word flags a negative magnitude
    WF_FILE_NUMBER,  // "#n"
    WF_CASE_NUMBER,  // a signed 16-bit number
    WF_LINE_REF,     // a line reference or a number
    WF_ON_JUMP,      // ON expr GOTO/GOSUB: a count and that many references
    WF_ON_EVENT,     // ON event GOTO/GOSUB/CALL: one reference or SUB name
    WF_THEN,
};

struct WordFormat {
    word_t token;
    WordForm form;
};

constexpr WordFormat WORD_FORMATS[] = {
    {0x06EF, WF_END},         {0x8430, WF_COUNT_X},     {0x889D, WF_TEXT_NUMBER},
    {0x2003, WF_TYPED},       {0x2004, WF_TYPED},       {0x0919, WF_LENGTH},
    {0x0916, WF_BOUND},       {0x091C, WF_BOUND},       {0x091F, WF_BOUND},
    {0x0A05, WF_FILE_NUMBER}, {0x09E2, WF_FILE_NUMBER}, {0x0B44, WF_CASE_NUMBER},
    {0x09E9, WF_ON_JUMP},     {0x09F1, WF_ON_JUMP},
};

WordForm form_of(const t_SKEYWORD *rec)
{
    for (const WordFormat &f : WORD_FORMATS)
        if (f.token == rec->token)
            return f.form;
    switch (rec->list) {
    case SL_NUMBER_WORD:
        return WF_TEXT_NUMBER;
    case SL_LINE_REF_OR_NUMBER:
        return WF_LINE_REF;
    case SL_ON_GOTO:
        return WF_ON_EVENT;
    case SL_THEN:
        return WF_THEN;
    case SL_WORD:
    case SL_SEPARATOR:
    case SL_DECL_WORD:
        return WF_TEXT;
    default:
        fail();
    }
}

std::string number_text(unsigned n) { return std::to_string(n); }

void out_symbol(word_t id) { out(symbol(id).text); }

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

// A statement word; true when the statement ends with it.
bool list_word(const t_SKEYWORD *rec, word_t previous)
{
    switch (form_of(rec)) {
    case WF_TEXT:
        out(rec->text, LC_KEYWORD);
        return false;
    case WF_END:
        out(previous == WORD_TO ? "END" : " END", LC_KEYWORD);
        return false;
    case WF_COUNT_X:
        out(number_text(next()));
        out(rec->text, LC_KEYWORD);
        return false;
    case WF_TEXT_NUMBER:
        out(rec->text, LC_KEYWORD);
        out(number_text(next()));
        return false;
    case WF_TYPED:
        out_symbol(next());
        out(rec->text, LC_KEYWORD);
        out_symbol(next());
        return false;
    case WF_LENGTH:
        out(rec->text, LC_KEYWORD);
        out(number_text(next()));
        out("]", LC_KEYWORD);
        return false;
    case WF_BOUND:
        out(rec->text, LC_KEYWORD);
        out_bound();
        return false;
    case WF_FILE_NUMBER:
        out("#", LC_KEYWORD);
        out(number_text(next()));
        return false;
    case WF_CASE_NUMBER:
        out(std::to_string(std::int16_t(next())));
        return false;
    case WF_LINE_REF: {
        const word_t w = next();
        if (is_symtab_id(w))
            out_symbol(w);
        else
            out(number_text(w));
        return false;
    }
    case WF_ON_JUMP:
        out(rec->text, LC_KEYWORD);
        out_refs(count_word(1, MAX_LINE_WORDS));
        return false;
    case WF_ON_EVENT:
        out(rec->text, LC_KEYWORD);
        out_refs(1);
        return false;
    case WF_THEN:
        out(rec->text, LC_KEYWORD);
        then_rest();
        return true;
    }
    fail();
}

// ---- The item loop ----------------------------------------------------------------------

struct ItemRules {
    bool eol_required = false;  // the statement must end with EOL
    bool hash_after_to = false; // ASSIGN: the "#" before the file number is not stored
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
        if (rules.hash_after_to && rec->token == WORD_TO) {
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

void items(const t_PKEYWORD *) { list_items(); }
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
    if (rec->token == STRUCT_PARAM) {
        out(rec->text, LC_KEYWORD);
        out_symbol(next());
        return;
    }
    if (rec->list == SL_DECL_WORD && rec->token != 0x2003 && rec->token != 0x2004) {
        out(rec->text, LC_KEYWORD);  // a type word; the parameter follows
        parameter();
        return;
    }
    if (form_of(rec) != WF_TYPED && form_of(rec) != WF_FILE_NUMBER)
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

void option_base(const t_PKEYWORD *) { out(number_text(next())); }

void type(const t_PKEYWORD *)
{
    single_symbol(nullptr);
    if (!at_end() && peek() == WORD_EXTENDS) {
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

enum MatMode { MAT_COPY, MAT_EXPR_OP, MAT_OP_EXPR, MAT_OP, MAT_PRODUCT, MAT_FILL, MAT_FUNCTION,
               MAT_EXPR, MAT_NUMERIC_FUNCTION, MAT_MODES };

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
        if (peek() == WORD_RPAREN) {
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

void mat_operator() { out(read_secondary()->text, LC_OPERATOR); }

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
    if (mode >= MAT_MODES)
        fail();
    out_array(next());
    out("=", LC_OPERATOR);
    switch (mode) {
    case MAT_COPY:
        return out_array(next());
    case MAT_EXPR_OP:
        mat_expression();
        mat_operator();
        return out_array(next());
    case MAT_OP_EXPR:
        out_array(next());
        mat_operator();
        return mat_expression();
    case MAT_OP:
    case MAT_PRODUCT:
        out_array(next());
        mat_operator();
        return out_array(next());
    case MAT_FILL:
        out(read_secondary()->text, LC_FUNCTION);
        return list_items();
    case MAT_FUNCTION:
    case MAT_NUMERIC_FUNCTION:
        out(read_secondary()->text, LC_FUNCTION);
        return mat_function_of();
    case MAT_EXPR:
        return mat_expression();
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
