// The IDE's door into the language library. For now only the block tests that the editor's
// automatic indentation asks of a line's statement flags.
#pragma once

#include <cstdint>

class KsProgram {
public:
    // A statement whose primary keyword opens a block (flag 4) or closes one (flag 2).
    static bool IsBlockOpen(std::int16_t flags) { return (flags & 4) != 0; }
    static bool IsBlockClose(std::int16_t flags) { return (flags & 2) != 0; }
};
