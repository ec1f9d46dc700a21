// The Line Draw Characters palette: a modeless tool window of the main frame from which a
// click inserts a line-draw glyph at the caret of the active editor view. One exists at a
// time; asking for it again brings the open one to the front.
#pragma once

#include <wx/dialog.h>

#include "editor/LineDraw.h"

class CLineDrawGrid;

class CLineDrawDlg : public wxDialog {
public:
    // Shows the palette, creating it when none is open.
    static CLineDrawDlg *Open(wxWindow *owner);
    // The open palette, or null.
    static CLineDrawDlg *Get() { return s_open; }

    CLineDrawGrid *Grid() const { return m_grid; }

private:
    explicit CLineDrawDlg(wxWindow *owner);
    ~CLineDrawDlg() override;
    void OnClose(wxCloseEvent &event);

    CLineDrawGrid *m_grid = nullptr;
    static CLineDrawDlg *s_open;
};

// The 4 by 16 glyph grid; a click picks the cell under the mouse.
class CLineDrawGrid : public wxWindow {
public:
    CLineDrawGrid(wxWindow *parent, int cw, int ch);

    // Inserts the code under the point (relative to the grid) into the active editor view,
    // flashing its cell; a margin or a gap inserts nothing.
    void Pick(const wxPoint &at);
    // A cell of the grid, relative to the grid.
    GlyphRect CellRect(int column, int row) const;

private:
    void OnPaint(wxPaintEvent &event);
    void OnClick(wxMouseEvent &event);

    int m_cw;
    int m_ch;
    unsigned char m_flash = 0;  // the cell drawn inverted, 0 for none
};
