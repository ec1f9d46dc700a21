// The Line Draw Characters palette: a modeless tool window of the main frame from which a
// click inserts a line-draw glyph at the caret of the active editor view. One exists at a
// time; asking for it again brings the open one to the front.
#pragma once

#include "editor/LineDraw.h"
#include "editor/ui/CModelessDlg.h"

class CLineDrawGrid;

class CLineDrawDlg : public CModelessDlg {
public:
    // Shows the palette of the main frame, creating it when none is open.
    static CLineDrawDlg *Open();

    CLineDrawGrid *Grid() const { return m_grid; }

private:
    explicit CLineDrawDlg(wxWindow *owner);

    CLineDrawGrid *m_grid = nullptr;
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
