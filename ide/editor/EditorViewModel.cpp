/*
 * Turns window events into caret, selection and scroll changes and gathers what must be redrawn in
 * m_damage, which the window collects through TakeDamage. Text positions (line and column) and
 * display cells (row and column) convert into each other through LineToRow and RowToLine, and both
 * depend on the wrap width, so a change of text, size or wrapping must drop the cached row count
 * first. Caret moves mostly go through MoveCaret, which ends the edit of the line being left and
 * registers the new one in flags kept on the shared text object. Other views of the document learn
 * of changes through the host and take them in OnHint.
 */
#include "editor/EditorViewModel.h"

#include "editor/OutputTabs.h"

#include <algorithm>

#include "editor/OutputTabs.h"
#include "platform/Diag.h"

namespace {

constexpr std::uint32_t kScrollMargin = 10;  // columns kept between the caret and the edge
constexpr int kNearDragMs = 50;
constexpr int kFarDragMs = 1;
constexpr int kNearDragPixels = 10;

// Subtraction that stops at zero, since rows and columns are unsigned: Sub(5, 30) gives 0, not a
// huge number.
std::uint32_t Sub(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : 0;
}

}  // namespace

EditorViewModel::EditorViewModel(EditorViewHost &host) : m_host(host) {}

// --- set-up and geometry -----------------------------------------------------------------

void EditorViewModel::InitialUpdate()
{
    // Wrap and overwrite start from the settings for the document's file; SetLineWrap and
    // SetOverwrite later change only this view.
    CfgEditItem &item = EditItem();
    m_overwrite = (item.flags & CfgEditItem::Overwrite) != 0;
    m_wrap = (item.flags & CfgEditItem::LineWrap) != 0;
    InvalidateRowCount();
    RegisterLine(0);
    m_initialized = true;
}

// Copies the place in the text but neither selection nor wrap mode. The caret and scroll position
// are clamped again because this view may have another size or wrap width.
void EditorViewModel::CloneFrom(const EditorViewModel &other)
{
    m_topRow = other.m_topRow;
    m_leftCol = other.m_leftCol;
    m_caret = Clamp(other.m_caret);
    m_goalCol = other.m_goalCol;
    ClampScroll();
}

void EditorViewModel::SetMetrics(int char_width, int line_height)
{
    // Both values are divisors in the geometry code, so neither may drop below 1.
    m_charWidth = std::max(char_width, 1);
    m_lineHeight = std::max(line_height, 1);
    InvalidateRowCount();
    m_damage.all = true;
}

void EditorViewModel::Resize(int width, int height)
{
    // The old wrap width has to be read before the new size is stored, as WrapWidth computes it
    // from m_width.
    const std::uint32_t old_wrap = WrapWidth();
    const std::uint32_t old_top = m_topRow;
    const std::uint32_t old_left = m_leftCol;
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Without wrapping both widths are 0 and the cached row count stays good. With it, a new width
    // moves text between rows, so the count, the goal column and the whole picture are renewed.
    if (m_wrap && WrapWidth() != old_wrap) {
        InvalidateRowCount();
        SetGoal();
        m_damage.all = true;
    }
    // A larger window can pull the text down: with 100 rows, top row 90 and 20 rows now visible,
    // the top becomes 80 and -10 is added to scroll_rows.
    ClampScroll();
    m_damage.scroll_rows += std::int64_t(m_topRow) - std::int64_t(old_top);
    m_damage.scroll_cols += std::int64_t(m_leftCol) - std::int64_t(old_left);
}

std::uint32_t EditorViewModel::VisibleRows() const
{
    // Rounds down, so a partly visible last row does not count: 100 pixels at 16 a line give 6
    // rows.
    return std::uint32_t(m_height / m_lineHeight);
}

std::uint32_t EditorViewModel::VisibleCols() const
{
    return std::uint32_t(std::max(m_width - kGutter, 0) / m_charWidth);
}

// A window too narrow for two columns still wraps, one column a row.
std::uint32_t EditorViewModel::WrapWidth() const
{
    // Zero means no wrapping, and callers test for it. One column less than the visible ones is
    // used so that a caret standing after the last character of a full row still fits: 80 visible
    // columns wrap at 79.
    return m_wrap ? std::max<std::uint32_t>(Sub(VisibleCols(), 1), 1) : 0;
}

