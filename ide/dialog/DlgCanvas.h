// What drawing a dialog needs of a device: raised edges, the grey box of an empty control
// and rendered controls. The window layer draws on a wxDC; tests record the calls.
#pragma once

#include <cstdint>

#include "dialog/DlgRect.h"

enum : unsigned {
    DlgEdge_LEFT = 0x01,
    DlgEdge_TOP = 0x02,
    DlgEdge_RIGHT = 0x04,
    DlgEdge_BOTTOM = 0x08,
    DlgEdge_ALL = 0x0F,
};

class DlgFont;

// Everything a rendered control is made from.
struct DlgControlRecipe {
    const char *wndclass = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    const DlgFont *font = nullptr;
    const char *text = "";
    int check = 0;  // 0 none, 1 checked, 2 indeterminate
    DlgRect rect;   // canvas pixels
};

class DlgCanvas {
public:
    virtual ~DlgCanvas() = default;
    // A raised 3-D edge on the given sides with the middle filled.
    virtual void RaisedEdge(const DlgRect &rect, unsigned sides) = 0;
    virtual void FillWhite(const DlgRect &rect) = 0;
    // Frame of grey 0x808080 inside the rectangle, filled with 0xC0C0C0.
    virtual void GreyBox(const DlgRect &rect) = 0;
    virtual void Control(const DlgControlRecipe &recipe, const DlgRect &clip) = 0;
};

struct DlgDrawContext {
    DlgCanvas *canvas = nullptr;
    bool paint = true;
};
