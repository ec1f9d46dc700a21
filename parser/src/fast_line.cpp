#include "fast_line.h"

#include "cg_expr.h"
#include "cg_line.h"
#include "cg_stmt.h"
#include "grammar.h"
#include "scanner.h"
#include "terminals.h"

#include <array>
#include <cstdint>
#include <cstring>

using namespace term;

namespace {

// The kind of an expression; NOT_OURS: the form is not one of ours, or the line is wrong, and
// the grammar takes the line.
enum Kind { NUM, STR, NOT_OURS };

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

// Whether a variable is an operand or the target of an assignment.
enum VariableUse { OPERAND, TARGET };

using Name = char[MAX_SYMBOL_NAME + 1];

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

// The line's tokens, read one ahead. A token's value stays valid while the next RING - 1
// tokens are read, longer than any form here needs a name it has passed.
class Tokens {
public:
    Tokens() { advance(); }

    int token() const { return m_token; }
    bool at(int token) const { return m_token == token; }
    bool at_end() const { return m_token == T_EOL || m_token == '!'; }

    void advance()
    {
        m_at = (m_at + 1) % RING;
        m_token = scan_token(&m_values[m_at]);
    }

    // The name of the current token, a T_SYM, passing over it.
    void take_name(Name &name)
    {
        std::memcpy(name, m_values[m_at].name, sizeof name);
        advance();
    }

    // The current token's value, passing over it.
    const ScanValue &take()
    {
        const ScanValue &value = m_values[m_at];
        advance();
        return value;
    }

    // Passes over the token that must come here; false when another one does.
    bool expect(int token)
    {
        if (m_token != token)
            return false;
        advance();
        return true;
    }

private:
    static constexpr unsigned RING = 8;
    ScanValue m_values[RING];
    unsigned m_at = 0;
    int m_token = 0;
};

// The grammar's set-up for PRINT: the words after the keyword include the print functions.
void print_context()
{
    grammar_context(SK_PRINT_FUNCTIONS);
}

// The same for MAT and its matrix functions.
void mat_context()
{
    grammar_context(SK_MAT_FUNCTIONS);
}

// The operators between two matrices, or between a matrix and an expression in parentheses
// (all but '.'), with their words.
struct MatOp {
    int token;
    long word;
    bool with_expression;
};

// clang-format off
constexpr MatOp mat_ops[] = {
    {'*', CG_MUL, true}, {'.', CG_MAT_DOT, false}, {'+', CG_ADD, true}, {'-', CG_SUB, true},
    {'/', CG_DIV, true}, {'=', CG_EQ, true},       {LT, CG_LT, true},   {LE, CG_LE, true},
    {GT, CG_GT, true},   {GE, CG_GE, true},        {'#', CG_NE, true},  {NE, CG_NE, true},
};
// clang-format on

const MatOp *mat_op(int token)
{
    for (const MatOp &op : mat_ops)
        if (op.token == token)
            return &op;
    return nullptr;
}

// Each step returns false, or the kind NOT_OURS, as soon as the line turns out not to be one
// of its forms: the caller gives up at once. An exception would cost more than the grammar's
// whole parse of the line, and lines of other forms are common.
class LineParser {
public:
    // T_STMT, the statement's terminal, the statement, the end of the line.
    bool line()
    {
        if (!m_tokens.expect(T_STMT))
            return false;
        cg_stmt_begin();
        if (!statement())
            return false;
        if (m_tokens.at('!'))
            m_tokens.advance();
        if (!m_tokens.at(T_EOL))
            return false;
        cg_trailing_text();
        return true;
    }

private:
    // The statement whose terminal is the current token.
    bool statement()
    {
        const StatementForm *form = statement_form(m_tokens.token());
        if (form == nullptr)
            return false;
        if (form->prepare != nullptr)
            form->prepare();
        m_tokens.advance();
        if (!(this->*form->parse)())
            return false;
        if (form->ends_with_eol)
            cg_eol();
        return true;
    }

    // A variable, element or substring, numeric or string, and its value.
    bool let()
    {
        if (!m_tokens.at(T_SYM))
            return false;
        const Kind kind = variable(0, TARGET);
        if (kind == NOT_OURS || !m_tokens.expect('=') || !let_value(kind))
            return false;
        cg_assign(kind == STR ? CG_STR : CG_NUM);
        return true;
    }