std::uint32_t EditorViewModel::RowCount()
{
    // Counting is put off until someone asks. Whatever changes the text or the wrap width must
    // call InvalidateRowCount, or scrolling is clamped against a stale count.
    if (!m_rowsValid) {
        m_rowCount = Text().CountRows(WrapWidth());
        m_rowsValid = true;
    }
    return m_rowCount;
}

CfgEditItem &EditorViewModel::EditItem()
{
    Config &config = m_host.GetDocConfig();
    return config.edit.GetItemFor(config.file);
}

TextLine *EditorViewModel::LineAt(std::uint32_t line_idx)
{
    TextLine *line = Text().Line(line_idx, WrapWidth());
    KS_ASSERT(line);
    return line;
}

EditorPos EditorViewModel::EndOfText()
{
    TextLine *last = Text().LastLine();
    KS_ASSERT(last);
    return {last->Index(), last->Columns()};
}

// The line is limited first, because the column limit is the length of that line. The text must
// hold at least one line, as LineAt asserts that it finds one.
EditorPos EditorViewModel::Clamp(EditorPos pos)
{
    const std::uint32_t last_line = Sub(Text().NumLines(), 1);
    pos.line = std::min(pos.line, last_line);
    pos.col = std::min(pos.col, LineAt(pos.line)->Columns());
    return pos;
}

// The column that is a multiple of the wrap width ends the earlier row.
EditorCell EditorViewModel::LineToRow(EditorPos pos)
{
    const std::uint32_t wrap = WrapWidth();
    if (!wrap)
        return {pos.line, pos.col};
    TextLine *line = LineAt(pos.line);
    // With wrap 79, column 79 gives k = 78 / 79 = 0 and stays at the end of the first row, while
    // column 80 gives k = 1 and becomes column 1 of the second. Column 0 is handled apart because
    // 0 - 1 would wrap around.
    const std::uint32_t k = pos.col ? (pos.col - 1) / wrap : 0;
    return {std::uint32_t(line->Row()) + k, pos.col - k * wrap};
}

TextLine *EditorViewModel::RowLine(std::uint32_t row, std::uint32_t &first_col)
{
    return Text().LineAtRow(row, first_col, WrapWidth());
}

// Accepts cells outside the text: a row past the end becomes the last row, a column past the row's
// end becomes that end. With wrapping, column 0 of a continuation row and the end of the row
// before are the same position, and LineToRow turns it back into the earlier row.
EditorPos EditorViewModel::RowToLine(EditorCell cell)
{
    const std::uint32_t rows = RowCount();
    std::uint32_t first_col = 0;
    TextLine *line = RowLine(std::min(cell.row, Sub(rows, 1)), first_col);
    KS_ASSERT(line);
    std::uint32_t row_end = line->Columns();
    if (const std::uint32_t wrap = WrapWidth())
        row_end = std::min(row_end, first_col + wrap);
    return {line->Index(), std::min(first_col + cell.col, row_end)};
}

void EditorViewModel::SetLineWrap(bool on)
{
    if (on == m_wrap)
        return;
    m_wrap = on;
    if (on)
        m_leftCol = 0;
    // The goal is a column within a row, so it changes with the mode: line column 100 is goal 100
    // unwrapped and 21 at wrap 79. The row count must be dropped before ClampScroll uses it.
    InvalidateRowCount();
    SetGoal();
    ClampScroll();
    m_damage.all = true;
}

void EditorViewModel::SetOverwrite(bool on)
{
    m_overwrite = on;
    m_damage.caret = true;
}

// --- caret, selection, scrolling ---------------------------------------------------------

void EditorViewModel::SetFocus(bool focus)
{
    if (focus) {
        // Focus can arrive before the initial update, and registering the caret line belongs to a
        // view that has read its settings.
        if (!m_initialized)
            InitialUpdate();
        m_hasFocus = true;
        RegisterLine(m_caret.line);
    } else {
        // Leaving the view counts as leaving the line, so the document gets to check it now.
        EndEdit();
        m_hasFocus = false;
    }
    m_damage.caret = true;
}

int EditorViewModel::CaretShape()
{
    CfgEditItem &item = EditItem();
    return m_overwrite && !ReadOnly() ? item.overwriteCursorShape : item.insertCursorShape;
}

void EditorViewModel::SetGoal()
{
    m_goalCol = LineToRow(m_caret).col;
}

