#include "fast_line.h"

#include "cg_expr.h"
#include "cg_line.h"
#include "cg_stmt.h"
#include "fast_expr.h"
#include "fast_tokens.h"
#include "grammar.h"
#include "scanner.h"
#include "terminals.h"

#include <cstdint>

using namespace term;
using namespace fast_line;

namespace {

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

// Positions in a table of statement terminals, found by a hash of the terminal: every line
// looks its keyword up twice, and a search down the table costs a missed branch a line.
template <std::size_t COUNT>
class TerminalIndex {
public:
    template <typename Entry>
    constexpr explicit TerminalIndex(const Entry (&entries)[COUNT])
    {
        for (std::int8_t &slot : m_slots)
            slot = NONE;
        for (std::size_t i = 0; i < COUNT; ++i) {
            m_terminals[i] = entries[i].terminal;
            std::size_t slot = slot_of(entries[i].terminal);
            while (m_slots[slot] != NONE)
                slot = (slot + 1) % SLOTS;
            m_slots[slot] = std::int8_t(i);
        }
    }

    // The position of the terminal's entry, or -1.
    constexpr int find(int terminal) const
    {
        for (std::size_t slot = slot_of(terminal);; slot = (slot + 1) % SLOTS) {
            const int i = m_slots[slot];
            if (i == NONE || m_terminals[std::size_t(i)] == terminal)
                return i;
        }
    }

private:
    static constexpr std::size_t SLOTS = 64;
    static constexpr std::int8_t NONE = -1;
    static_assert(COUNT < SLOTS / 2, "a sparse table keeps the probes short");

    static constexpr std::size_t slot_of(int terminal)
    {
        return (std::uint32_t(terminal) * 0x9E3779B1u) >> 26;
    }

    int m_terminals[COUNT] = {};
    std::int8_t m_slots[SLOTS] = {};
};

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
        const Kind kind = m_expr.variable(0, TARGET);
        if (kind == NOT_OURS || !m_tokens.expect('=') || m_expr.assigned_value() != kind)
            return false;
        cg_assign(kind == STR ? CG_STR : CG_NUM);
        return true;
    }

    bool if_statement()
    {
        if (!m_expr.numeric_expression() || !m_tokens.at(THEN))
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
        if (m_expr.assigned_value() != kind)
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
        if (m_expr.expression() != NUM)
            return false;
        cg_assign(CG_NUM);
        if (!m_tokens.at(TO))
            return false;
        cg_sep(CG_TO);
        cg_for_to();
        m_tokens.advance();
        if (!m_expr.numeric_expression())
            return false;
        if (!m_tokens.at(STEP))
            return true;
        cg_sep(CG_STEP);
        m_tokens.advance();
        return m_expr.numeric_expression();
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
                const Kind kind = m_expr.expression();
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
            if (!m_tokens.at(T_SYM) || m_expr.variable(0, OPERAND) == NOT_OURS)
                return false;
            cg_fix_target();
        } while (separator(',', CG_COMMA));
        return true;
    }

    // ASSIGN #: the file number, TO, and '*' or the file's name, with the variable for the
    // result and the password after commas; the modes after ';' go to the grammar.
    bool assign_file()
    {
        if (!m_expr.numeric_expression() || !separator(TO, CG_TO))
            return false;
        if (m_tokens.at('*')) {
            m_tokens.advance();
            cg_number_word('*');
            return true;
        }
        if (!m_expr.string_expression())
            return false;
        if (!separator(',', CG_COMMA))
            return true;
        if (!m_tokens.at(T_SYM) || m_expr.variable(0, OPERAND) != NUM)
            return false;
        cg_fix_target();
        return !separator(',', CG_COMMA) || m_expr.string_expression();
    }

    // The file number, and up to two more numbers after commas.
    bool file_position()
    {
        if (!m_expr.numeric_expression())
            return false;
        for (int more = 0; more < 2 && separator(',', CG_COMMA); ++more)
            if (!m_expr.numeric_expression())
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
        if (!m_expr.reference_arguments(0))
            return false;
        cg_sub_call(name);
        return true;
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
        const Kind kind = m_expr.expression();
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
            return m_expr.numeric_expression() && closing_parenthesis();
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
        if (!m_expr.numeric_expression() || !closing_parenthesis())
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
            if (!m_expr.numeric_expression())
                return false;
            if (separator(':', CG_COLON) && !m_expr.numeric_expression())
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
            if (!m_expr.numeric_expression())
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
        static constexpr TerminalIndex index(forms);
        const int i = index.find(terminal);
        return i < 0 ? nullptr : &forms[i];
    }

private:
    Tokens m_tokens;
    ExpressionParser m_expr{m_tokens};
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
        LineParser parser;  // not value-initialised: its token ring is written before it is read
        if (parser.line())
            return true;
    } catch (const CgLineError &) {
    }
    scan_rewind();
    cg_rewind_line(mark);
    cg_expr_reset();
    return false;
}
