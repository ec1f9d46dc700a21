/*
 * Draws the text of an editor view and turns keyboard, mouse, scroll and timer events into calls
 * on the view's model. The usual path is event handler, model call, then Sync, which takes the
 * damage the model has gathered and turns it into scrolled pixels, invalidated rectangles, scroll
 * bars and status texts. Painting happens later in OnPaint: rows are laid out as pictures, the row
 * cache redraws and copies them, and the caret goes on top. Rows are counted over the whole
 * document and columns from zero; the model's top row and left column convert them to window
 * positions. A handler that changes the model without calling Sync leaves the screen stale.
 */
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/Workbench.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include "editor/TextAttr.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "shell/Config.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

namespace {

constexpr int kGutter = EditorViewModel::kGutter;
// Time between two flips of the caret, so a full on and off cycle takes one second.
constexpr int kBlinkMs = 500;
constexpr int kContextMenuOffset = 5;

struct KeyMap {
    int code;
    EditorKey key;
};
// Keypad keys have codes of their own in wxWidgets, so they are listed beside the main keys and
// lead to the same editor key. A key missing here is left to the character event or to default
// handling.
const KeyMap kKeys[] = {
    {WXK_INSERT, EditorKey::Insert},
    {WXK_NUMPAD_INSERT, EditorKey::Insert},
    {WXK_BACK, EditorKey::Back},
    {WXK_TAB, EditorKey::Tab},
    {WXK_RETURN, EditorKey::Enter},
    {WXK_NUMPAD_ENTER, EditorKey::Enter},
    {WXK_PAGEUP, EditorKey::PageUp},
    {WXK_NUMPAD_PAGEUP, EditorKey::PageUp},
    {WXK_PAGEDOWN, EditorKey::PageDown},
    {WXK_NUMPAD_PAGEDOWN, EditorKey::PageDown},
    {WXK_END, EditorKey::End},
    {WXK_NUMPAD_END, EditorKey::End},
    {WXK_HOME, EditorKey::Home},
    {WXK_NUMPAD_HOME, EditorKey::Home},
    {WXK_LEFT, EditorKey::Left},
    {WXK_NUMPAD_LEFT, EditorKey::Left},
    {WXK_UP, EditorKey::Up},
    {WXK_NUMPAD_UP, EditorKey::Up},
    {WXK_RIGHT, EditorKey::Right},
    {WXK_NUMPAD_RIGHT, EditorKey::Right},
    {WXK_DOWN, EditorKey::Down},
    {WXK_NUMPAD_DOWN, EditorKey::Down},
    {WXK_DELETE, EditorKey::Delete},
    {WXK_NUMPAD_DELETE, EditorKey::Delete},
};

const KeyMap *FindKey(int code)
{
    for (const KeyMap &entry : kKeys)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

// Decides whether a cell can join the piece before it: both colours and the underline must match,
// since a piece is drawn with one look.
bool SameLook(const TextLook &look, const RowPiece &piece)
{
    return look.fg == piece.fg && look.bg == piece.bg && look.underline == piece.underline;
}

void FillCell(wxDC &dc, const wxColour &colour, int x, int y, int width, int height)
{
    // Without a pen the rectangle has no outline, so the brush colour fills the whole width and
    // height, which matters for the two-pixel carets.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

}  // namespace

// The view's model must exist before this window is made, because MeasureFont passes the cell size
// on to it. wxWANTS_CHARS brings Tab, Enter and the arrow keys here instead of letting them move
// the focus between controls.
CEditorWnd::CEditorWnd(wxWindow *parent, CEditorView *view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_view(view), m_dragTimer(this, kDragTimer), m_blinkTimer(this, kBlinkTimer)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the background from
    // being erased first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    MeasureFont();
    Bind(wxEVT_PAINT, &CEditorWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CEditorWnd::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CEditorWnd::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CEditorWnd::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CEditorWnd::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CEditorWnd::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CEditorWnd::OnChar, this);
    Bind(wxEVT_LEFT_DOWN, &CEditorWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CEditorWnd::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CEditorWnd::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &CEditorWnd::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEditorWnd::OnCaptureLost, this);
    Bind(wxEVT_CONTEXT_MENU, &CEditorWnd::OnContextMenu, this);
    Bind(wxEVT_TIMER, &CEditorWnd::OnDragTimer, this, kDragTimer);
    Bind(wxEVT_TIMER, &CEditorWnd::OnBlinkTimer, this, kBlinkTimer);
    // One handler serves the eight scroll events and reads the event type again to tell them
    // apart.
    for (wxEventType type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(wxEventTypeTag<wxScrollWinEvent>(type), &CEditorWnd::OnScroll, this);
}

CEditorWnd::~CEditorWnd()
{
    // A window must not be destroyed while it holds the mouse capture, which can happen when it
    // closes in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

EditorViewModel &CEditorWnd::Model()
{
    return m_view->Model();
}

// Cell width, line height and the underline row of the edit font.
void CEditorWnd::MeasureFont()
{
    RowMetrics metrics;
    metrics.font = GUI_SetEditFont(this);
    GUI_GetEditCellSize(this, metrics.char_width, metrics.line_height);
    wxClientDC dc(this);
    dc.SetFont(metrics.font);
    const wxFontMetrics font = dc.GetFontMetrics();
    // The underline runs halfway into the descent: with an ascent of 12 and a descent of 4 it lies
    // 14 pixels below the top of the row.
    metrics.underline_offset = font.ascent + font.descent / 2;
    constexpr int probe_length = 40;
    const int probe_width = probe_length * metrics.char_width;
    // Tells whether a whole string drawn at once stays on the cell grid. With 8-pixel cells both
    // probes must measure 320 pixels; a true advance of 8.2 would give about 328 and fail. A long
    // probe exposes such fractions, and a wide and a narrow letter together expose a proportional
    // font.
    metrics.exact_cells = dc.GetTextExtent(wxString('M', probe_length)).x == probe_width &&
                          dc.GetTextExtent(wxString('i', probe_length)).x == probe_width;
    m_rows.SetMetrics(metrics);
    // Painting and the model must use the same cell size, or a click would land on another
    // character than the one drawn under it.
    m_view->Model().SetMetrics(metrics.char_width, metrics.line_height);
}

// Brings the window in line with the model and is called after model changes. Until the first
// paint there are no pixels worth moving, so the whole window is invalidated. Otherwise the old
// pixels are scrolled first and the damaged rows invalidated after that, at positions counted from
// the new top row.
void CEditorWnd::Sync()
{
    EditorViewModel &model = Model();
    const EditorDamage damage = model.TakeDamage();
    if (damage.all || !m_paintedOnce) {
        Refresh(false);
    } else {
        ScrollContents(damage.scroll_rows, damage.scroll_cols);
        if (damage.Rows())
            RefreshRows(damage.first_row, damage.last_row);
        if (damage.gutter)
            RefreshRect(wxRect(0, 0, kGutter, GetClientSize().y), false);
    }
    RefreshCaret();
    UpdateScrollBars();
    UpdateStatusPanes();
    // The timer is touched only when the interval has changed; starting it at every Sync would
    // reset its countdown, and steady mouse movement could keep it from ever firing.
    if (model.DragInterval() != m_dragInterval)
        StartDragTimer();
}

// The text moves both ways, the gutter only up and down; what comes into view is painted.
void CEditorWnd::ScrollContents(std::int64_t rows, std::int64_t cols)
{
    if (!rows && !cols)
        return;
    EditorViewModel &model = Model();
    const wxSize size = GetClientSize();
    // A jump of a full page or more leaves no pixels to reuse, so everything is repainted.
    if (std::abs(rows) >= std::int64_t(model.VisibleRows()) ||
        std::abs(cols) >= std::int64_t(model.VisibleCols())) {
        Refresh(false);
        return;
    }
    // The contents move against the scroll direction: three rows down at a line height of 16 shift
    // the pixels by -48.
    const int dy = -int(rows) * model.LineHeight();
    const int dx = -int(cols) * model.CharWidth();
    const wxRect text(kGutter, 0, std::max(size.x - kGutter, 0), size.y);
    ScrollWindow(dx, dy, &text);
    if (dy) {
        const wxRect gutter(0, 0, kGutter, size.y);
        ScrollWindow(0, dy, &gutter);
    }
}

void CEditorWnd::UpdateScrollBars()
{
    EditorViewModel &model = Model();
    // Counts screen rows, not lines, so a wrapped line adds several to the range.
    const int rows = int(model.RowCount());
    SetScrollbar(wxVERTICAL, int(model.TopRow()), int(model.VisibleRows()), rows);
    const int widest = int(m_view->GetTextObj().Widest());
    // A range of zero hides the horizontal bar; it is needed neither when lines wrap nor when the
    // widest line fits.
    if (model.LineWrap() || widest <= int(model.VisibleCols()))
        SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    else
        SetScrollbar(wxHORIZONTAL, int(model.LeftCol()), int(model.VisibleCols()), widest);
}

void CEditorWnd::UpdateStatusPanes()
{
    StatusBar *status = Workbench::Get().Status();
    // The status bar is shared by the editor views, so only the view that had the focus last may
    // write to it. Text arriving in another view would otherwise replace the position shown for
    // the one being edited.
    if (!status || CEditorView::GetLastFocused() != m_view)
        return;
    const EditorPos caret = Model().Caret();
    TextLine *line = m_view->GetTextObj().Line(caret.line);
    const std::string line_text = std::to_string(caret.line + 1);
    const std::string col_text = std::to_string(caret.col + 1);
    // A program line number of zero means the line has none, and its pane is left empty.
    const std::string prog_text = line && line->prog_line ? std::to_string(line->prog_line) : "";
    status->SetPositionTexts(line_text.c_str(), col_text.c_str(), prog_text.c_str());
}

// Invalidates rows first to last, both included, after clipping them to the window. With top row
// 10, rows 5 to 12 become rows 10 to 12: a rectangle from y 0, three rows high. Clipping comes
// before the conversion to int, which keeps a very large last row from overflowing the height.
void CEditorWnd::RefreshRows(std::uint32_t first, std::uint32_t last)
{
    EditorViewModel &model = Model();
    const std::uint32_t top = model.TopRow();
    const std::uint32_t bottom = top + model.VisibleRows() + 1;
    first = std::max(first, top);
    last = std::min(last, bottom);
    if (first > last)
        return;
    const int lh = model.LineHeight();
    RefreshRect(wxRect(0, int(first - top) * lh, GetClientSize().x, int(last - first + 1) * lh),
                false);
}

void CEditorWnd::RefreshCaret()
{
    // The row the caret left and the row it is on are both invalidated, the first to wipe the old
    // caret. The remembered cell counts document rows, so it still names the right row after
    // scrolling.
    const EditorCell cell = Model().LineToRow(Model().Caret());
    RefreshRows(m_caretCell.row, m_caretCell.row);
    RefreshRows(cell.row, cell.row);
    m_caretCell = cell;
}

// --- painting ----------------------------------------------------------------------------

void CEditorWnd::OnPaint(wxPaintEvent &)
{
    // The paint DC has to be created even when there is nothing to draw; on Windows an unanswered
    // paint request is sent again and again.
    wxAutoBufferedPaintDC dc(this);
    CEditorDoc *doc = m_view->GetEditorDoc();
    if (!doc)
        return;
    if (!m_paintedOnce)
        m_view->OnDraw(&dc);
    // From here on Sync may scroll and refresh parts of the window instead of all of it.
    m_paintedOnce = true;
    const wxRect box = GetUpdateRegion().GetBox();
    const int lh = Model().LineHeight();
    const std::uint32_t top = Model().TopRow();
    // The update box is widened to whole rows. At a line height of 16, a box from y 20 to its last
    // pixel at 49 gives rows 1 to 3 below the top row.
    PaintRows(dc, top + std::uint32_t(std::max(box.y, 0) / lh),
              top + std::uint32_t(std::max(box.GetBottom(), 0) / lh));
    PaintCaret(dc);
}

void CEditorWnd::PaintVisible(wxDC &dc)
{
    const std::uint32_t top = Model().TopRow();
    // The last row is included, so one row more than the visible count is painted and a partly
    // visible row at the bottom is covered.
    PaintRows(dc, top, top + Model().VisibleRows());
    PaintCaret(dc);
}

// Lines are walked from the first row's line on, so that a paint costs one search. Each
// row is laid out as a picture; the cache draws the rows whose picture changed.
void CEditorWnd::PaintRows(wxDC &dc, std::uint32_t first, std::uint32_t last)
{
    EditorViewModel &model = Model();
    const std::uint32_t top = model.TopRow();
    // The cache is fitted to the client size before any row is stored in it; its rows are indexed
    // from the top of the window, hence the subtraction of top below.
    m_rows.Fit(GetClientSize());
    std::uint32_t first_col = 0;
    TextLine *line = first < model.RowCount() ? model.RowLine(first, first_col) : nullptr;
    for (std::uint32_t row = first; row <= last; ++row) {
        // Past the end of the text the line is null, and the empty picture stored here clears
        // whatever the row showed before.
        m_rows.Update(int(row - top), LayoutRow(line, first_col));
        if (!line)
            continue;
        if (model.RowContinues(line, first_col)) {
            // The same line goes on in the next row: at a wrap width of 80 its rows start at
            // columns 0, 80 and 160.
            first_col += model.WrapWidth();
        } else {
            line = line->Next();
            first_col = 0;
        }
    }
    m_rows.CopyTo(dc, int(first - top), int(last - top));
}

RowPicture CEditorWnd::LayoutRow(TextLine *line, std::uint32_t first_col)
{
    RowPicture picture;
    if (!line)
        return picture;
    // Marks belong to the line, so a wrapped line shows them beside its first row and not beside
    // its continuations.
    if (first_col == 0)
        picture.marks = GutterMarks(line);
    LayoutText(picture, line, first_col);
    return picture;
}

// Collects the marks as bits, so that one line can carry several at once. The execution mark is
// matched by program line number, the jump mark by position in the text.
unsigned CEditorWnd::GutterMarks(TextLine *line)
{
    EditorViewModel &model = Model();
    unsigned marks = 0;
    std::uint16_t exec_line = 0;
    if (m_view->GetEditorDoc()->GetExecLine(exec_line) && exec_line == line->prog_line)
        marks |= RowMark_EXEC;
    if (model.JumpShown() && model.JumpLine() == line->Index())
        marks |= RowMark_JUMP;
    if (m_view->GetDocConfig().file.IsProgramMode() && line->TestFlag(TextLine_BREAKPOINT))
        marks |= RowMark_BREAKPOINT;
    return marks;
}

// Cells of one look make one piece; a character-set-1 cell is a glyph of its own.
void CEditorWnd::LayoutText(RowPicture &picture, TextLine *line, std::uint32_t first_col)
{
    EditorViewModel &model = Model();
    Config &config = m_view->GetDocConfig();
    const bool program = config.file.IsProgramMode();
    // Each setting depends on the one before: colours and the error look need syntax checking, and
    // checking needs a program document.
    const bool check = program && (config.program.flags & CfgProgram::SyntaxCheck);
    const bool colours = check && (config.program.flags & CfgProgram::SyntaxColor);
    const bool error = check && line->TestFlag(TextLine_ERROR);
    const std::uint32_t from = model.LineWrap() ? first_col : model.LeftCol();
    // The row covers columns from up to, but not including, to. Without wrapping one extra column
    // is laid out for a cell cut by the right edge.
    const std::uint32_t to =
        model.LineWrap() ? first_col + model.WrapWidth() : from + model.VisibleCols() + 1;
    const bool selecting = model.SelectionActive();
    const EditorPos sel_start = model.SelStart();
    const EditorPos sel_end = model.SelEnd();
    const std::uint32_t line_idx = line->Index();
    // The selection includes its start and excludes its end: from column 3 to column 6 it covers
    // 3, 4 and 5.
    auto selected = [&](std::uint32_t col) {
        const EditorPos pos{line_idx, col};
        return selecting && sel_start <= pos && pos < sel_end;
    };
    std::vector<RowPiece> &pieces = picture.pieces;
    bool open = false;
    TextAttr attr(&m_view->GetTextObj());
    std::uint32_t col = 0;
    std::uint32_t count = 0;
    // Runs are read from the start of the line even when the row begins further right, because
    // attributes set earlier still apply to the cells shown. Columns before the first visible one
    // are counted and skipped.
    for (const char *run = attr.NextRun(line->Data(), &count); run && col < to;
         run = attr.NextRun(run + count, &count)) {
        for (std::uint32_t k = 0; k < count && col < to; ++k, ++col) {
            if (col < from)
                continue;
            const TextLook look = attr.ScreenLook(config.colors, colours, error, selected(col));
            const bool line_draw = attr.Charset() == 1;
            // A glyph gets its own piece and also closes it, so that later text cannot join. Two
            // letters, a glyph and two more letters of one look give three pieces.
            if (line_draw || !open || !SameLook(look, pieces.back())) {
                pieces.push_back(
                    {int(col - from), {}, look.fg, look.bg, look.underline, line_draw});
                open = !line_draw;
            }
            pieces.back().bytes += run[k];
        }
    }
    // Conversion waits until the pieces are complete and works in place, byte for byte, so column
    // positions hold. Glyph codes are not text and stay unconverted.
    for (RowPiece &piece : pieces)
        if (!piece.line_draw)
            config.file.ToDisplayCharset(piece.bytes.data(), piece.bytes.data(),
                                         piece.bytes.size());
    const std::uint32_t end_col = std::min(line->Columns(), to);
    // The line ends left of the visible columns, so its end mark would be off screen.
    if (end_col < from)
        return;
    if (model.RowContinues(line, first_col)) {
        picture.end = RowEnd::Return;
    } else if (selecting && sel_start <= EditorPos{line_idx, end_col} && line_idx < sel_end.line) {
        picture.end = RowEnd::Selected;
        picture.end_colour = config.colors.rows[Color_SELECTION].background;
    }
    if (picture.end != RowEnd::None)
        picture.end_col = int(end_col - from);
}

// The caret is drawn over the cell, so that a Block caret still shows its character.
void CEditorWnd::PaintCaret(wxDC &dc)
{
    EditorViewModel &model = Model();
    // The model decides whether a caret is shown at all, and m_caretOn is the current blink phase.
    if (!model.CaretVisible() || !m_caretOn)
        return;
    const EditorCell cell = model.LineToRow(model.Caret());
    // The limits let in one row and one column beyond the full ones, where a partly visible cell
    // can still hold the caret.
    if (cell.row < model.TopRow() || cell.row > model.TopRow() + model.VisibleRows() ||
        cell.col < model.LeftCol() || cell.col > model.LeftCol() + model.VisibleCols())
        return;
    const int cw = model.CharWidth();
    const int lh = model.LineHeight();
    const int x = kGutter + int(cell.col - model.LeftCol()) * cw;
    const int y = int(cell.row - model.TopRow()) * lh;
    switch (model.CaretShape()) {
    case CfgCursorShape_Block: {
        FillCell(dc, *wxBLACK, x, y, cw, lh);
        TextLine *line = m_view->GetTextObj().Line(model.Caret().line);
        const std::string visible = TextAttr(&m_view->GetTextObj()).VisibleText(line->Data());
        // The caret can stand past the end of the text, where the block stays plain black. The
        // character is found by its column in the line, while the position comes from the cell,
        // which differs in a wrapped line.
        if (model.Caret().col < visible.size()) {
            dc.SetFont(m_rows.Metrics().font);
            char ch = visible[model.Caret().col];
            m_view->GetDocConfig().file.ToDisplayCharset(&ch, &ch, 1);
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(wxString(wxUniChar(static_cast<unsigned char>(ch))), x, y);
        }
        break;
    }
    case CfgCursorShape_Underline: FillCell(dc, *wxBLACK, x, y + lh - 2, cw, 2); break;
    default: FillCell(dc, *wxBLACK, x, y, 2, lh); break;
    }
}

// --- input -------------------------------------------------------------------------------

void CEditorWnd::OnSize(wxSizeEvent &event)
{
    const wxSize size = GetClientSize();
    // The model needs the new size first, since Sync works with its visible rows and columns.
    Model().Resize(size.x, size.y);
    Sync();
    event.Skip();
}

void CEditorWnd::OnSetFocus(wxFocusEvent &event)
{
    // This comes before Sync because the status panes are written only for the view recorded as
    // focused last.
    m_view->GotFocus();
    Model().SetFocus(true);
    // Starting in the visible phase shows the caret at once instead of up to half a second later.
    m_caretOn = true;
    m_blinkTimer.Start(kBlinkMs);
    Sync();
    event.Skip();
}

void CEditorWnd::OnKillFocus(wxFocusEvent &event)
{
    Model().SetFocus(false);
    // The view remains the one focused last, which lets a command give the focus back to it.
    m_blinkTimer.Stop();
    Sync();
    event.Skip();
}

// Tries the menu commands first, then the context menu and help keys, then the editing keys. A key
// nobody takes is skipped, which lets wxWidgets produce the character event that OnChar handles; a
// key taken here yields no character as well.
void CEditorWnd::OnKeyDown(wxKeyEvent &event)
{
    const int code = event.GetKeyCode();
    // The Output window's tabs take the program window's keys too: what a read-only text
    // cannot do, its view disables.
    if (Commands_RunKeyOf(*m_view, event, MenuKind::ProgramEditor)) {
        Sync();
        return;
    }
    if (code == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT) {
        ShowContextMenu(wxPoint(kContextMenuOffset, kContextMenuOffset));
        return;
    }
    if (code == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
        EditorViewModel &model = Model();
        // Help uses the selection if it lies within one line, and the word at the caret otherwise.
        // With no word at all, the key falls through to the lookup below.
        std::string word = model.SelectionActive() && model.SelStart().line == model.SelEnd().line
                               ? model.Copy()
                               : model.WordAtCaret();
        if (!word.empty()) {
            Workbench::Get().CallKeywordHelp(word);
            return;
        }
    }
    const KeyMap *key = FindKey(code);
    if (!key || event.AltDown() ||
        !Model().KeyDown(key->key, event.ShiftDown(), event.ControlDown())) {
        event.Skip();
        return;
    }
    // A key press restarts the visible phase, so the caret can be followed while it moves.
    m_caretOn = true;
    Sync();
}

void CEditorWnd::OnKeyUp(wxKeyEvent &event)
{
    if (const KeyMap *key = FindKey(event.GetKeyCode()))
        Model().KeyUp(key->key);
    event.Skip();
}

void CEditorWnd::OnChar(wxKeyEvent &event)
{
    const wxChar code = event.GetUnicodeKey();
    // Control codes and Ctrl or Alt combinations are not text to insert; they are passed on, as is
    // a character the model turns down.
    if (code == WXK_NONE || code < 0x20 || event.ControlDown() || event.AltDown() ||
        !Model().Char(std::uint32_t(code))) {
        event.Skip();
        return;
    }
    m_caretOn = true;
    Sync();
}

void CEditorWnd::OnLeftDown(wxMouseEvent &event)
{
    SetFocus();
    Model().LeftDown(event.GetX(), event.GetY(), event.ShiftDown());
    // Capturing the mouse keeps motion and the button release coming when a drag leaves the
    // window. The check avoids capturing twice.
    if (!HasCapture())
        CaptureMouse();
    Sync();
}

void CEditorWnd::OnLeftUp(wxMouseEvent &)
{
    Model().LeftUp();
    // The release that ends a double click arrives without a capture, as OnLeftDClick takes none,
    // so the check is needed.
    if (HasCapture())
        ReleaseMouse();
    Sync();
}

void CEditorWnd::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // The system has already taken the capture away, so the drag is ended in the model and nothing
    // is released. wxWidgets requires a window that captures the mouse to handle this event.
    Model().LeftUp();
    Sync();
}

void CEditorWnd::OnLeftDClick(wxMouseEvent &event)
{
    Model().DoubleClick(event.GetX(), event.GetY());
    Sync();
}

void CEditorWnd::OnMotion(wxMouseEvent &event)
{
    // The cursor follows the mouse with or without a drag; the model hears of movement only while
    // the mouse is captured.
    SetCursor(wxCursor(event.GetX() < kGutter ? wxCURSOR_RIGHT_ARROW : wxCURSOR_IBEAM));
    if (!HasCapture())
        return;
    Model().MouseMove(event.GetX(), event.GetY());
    Sync();
}

void CEditorWnd::StartDragTimer()
{
    // Remembers the interval in use, which Sync compares with the model's. Zero means that no
    // timer is wanted.
    m_dragInterval = Model().DragInterval();
    if (m_dragInterval)
        m_dragTimer.Start(m_dragInterval);
    else
        m_dragTimer.Stop();
}

void CEditorWnd::OnDragTimer(wxTimerEvent &)
{
    if (!HasCapture() || !Model().DragTick()) {
        m_dragTimer.Stop();
        // Clearing the remembered interval lets the next Sync start the timer again if the model
        // asks for one.
        m_dragInterval = 0;
    }
    Sync();
}

void CEditorWnd::OnBlinkTimer(wxTimerEvent &)
{
    m_caretOn = !m_caretOn;
    // Blinking changes nothing in the model, so repainting the caret's row is enough and no full
    // Sync is made.
    RefreshCaret();
}

void CEditorWnd::OnContextMenu(wxContextMenuEvent &event)
{
    const wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no mouse position and appears near the top left corner.
    // A real position comes in screen coordinates and is converted.
    ShowContextMenu(at == wxDefaultPosition ? wxPoint(kContextMenuOffset, kContextMenuOffset)
                                            : ScreenToClient(at));
}

void CEditorWnd::ShowContextMenu(const wxPoint &point)
{
    std::unique_ptr<wxMenu> menu = m_view->GetEditorDoc()->GetContextMenu();
    // PopupMenu returns after the menu is closed, so the menu may be destroyed at the end of this
    // method.
    if (menu && menu->GetMenuItemCount())
        PopupMenu(menu.get(), point);
}

void CEditorWnd::OnScroll(wxScrollWinEvent &event)
{
    EditorViewModel &model = Model();
    const bool vertical = event.GetOrientation() == wxVERTICAL;
    // Signed 64-bit values are needed here: negating an unsigned page size would give a huge
    // positive number.
    const std::int64_t page = vertical ? model.VisibleRows() : model.VisibleCols();
    const wxEventType type = event.GetEventType();
    std::int64_t delta = 0;
    // A negative target means a relative move. Top, bottom and thumb events set a target instead,
    // and INT32_MAX stands for the end whatever the length of the text.
    std::int64_t to = -1;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        delta = -1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        delta = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        delta = -page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        delta = page;
    else if (type == wxEVT_SCROLLWIN_TOP)
        to = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        to = INT32_MAX;
    else
        to = event.GetPosition();
    if (to >= 0)
        delta = to - std::int64_t(vertical ? model.TopRow() : model.LeftCol());
    if (vertical)
        model.ScrollRows(delta);
    else
        model.ScrollCols(delta);
    Sync();
}