// Common path of caret moves. It neither scrolls nor sets the goal column; callers do that when
// they need it. A move within the same line causes no line check and leaves the registration as it
// is.
void EditorViewModel::MoveCaret(EditorPos to, LineLeave leave)
{
    // Clamped before the comparison, so that a target below the text counts as the last line when
    // deciding whether the line changes.
    to = Clamp(to);
    Text().EndAction();
    const bool new_line = to.line != m_caret.line;
    if (new_line) {
        if (leave == LineLeave::Drop)
            DropRegistration();
        else
            EndEdit();
    }
    m_damage.caret = true;
    m_caret = to;
    if (new_line && leave != LineLeave::CheckOnly)
        RegisterLine(to.line);
    m_damage.caret = true;
}

void EditorViewModel::ClampScroll()
{
    // The last row may not rise above the bottom of the view: 100 rows with 30 visible allow a top
    // row of at most 70, and a text that fits stays at 0.
    m_topRow = std::min(m_topRow, Sub(RowCount(), VisibleRows()));
    m_leftCol = m_wrap ? 0 : std::min(m_leftCol, Sub(Text().Widest(), VisibleCols()));
}

void EditorViewModel::ScrollTo(std::uint32_t top_row, std::uint32_t left_col)
{
    const std::uint32_t old_top = m_topRow;
    const std::uint32_t old_left = m_leftCol;
    m_topRow = top_row;
    m_leftCol = left_col;
    ClampScroll();
    // The distance actually moved after clamping is recorded, not the one asked for, and it adds
    // up over several calls until TakeDamage.
    m_damage.scroll_rows += std::int64_t(m_topRow) - std::int64_t(old_top);
    m_damage.scroll_cols += std::int64_t(m_leftCol) - std::int64_t(old_left);
}

void EditorViewModel::ScrollRows(std::int64_t delta)
{
    // Computed in signed 64 bits, because a negative delta on an unsigned row would wrap around.
    // The upper limit is left to ClampScroll.
    ScrollTo(std::uint32_t(std::max<std::int64_t>(0, std::int64_t(m_topRow) + delta)), m_leftCol);
}

void EditorViewModel::ScrollCols(std::int64_t delta)
{
    ScrollTo(m_topRow, std::uint32_t(std::max<std::int64_t>(0, std::int64_t(m_leftCol) + delta)));
}

// Upward the caret row becomes the top; downward the view moves just far enough;
// sideways the caret keeps a margin of columns.
void EditorViewModel::EnsureCaretVisible()
{
    const EditorCell cell = LineToRow(m_caret);
    std::uint32_t top = m_topRow;
    std::uint32_t left = m_leftCol;
    // At least one row is assumed; with 0 the downward case would put the top one row below the
    // caret.
    const std::uint32_t rows = std::max<std::uint32_t>(VisibleRows(), 1);
    if (cell.row < top)
        top = cell.row;
    else if (cell.row >= top + rows)
        top = cell.row - rows + 1;
    // With 80 columns visible from column 0, a caret at 85 sets left to 85 + 10 - 80 = 15. Going
    // left, a caret at 30 with left at 40 sets it to 20. Wrapped text does not scroll sideways.
    if (!m_wrap) {
        const std::uint32_t cols = VisibleCols();
        if (cell.col < left)
            left = Sub(cell.col, kScrollMargin);
        else if (cell.col >= left + cols)
            left = Sub(cell.col + kScrollMargin, cols);
    }
    ScrollTo(top, left);
}

void EditorViewModel::CenterCaret()
{
    const EditorCell cell = LineToRow(m_caret);
    std::uint32_t top = m_topRow;
    std::uint32_t left = m_leftCol;
    // Scrolls only when the caret is out of sight. Row 200 with 30 rows visible gives top 201 - 15
    // = 186, which leaves 14 rows above the caret.
    if (cell.row < top || cell.row >= top + VisibleRows())
        top = Sub(cell.row + 1, VisibleRows() / 2);
    if (!m_wrap && (cell.col < left || cell.col >= left + VisibleCols()))
        left = Sub(cell.col + 1, VisibleCols() / 2);
    ScrollTo(top, left);
}

EditorDamage EditorViewModel::TakeDamage()
{
    EditorDamage damage = m_damage;
    // The fresh value has first_row above last_row, which is the empty range that RepaintRows can
    // widen.
    m_damage = EditorDamage();
    return damage;
}