    // A value after '=': a variable followed by another '=' would be a chained assignment.
    bool let_value(Kind kind)
    {
        const Kind first = operand(0);
        if (m_operand_was_variable && m_tokens.at('='))
            return false;
        return operators(first, 0, 0) == kind;
    }

    bool if_statement()
    {
        if (!numeric_expression() || !m_tokens.at(THEN))
            return false;
        cg_sep(CG_THEN);
        scan_second_statement();
        m_tokens.advance();
        if (m_tokens.at_end()) {
            cg_block_if();
            return true;
        }
        if (m_tokens.at(T_ICONST)) {
            cg_line_ref(m_tokens.take().number, CG_REF_PLAIN);
            return true;
        }
        if (m_tokens.at(T_SYM))
            return then_symbol();
        if (!m_tokens.expect(T_STMT))
            return false;
        cg_second_statement();
        return statement();
    }

    // After THEN: a label, or the simple variable assigned to without LET.
    bool then_symbol()
    {
        Name target;
        m_tokens.take_name(target);
        if (m_tokens.at_end()) {
            cg_label_ref(target, CG_REF_PLAIN);
            return true;
        }
        const Kind kind = m_tokens.at('$') ? STR : NUM;
        if (kind == STR)
            m_tokens.advance();
        if (!m_tokens.expect('='))
            return false;
        cg_implied_let();
        if (!let_value(kind))
            return false;
        cg_assign_var(target, kind == STR ? CG_STR : CG_NUM);
        cg_eol();
        return true;
    }

    bool line_reference()
    {
        if (m_tokens.at(T_ICONST))
            cg_line_ref(m_tokens.take().number, CG_REF_PLAIN);
        else if (m_tokens.at(T_SYM))
            cg_label_ref(m_tokens.take().name, CG_REF_PLAIN);
        else
            return false;
        return true;
    }

    bool for_statement()
    {
        cg_for_begin();
        if (!m_tokens.at(T_SYM))
            return false;
        const ScanValue &variable = m_tokens.take();
        if (!m_tokens.expect('='))
            return false;
        cg_push_var(variable.name);
        if (operators(operand(0), 0, 0) != NUM)
            return false;
        cg_assign(CG_NUM);
        if (!m_tokens.at(TO))
            return false;
        cg_sep(CG_TO);
        cg_for_to();
        m_tokens.advance();
        if (!numeric_expression())
            return false;
        if (!m_tokens.at(STEP))
            return true;
        cg_sep(CG_STEP);
        m_tokens.advance();
        return numeric_expression();
    }

    bool next_statement()
    {
        if (!m_tokens.at(T_SYM))
            return false;
        const ScanValue &variable = m_tokens.take();
        if (!m_tokens.at_end())
            return false;
        cg_emit_var(variable.name, SYM_REAL, 0);
        return true;
    }

    // Items and their separators, up to the end of the line or END; a comma where no item
    // went before is a tab stop of its own.
    bool print_list()
    {
        bool after_item = false;
        while (!m_tokens.at_end() && !m_tokens.at(END)) {
            if (after_item) {
                if (!print_separator())
                    return false;
                after_item = false;
            } else if (m_tokens.at(',')) {
                cg_sep(CG_COMMA_RUN);
                m_tokens.advance();
            } else {
                const Kind kind = operators(operand(0), 0, 0);
                if (kind == NOT_OURS)
                    return false;
                if (kind == NUM)
                    cg_fix_pexpr();
                else
                    cg_fix_sexpr();
                after_item = true;
            }
        }
        return true;
    }

    bool print_separator() { return separator(',', CG_COMMA) || separator(';', CG_SEMICOLON); }

    // Passes over token, with its separator word, when it is the current one.
    bool separator(int token, std::uint32_t word)
    {
        if (!m_tokens.at(token))
            return false;
        cg_sep(word);
        m_tokens.advance();
        return true;
    }

    // PRINT #: the file's position, and the list after ';', which may end with END.
    bool print_file()
    {
        if (!file_position())
            return false;
        if (!separator(';', CG_SEMICOLON))
            return true;
        if (!print_list())
            return false;
        separator(END, CG_END);
        return true;
    }

