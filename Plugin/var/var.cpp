/*
 * Evaluates arithmetic and comparison expressions by translating the text into postfix steps and
 * running those on a small stack of doubles. var_evaluate does both at once and has names resolved
 * to numbers while the text is read. VarProgram translates once, keeps the names in a list that
 * steps refer to by index, and resolves them anew at each evaluation. Both report through Outcome,
 * which returns null and writes the result on success, or returns a message and leaves the result
 * untouched.
 */
#include "var.h"

#include <charconv>
#include <cstdio>

namespace {

// The order is relied on: IsComparison tests the range Lt to Gt, and StepOf converts by the
// distance from Add. A new operator needs the same place here and in VarOp.
enum class Tok { End, Number, Name, Add, Sub, Mul, Div, Lt, Le, Eq, Ne, Ge, Gt, LParen, RParen };

// Bounds the postfix steps as well as the nesting of parentheses.
constexpr int max_items = 100;
// Fits max_items: n values need n - 1 binary steps, so 100 steps carry at most 50 values. Change
// the two together.
constexpr int max_stack = 50;
constexpr int max_word = 79;

// The values index error_texts, so both must keep the same order.
enum ErrorCode { Ok = 0, IllegalChar = 1, Syntax = 2, Overflow = 3, Braces = 4, DivZero = 5 };

const char *const error_texts[] = {
    nullptr,
    nullptr,  // formatted: names the character
    "Syntax error in expression.",
    "Expression stack overflow.",
    "Braces in expression are not balanced.",
    "Division by zero in expression.",
};

// Shared by all evaluations: a returned illegal-character message lasts only until the next one is
// formatted.
char illegal_text[64];

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Translates a text into postfix steps: a number or the operator of the token kind, Neg for
// a leading minus. Names are resolved as they are read, or, given a names list, kept there
// for the evaluation.
class Translator {
public:
    Translator(const char *text, VarResolver resolver, void *user,
               std::vector<std::string> *names = nullptr)
        : m_pos(text), m_resolver(resolver), m_user(user), m_names(names)
    {
    }

    // Translates the whole text into the postfix list; false with m_error set.
    bool Translate()
    {
        // The first Next primes the one-token lookahead. Each grammar method expects its first
        // token in m_tok and on success leaves the token after its part there.
        if (!Next() || !Comparison())
            return false;
        if (m_tok != Tok::End)
            return Fail(IllegalChar, *m_pos);
        return true;
    }

    int Error() const { return m_error; }
    char Bad() const { return m_bad; }
    const VarStep *Steps() const { return m_items; }
    int Count() const { return m_count; }

private:
    bool Fail(int code, char bad = 0)
    {
        m_error = code;
        m_bad = bad;
        return false;
    }

    bool Emit(VarOp op, double number = 0, int name = -1)
    {
        if (m_count == max_items)
            return Fail(Overflow);
        m_items[m_count++] = {op, number, name};
        return true;
    }

    // Reads the next token into m_tok (and m_value for numbers).
    bool Next()
    {
        // Only the space is skipped; a tab ends up as an illegal character.
        while (*m_pos == ' ')
            ++m_pos;
        const char c = *m_pos;
        if (c == '\0') {
            m_tok = Tok::End;
            return true;
        }
        if (IsDigit(c) || c == '.' || c == ',')
            return ScanNumber();
        if (IsLetter(c))
            return ScanName();
        // The first character is consumed here, so ScanOperator finds a possible second one, as in
        // "<=" or "<>", at m_pos.
        ++m_pos;
        return ScanOperator(c);
    }

    bool ScanOperator(char c)
    {
        struct Single {
            char c;
            Tok tok;
        };
        static constexpr Single singles[] = {
            {'(', Tok::LParen}, {')', Tok::RParen}, {'*', Tok::Mul}, {'+', Tok::Add},
            {'-', Tok::Sub},    {'/', Tok::Div},    {'=', Tok::Eq}};
        for (const Single &single : singles) {
            if (single.c == c) {
                m_tok = single.tok;
                return true;
            }
        }
        if (c == '<') {
            m_tok = *m_pos == '=' ? Tok::Le : *m_pos == '>' ? Tok::Ne : Tok::Lt;
        } else if (c == '>') {
            m_tok = *m_pos == '=' ? Tok::Ge : Tok::Gt;
        } else {
            return Fail(IllegalChar, c);
        }
        if (m_tok == Tok::Le || m_tok == Tok::Ne || m_tok == Tok::Ge)
            ++m_pos;
        return true;
    }