// Keeps a single range, so two distant changes also repaint the rows between them.
void EditorViewModel::RepaintRows(std::uint32_t first_row, std::uint32_t last_row)
{
    m_damage.first_row = std::min(m_damage.first_row, first_row);
    m_damage.last_row = std::max(m_damage.last_row, last_row);
}

void EditorViewModel::RepaintLines(std::uint32_t first_line, std::uint32_t last_line)
{
    // The old count is kept for comparison: if it is known to have changed, the rows below have
    // moved too and the range runs to the bottom.
    const std::uint32_t old_rows = m_rowCount;
    const bool was_valid = m_rowsValid;
    InvalidateRowCount();
    const std::uint32_t rows = RowCount();
    // Leaving here keeps NumLines() - 1 below from wrapping around on a text without lines.
    if (!rows)
        return;
    first_line = std::min(first_line, Text().NumLines() - 1);
    std::uint32_t first_row = LineToRow({first_line, 0}).row;
    std::uint32_t last_row = kToEnd;
    if (last_line != kToEnd && (!was_valid || rows == old_rows)) {
        TextLine *line = LineAt(std::min(last_line, Text().NumLines() - 1));
        // The row of the line's last column is taken, so that the continuation rows of a wrapped
        // line are covered.
        last_row = LineToRow({line->Index(), line->Columns()}).row;
    }
    RepaintRows(first_row, last_row);
}

// A local change: repainted here and announced to the other views.
void EditorViewModel::Changed(std::uint32_t first_line, std::uint32_t last_line)
{
    RepaintLines(first_line, last_line);
    m_host.UpdateOtherViews(EditorHint_REPAINT, first_line, last_line);
}

void EditorViewModel::RepaintAll()
{
    InvalidateRowCount();
    m_damage.all = true;
}

void EditorViewModel::CancelSelection()
{
    if (m_selActive)
        RepaintLines(SelStart().line, SelEnd().line);
    m_selActive = false;
    // Without a set anchor the next ExtendSelection starts afresh from the caret.
    m_anchorSet = false;
}

// Starts an empty selection, active only once the end moves away. Nothing is repainted, so a
// visible selection must be cancelled before.
void EditorViewModel::AnchorAtCaret()
{
    m_anchor = m_selEnd = m_caret;
    m_anchorSet = true;
    m_selActive = false;
}

void EditorViewModel::SetSelection(EditorPos anchor, EditorPos end)
{
    CancelSelection();
    m_anchor = anchor;
    m_anchorSet = true;
    // The end starts at the anchor, so ExtendSelection repaints from there to the new end. The
    // caret finishes at that end.
    m_selEnd = anchor;
    ExtendSelection(end);
}

// Only the lines between the old and the new end change their look.
void EditorViewModel::ExtendSelection(EditorPos to)
{
    if (!m_anchorSet)
        AnchorAtCaret();
    const EditorPos old_end = m_selEnd;
    m_selEnd = Clamp(to);
    const bool was_active = m_selActive;
    m_selActive = m_selEnd != m_anchor;
    if (was_active != m_selActive)
        RepaintLines(std::min(m_anchor.line, old_end.line), std::max(m_anchor.line, old_end.line));
    RepaintLines(std::min(old_end.line, m_selEnd.line), std::max(old_end.line, m_selEnd.line));
    MoveCaret(m_selEnd, LineLeave::CheckOnly);
}

// --- line-edit protocol ------------------------------------------------------------------

void EditorViewModel::RegisterLine(std::uint32_t line_idx)
{
    TextObj &text = Text();
    if (text.TestFlag(TextObj_READONLY))
        return;
    text.SetFlag(TextObj_EDIT_PENDING);
    text.edit_line = line_idx;
}

bool EditorViewModel::SingleLine(std::uint32_t &line_idx)
{
    TextObj &text = Text();
    if (text.TestFlag(TextObj_EDIT_PENDING)) {
        line_idx = text.edit_line;
        return true;
    }
    const EditorPos start = SelStart();
    const EditorPos end = SelEnd();
    // A whole-line selection ends at column 0 of the next line, as SelectWholeLine makes it, and
    // still counts as one line.
    if (!m_selActive || (end.line != start.line && (end.line != start.line + 1 || end.col != 0)))
        return false;
    line_idx = start.line;
    return true;
}

void EditorViewModel::DropRegistration()
{
    Text().ClearFlag(TextObj_EDIT_PENDING);
}

