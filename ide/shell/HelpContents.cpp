#include "shell/HelpContents.h"

#include <array>
#include <cctype>

namespace {

struct ImagePair {
    int image;
    int expanded;
};

constexpr std::array<ImagePair, 3> IMAGES = {{{0, 1}, {2, 3}, {4, 4}}};

constexpr int MAX_LEVEL = 1000000;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view SkipBlanks(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return text.substr(start);
}

// Cuts the first token off the text; the text keeps what follows it.
std::string_view NextToken(std::string_view &text)
{
    text = SkipBlanks(text);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    std::string_view token = text.substr(0, end);
    text = text.substr(end);
    return token;
}

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal level of 1 or more, 0 when the token is none.
int ParseLevel(std::string_view token)
{
    if (token.empty())
        return 0;
    int level = 0;
    for (char c : token) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || level > MAX_LEVEL)
            return 0;
        level = level * 10 + (c - '0');
    }
    return level;
}

class ContentsReader {
public:
    bool ReadLine(std::string_view line);
    HelpContents &Result() { return m_result; }

private:
    bool AddItem(char key, std::string_view rest);
    int ParentFor(int depth) const;

    HelpContents m_result;
    int m_last = -1;
};

bool ContentsReader::ReadLine(std::string_view line)
{
    std::string_view rest = line;
    std::string_view key = NextToken(rest);
    if (key.empty() || key[0] == '#' || key[0] == ';')
        return true;
    if (key.size() != 1)
        return false;
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    std::string_view value = TrimEnd(SkipBlanks(rest));
    switch (upper) {
    case 'T':
    case 'D': return AddItem(upper, rest);
    case 'U':
        if (m_last < 0)
            return false;
        m_result.items[m_last].url = value;
        return true;
    case 'M': m_result.startDocument = value; return true;
    default: return false;
    }
}

bool ContentsReader::AddItem(char key, std::string_view rest)
{
    int level = ParseLevel(NextToken(rest));
    std::string_view title = TrimEnd(SkipBlanks(rest));
    if (level == 0 || title.empty())
        return false;
    int depth = level - 1;
    int current = m_last < 0 ? -1 : m_result.items[m_last].depth;
    if (depth > current + 1)
        return false;
    ContentItem item;
    item.name = title;
    item.depth = depth;
    item.parent = ParentFor(depth);
    if (key == 'D')
        item.type = ContentType::Page;
    else
        item.type = depth == 0 ? ContentType::TopBook : ContentType::Book;
    m_result.items.push_back(std::move(item));
    m_last = static_cast<int>(m_result.items.size()) - 1;
    return true;
}

// The item the new item at depth goes under: the last item when one deeper, else the parent
// of the last item's ancestor at that depth.
int ContentsReader::ParentFor(int depth) const
{
    int sibling = m_last;
    while (sibling >= 0 && m_result.items[sibling].depth > depth)
        sibling = m_result.items[sibling].parent;
    if (sibling >= 0 && m_result.items[sibling].depth < depth)
        return sibling;
    return sibling < 0 ? -1 : m_result.items[sibling].parent;
}

}  // namespace

int ContentItem::Image() const
{
    return IMAGES[static_cast<size_t>(type)].image;
}

int ContentItem::ExpandedImage() const
{
    return IMAGES[static_cast<size_t>(type)].expanded;
}

HelpContents HelpContents_Parse(std::string_view text)
{
    ContentsReader reader;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!reader.ReadLine(line)) {
            reader.Result().errorLine = number;
            break;
        }
    }
    return std::move(reader.Result());
}

std::string HelpContents_SyntaxMessage(const std::string &file, int line)
{
    return "Syntax error in on-line help project file:\nFile " + file + ", Line " +
           std::to_string(line);
}
