// The keys and editing commands of the editor view model. Every change runs inside an undo
// action and announces the line it touches to the document first.
#include <algorithm>
#include <cctype>
#include <string>

#include "editor/EditorViewModel.h"
#include "editor/KsProgram.h"
#include "platform/Diag.h"

namespace {

bool IsNavigation(EditorKey key)
{
    switch (key) {
    case EditorKey::PageUp:
    case EditorKey::PageDown:
    case EditorKey::End:
    case EditorKey::Home:
    case EditorKey::Left:
    case EditorKey::Up:
    case EditorKey::Right:
    case EditorKey::Down: return true;
    default: return false;
    }
}

bool IsVertical(EditorKey key)
{
    return key == EditorKey::Up || key == EditorKey::Down || key == EditorKey::PageUp ||
           key == EditorKey::PageDown;
}

// Where the indentation of a line is measured from: after a label ("Start:") in program
// mode. Lines that carry nothing to indent give npos.
std::size_t IndentBase(const std::string &visible, bool program_mode)
{
    if (!program_mode)
        return 0;
    if (!visible.empty() && visible[0] == '!')
        return std::string::npos;
    // A label is one capital followed by lower-case letters, digits or underscores, then a colon.
    // "Start: x" gives 6, the column after the colon; "START:" fails at its second letter and
    // gives 0.
    if (visible.empty() || !std::isupper(static_cast<unsigned char>(visible[0])))
        return 0;
    std::size_t i = 1;
    while (i < visible.size() &&
           (std::islower(static_cast<unsigned char>(visible[i])) ||
            std::isdigit(static_cast<unsigned char>(visible[i])) || visible[i] == '_'))
        ++i;
    if (i >= visible.size() || visible[i] != ':')
        return 0;
    // A label with nothing or just a comment behind it has no statement to indent.
    const std::size_t after = visible.find_first_not_of(' ', i + 1);
    if (after == std::string::npos || visible[after] == '!')
        return std::string::npos;
    return i + 1;
}

}  // namespace

bool EditorViewModel::ReadOnly()
{
    return Text().TestFlag(TextObj_READONLY);
}

// A beep alone leaves the user guessing why the keys do nothing.
void EditorViewModel::RefuseReadOnly()
{
    m_host.Beep();
    m_host.ShowMessage("The document is read-only.");
}

// --- keys --------------------------------------------------------------------------------

bool EditorViewModel::KeyDown(EditorKey key, bool shift, bool ctrl)
{
    if (IsNavigation(key)) {
        // Left unhandled, so that the caller can give Ctrl+PageUp and Ctrl+PageDown another
        // meaning.
        if (ctrl && (key == EditorKey::PageUp || key == EditorKey::PageDown))
            return false;
        return Navigate(key, shift, ctrl);
    }
    switch (key) {
    case EditorKey::Insert:
        // Key repeat sends further key-downs while Insert is held; the flag lets the first one
        // toggle the mode and KeyUp() arms it again.
        if (!m_insertHeld)
            SetOverwrite(!m_overwrite);
        m_insertHeld = true;
        break;
    case EditorKey::Back: Backspace(); break;
    case EditorKey::Tab: Tab(shift); break;
    case EditorKey::Enter: Enter(); break;
    case EditorKey::Delete: DeleteKey(); break;
    default: return false;
    }
    return true;
}

void EditorViewModel::KeyUp(EditorKey key)
{
    if (key == EditorKey::Insert)
        m_insertHeld = false;
}