void EditorViewModel::EndLineEditOf(TextLine *line)
{
    const bool changed = m_host.EndLineEdit(line);
    // Clearing the mark lets the next change of this line reach the document again through
    // AnnounceChange.
    line->ClearFlag(TextLine_EDITED);
    if (changed)
        Changed(line->Index(), line->Index());
}

// The caret leaves the registered line: the jump marker goes first, then the document
// checks the line.
void EditorViewModel::EndEdit()
{
    HideJump();
    TextObj &text = Text();
    if (!text.TestFlag(TextObj_EDIT_PENDING))
        return;
    // Cleared before the document is called, so a nested EndEdit finds nothing pending and does
    // not check the line twice.
    text.ClearFlag(TextObj_EDIT_PENDING);
    if (TextLine *line = text.Line(text.edit_line))
        EndLineEditOf(line);
}

// Only the first change since the last line check is passed on; the edited mark stops the rest
// until EndLineEditOf removes it. An old error mark is dropped, which needs a repaint even if the
// document changed nothing.
void EditorViewModel::AnnounceChange(TextLine *line)
{
    if (line->TestFlag(TextLine_EDITED))
        return;
    const bool had_error = line->TestFlag(TextLine_ERROR);
    const bool changed = m_host.BeginLineEdit(line);
    line->SetFlag(TextLine_EDITED);
    line->ClearFlag(TextLine_ERROR);
    if (changed || had_error)
        Changed(line->Index(), line->Index());
}

void EditorViewModel::HideJump()
{
    if (!m_showJump)
        return;
    m_showJump = false;
    m_damage.gutter = true;
}

void EditorViewModel::ShowJump(std::uint32_t line_idx)
{
    m_showJump = true;
    m_jumpLine = line_idx;
    m_damage.gutter = true;
}

// --- services to documents ---------------------------------------------------------------

// Pieces end at LF; a CR and whatever follows it up to the LF is dropped.
std::uint32_t EditorViewModel::AppendText(std::string_view text)
{
    TextObj &tobj = Text();
    // The line count before appending is the index of the first new line; it is where the repaint
    // starts and what the caller gets back.
    const std::uint32_t first = tobj.NumLines();
    tobj.EndAction();
    tobj.BeginAction(first, 0);
    for (const std::string &piece : Output_SplitLines(text)) {
        auto *line = new TextLine(&tobj);
        if (!piece.empty())
            line->Insert(0, piece.c_str(), TextAttr(&tobj), 0);
    }
    tobj.EndAction();
    // Appended text does not count as a modification, and the flag is cleared even if it was set
    // before.
    tobj.ClearFlag(TextObj_MODIFIED);
    m_host.SetDocModified(false);
    Changed(first, kToEnd);
    MoveCaret({tobj.NumLines() - 1, 0}, LineLeave::Check);
    if (tobj.TestFlag(TextObj_AUTOSCROLL))
        EnsureCaretVisible();
    return first;
}

void EditorViewModel::ClearText()
{
    // Must come before the text is cleared, since repainting the selection looks up its lines.
    CancelSelection();
    TextObj &text = Text();
    const bool no_undo = text.TestFlag(TextObj_NO_UNDO);
    text.Clear();
    // The text must never stay without a line, because Clamp and LineAt rely on one. The flag is
    // set while that line is created and then put back as it was found.
    text.SetFlag(TextObj_NO_UNDO);
    new TextLine(&text);
    if (!no_undo)
        text.ClearFlag(TextObj_NO_UNDO);
    text.ClearFlag(TextObj_MODIFIED);
    m_host.SetDocModified(false);
    // Set directly rather than through MoveCaret: the line the caret stood on is gone and cannot
    // be checked.
    m_caret = {};
    m_goalCol = 0;
    RegisterLine(0);
    m_topRow = m_leftCol = 0;
    RepaintAll();
    m_host.UpdateOtherViews(EditorHint_RELAYOUT, 0, kToEnd);
}

// The order is caret line, caret column, top row, left column; RestoreViewState reads the same
// four.
void EditorViewModel::SaveViewState(std::uint32_t state[4]) const
{
    state[0] = m_caret.line;
    state[1] = m_caret.col;
    state[2] = m_topRow;
    state[3] = m_leftCol;
}

void EditorViewModel::RestoreViewState(const std::uint32_t state[4])
{
    ScrollTo(state[2], state[3]);
    // The text may have become shorter since the state was saved. The line left behind gets no
    // check here.
    m_caret = Clamp({state[0], state[1]});
    SetGoal();
    RegisterLine(m_caret.line);
    m_damage.caret = true;
}

