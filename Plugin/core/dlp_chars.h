// The character classes of the dialog text readers. They are plain ASCII whatever the
// process locale, and a table look-up instead of a library call per character.
#pragma once

#include <array>
#include <cstdint>

enum DlpCharClass : std::uint8_t {
    dlp_digit = 1,
    dlp_upper = 2,
    dlp_lower = 4,
    dlp_word_mark = 8,  // '_' and '.', which words may hold besides letters and digits
    dlp_alpha = dlp_upper | dlp_lower,
    dlp_alnum = dlp_alpha | dlp_digit,
    dlp_word = dlp_alnum | dlp_word_mark,
};

inline constexpr std::array<std::uint8_t, 256> dlp_char_classes = [] {
    std::array<std::uint8_t, 256> table{};
    for (char c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned char>(c)] = dlp_digit;
    for (char c = 'A'; c <= 'Z'; ++c)
        table[static_cast<unsigned char>(c)] = dlp_upper;
    for (char c = 'a'; c <= 'z'; ++c)
        table[static_cast<unsigned char>(c)] = dlp_lower;
    table['_'] = dlp_word_mark;
    table['.'] = dlp_word_mark;
    return table;
}();

// Whether c belongs to any of the classes.
constexpr bool Dlp_CharIs(char c, unsigned classes)
{
    return (dlp_char_classes[static_cast<unsigned char>(c)] & classes) != 0;
}

// A blank between tokens: space or tab.
constexpr bool Dlp_IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