// Moves the caret for a navigation key. Without Shift the selection is dropped; with Shift it is
// anchored at the old caret if there is none yet, and then extended to the new place.
bool EditorViewModel::Navigate(EditorKey key, bool shift, bool ctrl)
{
    EditorPos from = m_caret;
    if (!shift) {
        // Left and Up go on from the start of the selection, which must be read before
        // CancelSelection(). With columns 3 to 7 selected, Left lands on column 2.
        if (m_selActive && (key == EditorKey::Left || key == EditorKey::Up))
            from = SelStart();
        CancelSelection();
        if (from != m_caret)
            MoveCaret(from, LineLeave::Check);
    } else if (!m_selActive) {
        AnchorAtCaret();
    }
    const std::uint32_t old_row = LineToRow(m_caret).row;
    MoveCaret(NavTarget(key, ctrl, from), shift ? LineLeave::CheckOnly : LineLeave::Check);
    // Vertical moves keep the goal column, so that passing a short line does not lose the column
    // the caret came from.
    if (!IsVertical(key))
        SetGoal();
    if (shift)
        ExtendSelection(m_caret);
    const EditorCell cell = LineToRow(m_caret);
    const bool paged = key == EditorKey::PageUp || key == EditorKey::PageDown;
    // When paging takes the caret out of the window, the view scrolls by a full page too, so the
    // caret keeps its height in it. EnsureCaretVisible() then settles what is left at the ends of
    // the text.
    if (paged && (cell.row < m_topRow || cell.row >= m_topRow + VisibleRows())) {
        const std::int64_t page = VisibleRows();
        ScrollRows(cell.row < old_row ? -page : page);
    }
    EnsureCaretVisible();
    return true;
}

// Moves by display rows, not lines, from the caret and towards m_goalCol. The row is clamped, so
// callers may ask for more rows than there are.
EditorPos EditorViewModel::VerticalTarget(std::int64_t rows)
{
    const std::int64_t row = std::int64_t(LineToRow(m_caret).row) + rows;
    const std::int64_t last = std::int64_t(RowCount()) - 1;
    EditorPos to = RowToLine({std::uint32_t(std::clamp<std::int64_t>(row, 0, last)), m_goalCol});
    // Column 0 of a continuation row is the end of the row before it.
    const std::uint32_t wrap = WrapWidth();
    // With a wrap width of 80, a target at column 80 counts as the end of the upper row; column 81
    // puts the caret on the row that was asked for.
    if (wrap && m_goalCol == 0 && to.col && to.col % wrap == 0)
        ++to.col;
    return to;
}

EditorPos EditorViewModel::NavTarget(EditorKey key, bool ctrl, EditorPos from)
{
    TextLine *line = LineAt(from.line);
    const std::int64_t page = VisibleRows();
    const std::int64_t row = LineToRow(from).row;
    switch (key) {
    case EditorKey::Left:
        if (from.col)
            return {from.line, from.col - 1};
        // At column 0 Left goes to the end of the line before; at the start of the text the caret
        // stays.
        return from.line ? EditorPos{from.line - 1, LineAt(from.line - 1)->Columns()} : from;
    case EditorKey::Right:
        if (from.col < line->Columns())
            return {from.line, from.col + 1};
        return line->Next() ? EditorPos{from.line + 1, 0} : from;
    case EditorKey::Up: return VerticalTarget(-1);
    case EditorKey::Down: return VerticalTarget(1);
    // With 20 visible rows, PageUp from row 5 moves by -5 and stops at row 0.
    case EditorKey::PageUp: return VerticalTarget(row > page ? -page : -row);
    case EditorKey::PageDown:
        // Passing RowCount() overshoots on purpose; VerticalTarget() clamps it to the last row.
        return VerticalTarget(row + page <= std::int64_t(RowCount()) - 1 ? page : RowCount());
    case EditorKey::Home: {
        if (ctrl)
            return {};
        // Home switches between the first non-blank column and column 0. In a line indented by 4
        // it goes from column 9 to 4, from 4 to 0, and from 0 back to 4.
        const std::uint32_t first = line->SkipBlanks(0);
        return {from.line, from.col == first ? 0 : first};
    }
    case EditorKey::End: return ctrl ? EndOfText() : EditorPos{from.line, line->Columns()};
    default: return from;
    }
}

// --- typing ------------------------------------------------------------------------------