void EditorViewModel::GoToLine(std::uint32_t line_idx)
{
    Text().EndAction();
    CancelSelection();
    // Runs the check even if the target is the current line. It also hides the jump marker, so
    // ShowJump has to come later.
    EndEdit();
    m_caret = Clamp({line_idx, 0});
    SetGoal();
    CenterCaret();
    RegisterLine(m_caret.line);
    ShowJump(m_caret.line);
    m_damage.caret = true;
}

// Puts the caret at the start of a line found by a jump, centred, without the line check.
void EditorViewModel::CenterOnLine(std::uint32_t line_idx)
{
    Text().EndAction();
    CancelSelection();
    HideJump();
    MoveCaret({line_idx, 0}, LineLeave::Drop);
    // MoveCaret registers only when the line changes, so this covers a jump to the line the caret
    // is already on.
    RegisterLine(line_idx);
    SetGoal();
    CenterCaret();
}

bool EditorViewModel::GoToProgLine(std::uint16_t prog_line, std::uint32_t n, bool mark)
{
    TextLine *line = Text().FindByProgLine(prog_line, n);
    if (!line)
        return false;
    const std::uint32_t line_idx = line->Index();
    CenterOnLine(line_idx);
    if (mark) {
        m_host.SetExecLine(line->prog_line);
        // The host tells only the other views, so this one marks its own gutter.
        m_host.UpdateOtherViews(EditorHint_GUTTER, 0, kToEnd);
        m_damage.gutter = true;
    } else {
        ShowJump(line_idx);
    }
    return true;
}

bool EditorViewModel::GoToIdent(std::uint32_t ident)
{
    TextLine *line = Text().FindByIdent(ident);
    if (!line)
        return false;
    const std::uint32_t line_idx = line->Index();
    CenterOnLine(line_idx);
    ShowJump(line_idx);
    return true;
}

void EditorViewModel::GoToColumn(std::uint32_t col)
{
    CancelSelection();
    MoveCaret({m_caret.line, col}, LineLeave::Check);
    SetGoal();
    EnsureCaretVisible();
}

// Another view of the document changed it: positions may now lie past the text.
void EditorViewModel::OnHint(EditorHint hint, std::uint32_t first_line, std::uint32_t last_line)
{
    m_caret = Clamp(m_caret);
    m_anchor = Clamp(m_anchor);
    m_selEnd = Clamp(m_selEnd);
    switch (hint) {
    case EditorHint_REPAINT: RepaintLines(first_line, last_line); break;
    case EditorHint_RELAYOUT: RepaintAll(); break;
    case EditorHint_GUTTER: m_damage.gutter = true; break;
    case EditorHint_CANCEL_SELECTION: CancelSelection(); break;
    }
    // Comes after the hint has been handled, because repaint and relayout discard the row count
    // that limits the scroll position.
    ClampScroll();
}

// --- mouse -------------------------------------------------------------------------------

// The cell under a point, rounded to the nearer cell edge; the gutter counts as column 0.
EditorPos EditorViewModel::PointToPos(int x, int y)
{
    // Points above the window need rounding down: y = -1 gives row -1, where plain division would
    // give 0. At 16 pixels a line, y = -17 gives -2.
    std::int64_t row =
        std::int64_t(m_topRow) + (y >= 0 ? y / m_lineHeight : -1 - (-y - 1) / m_lineHeight);
    std::int64_t col = 0;
    // Half a character is added to round: at width 8, 3 pixels past the gutter is column 0 and 4
    // pixels is column 1.
    if (x >= kGutter)
        col = std::int64_t(m_leftCol) + (x - kGutter + m_charWidth / 2) / m_charWidth;
    if (const std::uint32_t wrap = WrapWidth())
        col = std::min<std::int64_t>(col, wrap);
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(RowCount(), 1) - 1);
    return RowToLine({std::uint32_t(row), std::uint32_t(col)});
}

void EditorViewModel::SelectWholeLine(std::uint32_t line_idx)
{
    TextLine *line = LineAt(line_idx);
    // Ends at the start of the next line, so the line break is included; the last line has none
    // and ends at its last column.
    EditorPos end =
        line->Next() ? EditorPos{line_idx + 1, 0} : EditorPos{line_idx, line->Columns()};
    SetSelection({line_idx, 0}, end);
}

