#include "shell/HelpTemplate.h"

#include <array>
#include <cctype>

namespace {

constexpr std::string_view MARKER = "<!--kest: ";
constexpr std::string_view TOKEN_END = "-->";
constexpr size_t MAX_NAME = 31;

struct Escape {
    char c;
    std::string_view reference;
};

constexpr std::array<Escape, 5> ESCAPES = {{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&#39;"},
}};

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string LowerText(std::string_view text)
{
    std::string lower;
    for (char c : text)
        lower += Lower(c);
    return lower;
}

// Matches the pattern (in lower case) at pos without regard to case; pos ends past the
// characters that matched, and past the first one that did not.
bool MatchNoCase(std::string_view text, size_t &pos, std::string_view pattern)
{
    for (char expected : pattern) {
        if (pos >= text.size())
            return false;
        if (Lower(text[pos++]) != expected)
            return false;
    }
    return true;
}

// The name up to the first '-'; false when it would reach 32 characters or the text ends.
bool CollectName(std::string_view text, size_t &pos, std::string_view &name)
{
    size_t start = pos;
    while (pos < text.size() && text[pos] != '-') {
        if (pos - start == MAX_NAME) {
            ++pos;
            return false;
        }
        ++pos;
    }
    name = text.substr(start, pos - start);
    return pos < text.size();
}

const std::string *ValueOf(std::string_view name, const HelpPageValues &values)
{
    std::string lower = LowerText(name);
    if (lower == "baseurl")
        return &values.baseURL;
    if (lower == "helpurl")
        return &values.helpURL;
    return nullptr;
}

}  // namespace

std::string Html_Escape(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        const Escape *found = nullptr;
        for (const Escape &escape : ESCAPES) {
            if (escape.c == c)
                found = &escape;
        }
        if (found)
            escaped += found->reference;
        else
            escaped += c;
    }
    return escaped;
}

// A token that does not match is copied up to and including the character that broke it.
std::string HelpTemplate_Fill(std::string_view text, const HelpPageValues &values)
{
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            out += text[pos++];
            continue;
        }
        size_t start = pos;
        std::string_view name;
        const std::string *value = nullptr;
        if (MatchNoCase(text, pos, MARKER) && CollectName(text, pos, name) &&
            MatchNoCase(text, pos, TOKEN_END))
            value = ValueOf(name, values);
        if (value)
            out += Html_Escape(*value);
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}