    // READ #: the file's position, and after ';' the variables, elements and substrings read.
    bool read_file()
    {
        if (!file_position())
            return false;
        if (!separator(';', CG_SEMICOLON))
            return true;
        do {
            if (!m_tokens.at(T_SYM) || variable(0, OPERAND) == NOT_OURS)
                return false;
            cg_fix_target();
        } while (separator(',', CG_COMMA));
        return true;
    }

    // ASSIGN #: the file number, TO, and '*' or the file's name, with the variable for the
    // result and the password after commas; the modes after ';' go to the grammar.
    bool assign_file()
    {
        if (!numeric_expression() || !separator(TO, CG_TO))
            return false;
        if (m_tokens.at('*')) {
            m_tokens.advance();
            cg_number_word('*');
            return true;
        }
        if (!string_expression())
            return false;
        if (!separator(',', CG_COMMA))
            return true;
        if (!m_tokens.at(T_SYM) || variable(0, OPERAND) != NUM)
            return false;
        cg_fix_target();
        return !separator(',', CG_COMMA) || string_expression();
    }

    // The file number, and up to two more numbers after commas.
    bool file_position()
    {
        if (!numeric_expression())
            return false;
        for (int more = 0; more < 2 && separator(',', CG_COMMA); ++more)
            if (!numeric_expression())
                return false;
        return true;
    }

    // A SUB's name and its arguments.
    bool call()
    {
        if (!m_tokens.at(T_SYM))
            return false;
        Name name;
        m_tokens.take_name(name);
        if (!reference_arguments(0))
            return false;
        cg_sub_call(name);
        return true;
    }

    // The arguments of a SUB or FN call, if any, each passed by reference; an argument in
    // parentheses (by value), an array, a file or a structure goes to the grammar.
    bool reference_arguments(int depth)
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

    // Arrays with bounds: constants in the main segment, expressions in a SUB or FN segment,
    // as the grammar's segment mark (T_MAIN or T_SUB) says.
    bool dim()
    {
        const bool main_segment = m_tokens.at(T_MAIN);
        if (!main_segment && !m_tokens.at(T_SUB))
            return false;
        m_tokens.advance();
        for (;;) {
            if (!m_tokens.at(T_SYM))
                return false;
            const ScanValue &array = m_tokens.take();
            if (!m_tokens.at('('))
                return false;
            cg_decl_array(array.name, CG_TYPE_NONE);
            m_tokens.advance();
            if (!(main_segment ? constant_bounds() : expression_bounds()))
                return false;
            if (!separator(',', CG_COMMA))
                return true;
        }
    }

    bool constant_bounds()
    {
        for (;;) {
            long bound = 0;
            if (!signed_integer(bound))
                return false;
            cg_bound(bound);
            if (!m_tokens.at(','))
                break;
            m_tokens.advance();
            cg_bound_next();
        }
        if (!m_tokens.expect(')'))
            return false;
        cg_bounds_close();
        return true;
    }

    // An integer constant, with '-' before it or not.
    bool signed_integer(long &value)
    {
        const bool negative = m_tokens.at('-');
        if (negative)
            m_tokens.advance();
        if (!m_tokens.at(T_ICONST))
            return false;
        value = m_tokens.take().number;
        if (negative)
            value = -value;
        return true;
    }

    // SELECT: the number or string the CASE lines compare.
    bool select()
    {
        const Kind kind = operators(operand(0), 0, 0);
        if (kind == NUM)
            cg_fix_expr();
        else if (kind == STR)
            cg_fix_sexpr();
        return kind != NOT_OURS;
    }

    // CASE: constants, all numbers or all strings, each alone, after '>' or '<', or the
    // first of a range with TO.
    bool case_list()
    {
        Kind list = NOT_OURS;
        do {
            const Kind item = case_item();
            if (item == NOT_OURS || (list != NOT_OURS && item != list))
                return false;
            list = item;
        } while (separator(',', CG_COMMA));
        return true;
    }

    Kind case_item()
    {
        if (m_tokens.at(GT) || m_tokens.at(LT)) {
            cg_case_word(m_tokens.at(GT) ? CG_CASE_GT : CG_CASE_LT);
            m_tokens.advance();
            return m_tokens.at(T_STRING) ? case_string() : case_number(false);
        }
        if (!m_tokens.at(T_STRING))
            return case_number(true);
        case_string();
        if (!separator(TO, CG_TO))
            return STR;
        return m_tokens.at(T_STRING) ? case_string() : NOT_OURS;
    }

