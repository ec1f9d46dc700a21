// Where the runtime stopped, or one entry of its call stack.
#pragma once

#include <cstdint>
#include <string>

struct DebugLocation {
    std::string file;  // as the runtime names it
    std::uint16_t segment = 0;
    std::uint16_t line = 0;
    std::string text1;
    std::string text2;
    std::string text3;

    // text3, " (text2)" when text2 is not empty, ": text1".
    std::string StackLine() const
    {
        std::string out = text3;
        if (!text2.empty())
            out += " (" + text2 + ")";
        return out + ": " + text1;
    }
};
