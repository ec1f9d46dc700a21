// Screenshots for the test probes: a window as the display shows it, written as a PNG file.
#pragma once

#include <wx/string.h>

class wxBitmap;
class wxWindow;

// Raises the window, lets the display draw it, and saves what the screen shows of it.
void Screenshot_Save(wxWindow *window, const wxString &path);
// Saves what the screen shows of the window now, in the display's pixels.
void Screenshot_Write(wxWindow *window, const wxString &path);
// The window's client area as the screen shows it now, read from the window itself.
wxBitmap Screenshot_Client(wxWindow *window);
// Saves the window's client area, read from the window itself.
void Screenshot_WriteClient(wxWindow *window, const wxString &path);
// Saves a bitmap drawn off the screen (a window's backing store).
void Screenshot_WriteBitmap(const wxBitmap &bitmap, const wxString &path);
