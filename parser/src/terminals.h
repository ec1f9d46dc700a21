// Grammar terminal numbers for C++ code, from terminals.def. They live in a namespace of
// their own because the generated parser declares the same names for itself.
#pragma once

namespace term {

enum Terminal : int {
#define TERMINAL(name, number) name = number,
#include "terminals.def"
#undef TERMINAL
};

constexpr int FIRST = T_EOL;
constexpr int LAST = Rx2001;

}  // namespace term

// The terminal's name ("T_SYM", "Rx0ba8"), "'c'" for a printable character, "$end" for 0,
// or "illegal-symbol"; for traces and test output.
const char *terminal_name(int terminal);
