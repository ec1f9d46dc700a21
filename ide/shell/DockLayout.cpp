#include "shell/DockLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kHeader = "layout2";

// The fields a pane entry may hold besides its name and caption; all take whole numbers.
constexpr std::array<std::string_view, 16> kNumberFields = {
    "state", "dir",  "layer", "row",  "pos",    "prop",   "bestw",  "besth",
    "minw",  "minh", "maxw",  "maxh", "floatx", "floaty", "floatw", "floath"};

bool IsNumber(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Splits at the delimiter where it is not escaped by a backslash, as the manager writes it.
std::vector<std::string_view> SplitUnescaped(std::string_view text, char delimiter)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == delimiter) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The entry's name, empty when any field is one the manager would refuse.
std::string NameOf(std::string_view entry)
{
    std::string name;
    for (std::string_view field : SplitUnescaped(entry, ';')) {
        if (field.empty())
            continue;
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos)
            return {};
        const std::string_view key = field.substr(0, eq);
        const std::string_view value = field.substr(eq + 1);
        if (key == "name")
            name = value;
        else if (key != "caption" && (std::find(kNumberFields.begin(), kNumberFields.end(), key) ==
                                          kNumberFields.end() ||
                                      !IsNumber(value)))
            return {};
    }
    // A name with a delimiter could not be told apart from the next field.
    if (name.find_first_of("\\|;") != std::string::npos)
        return {};
    return name;
}

}  // namespace

void DockLayout::Parse(const std::string &value)
{
    m_panes.clear();
    const std::vector<std::string_view> parts = SplitUnescaped(value, '|');
    if (parts.front() != kHeader)
        return;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (!parts[i].empty())
            Set(std::string(parts[i]));
}

std::string DockLayout::Value() const
{
    std::string value(kHeader);
    value += '|';
    for (const auto &[name, entry] : m_panes)
        value += entry + '|';
    return value;
}

bool DockLayout::Set(const std::string &entry)
{
    // The entry must stay one part of the value.
    if (SplitUnescaped(entry, '|').size() != 1)
        return false;
    const std::string name = NameOf(entry);
    if (name.empty())
        return false;
    const auto same = [&](const auto &pane) { return pane.first == name; };
    const auto found = std::find_if(m_panes.begin(), m_panes.end(), same);
    if (found != m_panes.end())
        found->second = entry;
    else
        m_panes.emplace_back(name, entry);
    return true;
}

std::string DockLayout::Get(const std::string &name) const
{
    for (const auto &[pane, entry] : m_panes)
        if (pane == name)
            return entry;
    return {};
}
