/*
 * Builds the map in one pass: the text is cut at newlines, and each line gives up its key, then
 * its file, then its target from a view that shrinks as it is read. An entry is stored only after
 * the whole line has matched, so a rejected line leaves the map untouched. The views point into
 * the caller's text until the values are copied into the map.
 */
#include "shell/HelpMap.h"

#include <cctype>
#include <optional>

namespace {

constexpr std::string_view TARGET_PREFIX = "target=";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix has to be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// A value in double quotes, or up to the stop character (trailing blanks dropped); the text
// keeps what follows. None when a quote is not closed or the stop character is missing.
std::optional<std::string_view> CutValue(std::string_view &text, char stop)
{
    if (!text.empty() && text.front() == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        // Quotes let a value hold the stop character: "a:b" : target=x gives the file a:b.
        std::string_view value = text.substr(1, close - 1);
        text = SkipBlanks(text.substr(close + 1));
        if (stop != '\0' && (text.empty() || text.front() != stop))
            return std::nullopt;
        text = stop == '\0' ? text : text.substr(1);
        return value;
    }
    // A stop of '\0' means the value runs to the end of the line, so this branch cannot fail then.
    size_t end = stop == '\0' ? text.size() : text.find(stop);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view value = TrimEnd(text.substr(0, end));
    text = end < text.size() ? text.substr(end + 1) : std::string_view();
    return value;
}

void ReadLine(std::string_view line, HelpMap &map)
{
    // Empty lines, indented lines and lines that start with punctuation are dropped here, even if
    // they contain '='.
    if (line.empty() || !std::isalnum(static_cast<unsigned char>(line.front())))
        return;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    std::string_view key = TrimEnd(line.substr(0, equals));
    std::string_view rest = SkipBlanks(line.substr(equals + 1));
    std::optional<std::string_view> file = CutValue(rest, ':');
    if (!file)
        return;
    rest = SkipBlanks(rest);
    if (!StartsWithNoCase(rest, TARGET_PREFIX))
        return;
    rest.remove_prefix(TARGET_PREFIX.size());
    std::optional<std::string_view> target = CutValue(rest, '\0');
    if (!target)
        return;
    // For example, 'intro = a.html : target=top' stores a.html and top under intro.
    map[std::string(key)] = HelpMapEntry{std::string(*file), std::string(*target)};
}

}  // namespace

HelpMap HelpMap_Parse(std::string_view text)
{
    HelpMap map;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // Without a final newline, end is npos and substr takes all that is left.
        ReadLine(text.substr(0, end), map);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return map;
}
