// Expressions of a listed line: each node (an operator or function word with its operands)
// becomes a text with a binding level on the node stack; a reference to an earlier node
// takes that node's text, in parentheses where its level needs them.
#include "lister_impl.h"

#include <iterator>
#include <vector>

namespace lister {

namespace {

constexpr int MAX_LSTACK = 100;

// Binding levels, higher binds tighter; 0 for every node that is no operator.
enum Level {
    L_NONE = 0,
    L_OR = 1,
    L_AND = 2,
    L_RELATION = 3,
    L_ADD = 4,
    L_MUL = 5,
    L_UNARY = 6,
    L_POWER = 7
};

struct Node {
    ListText text;
    int level = L_NONE;
    bool used = false;
};

// An operand of a node: a symbol, a string constant or the text of an earlier node.
struct Operand {
    ListText text;
    int level = L_NONE;
    bool array = false;  // a bare array symbol (arguments of calls list it with "(*)")
};

struct ExprState {
    std::vector<Node> stack;
    bool bare_arrays = false;
};

ExprState ex;

// ---- Operands -------------------------------------------------------------------------------

// Bytes that a string constant cannot hold in source text list as CHR$(n).
bool needs_chr(unsigned char c)
{
    return c == 0 || c == '"';
}

ListText chr_text(unsigned char c)
{
    ListText t = do_str("CHR$", LC_FUNCTION);
    t.add("(");
    t.add(do_str(std::to_string(c), LC_CONSTANT));
    t.add(")");
    return t;
}

// n bytes from the given offset, in double quotes.
std::string quoted(const std::string &bytes, std::size_t from, std::size_t n)
{
    std::string text(1, '"');
    text.append(bytes, from, n);
    text += '"';
    return text;
}

// A string constant in quotes; bytes it cannot hold are CHR$ parts joined with '&', and such
// a joined text binds like a concatenation.
Operand string_operand(const std::string &bytes)
{
    Operand o;
    if (silent())
        return o;  // no text to build
    int parts = 0;
    auto join = [&](const ListText &part) {
        if (parts++ > 0)
            o.text.add(do_str("&", LC_OPERATOR));
        o.text.add(part);
    };
    std::size_t run = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && !needs_chr(static_cast<unsigned char>(bytes[i])))
            continue;
        if (i > run || (end && parts == 0))
            join(do_str(quoted(bytes, run, i - run), LC_STRING));
        if (!end)
            join(chr_text(static_cast<unsigned char>(bytes[i])));
        run = i + 1;
    }
    o.level = parts > 1 ? L_ADD : L_NONE;
    return o;
}

Operand node_operand(word_t w)
{
    const int offset = int(w) - int(CG_NODE_REF);
    if (offset < 0 || offset % 4 != 0)
        fail();
    const std::size_t k = std::size_t(offset / 4);
    if (k >= ex.stack.size() || ex.stack[k].used)
        fail();
    Node &node = ex.stack[k];
    node.used = true;
    return Operand{std::move(node.text), node.level, false};
}

Operand operand()
{
    const word_t w = peek();
    if (is_text_block(w))
        return string_operand(read_text_block());
    next();
    if (!is_symtab_id(w))
        return node_operand(w);
    SymbolText s = symbol(w);
    // A negative constant binds like a unary minus.
    return Operand{std::move(s.text), s.negative ? L_UNARY : L_NONE, s.array};
}

// A count word of a node: at least min and no more than words are left.
int count_word(int min)
{
    const int count = next();
    if (count < min || count > words_left())
        fail();
    return count;
}

// "(a1,a2,...)" of count operands; arrays named bare get "(*)" when array_marks.
ListText argument_list(int count, bool array_marks)
{
    ListText t;
    t.add("(");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            t.add(",");
        Operand a = operand();
        t.add(a.text);
        if (array_marks && a.array)
            t.add("(*)");
    }
    t.add(")");
    return t;
}

// ---- Node texts -----------------------------------------------------------------------------

void push(ListText text, int level = L_NONE)
{
    if (int(ex.stack.size()) == MAX_LSTACK)
        fail();
    ex.stack.push_back(Node{std::move(text), level, false});
}

ListText keyword(const t_SKEYWORD *rec, int cls)
{
    return styled(rec->text, cls);
}

ListText parenthesised(const ListText &inner)
{
    ListText t;
    t.add("(");
    t.add(inner);
    t.add(")");
    return t;
}