    // A number, and a range's last one after TO where a range may stand. The grammar
    // writes the range's words once it has both ends.
    Kind case_number(bool may_be_range)
    {
        long low = 0;
        if (!signed_integer(low))
            return NOT_OURS;
        if (!may_be_range || !m_tokens.at(TO)) {
            cg_case_number(low);
            return NUM;
        }
        m_tokens.advance();
        long high = 0;
        if (!signed_integer(high))
            return NOT_OURS;
        cg_case_number(low);
        cg_sep(CG_TO);
        cg_case_number(high);
        return NUM;
    }

    // The T_STRING at hand.
    Kind case_string()
    {
        const ScanValue &string = m_tokens.take();
        cg_string_item(string.text, string.length);
        return STR;
    }

    // MAT of numeric matrices: a copy, an operation of two matrices or of a matrix and an
    // expression, a fill word with or without new bounds, or a matrix function.
    bool mat()
    {
        if (!m_tokens.at(T_SYM))
            return false;
        Name target;
        m_tokens.take_name(target);
        if (!m_tokens.expect('='))
            return false;
        cg_mat_target(target, CG_NUM);
        if (m_tokens.at(T_SYM))
            return mat_of_matrix();
        if (m_tokens.at('('))
            return mat_of_expression();
        if (m_tokens.at(R1))
            return mat_fill();
        if (!m_tokens.at(R0))
            return false;
        const std::uint32_t function = m_tokens.take().token;
        if (!m_tokens.expect('(') || !m_tokens.at(T_SYM))
            return false;
        Name matrix;
        m_tokens.take_name(matrix);
        if (!m_tokens.expect(')'))
            return false;
        cg_mat(CG_MAT_FUNCTION);
        cg_context_word(function);
        cg_mat_array(matrix, CG_NUM);
        return true;
    }

    // A matrix, and an operator with a second matrix or an expression in parentheses.
    bool mat_of_matrix()
    {
        Name first;
        m_tokens.take_name(first);
        const MatOp *op = mat_op(m_tokens.token());
        if (op == nullptr) {
            cg_mat(CG_MAT_COPY);
            cg_mat_array(first, CG_NUM);
            return true;
        }
        m_tokens.advance();
        if (m_tokens.at('(') && op->with_expression) {
            m_tokens.advance();
            cg_mat(CG_MAT_OP_EXPR);
            cg_mat_array(first, CG_NUM);
            cg_mat_op(op->word);
            return numeric_expression() && closing_parenthesis();
        }
        if (!m_tokens.at(T_SYM))
            return false;
        cg_mat(op->token == '*' ? CG_MAT_PRODUCT : CG_MAT_OP);
        cg_mat_array(first, CG_NUM);
        cg_mat_op(op->word);
        cg_mat_array(m_tokens.take().name, CG_NUM);
        return true;
    }

    // An expression in parentheses, alone or with an operator and a matrix.
    bool mat_of_expression()
    {
        m_tokens.advance();
        cg_mat(CG_MAT_EXPR_OP);
        if (!numeric_expression() || !closing_parenthesis())
            return false;
        const MatOp *op = mat_op(m_tokens.token());
        if (op == nullptr || !op->with_expression) {
            cg_mat_mode(CG_MAT_EXPR);
            return true;
        }
        m_tokens.advance();
        if (!m_tokens.at(T_SYM))
            return false;
        cg_mat_op(op->word);
        cg_mat_array(m_tokens.take().name, CG_NUM);
        return true;
    }

    // A fill word (CON, ZER, IDN), and new bounds in parentheses: each an upper one or a
    // lower and an upper one with ':' between them.
    bool mat_fill()
    {
        cg_mat(CG_MAT_FILL);
        cg_context_word(m_tokens.take().token);
        if (!separator('(', CG_DECL_OPEN))
            return true;
        do {
            if (!numeric_expression())
                return false;
            if (separator(':', CG_COLON) && !numeric_expression())
                return false;
        } while (separator(',', CG_COMMA));
        return closing_parenthesis();
    }

    bool closing_parenthesis() { return separator(')', CG_RPAREN); }

    // A statement of its keyword alone (CASE ELSE, END SELECT ...).
    bool keyword_only() { return true; }

