// The tokens of the line that the hand-written parser of the common forms reads
// (fast_line.h), one ahead.
#pragma once

#include "progseg.h"
#include "scanner.h"
#include "terminals.h"

#include <cstring>

namespace fast_line {

using Name = char[MAX_SYMBOL_NAME + 1];

// The line's tokens, read one ahead. A token's value stays valid while the next RING - 1
// tokens are read, longer than any form here needs a name it has passed.
class Tokens {
public:
    Tokens() { advance(); }

    int token() const { return m_token; }
    bool at(int token) const { return m_token == token; }
    bool at_end() const { return m_token == term::T_EOL || m_token == '!'; }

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

}  // namespace fast_line
