#include <cctype>
#include <string>
#include <string_view>

#include "editor/TextObj.h"
#include "platform/Diag.h"

// Search works on each line's visible characters, so that codes never split a match and
// the column found is the caret column. Lines of any length are searched whole.

namespace {

constexpr std::size_t kNoMatch = std::string::npos;

struct SearchLine {
    std::string text;
    std::string_view needle;
    bool whole_word;

    bool Acceptable(std::size_t pos) const
    {
        if (!whole_word)
            return true;
        auto word_at = [this](std::size_t i) {
            return TextObj::IsWordChar(static_cast<unsigned char>(text[i]));
        };
        std::size_t end = pos + needle.size();
        return !(pos > 0 && word_at(pos - 1)) && !(end < text.size() && word_at(end));
    }

    // The first acceptable match at or after `from`.
    std::size_t Forward(std::size_t from) const
    {
        for (std::size_t pos = text.find(needle, from); pos != kNoMatch;
             pos = text.find(needle, pos + 1)) {
            if (Acceptable(pos))
                return pos;
        }
        return kNoMatch;
    }

    // The last acceptable match before `limit`: the last match is tried first and the
    // line is then cut at it to find the one before.
    std::size_t Backward(std::size_t limit) const
    {
        for (std::size_t end = text.size(); end >= needle.size();) {
            std::size_t pos = text.rfind(needle, end - needle.size());
            if (pos == kNoMatch)
                break;
            if (pos < limit && Acceptable(pos))
                return pos;
            end = pos;
        }
        return kNoMatch;
    }
};

}  // namespace

bool TextObj::Holds(std::string_view text, std::string_view needle, bool whole_word)
{
    return !needle.empty() &&
           SearchLine{std::string(text), needle, whole_word}.Forward(0) != kNoMatch;
}

char TextObj::FoldCase(char ch)
{
    auto byte = static_cast<unsigned char>(ch);
    return byte < 0x80 ? char(std::tolower(byte)) : ch;
}

// Letters, digits, '_' and '$'; of the upper half every byte from 0xA1 on, where both
// character sets keep their letters.
bool TextObj::IsWordChar(unsigned char ch)
{
    if (ch >= 0x80)
        return ch >= 0xA1;
    return ch == '_' || ch == '$' || (ch && !std::isspace(ch) && !std::ispunct(ch));
}

bool TextObj::Search(const char *text, std::uint32_t &line_idx, std::uint32_t &col_idx,
                     bool forward, bool fold_case, bool whole_word, bool &wrapped)
{
    KS_ASSERT(text);
    wrapped = false;
    if (!*text || !m_num_lines)
        return false;
    TextLine *tline = Line(line_idx);
    KS_ASSERT(tline);
    const std::uint32_t start = line_idx;
    SearchLine line{std::string(), text, whole_word};
    for (;;) {
        line.text = TextAttr(this).VisibleText(tline->Data());
        if (fold_case) {
            for (char &ch : line.text)
                ch = FoldCase(ch);
        }
        bool start_pass = tline->Index() == start && !wrapped;
        std::size_t pos = forward ? line.Forward(start_pass ? col_idx : 0)
                                  : line.Backward(start_pass ? col_idx : kNoMatch);
        if (pos != kNoMatch) {
            line_idx = tline->Index();
            col_idx = std::uint32_t(pos);
            return true;
        }
        if (wrapped && tline->Index() == start)
            return false;
        tline = forward ? tline->Next() : tline->Prev();
        if (!tline) {
            tline = forward ? FirstLine() : LastLine();
            wrapped = true;
        }
    }
}
