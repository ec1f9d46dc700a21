// Draws a dialog on a wxDC: the model's edges, white fills and grey boxes, and its
// controls from their recipes (window class and style bits) with the platform's native
// renderer. The classes and bits it reads are listed in etc/dlg-render-classes.txt; a class
// it does not know is drawn as a grey box.
#pragma once

#include "dialog/DlgCanvas.h"

class wxDC;
class wxWindow;

class CtrlRenderer final : public DlgCanvas {
public:
    // The window lends the native renderer its theme; the drawing goes to the dc.
    CtrlRenderer(wxWindow &window, wxDC &dc) : m_window(window), m_dc(dc) {}

    void RaisedEdge(const DlgRect &rect, unsigned sides) override;
    void FillWhite(const DlgRect &rect) override;
    void GreyBox(const DlgRect &rect) override;
    void Control(const DlgControlRecipe &recipe, const DlgRect &clip) override;

private:
    wxWindow &m_window;
    wxDC &m_dc;
};
