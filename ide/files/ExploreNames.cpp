/*
 * Keeps the text of a field of ';'-separated names and picks single names out of it as paths. The
 * text is stored as typed and the count is renewed by SetText, through which every change goes;
 * trimming and joining to a directory happen only when a name is read.
 */
#include "files/ExploreNames.h"

#include <algorithm>

#include "platform/PathUtil.h"

namespace {

constexpr char kSeparator = ';';
constexpr const char *kBlanks = " \t";

std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The n-th ';'-separated part, or empty when there are fewer.
std::string NthPart(const std::string &text, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find(kSeparator, start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // Without a further separator find gives npos, the largest value, so the minimum is the end of
    // the text.
    const std::size_t end = std::min(text.find(kSeparator, start), text.size());
    return text.substr(start, end - start);
}

}  // namespace

// "a;b" gives 2, "a;" gives 1 and an empty text 0. Blanks count as text, so "a; " gives 2 and its
// second name reads back empty.
int ExploreNames_Count(const std::string &text)
{
    const auto separators = static_cast<int>(std::ranges::count(text, kSeparator));
    const std::size_t last = text.rfind(kSeparator);
    const bool text_follows = last == std::string::npos ? !text.empty() : last + 1 < text.size();
    return separators + (text_follows ? 1 : 0);
}

void ExploreNames::SetText(const std::string &text)
{
    m_text = text;
    m_count = ExploreNames_Count(m_text);
}

void ExploreNames::Clear()
{
    SetText({});
}

void ExploreNames::Add(const std::string &name)
{
    SetText(m_text.empty() ? name : m_text + "; " + name);
}

std::string ExploreNames::GetName(int n, const std::string &directory) const
{
    std::string name = Trimmed(NthPart(m_text, n));
    // Returned before the join, which would otherwise turn an empty name into the directory
    // itself.
    if (name.empty() || name == "." || name == "..")
        return name;
    DIR_NormalizePath(name);
    if (DIR_IsAbsolutePath(name))
        return name;
    std::string joined = directory;
    DIR_JoinPath(joined, name);
    return joined;
}
