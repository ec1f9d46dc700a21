// Line-draw characters (character set 1). This version fills the character's cell; the
// glyphs come with the Line Draw Characters dialog.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

void LineDraw_DrawText(wxDC &dc, const wxRect &cell, unsigned char code, const wxColour &colour);
