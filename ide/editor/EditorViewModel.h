// What an editor view knows and does apart from drawing: display geometry with and without
// line wrap, caret, selection, scrolling, the mouse in cells, the keys and editing commands,
// and the line-edit protocol through which a program document checks each line when the
// caret leaves it. The window (CEditorView) feeds it events in pixels and keys, and paints
// what it says; the model reaches its document and its window only through EditorViewHost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/TextObj.h"
#include "shell/Config.h"

// Update hints between the views of one document.
enum EditorHint : int {
    EditorHint_REPAINT = 0,           // the sender's repaint range
    EditorHint_RELAYOUT = 1,          // recompute ranges, repaint everything
    EditorHint_GUTTER = 2,            // repaint the gutter
    EditorHint_CANCEL_SELECTION = 3,  // the sender edits: drop selections
};

enum class EditorKey {
    Insert,
    Back,
    Tab,
    Enter,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    Delete
};

// How a caret move treats the line being left.
enum class LineLeave {
    Check,      // end of line edit, then register the new line
    CheckOnly,  // end of line edit, the new line stays unregistered (Shift, drags)
    Drop,       // registration dropped without the check, the new line registered
};

struct EditorPos {
    std::uint32_t line = 0;
    std::uint32_t col = 0;
    auto operator<=>(const EditorPos &) const = default;
};

// A row and the column within it.
struct EditorCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool operator==(const EditorCell &) const = default;
};

// Rows to repaint since the last TakeDamage (last_row kToEnd means to the bottom), and how
// far the view scrolled meanwhile, so that the window can move what it shows.
// The view's search options; the Find and Replace dialogs write them.
struct SearchOptions {
    bool forward = true;
    bool whole_word = false;
    bool ignore_case = true;
};

// What a search command leaves on the status bar; empty when nothing.
struct SearchStatus {
    std::string text;
    bool error = false;
};

struct EditorDamage {
    static constexpr std::uint32_t kToEnd = UINT32_MAX;
    bool all = false;
    std::int64_t scroll_rows = 0;
    std::int64_t scroll_cols = 0;
    bool gutter = false;
    bool caret = false;
    std::uint32_t first_row = kToEnd;
    std::uint32_t last_row = 0;
    bool Rows() const { return first_row <= last_row; }
};

class EditorViewHost {
public:
    virtual ~EditorViewHost() = default;
    virtual TextObj &GetTextObj() = 0;
    virtual Config &GetDocConfig() = 0;
    virtual bool BeginLineEdit(TextLine *line) = 0;
    virtual bool EndLineEdit(TextLine *line) = 0;
    virtual void SetExecLine(std::uint16_t prog_line) = 0;
    virtual bool OnDblClkLine(std::uint32_t line_idx, bool &handled) = 0;
    virtual void SetDocModified(bool modified) = 0;
    virtual void ShowProperties() = 0;
    virtual void ShowMessage(const char *text) = 0;
    virtual void Beep() = 0;
    // To every other view of the document; first and last line matter for the repaint hint.
    virtual void UpdateOtherViews(EditorHint hint, std::uint32_t first_line,
                                  std::uint32_t last_line) = 0;
};

class EditorViewModel {
public:
    static constexpr int kGutter = 16;
    static constexpr std::uint32_t kToEnd = EditorDamage::kToEnd;

    explicit EditorViewModel(EditorViewHost &host);

    // --- set-up and geometry (EditorViewModel.cpp) ---
    void InitialUpdate();
    bool Initialized() const { return m_initialized; }
    void CloneFrom(const EditorViewModel &other);
    void SetMetrics(int char_width, int line_height);
    void Resize(int width, int height);
    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    std::uint32_t VisibleRows() const;
    std::uint32_t VisibleCols() const;
    std::uint32_t WrapWidth() const;
    std::uint32_t RowCount();
    std::uint32_t TopRow() const { return m_topRow; }
    std::uint32_t LeftCol() const { return m_leftCol; }
    EditorCell LineToRow(EditorPos pos);
    EditorPos RowToLine(EditorCell cell);
    // The line shown in a row and the column its row starts at; null below the text.
    TextLine *RowLine(std::uint32_t row, std::uint32_t &first_col);
    bool LineWrap() const { return m_wrap; }
    void SetLineWrap(bool on);
    bool Overwrite() const { return m_overwrite; }
    void SetOverwrite(bool on);