// A relation as an operand is always parenthesised; otherwise an operand that binds less
// tightly than its operator, or as tightly on the right. A power as the left operand of a
// power keeps its parentheses too, since '^' groups from the right.
bool needs_parentheses(int c, int level, bool right)
{
    if (c == L_NONE)
        return false;
    if (c == L_RELATION || c < level)
        return true;
    return right ? c <= level : level == L_POWER && c == L_POWER;
}

ListText side(const Operand &o, int level, bool right)
{
    return needs_parentheses(o.level, level, right) ? parenthesised(o.text) : o.text;
}

// ---- Node readers ---------------------------------------------------------------------------
//
// Each reads the operands of the node whose operator (rec) was just read and stacks its text;
// level is the binding level that NODE_FORMS gives the node's handler.

using NodeReader = void (*)(const t_SKEYWORD *rec, int level);

void unary(const t_SKEYWORD *rec, int level)
{
    const Operand a = operand();
    ListText t = keyword(rec, LC_OPERATOR);
    t.add(side(a, level, false));
    push(std::move(t), level);
}

void binary(const t_SKEYWORD *rec, int level)
{
    const Operand a = operand();
    const Operand b = operand();
    ListText t = side(a, level, false);
    t.add(keyword(rec, LC_OPERATOR));
    t.add(side(b, level, true));
    push(std::move(t), level);
}

void function(const t_SKEYWORD *rec, int args)
{
    ListText t = keyword(rec, LC_FUNCTION);
    if (args > 0)
        t.add(argument_list(args, false));
    push(std::move(t));
}

void function_no_arg(const t_SKEYWORD *rec, int)
{
    function(rec, 0);
}
void function_one_arg(const t_SKEYWORD *rec, int)
{
    function(rec, 1);
}
void function_two_args(const t_SKEYWORD *rec, int)
{
    function(rec, 2);
}

void counted_function(const t_SKEYWORD *rec, int)
{
    ListText t = keyword(rec, LC_FUNCTION);
    t.add(argument_list(count_word(1), false));
    push(std::move(t));
}

// FN calls and CALL: the name, a count and that many arguments in parentheses.
void call(const t_SKEYWORD *rec, bool fn)
{
    ListText t = fn ? keyword(rec, LC_FUNCTION) : ListText{};
    t.add(operand().text);
    const int count = count_word(0);
    if (count > 0)
        t.add(argument_list(count, true));
    push(std::move(t));
}

void fn_call(const t_SKEYWORD *rec, int)
{
    call(rec, true);
}
void sub_call(const t_SKEYWORD *rec, int)
{
    call(rec, false);
}

// Array elements: the array, a count and the subscripts.
ListText element()
{
    ListText t = operand().text;
    t.add(argument_list(count_word(1), false));
    return t;
}

void array_element(const t_SKEYWORD *, int)
{
    push(element());
}
void element_by_value(const t_SKEYWORD *, int)
{
    push(parenthesised(element()));
}

void range(const t_SKEYWORD *rec, int)
{
    ListText t;
    t.add("[");
    t.add(operand().text);
    if (rec->token != CG_RANGE_FROM) {
        t.add(rec->token == CG_RANGE_TO ? "," : ";");
        t.add(operand().text);
    }
    t.add("]");
    push(std::move(t));
}

void substring(const t_SKEYWORD *, int)
{
    ListText t = operand().text;
    t.add(operand().text);
    push(std::move(t));
}

void whole_array(const t_SKEYWORD *, int)
{
    ListText t = operand().text;
    if (!ex.bare_arrays)
        t.add("(*)");
    push(std::move(t));
}

void member(const t_SKEYWORD *, int)
{
    ListText t = operand().text;
    t.add(".");
    t.add(operand().text);
    push(std::move(t));
}

void structure(const t_SKEYWORD *rec, int)
{
    ListText t = styled("STRUCT ", LC_KEYWORD);
    t.add(operand().text);
    push(rec->token == CG_STRUCT_PAREN ? parenthesised(t) : std::move(t));
}

void struct_assign(const t_SKEYWORD *, int)
{
    ListText t = styled("STRUCT ", LC_KEYWORD);
    t.add(operand().text);
    t.add(styled("=", LC_OPERATOR));
    t.add(operand().text);
    push(std::move(t));
}

// A node made of one operand and texts around it.
void wrapped(const ListText &before, const char *after)
{
    ListText t = before;
    t.add(operand().text);
    t.add(after);
    push(std::move(t));
}

// The operand alone keeps its level.
void bare_operand(const t_SKEYWORD *, int)
{
    Operand a = operand();
    push(std::move(a.text), a.level);
}
void paren_operand(const t_SKEYWORD *, int)
{
    wrapped(ListText{"("}, ")");
}
void name_operand(const t_SKEYWORD *rec, int)
{
    wrapped(keyword(rec, LC_FUNCTION), "");
}
void file_argument(const t_SKEYWORD *rec, int)
{
    wrapped(keyword(rec, LC_KEYWORD), "");
}