void EditorViewModel::LeftDown(int x, int y, bool shift)
{
    m_lastX = x;
    m_lastY = y;
    Text().EndAction();
    if (!shift)
        CancelSelection();
    else if (!m_selActive)
        AnchorAtCaret();
    const EditorPos pos = PointToPos(x, y);
    if (x < kGutter) {
        SelectWholeLine(pos.line);
    } else {
        MoveCaret(pos, LineLeave::Check);
        if (shift)
            ExtendSelection(m_caret);
        else
            AnchorAtCaret();
    }
    SetGoal();
    m_captured = true;
}

void EditorViewModel::MouseMove(int x, int y)
{
    if (!m_captured)
        return;
    // Moves under a quarter of a cell in both directions are ignored. The last point stays as it
    // was, so slow movement adds up and finally counts.
    if (std::abs(x - m_lastX) < m_charWidth / 4 && std::abs(y - m_lastY) < m_lineHeight / 4)
        return;
    m_lastX = x;
    m_lastY = y;
    ExtendSelection(PointToPos(x, y));
    SetGoal();
    m_dragDirs =
        (y < 0 ? 1 : 0) | (y >= m_height ? 2 : 0) | (x < 0 ? 4 : 0) | (x >= m_width ? 8 : 0);
    // The farthest distance outside any edge sets the pace: up to 10 pixels the timer runs every
    // 50 ms, beyond that every 1 ms.
    const int outside = std::max({-y, y - (m_height - 1), -x, x - (m_width - 1)});
    m_dragInterval = m_dragDirs ? (outside <= kNearDragPixels ? kNearDragMs : kFarDragMs) : 0;
}

void EditorViewModel::LeftUp()
{
    m_captured = false;
    m_dragDirs = 0;
    m_dragInterval = 0;
}

bool EditorViewModel::DragTick()
{
    if (!m_dragDirs || !m_captured) {
        m_dragInterval = 0;
        return false;
    }
    std::int64_t rows = (m_dragDirs & 2 ? 1 : 0) - (m_dragDirs & 1 ? 1 : 0);
    std::int64_t cols = m_wrap ? 0 : (m_dragDirs & 8 ? 1 : 0) - (m_dragDirs & 4 ? 1 : 0);
    ScrollRows(rows);
    ScrollCols(cols);
    // While the mouse rests outside, the point is pulled to the nearest edge, so the selection
    // follows the text scrolling in there. The inner max keeps the bounds valid for an empty
    // window.
    const int x = std::clamp(m_lastX, 0, std::max(m_width - 1, 0));
    const int y = std::clamp(m_lastY, 0, std::max(m_height - 1, 0));
    ExtendSelection(PointToPos(x, y));
    SetGoal();
    return true;
}

void EditorViewModel::DoubleClick(int x, int y)
{
    Text().EndAction();
    CancelSelection();
    const EditorPos pos = PointToPos(x, y);
    bool handled = false;
    const bool jumped = m_host.OnDblClkLine(pos.line, handled);
    // The document gets the first say. If it handled the line but did not jump, the caret still
    // goes there and a beep reports it.
    if (handled) {
        if (jumped) {
            SelectWholeLine(pos.line);
            ShowJump(pos.line);
        } else {
            MoveCaret({pos.line, 0}, LineLeave::Check);
            m_host.Beep();
        }
    } else if (x < kGutter) {
        MoveCaret({pos.line, 0}, LineLeave::Check);
    } else {
        MoveCaret(pos, LineLeave::Check);
        std::int32_t first_line = 0, last_line = 0, first = 0, last = 0;
        // WordAt yields offsets from the clicked column: at column 7, offsets -2 and 3 select
        // columns 5 to 10.
        if (CaretLine()->WordAt(pos.col, first_line, last_line, first, last))
            SetSelection({pos.line, pos.col + first}, {pos.line, pos.col + last});
    }
    SetGoal();
}

bool EditorViewModel::RowContinues(std::uint32_t row)
{
    std::uint32_t first_col = 0;
    TextLine *line = m_wrap ? RowLine(row, first_col) : nullptr;
    return line && RowContinues(line, first_col);
}

bool EditorViewModel::RowContinues(const TextLine *line, std::uint32_t first_col) const
{
    // Strictly less, to agree with LineToRow: at wrap 79 a line of 158 columns fills two rows
    // exactly and has no third.
    return m_wrap && first_col + WrapWidth() < line->Columns();
}