    // --- caret, selection, scrolling ---
    EditorPos Caret() const { return m_caret; }
    std::uint32_t GoalCol() const { return m_goalCol; }
    bool HasFocus() const { return m_hasFocus; }
    void SetFocus(bool focus);
    bool CaretVisible() const { return m_hasFocus && !m_selActive; }
    int CaretShape();
    bool SelectionActive() const { return m_selActive; }
    EditorPos SelStart() const { return std::min(m_anchor, m_selEnd); }
    EditorPos SelEnd() const { return std::max(m_anchor, m_selEnd); }
    bool MultiLineSelection() const { return m_selActive && m_anchor.line != m_selEnd.line; }
    void CancelSelection();
    // The one line the breakpoint and run-to-cursor commands act on: the registered caret
    // line, else a selection within one line or over one whole line. False without one.
    bool SingleLine(std::uint32_t &line_idx);
    void ScrollTo(std::uint32_t top_row, std::uint32_t left_col);
    void ScrollRows(std::int64_t delta);
    void ScrollCols(std::int64_t delta);
    bool JumpShown() const { return m_showJump; }
    std::uint32_t JumpLine() const { return m_jumpLine; }
    EditorDamage TakeDamage();
    // Under line wrap: the row's line goes on in the next row (it gets a return mark).
    bool RowContinues(std::uint32_t row);
    bool RowContinues(const TextLine *line, std::uint32_t first_col) const;

    // --- line-edit protocol ---
    void RegisterLine(std::uint32_t line_idx);
    void DropRegistration();
    void EndEdit();
    void AnnounceChange(TextLine *line);

    // --- services to documents ---
    std::uint32_t AppendText(std::string_view text);
    void ClearText();
    void SaveViewState(std::uint32_t state[4]) const;
    void RestoreViewState(const std::uint32_t state[4]);
    void GoToLine(std::uint32_t line_idx);
    bool GoToProgLine(std::uint16_t prog_line, std::uint32_t n, bool mark);
    bool GoToIdent(std::uint32_t ident);
    void GoToColumn(std::uint32_t col);
    void OnHint(EditorHint hint, std::uint32_t first_line, std::uint32_t last_line);

    // --- mouse, in client pixels ---
    void LeftDown(int x, int y, bool shift);
    void MouseMove(int x, int y);
    void LeftUp();
    bool Captured() const { return m_captured; }
    // The drag timer's interval in ms, 0 when no timer should run.
    int DragInterval() const { return m_dragInterval; }
    bool DragTick();
    void DoubleClick(int x, int y);

    // --- keys and commands (EditorViewKeys.cpp) ---
    // False: the key belongs to the framework.
    bool KeyDown(EditorKey key, bool shift, bool ctrl);
    void KeyUp(EditorKey key);
    bool Char(std::uint32_t code);
    bool ReadOnly();
    // Refuses an edit of a read-only text: beeps and says so in the status bar.
    void RefuseReadOnly();
    bool CanCopy() const { return m_selActive; }
    bool CanUndoText() { return Text().CanUndo(); }
    bool CanRedoText() { return Text().CanRedo(); }
    bool CanEditSelection() { return m_selActive && !ReadOnly(); }
    std::string Copy();
    std::string Cut();
    void Paste(std::string_view bytes);
    void DeleteSelection();
    void SelectAll();
    void Undo();
    void Redo();
    void Indent();
    void Outdent();
    bool CanSetAttribute();
    bool AttributeSet(unsigned bit);
    void ToggleAttribute(unsigned bit);
    void InsertLineDraw(unsigned char code);
    void Properties();
    // The word under the caret, empty when none (keyword help).
    std::string WordAtCaret();

