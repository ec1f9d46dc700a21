// Find, Replace and Replace All of the editor view model. Columns are visible columns
// throughout: TextObj::Search finds matches in the visible characters, so that in attribute
// mode the switch bytes before a match move neither the selection nor the replaced range.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/EditorViewModel.h"

namespace {

constexpr const char *kFindPrompt = "Find the next occurrence of the specified text";
constexpr const char *kReplacePrompt = "Replace specific text with different text";

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

SearchStatus NotFound(std::string_view find, bool replacing)
{
    if (replacing)
        return {"Finished searching for " + Quoted(find) + ".", false};
    return {"Cannot find the string " + Quoted(find) + ".", true};
}

}  // namespace

// A search text in the document's character set. A NUL cannot be
// in a line, so a text with one finds nothing (the caller sees an empty result).
std::string EditorViewModel::DocumentBytes(std::string_view display)
{
    std::string bytes(display);
    if (bytes.find('\0') != std::string::npos)
        return {};
    m_host.GetDocConfig().file.FromDisplayCharset(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

// A replacement in the document's character set; NULs cannot live in a line.
std::string EditorViewModel::InsertBytes(std::string_view display)
{
    std::string bytes(display);
    std::erase(bytes, '\0');
    m_host.GetDocConfig().file.FromDisplayCharset(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

SearchStatus EditorViewModel::SearchStep(std::string_view find, bool replacing)
{
    TextObj &text = Text();
    text.EndAction();
    if (find.empty()) {
        m_host.Beep();
        return {};
    }
    std::string needle(find);
    if (m_search.ignore_case)
        std::transform(needle.begin(), needle.end(), needle.begin(), TextObj::FoldCase);
    EditorPos at = m_caret;
    if (m_selActive)
        at = m_search.forward ? SelEnd() : SelStart();
    CancelSelection();
    EndEdit();
    needle = DocumentBytes(needle);
    at = Clamp(at);
    bool wrapped = false;
    if (needle.empty() || !text.Search(needle.c_str(), at.line, at.col, m_search.forward,
                                       m_search.ignore_case, m_search.whole_word, wrapped)) {
        RegisterLine(m_caret.line);
        return NotFound(find, replacing);
    }
    MoveCaret(at, LineLeave::Drop);
    RegisterLine(at.line);
    CenterCaret();
    SetSelection(at, {at.line, at.col + std::uint32_t(needle.size())});
    SetGoal();
    if (wrapped)
        return {"Passed the end of the file.", false};
    return {replacing ? kReplacePrompt : kFindPrompt, false};
}

// Deletes `columns` at a place and raw-inserts the bytes there; the columns they take.
std::uint32_t EditorViewModel::ReplaceAt(EditorPos at, std::uint32_t columns,
                                         const std::string &bytes)
{
    TextLine *line = LineAt(at.line);
    AnnounceChange(line);
    if (columns)
        line->Delete(at.col, columns);
    const std::uint32_t before = line->Columns();
    if (!bytes.empty())
        line->InsertNative(at.col, bytes.c_str(), bytes.size());
    return line->Columns() - before;
}

SearchStatus EditorViewModel::Replace(std::string_view find, std::string_view replacement)
{
    if (m_selActive) {
        const EditorPos from = m_search.forward ? SelStart() : SelEnd();
        CancelSelection();
        MoveCaret(from, LineLeave::Check);
    }
    SearchStatus status = SearchStep(find);
    if (!m_selActive)
        return status;
    if (ReadOnly() || !DeleteSelectionFor()) {
        m_host.Beep();
        return status;
    }
    const EditorPos at = m_caret;
    const std::uint32_t columns = ReplaceAt(at, 0, InsertBytes(replacement));
    m_caret = {at.line, at.col + columns};
    SetGoal();
    Changed(at.line, at.line);
    status = SearchStep(find, true);
    if (!m_selActive)
        SetSelection(at, {at.line, at.col + columns});
    return status;
}

// One pass from the top: the search goes on behind each replacement, and the pass ends when
// the search wraps, so that a replacement containing the text is not searched again.
SearchStatus EditorViewModel::ReplaceAll(std::string_view find, std::string_view replacement)
{
    if (find.empty()) {
        m_host.Beep();
        return {};
    }
    if (ReadOnly()) {
        m_host.Beep();
        return {};
    }
    std::string needle(find);
    if (m_search.ignore_case)
        std::transform(needle.begin(), needle.end(), needle.begin(), TextObj::FoldCase);
    m_host.ShowMessage("Replacing...");
    TextObj &text = Text();
    text.EndAction();
    text.BeginAction(m_caret.line, m_caret.col);
    m_host.UpdateOtherViews(EditorHint_CANCEL_SELECTION, 0, kToEnd);
    CancelSelection();
    EndEdit();
    needle = DocumentBytes(needle);
    const std::string bytes = InsertBytes(replacement);
    std::vector<std::uint32_t> edited;
    unsigned long count = 0;
    EditorPos at{0, 0};
    bool wrapped = false;
    while (!needle.empty() &&
           text.Search(needle.c_str(), at.line, at.col, true, m_search.ignore_case,
                       m_search.whole_word, wrapped) &&
           !wrapped) {
        at.col += ReplaceAt(at, std::uint32_t(needle.size()), bytes);
        if (edited.empty() || edited.back() != at.line)
            edited.push_back(at.line);
        ++count;
    }
    for (std::uint32_t line_idx : edited)
        EndLineEditOf(LineAt(line_idx));
    text.EndAction();
    DropRegistration();
    m_caret = Clamp(m_caret);
    SetGoal();
    RepaintAll();
    m_host.UpdateOtherViews(EditorHint_RELAYOUT, 0, kToEnd);
    EnsureCaretVisible();
    RegisterLine(m_caret.line);
    if (!count)
        return NotFound(find, false);
    return {"Replaced " + Quoted(find) + " " + std::to_string(count) + " times with " +
                Quoted(replacement) + ".",
            false};
}

std::string EditorViewModel::SearchPreset()
{
    std::string preset;
    if (m_selActive && !MultiLineSelection()) {
        const std::string visible = TextAttr(&Text()).VisibleText(LineAt(SelStart().line)->Data());
        const std::uint32_t first = std::min<std::uint32_t>(SelStart().col, visible.size());
        preset = visible.substr(first, SelEnd().col - first);
    } else {
        preset = WordAtCaret();
    }
    m_host.GetDocConfig().file.ToDisplayCharset(preset.data(), preset.data(), preset.size());
    return preset;
}
