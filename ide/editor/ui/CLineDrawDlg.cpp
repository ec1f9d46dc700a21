/*
 * Shows a grid of line-draw glyphs sized from the edit font and inserts the clicked one into the
 * last focused editor view. The dialog measures the font and passes the cell size to the grid,
 * which uses the same two numbers for layout, painting and hit testing, so a click matches what is
 * drawn. A click sets m_flash for the length of the insertion, and the paint handler reads it.
 */
#include "editor/ui/CLineDrawDlg.h"
#include "shell/ui/Workbench.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "editor/LineDraw.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/LineDrawDC.h"
#include "shell/ui/GuiUtil.h"

namespace {

void DrawGrid(wxDC &dc, int cw, int ch, unsigned char code, bool inverted)
{
    const wxColour glyph = inverted ? *wxWHITE : *wxBLACK;
    const wxColour background = inverted ? *wxBLACK : *wxWHITE;
    DcGlyphSink sink(dc, glyph, background);
    LineDraw_DrawGrid(sink, {0, 0}, cw, ch, code);
}

wxSize CharCell(wxWindow *window)
{
    window->SetFont(GUI_SetEditFont(nullptr));
    return {window->GetCharWidth(), window->GetCharHeight()};
}

}  // namespace

CLineDrawDlg *CLineDrawDlg::Open()
{
    wxWindow *frame = Workbench::Get().MainFrame();
    if (!frame)
        return nullptr;
    if (auto *open = Front<CLineDrawDlg>(CfgWindow_LinedrawDialog))
        return open;
    return new CLineDrawDlg(frame);
}

CLineDrawDlg::CLineDrawDlg(wxWindow *owner)
    : CModelessDlg(owner, CfgWindow_LinedrawDialog, "Line Draw Characters")
{
    const wxSize cell = CharCell(this);
    auto *frame = new wxStaticBoxSizer(wxVERTICAL, this);
    m_grid = new CLineDrawGrid(frame->GetStaticBox(), cell.x, cell.y);
    frame->Add(m_grid, 0, wxALL, 4);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(frame, 0, wxALL, 8);
    SetSizerAndFit(top);
    ShowPlaced();
}

CLineDrawGrid::CLineDrawGrid(wxWindow *parent, int cw, int ch)
    : wxWindow(parent, wxID_ANY), m_cw(cw), m_ch(ch)
{
    const GlyphSize size = LineDraw_GridSize(cw, ch);
    SetMinSize({size.width, size.height});
    SetSize({size.width, size.height});
    // wxAutoBufferedPaintDC requires this style; it also stops the background from being erased
    // before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLineDrawGrid::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLineDrawGrid::OnClick, this);
    // The second press of a quick pair arrives as a double click, not as a left down; without this
    // binding it would insert nothing.
    Bind(wxEVT_LEFT_DCLICK, &CLineDrawGrid::OnClick, this);
}

void CLineDrawGrid::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(GetParent()->GetBackgroundColour());
    dc.Clear();
    DrawGrid(dc, m_cw, m_ch, 0, false);
    if (m_flash)
        DrawGrid(dc, m_cw, m_ch, m_flash, true);
}

void CLineDrawGrid::OnClick(wxMouseEvent &event)
{
    Pick(event.GetPosition());
}

GlyphRect CLineDrawGrid::CellRect(int column, int row) const
{
    return LineDraw_GridCell({0, 0}, m_cw, m_ch, column, row);
}

void CLineDrawGrid::Pick(const wxPoint &at)
{
    CEditorView *view = CEditorView::GetLastFocused();
    if (!view) {
        wxBell();
        return;
    }
    const unsigned char code = LineDraw_HitTest({at.x, at.y}, m_cw, m_ch);
    if (!code)
        return;
    m_flash = code;
    Refresh(false);
    // Refresh just marks the grid for painting. Update paints it at once, while m_flash is still
    // set; otherwise the flag would be back to 0 before the paint ran.
    Update();
    view->InsertLineDraw(code);
    m_flash = 0;
    Refresh(false);
}
