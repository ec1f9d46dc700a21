#include "fast_expr.h"

#include "cg_expr.h"
#include "cg_stmt.h"
#include "terminals.h"

#include <array>
#include <cstdint>

using namespace term;

namespace fast_line {

namespace {

// A binary operator: its binding (the grammar's, weakest first) and its code word on two
// numbers and on two strings (0: no such form), with the kind of the string form's result.
struct BinaryOp {
    int token;
    int binding;
    std::uint32_t on_numbers;
    std::uint32_t on_strings;
    Kind string_result;
};

constexpr int UNARY_BINDING = 6;  // '-', '+' and NOT on one operand
constexpr int POWER_BINDING = 7;  // '^', the only operator grouping from the right

// clang-format off
constexpr BinaryOp binary_ops[] = {
    {OR, 1, CG_OR, 0, NUM},     {EXOR, 1, CG_EXOR, 0, NUM}, {AND, 2, CG_AND, 0, NUM},
    {GT, 3, CG_GT, CG_SGT, NUM}, {GE, 3, CG_GE, CG_SGE, NUM}, {LT, 3, CG_LT, CG_SLT, NUM},
    {LE, 3, CG_LE, CG_SLE, NUM}, {'=', 3, CG_EQ, CG_SEQ, NUM}, {NE, 3, CG_NE, CG_SNE, NUM},
    {'#', 3, CG_NE, CG_SNE, NUM}, {'+', 4, CG_ADD, CG_CONCAT, STR}, {'-', 4, CG_SUB, 0, NUM},
    {'&', 4, 0, CG_CONCAT, STR}, {'*', 5, CG_MUL, 0, NUM},      {'/', 5, CG_DIV, 0, NUM},
    {DIV, 5, CG_IDIV, 0, NUM},   {MOD, 5, CG_MOD, 0, NUM},      {'^', POWER_BINDING, CG_POW, 0, NUM},
};
// clang-format on

// A built-in function of fixed arguments: its signature's terminal, the kinds of the
// arguments it takes in parentheses and the kind of its result.
struct Signature {
    int terminal;
    int arity;
    Kind arguments[2];
    Kind result;
};

// clang-format off
constexpr Signature signatures[] = {
    {Rn__, 0, {}, NUM},         {Rnn_, 1, {NUM}, NUM}, {Rns_, 1, {STR}, NUM}, {Rnss, 2, {STR, STR}, NUM},
    {Rs__, 0, {}, STR},         {Rss_, 1, {STR}, STR}, {Rsn_, 1, {NUM}, STR}, {Rssn, 2, {STR, NUM}, STR},
};
// clang-format on

const Signature *built_in(int terminal)
{
    for (const Signature &signature : signatures)
        if (signature.terminal == terminal)
            return &signature;
    return nullptr;
}

constexpr int NO_OP = -1;

// The index into binary_ops of each terminal, NO_OP for the others.
constexpr auto binary_op_index = [] {
    std::array<std::int8_t, LAST + 1> index{};
    index.fill(NO_OP);
    for (std::size_t i = 0; i < std::size(binary_ops); ++i)
        index[std::size_t(binary_ops[i].token)] = std::int8_t(i);
    return index;
}();

const BinaryOp *binary_op(int token)
{
    const int i = token >= 0 && token <= LAST ? binary_op_index[std::size_t(token)] : NO_OP;
    return i == NO_OP ? nullptr : &binary_ops[i];
}

// Parentheses and unary operators nest no deeper than this; deeper lines go to the grammar,
// whose stack limit reports them.
constexpr int MAX_NESTING = 64;

}  // namespace

// A variable followed by another '=' would be a chained assignment.
Kind ExpressionParser::assigned_value()
{
    const Kind first = operand(0);
    if (m_operand_was_variable && m_tokens.at('='))
        return NOT_OURS;
    return operators(first, 0, 0);
}

Kind ExpressionParser::expression()
{
    return operators(operand(0), 0, 0);
}

bool ExpressionParser::string_expression()
{
    if (operators(operand(0), 0, 0) != STR)
        return false;
    cg_fix_sexpr();
    return true;
}

bool ExpressionParser::numeric_expression()
{
    if (!numeric_operand(0))
        return false;
    cg_fix_expr();
    return true;
}

// The operators that follow left and bind at least as strongly as binding, each node
// dumped once its right operand is complete: the grammar's reductions in their order.
Kind ExpressionParser::operators(Kind left, int binding, int depth)
{
    if (left == NOT_OURS)
        return NOT_OURS;
    while (const BinaryOp *op = binary_op(m_tokens.token())) {
        if (op->binding < binding)
            break;
        m_tokens.advance();
        const int right_binding = op->binding == POWER_BINDING ? op->binding : op->binding + 1;
        const Kind right = operators(operand(depth), right_binding, depth);
        if (right == NOT_OURS || left != right)
            return NOT_OURS;
        const std::uint32_t code = left == NUM ? op->on_numbers : op->on_strings;
        if (code == 0)
            return NOT_OURS;
        cg_dump(2, code);
        left = left == NUM ? NUM : op->string_result;
    }
    return left;
}

Kind ExpressionParser::operand(int depth)
{
    if (depth > MAX_NESTING)
        return NOT_OURS;
    m_operand_was_variable = false;
    switch (m_tokens.token()) {
    case T_ICONST: cg_push_iconst(m_tokens.take().number); return NUM;
    case T_CONST: cg_push_const(m_tokens.take().packed); return NUM;
    case T_STRING: {
        const ScanValue &string = m_tokens.take();
        cg_push_string(string.text, string.length);
        return STR;
    }
    case T_SYM: return variable(depth, OPERAND);
    case T_SEC: {
        const Kind kind = function(depth + 1);
        m_operand_was_variable = false;
        return kind;
    }
    case '(': return parenthesised(depth + 1);
    case '-':
    case '+':
    case NOT: return unary(depth + 1);
    default: return NOT_OURS;
    }
}

Kind ExpressionParser::variable(int depth, VariableUse use)
{
    Name name;
    m_tokens.take_name(name);
    Kind kind = NUM;
    if (m_tokens.at('.')) {
        return NOT_OURS;
    } else if (m_tokens.at('(')) {
        if (!subscripts(depth + 1))
            return NOT_OURS;
        cg_element(name, CG_NUM);
        if (use == TARGET)
            cg_fix_let_expr();
    } else if (!m_tokens.at('$')) {
        cg_push_var(name);
    } else {
        kind = STR;
        m_tokens.advance();
        if (!string_variable(name, depth + 1))
            return NOT_OURS;
    }
    m_operand_was_variable = true;
    return kind;
}

// After NAME$: an element, possibly of a substring, a substring, or the variable itself.
bool ExpressionParser::string_variable(const char *name, int depth)
{
    if (m_tokens.at('[')) {
        if (!substring(depth))
            return false;
        cg_substring_var(name);
    } else if (m_tokens.at('(')) {
        if (!subscripts(depth))
            return false;
        cg_element(name, CG_STR);
        if (m_tokens.at('[')) {
            if (!substring(depth))
                return false;
            cg_dump(2, CG_ELEMENT_SUBSTRING);
        }
    } else {
        cg_push_svar(name);
    }
    return true;
}

// '(' and the numeric subscripts of an element up to its ')'.
bool ExpressionParser::subscripts(int depth)
{
    m_tokens.advance();
    if (!numeric_operand(depth))
        return false;
    cg_count_open();
    cg_count_inc();
    while (m_tokens.at(',')) {
        m_tokens.advance();
        if (!numeric_operand(depth))
            return false;
        cg_count_inc();
    }
    return m_tokens.expect(')');
}

// '[' and the range of a substring up to its ']': a first position, and a last one after
// ',' or a length after ';'.
bool ExpressionParser::substring(int depth)
{
    m_tokens.advance();
    if (!numeric_operand(depth))
        return false;
    std::uint32_t range = CG_RANGE_FROM;
    int bounds = 1;
    if (m_tokens.at(',') || m_tokens.at(';')) {
        range = m_tokens.at(',') ? CG_RANGE_TO : CG_RANGE_LENGTH;
        bounds = 2;
        m_tokens.advance();
        if (!numeric_operand(depth))
            return false;
    }
    if (!m_tokens.expect(']'))
        return false;
    cg_dump(bounds, range);
    return true;
}

// A whole numeric expression inside an operand: a subscript, a bound, an argument.
bool ExpressionParser::numeric_operand(int depth)
{
    return operators(operand(depth), 0, depth) == NUM;
}

// A built-in function or an FN: T_SEC, with the function's code word, then its signature.
Kind ExpressionParser::function(int depth)
{
    if (depth > MAX_NESTING)
        return NOT_OURS;
    const std::uint32_t code = m_tokens.take().token;
    const int signature = m_tokens.token();
    m_tokens.advance();
    if (signature == Rfn)
        return user_function(depth);
    if (signature == Rsx_)
        return optional_argument(code, depth);
    if (signature == Rnnn)
        return numeric_list(code, depth);
    const Signature *form = built_in(signature);
    if (form == nullptr)
        return NOT_OURS;
    if (form->arity > 0 && !m_tokens.expect('('))
        return NOT_OURS;
    for (int i = 0; i < form->arity; ++i) {
        if ((i > 0 && !m_tokens.expect(',')) ||
            operators(operand(depth), 0, depth) != form->arguments[i])
            return NOT_OURS;
    }
    if (form->arity > 0 && !m_tokens.expect(')'))
        return NOT_OURS;
    cg_dump(form->arity, code);
    return form->result;
}

// A string function with an optional string argument, whose code word is the next one.
Kind ExpressionParser::optional_argument(std::uint32_t code, int depth)
{
    if (!m_tokens.at('(')) {
        cg_dump(0, code);
        return STR;
    }
    m_tokens.advance();
    if (operators(operand(depth), 0, depth) != STR || !m_tokens.expect(')'))
        return NOT_OURS;
    cg_dump(1, code + 1);
    return STR;
}

// A numeric function of any number of numeric arguments.
Kind ExpressionParser::numeric_list(std::uint32_t code, int depth)
{
    if (!m_tokens.expect('('))
        return NOT_OURS;
    cg_count_open();
    for (;;) {
        if (!numeric_operand(depth))
            return NOT_OURS;
        cg_count_inc();
        if (!m_tokens.at(','))
            break;
        m_tokens.advance();
    }
    if (!m_tokens.expect(')'))
        return NOT_OURS;
    cg_dump_count(code);
    return NUM;
}

// FN, the function's name, '$' for a string function, and its arguments.
Kind ExpressionParser::user_function(int depth)
{
    if (!m_tokens.at(T_SYM))
        return NOT_OURS;
    Name name;
    m_tokens.take_name(name);
    const Kind kind = m_tokens.at('$') ? STR : NUM;
    if (kind == STR)
        m_tokens.advance();
    if (!reference_arguments(depth))
        return NOT_OURS;
    cg_fn_call(name, kind == STR ? CG_STR : CG_NUM);
    return kind;
}

Kind ExpressionParser::parenthesised(int depth)
{
    m_tokens.advance();
    const Kind kind = operators(operand(depth), 0, depth);
    if (kind == NOT_OURS || !m_tokens.expect(')'))
        return NOT_OURS;
    m_operand_was_variable = false;
    return kind;
}

Kind ExpressionParser::unary(int depth)
{
    const int op = m_tokens.token();
    m_tokens.advance();
    if (operators(operand(depth), UNARY_BINDING + 1, depth) != NUM)
        return NOT_OURS;
    if (op == '-')
        cg_dump(1, CG_NEG);
    else if (op == NOT)
        cg_dump(1, CG_NOT);
    m_operand_was_variable = false;
    return NUM;
}

bool ExpressionParser::reference_arguments(int depth)
{
    const bool listed = m_tokens.at('(');
    if (listed)
        m_tokens.advance();
    cg_count_open();
    while (listed) {
        if (m_tokens.at('(') || operators(operand(depth), 0, depth) == NOT_OURS)
            return false;
        cg_fix_call_ref();
        cg_count_inc();
        if (!m_tokens.at(','))
            break;
        m_tokens.advance();
    }
    return !listed || m_tokens.expect(')');
}

}  // namespace fast_line
