// Bytes as hexadecimal text, the form of password digests and cipher texts.
#pragma once

#include <cstddef>
#include <cstdint>

inline int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses 2 * n digits (either case) into n bytes, the first digit of each pair the high
// nibble; false at a character that is not a digit.
inline bool hex_to_bytes(const char *text, std::size_t n, std::uint8_t *out)
{
    for (std::size_t i = 0; i < n; ++i) {
        const int high = hex_digit_value(text[2 * i]), low = hex_digit_value(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = std::uint8_t(high << 4 | low);
    }
    return true;
}

// Writes 2 * n lowercase digits, without a terminator.
inline void hex_from_bytes(const std::uint8_t *bytes, std::size_t n, char *text)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0xF];
    }
}
