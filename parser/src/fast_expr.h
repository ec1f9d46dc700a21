// The expressions of the hand-written parser of the common forms (fast_line.h): constants,
// variables, elements, substrings, built-in functions of numbers and strings, FN calls and
// operators. Each drives the code generator as the grammar's reductions do, in their order.
#pragma once

#include "fast_tokens.h"

namespace fast_line {

// The kind of an expression; NOT_OURS: the form is not one of ours, or the line is wrong, and
// the grammar takes the line.
enum Kind { NUM, STR, NOT_OURS };

// Whether a variable is an operand or the target of an assignment.
enum VariableUse { OPERAND, TARGET };

// Each step returns NOT_OURS, or false, as soon as the line turns out not to be one of its
// forms: the caller gives up at once.
class ExpressionParser {
public:
    explicit ExpressionParser(Tokens &tokens) : m_tokens(tokens) {}

    // An expression, its value left for the statement.
    Kind expression();
    // An expression of its kind, closed as the grammar's expr and sexpr close one.
    bool numeric_expression();
    bool string_expression();
    // The value after '=' of an assignment; NOT_OURS for a chained assignment (A=B=C).
    Kind assigned_value();
    // A simple variable, an element, a substring or a substring of an element; members go
    // to the grammar. A numeric element assigned to is marked as the assignment's target.
    Kind variable(int depth, VariableUse use);
    // The arguments of a SUB or FN call, if any, each passed by reference; an argument in
    // parentheses (by value), an array, a file or a structure goes to the grammar.
    bool reference_arguments(int depth);

private:
    Kind operators(Kind left, int binding, int depth);
    Kind operand(int depth);
    bool string_variable(const char *name, int depth);
    bool subscripts(int depth);
    bool substring(int depth);
    bool numeric_operand(int depth);
    Kind function(int depth);
    Kind optional_argument(std::uint32_t code, int depth);
    Kind numeric_list(std::uint32_t code, int depth);
    Kind user_function(int depth);
    Kind parenthesised(int depth);
    Kind unary(int depth);

    Tokens &m_tokens;
    bool m_operand_was_variable = false;
};

}  // namespace fast_line