    // --- search and replace (EditorSearch.cpp); texts are display bytes ---
    SearchOptions &SearchFlags() { return m_search; }
    // Selects the next match of `find`; an empty text beeps.
    SearchStatus SearchStep(std::string_view find, bool replacing = false);
    SearchStatus Replace(std::string_view find, std::string_view replacement);
    SearchStatus ReplaceAll(std::string_view find, std::string_view replacement);
    // The text to preset in the Find and Replace dialogs: a selection within one line, else
    // the word at the caret.
    std::string SearchPreset();

private:
    // geometry and protocol helpers
    TextObj &Text() { return m_host.GetTextObj(); }
    CfgEditItem &EditItem();
    TextLine *LineAt(std::uint32_t line_idx);
    TextLine *CaretLine() { return LineAt(m_caret.line); }
    EditorPos Clamp(EditorPos pos);
    EditorPos EndOfText();
    void InvalidateRowCount() { m_rowsValid = false; }
    void MoveCaret(EditorPos to, LineLeave leave);
    void SetGoal();
    void EnsureCaretVisible();
    void CenterCaret();
    void ClampScroll();
    void RepaintRows(std::uint32_t first_row, std::uint32_t last_row);
    void RepaintLines(std::uint32_t first_line, std::uint32_t last_line);
    void Changed(std::uint32_t first_line, std::uint32_t last_line);
    void RepaintAll();
    void SetSelection(EditorPos anchor, EditorPos end);
    void ExtendSelection(EditorPos to);
    void AnchorAtCaret();
    EditorPos PointToPos(int x, int y);
    void SelectWholeLine(std::uint32_t line_idx);
    void HideJump();
    void ShowJump(std::uint32_t line_idx);
    void EndLineEditOf(TextLine *line);

    // key and command helpers
    bool Navigate(EditorKey key, bool shift, bool ctrl);
    EditorPos NavTarget(EditorKey key, bool ctrl, EditorPos from);
    EditorPos VerticalTarget(std::int64_t rows);
    bool DeleteSelectionFor();
    bool BeginCharDelete();
    void CenterOnLine(std::uint32_t line_idx);
    bool OpenEdit();
    void PutChar(unsigned char ch, unsigned char charset_switch);
    void Enter();
    void EnterNewLine(std::uint32_t line_idx, std::uint32_t col);
    std::uint32_t EnterIndent(TextLine *line);
    void Tab(bool shift);
    void Backspace();
    void DeleteKey();
    void ShiftLines(bool indent);
    void Replay(bool undo);

    // search helpers
    std::string DocumentBytes(std::string_view display);
    std::string InsertBytes(std::string_view display);
    std::uint32_t ReplaceAt(EditorPos at, std::uint32_t columns, const std::string &bytes);

    EditorViewHost &m_host;
    bool m_initialized = false;
    bool m_wrap = false;
    bool m_overwrite = false;
    bool m_insertHeld = false;
    bool m_hasFocus = false;
    bool m_showJump = false;
    bool m_rowsValid = false;
    bool m_anchorSet = false;
    bool m_selActive = false;
    bool m_captured = false;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_rowCount = 0;
    std::uint32_t m_topRow = 0;
    std::uint32_t m_leftCol = 0;
    std::uint32_t m_jumpLine = 0;
    EditorPos m_caret;
    std::uint32_t m_goalCol = 0;
    EditorPos m_anchor;
    EditorPos m_selEnd;
    int m_lastX = 0;
    int m_lastY = 0;
    unsigned m_dragDirs = 0;  // 1 up, 2 down, 4 left, 8 right
    int m_dragInterval = 0;
    EditorDamage m_damage;
    SearchOptions m_search;
};
