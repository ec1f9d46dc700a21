/*
 * Checks expression evaluation by value, by error text and by the names asked for. var_evaluate
 * returns null on success and writes the result; otherwise it returns the message and leaves the
 * result alone, which is why results are preset to -99 where that matters. Names go through a
 * callback that gets the caller's user pointer and returns 0 when it knows the name. The
 * VarProgram test takes var_evaluate as its reference, so it relies on the tests before it.
 */
#include "var.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case {
    const char *text;
    double value;
};

// Operators of equal rank group from the left: 3-2-1 is 0 and 10/4/5 is 0.5. Comparisons give 1 or
// 0 and chain the same way: 1<2<3 becomes 1<3, hence 1, where grouping from the right would give
// 1<1, hence 0. A comma serves as decimal point, and a lone "." counts as 0.
TEST(VarEvaluate, ComputesTheTable)
{
    const Case cases[] = {
        {"2+3*4", 14},    {"(2+3)*4", 20}, {"7/2", 3.5},    {"1,5*2", 3}, {"-2*3+10", 4},
        {"3-2-1", 0},     {"1<2", 1},      {"2<=1", 0},     {"3<>3", 0},  {"1<2<3", 1},
        {"+4", 4},        {".", 0},        {" 8 >= 8 ", 1}, {"2>3", 0},   {"5=5", 1},
        {"-(1+1)*3", -6}, {"10/4/5", 0.5},
    };
    for (const Case &c : cases) {
        double result = -99;
        EXPECT_EQ(var_evaluate(c.text, &result, nullptr, nullptr), nullptr) << c.text;
        EXPECT_DOUBLE_EQ(result, c.value) << c.text;
    }
}

struct ErrorCase {
    std::string text;
    const char *error;
};

// A name without a resolver is a syntax error, as in "x+1". For "1 2" and "1)" the expected
// message stops right after the opening quote, and the comparison is exact.
TEST(VarEvaluate, ReportsEachErrorAndLeavesTheResult)
{
    const std::string long_name(80, 'a');
    const std::string long_number(80, '1');
    const ErrorCase cases[] = {
        {"5/(2-2)", "Division by zero in expression."},
        {"(1+2", "Braces in expression are not balanced."},
        {"1+", "Syntax error in expression."},
        {"1+#", "Illegal character '#' in expression."},
        {"1\t+2", "Illegal character '\t' in expression."},
        {"x+1", "Syntax error in expression."},
        {"1 2", "Illegal character '"},
        {"1)", "Illegal character '"},
        {"", "Syntax error in expression."},
        {long_name, "Syntax error in expression."},
        {long_number, "Syntax error in expression."},
    };
    for (const ErrorCase &c : cases) {
        double result = -99;
        const char *error = var_evaluate(c.text.c_str(), &result, nullptr, nullptr);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_STREQ(error, c.error) << c.text;
        EXPECT_EQ(result, -99) << c.text;
    }
}

// Knows the single name style and takes its value from the double behind user; for other names it
// returns 1 and leaves value untouched.
int Resolve(const char *name, double *value, void *user)
{
    if (std::strcmp(name, "style") != 0)
        return 1;
    *value = *static_cast<double *>(user);
    return 0;
}

TEST(VarEvaluate, AsksTheResolverForNames)
{
    double style = 4;
    double result = 0;
    EXPECT_EQ(var_evaluate("style+1", &result, Resolve, &style), nullptr);
    EXPECT_EQ(result, 5);
    EXPECT_STREQ(var_evaluate("other+1", &result, Resolve, &style), "Syntax error in expression.");
    const std::string name79 = "s" + std::string(78, 'x');
    EXPECT_STREQ(var_evaluate(name79.c_str(), &result, Resolve, &style),
                 "Syntax error in expression.");  // rejected by the resolver, not cut short
}

// A sum of n ones turns into n operands and n - 1 operators, so 2n - 1 postfix items.
std::string Sum(int operands)
{
    std::string text = "1";
    for (int i = 1; i < operands; ++i)
        text += "+1";
    return text;
}

TEST(VarEvaluate, HoldsAHundredPostfixItems)
{
    double result = 0;
    // 50 operands need 99 items and fit; 51 need 101 and overflow.
    EXPECT_EQ(var_evaluate(Sum(50).c_str(), &result, nullptr, nullptr), nullptr);
    EXPECT_EQ(result, 50);
    EXPECT_STREQ(var_evaluate(Sum(51).c_str(), &result, nullptr, nullptr),
                 "Expression stack overflow.");
    // Again 50 ones and 49 plus signs, so 99 items: the brackets take no place among them, however
    // deep they nest.
    std::string nested;
    for (int i = 0; i < 49; ++i)
        nested += "1+(";
    nested += "1" + std::string(49, ')');
    EXPECT_EQ(var_evaluate(nested.c_str(), &result, nullptr, nullptr), nullptr);
    EXPECT_EQ(result, 50);
    // A single operand, so the overflow comes from nesting alone. Depth must end in this message
    // and not in an exhausted call stack.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_STREQ(var_evaluate(deep.c_str(), &result, nullptr, nullptr),
                 "Expression stack overflow.");
}

// Names "a" and "b" with values of the test; every name asked is written down.
struct NameValues {
    double a;
    double b;
    std::vector<std::string> asked;
};

int ResolveNames(const char *name, double *value, void *user)
{
    NameValues &names = *static_cast<NameValues *>(user);
    // Written down before the name is judged, so refused names are in the list too.
    names.asked.emplace_back(name);
    if (std::strcmp(name, "a") != 0 && std::strcmp(name, "b") != 0)
        return 1;
    *value = name[0] == 'a' ? names.a : names.b;
    return 0;
}

struct Outcome {
    std::string error;
    double result;
    std::vector<std::string> asked;
};

// With a program, text is ignored; with null, var_evaluate parses text afresh. An empty error in
// the Outcome stands for success.
Outcome EvaluateWith(const VarProgram *program, const std::string &text, double a, double b)
{
    NameValues names{a, b, {}};
    double result = -99;
    const char *error = program ? program->Evaluate(&result, ResolveNames, &names)
                                : var_evaluate(text.c_str(), &result, ResolveNames, &names);
    return {error ? error : "", result, names.asked};
}

TEST(VarProgram, EvaluatesAsVarEvaluateWithTheNamesOfEachRun)
{
    // 50 names and 49 operators make 99 items, which just fit; the last text adds "+a" and gets to
    // 101.
    std::string fifty_names = "a";
    for (int i = 1; i < 50; ++i)
        fifty_names += "+b";
    const std::string texts[] = {
        "a*(b+2)-a/4", "-a<b", "a/b", "a+c+b", "c+#",       "a+#",
        "(a+b",        "a b",  "7",   "",      fifty_names, fifty_names + "+a",
    };
    for (const std::string &text : texts) {
        // Built once for both runs. In "a/b" the first run has b = 0 and must report the division,
        // while the second must give 5/2 = 2.5 from the same program, so neither a value nor an
        // error may stick to it.
        const VarProgram program(text.c_str());
        // Two runs with other values: the program must ask for them again.
        for (const auto &[a, b] : {std::pair{3.0, 0.0}, std::pair{5.0, 2.0}}) {
            const Outcome expected = EvaluateWith(nullptr, text, a, b);
            const Outcome got = EvaluateWith(&program, text, a, b);
            EXPECT_EQ(got.error, expected.error) << text;
            EXPECT_EQ(got.result, expected.result) << text;
            EXPECT_EQ(got.asked, expected.asked) << text;
        }
    }
}

}  // namespace
