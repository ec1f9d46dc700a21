/*
 * Turns the text typed into the margin and font size fields into scaled integers, and such
 * integers back into text. One decimal parser serves both fields and works in integers throughout.
 * The margin reader refuses a value out of range, while the font size reader pulls it to the
 * nearest limit. No state is kept between calls.
 */
#include "shell/PageSetupFields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// Enough digits for any entry that matters; longer integer parts are refused.
constexpr std::size_t kMaxIntegerDigits = 12;

std::string Trimmed(const std::string &text)
{
    const auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), is_space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), is_space).base();
    return first < last ? std::string(first, last) : std::string();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<long long> PageSetup_ReadDecimal(const std::string &entry, int places)
{
    const std::string text = Trimmed(entry);
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    long long value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        // The test comes before the thirteenth digit is added, and leading zeros count too. Twelve
        // digits leave ample room in a long long for the one or two places the fields ask for.
        if (digits == kMaxIntegerDigits)
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    std::size_t fraction_digits = 0;
    if (at < text.size() && text[at] == '.') {
        // Digits past the wanted places are still stepped over, so that the end test below holds,
        // but they add nothing: "2.549" with 2 places gives 254.
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++fraction_digits)
            if (fraction_digits < std::size_t(places))
                value = value * 10 + (text[at] - '0');
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass; "-", "." and "5 cm"
    // do not.
    if (digits + fraction_digits == 0 || at != text.size())
        return std::nullopt;
    // Pads a short fraction: "2.5" with 2 places arrives as 25 with one fraction digit and becomes
    // 250.
    for (std::size_t i = fraction_digits; i < std::size_t(places); ++i)
        value *= 10;
    return negative ? -value : value;
}

std::optional<int> PageSetup_ReadMargin(const std::string &text)
{
    const std::optional<long long> value = PageSetup_ReadDecimal(text, 2);
    // The range is tested after truncation, so "15.009" is taken as 1500.
    if (!value || *value < 0 || *value > PageSetup_MaxMargin)
        return std::nullopt;
    return int(*value);
}

int PageSetup_ReadFontSize(const std::string &text)
{
    const std::optional<long long> value = PageSetup_ReadDecimal(text, 1);
    if (!value)
        return PageSetup_MinFont;
    return int(std::clamp<long long>(*value, PageSetup_MinFont, PageSetup_MaxFont));
}

std::string PageSetup_ShowMargin(int hundredths)
{
    char text[32];
    const long long magnitude = std::llabs(hundredths);
    // The sign is printed apart because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    std::string shown = text;
    // Two decimals are always printed, so the zeros cut here stop at the point at the latest: 1000
    // goes from "10.00" to "10." and then "10".
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

std::string PageSetup_ShowFontSize(int tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}
