/*
 * Turns a terminal number into text for traces: 0 first, then printable characters from a table
 * built at compile time, then a linear search of the terminals.def list.
 */
#include "terminals.h"

#include <array>

namespace {

struct TerminalName {
    int number;
    const char *name;
};

constexpr TerminalName terminal_names[] = {
#define TERMINAL(name, number) {number, #name},
#include "terminals.def"
#undef TERMINAL
};

// "'c'" for each printable character, so that names need no buffer of the caller's.
constexpr auto quoted_chars = [] {
    std::array<std::array<char, 4>, 128> quoted{};
    for (int c = 32; c < 127; ++c)
        quoted[c] = {'\'', char(c), '\'', '\0'};
    return quoted;
}();

}  // namespace

const char *terminal_name(int terminal)
{
    if (terminal == 0)
        return "$end";
    // Same bounds as the loop filling quoted_chars; 65 gives 'A' with its quotes.
    if (terminal >= 32 && terminal < 127)
        return quoted_chars[terminal].data();
    for (const TerminalName &t : terminal_names)
        if (t.number == terminal)
            return t.name;
    return "illegal-symbol";
}