    bool expression_bounds()
    {
        for (;;) {
            if (!numeric_expression())
                return false;
            cg_bound_expr();
            if (!separator(',', CG_COMMA))
                break;
        }
        if (!m_tokens.expect(')'))
            return false;
        cg_sep(CG_RPAREN);
        cg_bounds_end();
        return true;
    }

    // ---- Expressions ----------------------------------------------------------------------

    bool string_expression()
    {
        if (operators(operand(0), 0, 0) != STR)
            return false;
        cg_fix_sexpr();
        return true;
    }

    bool numeric_expression()
    {
        if (!numeric_operand(0))
            return false;
        cg_fix_expr();
        return true;
    }

    // The operators that follow left and bind at least as strongly as binding, each node
    // dumped once its right operand is complete: the grammar's reductions in their order.
    Kind operators(Kind left, int binding, int depth)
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

    Kind operand(int depth)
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

    // A simple variable, an element, a substring or a substring of an element; members go
    // to the grammar. A numeric element assigned to is marked as the assignment's target.
    Kind variable(int depth, VariableUse use)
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
    bool string_variable(const char *name, int depth)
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
    bool subscripts(int depth)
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
    bool substring(int depth)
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
    bool numeric_operand(int depth) { return operators(operand(depth), 0, depth) == NUM; }

    // A built-in function or an FN: T_SEC, with the function's code word, then its signature.
    Kind function(int depth)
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
    Kind optional_argument(std::uint32_t code, int depth)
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
    Kind numeric_list(std::uint32_t code, int depth)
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
    Kind user_function(int depth)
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

    Kind parenthesised(int depth)
    {
        m_tokens.advance();
        const Kind kind = operators(operand(depth), 0, depth);
        if (kind == NOT_OURS || !m_tokens.expect(')'))
            return NOT_OURS;
        m_operand_was_variable = false;
        return kind;
    }

    Kind unary(int depth)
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

    struct StatementForm {
        int terminal;
        void (*prepare)();  // the grammar's scanner set-up before the word after the keyword
        bool (LineParser::*parse)();
        bool ends_with_eol;  // the grammar closes the statement with an end-of-line word
    };

    // clang-format off
    static constexpr StatementForm forms[] = {
        {Rx0ccf, nullptr, &LineParser::let, true},              // LET
        {Rx0d3e, nullptr, &LineParser::let, true},              // without keyword
        {Rx0ba8, nullptr, &LineParser::if_statement, false},    // IF
        {Rxbcf1, nullptr, &LineParser::line_reference, false},  // GOTO
        {Rxbcf5, nullptr, &LineParser::line_reference, false},  // GOSUB
        {Rx1290, nullptr, &LineParser::for_statement, true},    // FOR
        {Rx12f7, nullptr, &LineParser::next_statement, false},  // NEXT
        {Rxc629, print_context, &LineParser::print_list, true},        // PRINT, DISP, LDISP
        {Rxd18c, print_context, &LineParser::print_file, true},        // PRINT #
        {Rxd1d0, nullptr, &LineParser::read_file, true},        // READ #
        {Rxe5e0, nullptr, &LineParser::assign_file, true},      // ASSIGN #
        {Rx163b, nullptr, &LineParser::call, true},             // CALL
        {Rxb1ea, nullptr, &LineParser::select, true},           // SELECT
        {Rxb1ef, nullptr, &LineParser::case_list, true},        // CASE
        {Rx7ffb, nullptr, &LineParser::keyword_only, false},    // CASE ELSE, END SELECT ...
        {Rxb405, mat_context, &LineParser::mat, false},         // MAT
        {Rxc5e0, grammar_segment_form, &LineParser::dim, true},         // DIM
    };
    // clang-format on

public:
    static const StatementForm *statement_form(int terminal)
    {
        for (const StatementForm &form : forms)
            if (form.terminal == terminal)
                return &form;
        return nullptr;
    }

private:
    Tokens m_tokens;
    bool m_operand_was_variable = false;
};

}  // namespace

bool fast_line_parse()
{
    const t_PKEYWORD *keyword = scan_keyword();
    if (keyword == nullptr || LineParser::statement_form(keyword->ptoken) == nullptr)
        return false;
    scan_mark();
    const CgLineMark mark = cg_mark_line();
    try {
        if (LineParser().line())
            return true;
    } catch (const CgLineError &) {
    }
    scan_rewind();
    cg_rewind_line(mark);
    cg_expr_reset();
    return false;
}
