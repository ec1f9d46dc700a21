// What both setup dialogs share: the parent window of a module's dialog and the rows of a
// label, a number edit checked against its range, and a trailing label.
#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>

// The application's top window, or null; false when there is no application to show in.
bool Dlp_SetupParent(wxWindow *&parent);

// Adds the row to the sizer; the edit exchanges *value and refuses numbers outside 0..max.
void Dlp_AddNumberRow(wxWindow *dialog, wxSizer *sizer, int id, const wxString &label,
                      const wxString &trailing, int *value, int max);

// The OK and Cancel buttons under the rest.
void Dlp_AddButtons(wxDialog *dialog, wxSizer *sizer);