// Opens an action at the caret and clears the way for new text: overwrite mode keeps the
// selected text, insert mode replaces it. False in a read-only text (after a beep).
bool EditorViewModel::OpenEdit()
{
    if (ReadOnly()) {
        RefuseReadOnly();
        return false;
    }
    Text().BeginAction(m_caret.line, m_caret.col);
    if (m_overwrite)
        CancelSelection();
    else
        DeleteSelectionFor();
    // Looked up after the deletion, which may have moved the caret to another line.
    AnnounceChange(CaretLine());
    return true;
}

// False means that the code is not a character for the text, and the caller may use it otherwise.
// Refused characters still return true: they have been dealt with by a beep.
bool EditorViewModel::Char(std::uint32_t code)
{
    if (code < 0x20)
        return false;
    const bool attr_switch =
        Text().AttrMode() && code >= TextAttr_SWITCH_FIRST && code <= TextAttr_SWITCH_LAST;
    if (ReadOnly()) {
        RefuseReadOnly();
        return true;
    }
    // The text holds single bytes, so a code above 0xFF has no place in it. In attribute mode a
    // byte in the switch range would be taken for a change of attributes, not for a character.
    if (code > 0xFF || attr_switch) {
        m_host.Beep();
        return true;
    }
    char ch = char(code);
    m_host.GetDocConfig().file.FromDisplayCharset(&ch, &ch, 1);
    if (OpenEdit())
        PutChar(static_cast<unsigned char>(ch), TextAttr_CHARSET0);
    return true;
}

void EditorViewModel::InsertLineDraw(unsigned char code)
{
    if (ReadOnly() || !Text().AttrMode()) {
        m_host.Beep();
        return;
    }
    // Code 0 is ignored before an action is opened, since a NUL cannot be in a line.
    if (code && OpenEdit())
        PutChar(code, TextAttr_CHARSET1);
}

// Puts one byte at the caret, in the document's character set already. OpenEdit() must have
// succeeded before: it opens the undo action and announces the line.
void EditorViewModel::PutChar(unsigned char ch, unsigned char charset_switch)
{
    TextLine *line = CaretLine();
    TextAttr attr(&Text());
    // The new character takes the attributes found at the caret; in attribute mode its character
    // set is then chosen by the switch passed in.
    line->AttrAt(m_caret.col, attr);
    if (Text().AttrMode())
        attr.ApplySwitch(charset_switch);
    if (m_overwrite) {
        line->ReplaceChar(m_caret.col, char(ch), attr);
    } else {
        const char text[2] = {char(ch), '\0'};
        line->Insert(m_caret.col, text, attr, 1);
    }
    ++m_caret.col;
    SetGoal();
    Changed(m_caret.line, m_caret.line);
    EnsureCaretVisible();
}

// --- Enter -------------------------------------------------------------------------------

// The column the line after `line` starts at; may outdent `line` itself to the previous
// stop when it closes a block.
std::uint32_t EditorViewModel::EnterIndent(TextLine *line)
{
    Config &config = m_host.GetDocConfig();
    CfgEditItem &item = EditItem();
    std::uint32_t c = line->SkipBlanks(0);
    // Plain texts, and programs whose own AutoIndent is off, follow the edit item's flag: the same
    // indentation again, or column 0.
    if (!config.file.IsProgramMode() || !(config.program.flags & CfgProgram::AutoIndent))
        return (item.flags & CfgEditItem::AutoIndent) ? c : 0;
    TextLine *prev = line->Prev();
    if (KsProgram::IsBlockClose(line->stmt_flags) && prev) {
        const std::uint32_t p = prev->SkipBlanks(0);
        // A closing line indented less than the line before has been outdented already. At the
        // same column it moves unless the line before opens the block. With stops every 4 columns,
        // a close at 8 below a statement at 8 loses 4 blanks, and the next line starts at 4.
        if (p < c || (p == c && !KsProgram::IsBlockOpen(prev->stmt_flags))) {
            const std::uint32_t stop = item.PrevTabStop(c);
            if (stop < c)
                line->Delete(0, c - stop);
            c = stop;
        }
    }
    if (KsProgram::IsBlockOpen(line->stmt_flags))
        c = item.NextTabStop(c);
    return c;
}

