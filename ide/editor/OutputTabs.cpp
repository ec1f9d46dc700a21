/*
 * Builds each tab's text by splitting what is appended into lines and putting them above a last
 * empty line, which stays in place. Output_Tab hands out the shared records; Append fills a
 * record's text and its links, and Clear brings both back to the start.
 */
#include "editor/OutputTabs.h"

#include <algorithm>

#include "editor/TextAttr.h"
#include "editor/TextLine.h"

void LocList::Clear()
{
    m_links.clear();
    m_default.clear();
}

void LocList::Add(std::uint32_t output_ident, std::uint32_t source_ident)
{
    m_links.push_back({output_ident, source_ident, {}});
}

const LocLink *LocList::Find(std::uint32_t output_ident) const
{
    if (output_ident == 0)
        return nullptr;
    auto found = std::find_if(m_links.begin(), m_links.end(), [&](const LocLink &link) {
        return link.output_ident == output_ident;
    });
    return found == m_links.end() ? nullptr : &*found;
}

const std::string &LocList::GetFileName(const LocLink &link) const
{
    return link.file.empty() ? m_default : link.file;
}

std::vector<std::string> Output_SplitLines(std::string_view text, CrRule rule)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Taking start == size as a piece too makes empty text give one empty line and "a\n" give "a"
    // and "".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        if (rule == CrRule::Drop) {
            std::string kept(piece.substr(0, piece.find('\0')));
            std::erase(kept, '\r');
            lines.push_back(std::move(kept));
        } else {
            // The piece after the last LF has end == text.size(), so CutAllButLast leaves it
            // whole. The view needs its length of 2, or the NUL would end the search set.
            if (end < text.size() || rule == CrRule::Cut)
                piece = piece.substr(0, piece.find_first_of(std::string_view("\r\0", 2)));
            lines.emplace_back(piece);
        }
        start = end + 1;
    }
    return lines;
}

OutputTab::OutputTab()
{
    text.SetFlag(TextObj_AUTOSCROLL);
    Clear();
}

void OutputTab::Clear()
{
    text.Clear();
    text.SetFlag(TextObj_NO_UNDO | TextObj_READONLY);
    new TextLine(&text);
    text.ClearFlag(TextObj_MODIFIED);
    links.Clear();
    std::fill(std::begin(view_state), std::end(view_state), 0);
    empty = true;
}

std::uint32_t OutputTab::Append(std::string_view appended, std::uint32_t source_ident, CrRule rule)
{
    // New lines go in before the last line and so begin at its index: on a cleared tab "a\nb"
    // returns 0 and leaves three lines, and the next call returns 2.
    const std::uint32_t first = text.NumLines() - 1;
    for (const std::string &piece : Output_SplitLines(appended, rule)) {
        auto *line = new TextLine(text.LastLine(), TextLineInsert_BEFORE);
        if (!piece.empty())
            line->Insert(0, piece.c_str(), TextAttr(&text), 0);
        if (source_ident != 0)
            links.Add(line->Ident(), source_ident);
    }
    text.ClearFlag(TextObj_MODIFIED);
    empty = false;
    return first;
}

OutputTab *Output_Tab(int tab)
{
    static OutputTab tabs[kOutputTabCount];
    return tab >= 0 && tab < kOutputTabCount ? &tabs[tab] : nullptr;
}
