// The editor view's window: draws the gutter, the text runs, the selection and its own
// caret in the paint handler only, keeps the scroll bars in rows and columns, and turns
// keys, mouse and timers into calls of the view model.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

#include "editor/EditorViewModel.h"
#include "editor/ui/EditorRowCache.h"

class CEditorView;
class TextLine;

class CEditorWnd : public wxWindow {
public:
    CEditorWnd(wxWindow *parent, CEditorView *view);
    ~CEditorWnd() override;

    // Paints the damage the model reports, moves the scroll bars and the status panes.
    void Sync();
    // Paints the visible rows and the caret into any device context (the window's own, or
    // the bitmap of tests and benchmarks).
    void PaintVisible(wxDC &dc);
    // Forgets the rows drawn so far: the next paint lays out and draws every row.
    void ForgetRows() { m_rows.Clear(); }
    void ShowContextMenu(const wxPoint &point);
    // The view goes before its frame destroys this window: from then on events are dropped.
    void ViewGone() { m_view = nullptr; }

protected:
    bool TryBefore(wxEvent &event) override { return !m_view || wxWindow::TryBefore(event); }

private:
    enum { kDragTimer = 1, kBlinkTimer = 2 };

    EditorViewModel &Model();
    void MeasureFont();
    void ScrollContents(std::int64_t rows, std::int64_t cols);
    void UpdateScrollBars();
    void UpdateStatusPanes();
    void PaintRows(wxDC &dc, std::uint32_t first, std::uint32_t last);
    RowPicture LayoutRow(TextLine *line, std::uint32_t first_col);
    unsigned GutterMarks(TextLine *line);
    void LayoutText(RowPicture &picture, TextLine *line, std::uint32_t first_col);
    void PaintCaret(wxDC &dc);
    void RefreshRows(std::uint32_t first, std::uint32_t last);
    void RefreshCaret();

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnSetFocus(wxFocusEvent &event);
    void OnKillFocus(wxFocusEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnKeyUp(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnLeftDClick(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnContextMenu(wxContextMenuEvent &event);
    void OnScroll(wxScrollWinEvent &event);
    void OnDragTimer(wxTimerEvent &event);
    void OnBlinkTimer(wxTimerEvent &event);
    void StartDragTimer();

    CEditorView *m_view;
    EditorRowCache m_rows;
    wxTimer m_dragTimer;
    wxTimer m_blinkTimer;
    int m_dragInterval = 0;
    bool m_caretOn = true;
    bool m_paintedOnce = false;
    EditorCell m_caretCell;
};