// At column 0 the new, empty line goes above, so that the line's identity, marks and
// number stay with its text (and undo restores them).
void EditorViewModel::Enter()
{
    if (ReadOnly()) {
        RefuseReadOnly();
        return;
    }
    TextObj &text = Text();
    text.EndAction();
    text.BeginAction(m_caret.line, m_caret.col);
    DeleteSelectionFor();
    TextLine *line = CaretLine();
    if (m_caret.col == 0) {
        new TextLine(line, TextLineInsert_BEFORE);
        // The insertion has pushed the line down by one, so Index() now gives its new place and
        // the caret stays with its text.
        EnterNewLine(line->Index(), 0);
        return;
    }
    AnnounceChange(line);
    const std::uint32_t at_col = m_caret.col;
    TextAttr rest_attr(&text);
    // A copy, because the deletion below changes the line's data. AttrAt() also hands back the
    // attributes in force there, so that the moved text keeps its look on the new line.
    const std::string rest = line->Data() + line->AttrAt(at_col, rest_attr);
    if (at_col < line->Columns())
        line->Delete(at_col, line->Columns() - at_col);
    // The line's edit ends on the shortened text, before EnterIndent() reads its statement flags.
    m_host.EndLineEdit(line);
    auto *next = new TextLine(line, TextLineInsert_AFTER);
    const std::uint32_t c = EnterIndent(line);
    if (c)
        next->Insert(0, CfgEditItem::GetSpaces(c), TextAttr(&text), c);
    // The rest of the old line goes behind the indentation, and the caret ends up at column c
    // between the two.
    if (rest_attr.Columns(rest.c_str()))
        next->Insert(c, rest.c_str(), rest_attr, 0);
    DropRegistration();
    RegisterLine(line->Index());
    EndEdit();
    EnterNewLine(line->Index() + 1, c);
}

void EditorViewModel::EnterNewLine(std::uint32_t line_idx, std::uint32_t col)
{
    DropRegistration();
    m_caret = {line_idx, col};
    RegisterLine(line_idx);
    AnnounceChange(CaretLine());
    SetGoal();
    // The line above has changed as well, by the split or by being the new empty one. Both calls
    // come after an insertion and pass at least 1, so the subtraction cannot wrap round.
    Changed(line_idx - 1, kToEnd);
    EnsureCaretVisible();
    m_damage.gutter = true;
}

// --- Tab, Backspace, Delete --------------------------------------------------------------

void EditorViewModel::Tab(bool shift)
{
    // Over several lines Tab shifts them instead of replacing them; Shift+Tab has no other use and
    // beeps.
    if (MultiLineSelection()) {
        ShiftLines(!shift);
        return;
    }
    if (shift || ReadOnly()) {
        m_host.Beep();
        return;
    }
    OpenEdit();
    TextLine *line = CaretLine();
    unsigned n = 0;
    // Measured after OpenEdit(), because deleting a selection can move the caret to another
    // column.
    const char *blanks = EditItem().GetTabSpaces(m_caret.col, n);
    if (!m_overwrite) {
        TextAttr attr(&Text());
        line->AttrAt(m_caret.col, attr);
        if (n)
            line->Insert(m_caret.col, blanks, attr, n);
    } else if (m_caret.col + n > line->Columns()) {
        const std::uint32_t pad = m_caret.col + n - line->Columns();
        line->Insert(line->Columns(), CfgEditItem::GetSpaces(pad), TextAttr(&Text()), pad);
    }
    m_caret.col += n;
    SetGoal();
    Changed(m_caret.line, m_caret.line);
    EnsureCaretVisible();
}

// Starts a one-character deletion; false when it is already done (read-only text beeps, a
// selection is deleted instead).
bool EditorViewModel::BeginCharDelete()
{
    if (ReadOnly()) {
        RefuseReadOnly();
        return false;
    }
    Text().EndAction();
    Text().BeginAction(m_caret.line, m_caret.col);
    return !DeleteSelectionFor();
}

