// Fonts and text measures that the IDE's windows share: the standard GUI font, the fixed
// edit font, and their character cells, each measured once.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Each returns the font and, given a window, sets it on the window.
wxFont GUI_SetStandardFont(wxWindow *window);
wxFont GUI_SetEditFont(wxWindow *window);
wxFont GUI_SetFont(wxWindow *window, const wxFont &font);

// Average character width and height plus external leading.
void GUI_GetFontCellSize(wxWindow *window, const wxFont &font, int &cell_width, int &cell_height);
void GUI_GetStandardCellSize(wxWindow *window, int &cell_width, int &cell_height);
void GUI_GetEditCellSize(wxWindow *window, int &cell_width, int &cell_height);

wxSize GUI_GetFontTextExtent(wxWindow *window, const wxFont &font, const wxString &text);
wxSize GUI_GetStandardTextExtent(wxWindow *window, const wxString &text);
wxSize GUI_GetEditTextExtent(wxWindow *window, const wxString &text);