    bool ScanNumber()
    {
        // A comma serves as the decimal point too, and is stored as '.' because from_chars accepts
        // no other. A second point ends the number: "1.2.3" reads as 1.2 followed by .3. There is
        // no exponent form.
        char text[max_word + 1];
        int length = 0;
        bool point = false;
        for (;; ++m_pos) {
            char c = *m_pos;
            if ((c == '.' || c == ',') && !point) {
                point = true;
                c = '.';
            } else if (!IsDigit(c)) {
                break;
            }
            if (length == max_word)
                return Fail(Syntax);
            text[length++] = c;
        }
        m_value = 0;  // a lone point
        std::from_chars(text, text + length, m_value, std::chars_format::fixed);
        m_tok = Tok::Number;
        return true;
    }

    bool ScanName()
    {
        char name[max_word + 1];
        int length = 0;
        while (IsLetter(*m_pos) || IsDigit(*m_pos) || *m_pos == '_') {
            if (length == max_word)
                return Fail(Syntax);
            name[length++] = *m_pos++;
        }
        name[length] = '\0';
        // With a names list the lookup is put off and the token stays a Name. Otherwise the
        // resolver's value turns it into a Number, so no Name step is ever emitted on that path.
        if (m_names) {
            m_names->emplace_back(name, length);
            m_tok = Tok::Name;
            return true;
        }
        if (!m_resolver || m_resolver(name, &m_value, m_user) != 0)
            return Fail(Syntax);
        m_tok = Tok::Number;
        return true;
    }

    static bool IsComparison(Tok tok) { return tok >= Tok::Lt && tok <= Tok::Gt; }

    // Token kinds of operators and their steps share the order from Add on.
    static VarOp StepOf(Tok tok)
    {
        return static_cast<VarOp>(static_cast<int>(tok) - static_cast<int>(Tok::Add) +
                                  static_cast<int>(VarOp::Add));
    }

    bool Comparison()
    {
        // The loosest binding level, grouped from the left: "3>2>1" compares 3>2, which is 1, with
        // 1 and gives 0.
        if (!Additive())
            return false;
        while (IsComparison(m_tok)) {
            const Tok op = m_tok;
            if (!Next() || !Additive() || !Emit(StepOf(op)))
                return false;
        }
        return true;
    }

    bool Additive()
    {
        // A leading sign covers the whole first product: "-2*3+4" becomes 2 3 * Neg 4 + and gives
        // -2. A sign is accepted only here, so "2*-3" is a syntax error while "2*(-3)" is not.
        const bool negate = m_tok == Tok::Sub;
        if ((m_tok == Tok::Add || negate) && !Next())
            return false;
        if (!Multiplicative() || (negate && !Emit(VarOp::Neg)))
            return false;
        while (m_tok == Tok::Add || m_tok == Tok::Sub) {
            const Tok op = m_tok;
            if (!Next() || !Multiplicative() || !Emit(StepOf(op)))
                return false;
        }
        return true;
    }

    bool Multiplicative()
    {
        if (!Primary())
            return false;
        while (m_tok == Tok::Mul || m_tok == Tok::Div) {
            const Tok op = m_tok;
            if (!Next() || !Primary() || !Emit(StepOf(op)))
                return false;
        }
        return true;
    }

    bool Primary()
    {
        // Emit has to come before Next, which may overwrite m_value or append another name; until
        // then the last name in the list is the current token's.
        if (m_tok == Tok::Number)
            return Emit(VarOp::Number, m_value) && Next();
        if (m_tok == Tok::Name)
            return Emit(VarOp::Name, 0, static_cast<int>(m_names->size()) - 1) && Next();
        if (m_tok != Tok::LParen)
            return Fail(Syntax);
        // Braces add no postfix item; the same bound keeps the recursion short.
        if (++m_depth > max_items)
            return Fail(Overflow);
        if (!Next() || !Comparison())
            return false;
        --m_depth;
        // Whatever else follows the inner expression, the end of the text included, is reported as
        // unbalanced braces.
        if (m_tok != Tok::RParen)
            return Fail(Braces);
        return Next();
    }