void EditorViewModel::Backspace()
{
    if (!BeginCharDelete())
        return;
    TextLine *line = CaretLine();
    if (m_caret.col) {
        AnnounceChange(line);
        line->Delete(--m_caret.col, 1);
        Changed(m_caret.line, m_caret.line);
    } else if (m_caret.line) {
        // The registration goes before the caret changes lines, and well before the line is
        // deleted.
        DropRegistration();
        TextLine *prev = LineAt(m_caret.line - 1);
        KS_ASSERT(prev);
        RegisterLine(prev->Index());
        // The column is taken before the text is appended, so the caret stands at the joint: "cd"
        // joined to "ab" leaves it at column 2.
        m_caret = {prev->Index(), prev->Columns()};
        if (line->Columns())
            prev->Insert(prev->Columns(), line->Data(), TextAttr(&Text()), 0);
        AnnounceChange(prev);
        delete line;
        Changed(m_caret.line, kToEnd);
    }
    SetGoal();
    EnsureCaretVisible();
}

void EditorViewModel::DeleteKey()
{
    if (!BeginCharDelete())
        return;
    TextLine *line = CaretLine();
    if (m_caret.col < line->Columns()) {
        AnnounceChange(line);
        line->Delete(m_caret.col, 1);
        Changed(m_caret.line, m_caret.line);
    } else if (TextLine *next = line->Next()) {
        // An empty line goes itself, so that the next line keeps its identity and marks.
        if (m_caret.col == 0) {
            // The registration must go before its line is deleted. Afterwards the following line
            // has moved up to the caret's index and is registered in its place.
            DropRegistration();
            delete line;
            RegisterLine(m_caret.line);
            AnnounceChange(CaretLine());
        } else {
            if (next->Columns())
                line->Insert(line->Columns(), next->Data(), TextAttr(&Text()), 0);
            AnnounceChange(line);
            delete next;
        }
        Changed(m_caret.line, kToEnd);
    }
    EnsureCaretVisible();
}

// --- selection commands ------------------------------------------------------------------

// True when a selection was deleted.
bool EditorViewModel::DeleteSelectionFor()
{
    // Sent even when nothing is selected here, since the callers are about to change the text and
    // other views may hold a selection in it.
    m_host.UpdateOtherViews(EditorHint_CANCEL_SELECTION, 0, kToEnd);
    if (!m_selActive) {
        // An anchor may be set without a selection having grown from it; it would not fit the text
        // after the coming edit.
        m_anchorSet = false;
        return false;
    }
    // False here means that the selection is still there, so callers test for a read-only text
    // themselves.
    if (ReadOnly())
        return false;
    const EditorPos first = SelStart();
    const EditorPos last = SelEnd();
    TextObj &text = Text();
    // The deletion starts an action of its own at the selection's start, and what the caller
    // inserts next can join it.
    text.EndAction();
    text.BeginAction(first.line, first.col);
    text.AreaDelete(first.line, last.line, first.col, last.col);
    CancelSelection();
    DropRegistration();
    m_caret = first;
    RegisterLine(first.line);
    SetGoal();
    Changed(first.line, first.line == last.line ? first.line : kToEnd);
    EnsureCaretVisible();
    return true;
}

void EditorViewModel::DeleteSelection()
{
    DeleteSelectionFor();
}

void EditorViewModel::SelectAll()
{
    SetSelection({0, 0}, EndOfText());
}

std::string EditorViewModel::Copy()
{
    if (!m_selActive)
        return {};
    const EditorPos first = SelStart();
    const EditorPos last = SelEnd();
    TextObj &text = Text();
    // The first call, without a buffer, yields the size; the second fills it. The result is cut at
    // the first NUL, so AreaCopy() has to leave one within that size.
    const std::size_t size = text.AreaCopy(nullptr, 0, first.line, last.line, first.col, last.col);
    std::string bytes(size, '\0');
    text.AreaCopy(bytes.data(), size, first.line, last.line, first.col, last.col);
    bytes.resize(bytes.find('\0'));
    return bytes;
}

