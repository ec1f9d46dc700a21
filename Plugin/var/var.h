// The expression evaluator of the plug-ins' GUI modifiers and of the editor's font sizes:
// decimal numbers, names resolved by the caller, + - * /, comparisons and braces.
#pragma once

#include <string>
#include <vector>

// Stores the value of a name and returns 0, or returns non-zero to reject the name.
using VarResolver = int (*)(const char *name, double *value, void *user);

// Returns null and stores the value, or returns an error text (valid until the next call)
// and leaves result alone. A null resolver rejects every name.
const char *var_evaluate(const char *text, double *result, VarResolver resolver, void *user);

// The postfix operations of a translated expression.
enum class VarOp { Number, Name, Add, Sub, Mul, Div, Lt, Le, Eq, Ne, Ge, Gt, Neg };

struct VarStep {
    VarOp op;
    double number;  // for Number
    int name;       // for Name: its place among the program's names
};

// An expression translated once and evaluated many times with other values of its names.
// A text that does not translate is evaluated as var_evaluate does, so that its message
// and the names asked before it stay the same.
class VarProgram {
public:
    explicit VarProgram(const char *text);

    // As var_evaluate(text, result, resolver, user); the names are asked in the order of
    // the text.
    const char *Evaluate(double *result, VarResolver resolver, void *user) const;

private:
    std::string m_text;
    bool m_translated = false;
    std::vector<VarStep> m_steps;
    std::vector<std::string> m_names;
};