    const char *m_pos;
    VarResolver m_resolver;
    void *m_user;
    std::vector<std::string> *m_names;
    Tok m_tok = Tok::End;
    double m_value = 0;
    VarStep m_items[max_items];
    int m_count = 0;
    int m_depth = 0;
    int m_error = Ok;
    char m_bad = 0;
};

double Apply(VarOp op, double left, double right)
{
    // Comparisons give 1 or 0 and can serve as factors: "(x>5)*16" is 16 when x is 6 and 0 when x
    // is 5.
    switch (op) {
    case VarOp::Add: return left + right;
    case VarOp::Sub: return left - right;
    case VarOp::Mul: return left * right;
    case VarOp::Div: return left / right;
    case VarOp::Lt: return left < right;
    case VarOp::Le: return left <= right;
    case VarOp::Eq: return left == right;
    case VarOp::Ne: return left != right;
    case VarOp::Ge: return left >= right;
    case VarOp::Gt: return left > right;
    default: return 0;
    }
}

// Runs the postfix steps, a Name step taking names[step.name]; returns an error code, the
// value in result.
int RunSteps(const VarStep *steps, int count, const double *names, double &result)
{
    // Needs the steps of a successful translation, which guarantees operands for each operator and
    // one value at the end; hence no check for an empty stack. "8-2*3" arrives as 8 2 3 * -, and
    // the stack goes from 8 2 3 to 8 6 to 2.
    double stack[max_stack];
    int top = 0;
    for (int i = 0; i < count; ++i) {
        const VarStep &step = steps[i];
        if (step.op == VarOp::Number || step.op == VarOp::Name) {
            if (top == max_stack)
                return Overflow;
            stack[top++] = step.op == VarOp::Number ? step.number : names[step.name];
        } else if (step.op == VarOp::Neg) {
            stack[top - 1] = -stack[top - 1];
        } else {
            // The right operand was pushed last, so it comes off first; the result then replaces
            // the left one in place.
            const double right = stack[--top];
            if (step.op == VarOp::Div && right == 0)
                return DivZero;
            stack[top - 1] = Apply(step.op, stack[top - 1], right);
        }
    }
    result = stack[top - 1];
    return Ok;
}

const char *Outcome(int code, char bad, double value, double *result)
{
    if (code == IllegalChar) {
        std::snprintf(illegal_text, sizeof illegal_text, "Illegal character '%c' in expression.",
                      bad);
        return illegal_text;
    }
    if (code != Ok)
        return error_texts[code];
    *result = value;
    return nullptr;
}

}  // namespace

const char *var_evaluate(const char *text, double *result, VarResolver resolver, void *user)
{
    // Null text is treated as empty, which fails as a syntax error. The resolver may already have
    // been called for names ahead of an error further on.
    Translator translator(text ? text : "", resolver, user);
    int code = translator.Translate() ? Ok : translator.Error();
    double value = 0;
    if (code == Ok)
        code = RunSteps(translator.Steps(), translator.Count(), nullptr, value);
    return Outcome(code, translator.Bad(), value, result);
}

VarProgram::VarProgram(const char *text) : m_text(text ? text : "")
{
    // Passing m_names puts the translator in its deferred mode, so no resolver is needed yet. The
    // steps are copied out because they live inside the local translator.
    Translator translator(m_text.c_str(), nullptr, nullptr, &m_names);
    m_translated = translator.Translate();
    if (m_translated)
        m_steps.assign(translator.Steps(), translator.Steps() + translator.Count());
}

const char *VarProgram::Evaluate(double *result, VarResolver resolver, void *user) const
{
    // The failed text is translated again with the resolver, so an unknown name ahead of the
    // faulty place is met first, just as in a direct var_evaluate call.
    if (!m_translated)
        return var_evaluate(m_text.c_str(), result, resolver, user);
    // Large enough because a translated program has one Name step per listed name. All names are
    // resolved before any step runs, so an unknown name is reported ahead of a division by zero,
    // and a repeated name is asked for each time it occurs.
    double values[max_items];
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (!resolver || resolver(m_names[i].c_str(), &values[i], user) != 0)
            return Outcome(Syntax, 0, 0, result);
    }
    double value = 0;
    const int code = RunSteps(m_steps.data(), static_cast<int>(m_steps.size()), values, value);
    return Outcome(code, 0, value, result);
}