std::string EditorViewModel::Cut()
{
    std::string bytes = Copy();
    // In a read-only text Cut still returns the selected text and leaves the document alone.
    if (!ReadOnly())
        DeleteSelectionFor();
    return bytes;
}

// A NUL cannot live inside a line, so the bytes after it are pasted without it.
void EditorViewModel::Paste(std::string_view bytes)
{
    if (ReadOnly()) {
        RefuseReadOnly();
        return;
    }
    std::string text(bytes);
    std::erase(text, '\0');
    TextObj &tobj = Text();
    tobj.EndAction();
    tobj.BeginAction(m_caret.line, m_caret.col);
    DeleteSelectionFor();
    // Read after the selection is gone, because its start is then the caret and the place to paste
    // at.
    const EditorPos at = m_caret;
    EditorPos end = at;
    tobj.AreaPaste(text.c_str(), at.line, at.col, end.line, end.col);
    DropRegistration();
    m_caret = Clamp(end);
    RegisterLine(m_caret.line);
    SetGoal();
    // A paste within one line repaints that line; one with line breaks moves the lines below and
    // repaints down to the end.
    Changed(at.line, end.line == at.line ? at.line : kToEnd);
    EnsureCaretVisible();
}

void EditorViewModel::Replay(bool undo)
{
    TextObj &text = Text();
    if (undo ? !text.CanUndo() : !text.CanRedo())
        return;
    m_host.ShowMessage(undo ? "Undoing..." : "Redoing...");
    m_host.UpdateOtherViews(EditorHint_CANCEL_SELECTION, 0, kToEnd);
    CancelSelection();
    // Closes an action still open from typing before the history is replayed.
    text.EndAction();
    EditorPos at = m_caret;
    if (undo)
        text.Undo(at.line, at.col);
    else
        text.Redo(at.line, at.col);
    DropRegistration();
    // The text may have fewer lines or columns than before, so the position is clamped to it. The
    // replayed steps can touch lines anywhere, which is why this view repaints in full and the
    // others lay out again.
    m_caret = Clamp(at);
    SetGoal();
    RepaintAll();
    m_host.UpdateOtherViews(EditorHint_RELAYOUT, 0, kToEnd);
    CenterCaret();
    RegisterLine(m_caret.line);
    m_host.ShowMessage(undo ? "Undo completed." : "Redo completed.");
}

void EditorViewModel::Undo()
{
    Replay(true);
}

void EditorViewModel::Redo()
{
    Replay(false);
}

// --- Indent and Outdent ------------------------------------------------------------------

void EditorViewModel::Indent()
{
    ShiftLines(true);
}

void EditorViewModel::Outdent()
{
    ShiftLines(false);
}

// Indentation is measured after a label, comment lines stay; a text file moves every line
// by the amount its first line needs, a program each line to its own next or previous stop.
void EditorViewModel::ShiftLines(bool indent)
{
    if (!m_selActive || ReadOnly())
        return;
    TextObj &text = Text();
    const EditorPos first = SelStart();
    const EditorPos last = SelEnd();
    text.EndAction();
    text.BeginAction(first.line, first.col);
    CancelSelection();
    const std::uint32_t last_line = last.col || last.line == first.line ? last.line : last.line - 1;
    const bool program = m_host.GetDocConfig().file.IsProgramMode();
    CfgEditItem &item = EditItem();
    bool measured = false;
    unsigned amount = 0;
    for (std::uint32_t i = first.line; i <= last_line; ++i) {
        TextLine *line = LineAt(i);
        const std::string visible = TextAttr(&text).VisibleText(line->Data());
        const std::size_t base = IndentBase(visible, program);
        if (base == std::string::npos)
            continue;
        const std::uint32_t c = line->SkipBlanks(std::uint32_t(base));
        if (program || !measured) {
            if (indent)
                item.GetTabSpaces(c, amount);
            else
                amount = c - std::min(c, item.PrevTabStop(c));
            measured = true;
        }
        if (indent) {
            // Lines with nothing but blanks are not indented, so they do not gain trailing blanks.
            if (c < visible.size() && amount)
                line->InsertNative(c, CfgEditItem::GetSpaces(amount), amount);
            continue;
        }
        std::uint32_t k = 0;
        // Takes away blanks leftwards from the text, at most the amount and not past the label.
        // With an amount of 4, a line indented by 2 loses just those 2.
        while (k < amount && c - k > base && visible[c - k - 1] == ' ')
            ++k;
        if (k)
            line->Delete(c - k, k);
    }
    TextLine *end_line = LineAt(last_line);
    // The selection grows to whole lines. Its end at column 0 of the next line falls under the
    // rule for last_line above, so repeating the command shifts the same lines.
    const EditorPos end =
        end_line->Next() ? EditorPos{last_line + 1, 0} : EditorPos{last_line, end_line->Columns()};
    m_caret = first;
    SetSelection({first.line, 0}, end);
    Changed(first.line, last_line + 1);
}