// ---- The node table -------------------------------------------------------------------------

struct NodeForm {
    NodeReader read;  // null: the word is no node (a statement word)
    int level;
};

// Indexed by SListHandler; each operator's binding level is written here alone.
// clang-format off
constexpr NodeForm NODE_FORMS[] = {
    {nullptr, L_NONE},            // SL_NONE
    {function_no_arg, L_NONE},    // SL_FN_NO_ARG
    {function_one_arg, L_NONE},   // SL_FN_ONE_ARG
    {function_two_args, L_NONE},  // SL_FN_TWO_ARGS
    {counted_function, L_NONE},   // SL_FN_COUNT_ARGS
    {fn_call, L_NONE},            // SL_FN_USER
    {nullptr, L_NONE},            // SL_ON_EVENT
    {function_one_arg, L_NONE},   // SL_NAME_PAREN_EXPR
    {name_operand, L_NONE},       // SL_NAME_EXPR
    {nullptr, L_NONE},            // SL_WORD
    {nullptr, L_NONE},            // SL_SEPARATOR
    {nullptr, L_NONE},            // SL_EOL
    {nullptr, L_NONE},            // SL_THEN
    {sub_call, L_NONE},           // SL_CALL
    {unary, L_UNARY},             // SL_UNARY_OP
    {binary, L_POWER},            // SL_POWER_OP
    {binary, L_MUL},              // SL_MUL_OP
    {binary, L_ADD},              // SL_ADD_OP
    {binary, L_RELATION},         // SL_REL_OP
    {binary, L_AND},              // SL_AND_OP
    {binary, L_OR},               // SL_OR_OP
    {binary, L_NONE},             // SL_ASSIGN
    {bare_operand, L_NONE},       // SL_STRING_CONST
    {array_element, L_NONE},      // SL_ARRAY_ELEMENT
    {element_by_value, L_NONE},   // SL_ELEMENT_BY_VALUE
    {paren_operand, L_NONE},      // SL_PAREN_OPERAND
    {range, L_NONE},              // SL_RANGE
    {substring, L_NONE},          // SL_SUBSTRING
    {whole_array, L_NONE},        // SL_WHOLE_ARRAY
    {member, L_NONE},             // SL_STRUCT_MEMBER
    {structure, L_NONE},          // SL_STRUCT
    {struct_assign, L_NONE},      // SL_STRUCT_ASSIGN
    {bare_operand, L_NONE},       // SL_CLOSER
    {file_argument, L_NONE},      // SL_FILE_ARGUMENT
    {nullptr, L_NONE},            // SL_LINE_REF_OR_NUMBER
    {nullptr, L_NONE},            // SL_NUMBER_WORD
    {nullptr, L_NONE},            // SL_DECL_WORD
    {nullptr, L_NONE},            // SL_END
    {nullptr, L_NONE},            // SL_SKIP_COUNT
    {nullptr, L_NONE},            // SL_TYPED
    {nullptr, L_NONE},            // SL_LENGTH
    {nullptr, L_NONE},            // SL_BOUND
    {nullptr, L_NONE},            // SL_FILE_NUMBER
    {nullptr, L_NONE},            // SL_CASE_NUMBER
    {nullptr, L_NONE},            // SL_ON_JUMP
};
// clang-format on
static_assert(std::size(NODE_FORMS) == SL_HANDLER_COUNT, "one node form per SListHandler");

const NodeForm &form_of(const t_SKEYWORD *rec)
{
    if (rec->list >= SL_HANDLER_COUNT)
        fail();
    return NODE_FORMS[rec->list];
}

}  // namespace

bool is_node(const t_SKEYWORD *rec)
{
    return form_of(rec).read != nullptr;
}

void expr_reset()
{
    ex.stack.clear();
}
void expr_bare_arrays(bool on)
{
    ex.bare_arrays = on;
}

void expr_flush()
{
    if (ex.stack.empty())
        return;
    // Every node but the last is an operand of a later one.
    for (std::size_t k = 0; k + 1 < ex.stack.size(); ++k)
        if (!ex.stack[k].used)
            fail();
    out(ex.stack.back().text);
    ex.stack.clear();
}

void expr_node(const t_SKEYWORD *rec)
{
    const NodeForm &form = form_of(rec);
    if (form.read == nullptr)
        fail();
    form.read(rec, form.level);
}

}  // namespace lister
