/*
 * Paints the whole cell in the given colour, whatever the character code is.
 */
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "editor/ui/LineDraw.h"

void LineDraw_DrawText(wxDC &dc, const wxRect &cell, unsigned char, const wxColour &colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(cell);
}