// --- attributes and properties -----------------------------------------------------------

bool EditorViewModel::CanSetAttribute()
{
    return !ReadOnly() && Text().AttrMode() && m_selActive;
}

bool EditorViewModel::AttributeSet(unsigned bit)
{
    if (!CanSetAttribute())
        return false;
    TextAttr attr(&Text());
    // The attributes at the start of the selection stand for the whole of it.
    LineAt(SelStart().line)->AttrAt(SelStart().col, attr);
    return (attr.Enhancement() & bit) != 0;
}

// Works on a selection within one line; over several lines it does nothing.
void EditorViewModel::ToggleAttribute(unsigned bit)
{
    if (!CanSetAttribute() || SelStart().line != SelEnd().line)
        return;
    const EditorPos first = SelStart();
    const std::uint32_t columns = SelEnd().col - first.col;
    TextObj &text = Text();
    text.BeginAction(m_caret.line, m_caret.col);
    TextLine *line = LineAt(first.line);
    TextAttr attr(&text);
    line->AttrAt(first.col, attr);
    // The first character decides the direction and its attributes go to the whole range, so a
    // mixed range comes out uniform.
    if (attr.Enhancement() & bit)
        attr.ModifyEnhancement(0, bit);
    else
        attr.ModifyEnhancement(bit, 0);
    // Taken before the deletion and without switch bytes, so that columns index the string
    // directly and old switches do not come back with the text.
    const std::string chars = TextAttr(&text).VisibleText(line->Data()).substr(first.col, columns);
    line->Delete(first.col, columns);
    line->Insert(first.col, chars.c_str(), attr, columns);
    Changed(first.line, first.line);
}

void EditorViewModel::Properties()
{
    CfgEditItem &item = EditItem();
    // The view's current modes are written to the edit item first, so that the properties start
    // from what the user sees.
    item.flags &= ~(CfgEditItem::Overwrite | CfgEditItem::LineWrap);
    if (m_overwrite)
        item.flags |= CfgEditItem::Overwrite;
    if (m_wrap)
        item.flags |= CfgEditItem::LineWrap;
    const bool attr_mode = Text().AttrMode();
    m_host.ShowProperties();
    if (Text().AttrMode() != attr_mode)
        Text().ClearUndo();
    // Asked for again, because the item depends on the document's mode and the properties can
    // change that.
    CfgEditItem &after = EditItem();
    SetOverwrite((after.flags & CfgEditItem::Overwrite) != 0);
    SetLineWrap((after.flags & CfgEditItem::LineWrap) != 0);
    m_caret = Clamp(m_caret);
    RepaintAll();
}

std::string EditorViewModel::WordAtCaret()
{
    TextLine *line = CaretLine();
    std::int32_t first_line = 0, last_line = 0, first = 0, last = 0;
    if (!line->WordAt(m_caret.col, first_line, last_line, first, last))
        return {};
    const std::string visible = TextAttr(&Text()).VisibleText(line->Data());
    // WordAt() gives first and last as offsets from the caret. With the caret at column 7, -3 and
    // 2 select the 5 characters from column 4.
    return visible.substr(m_caret.col + first, std::size_t(last - first));
}
