// Fonts and text measures that the IDE's windows share: the standard GUI font, the fixed
// edit font, and their character cells, each measured once.
#pragma once

#include <string>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxListCtrl;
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

// Grows the window by rows cells plus the height of a 3-D edge, keeping its position.
void GUI_ExtendWindowHeight(wxWindow *window, int cell_height, int rows);

// Sets the column to the width (the rectangle's, else the client width) less the widths of
// the other columns, at least 0.
void GUI_FitListColumn(wxListCtrl *list, int column, const wxRect *rect);
// The width at which the column shows its heading and the text of every row whole (with the
// row's small image in the first column).
int GUI_ListColumnTextWidth(wxListCtrl *list, int column);

// Texts of bytes, shown as ISO 8859-1 characters, to and from the toolkit's UTF-8 texts; a
// character beyond ISO 8859-1 becomes '?'.
std::string GUI_BytesToUtf8(const std::string &bytes);
std::string GUI_Utf8ToBytes(const std::string &utf8);
