// Screenshots for the test probes: a window as the display shows it, written as a PNG file.
#pragma once

#include <wx/string.h>

class wxWindow;

// Raises the window, lets the display draw it, and saves what the screen shows of it.
void Screenshot_Save(wxWindow *window, const wxString &path);
// Saves what the screen shows of the window now.
void Screenshot_Write(wxWindow *window, const wxString &path);
