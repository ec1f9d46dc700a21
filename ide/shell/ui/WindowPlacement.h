// Window placements between windows and the settings' window-position slots: a slot is
// applied when its window is created and captured when the window goes.
#pragma once

#include <wx/gdicmn.h>

#include "shell/CfgParts.h"

class wxTopLevelWindow;

// The window's placement; normal is its rectangle when last neither maximised nor minimised.
CfgPlacement WindowPlacement_Read(const wxTopLevelWindow *window, const wxRect &normal);
// Moves and sizes the window and shows it unless the placement says hidden.
void WindowPlacement_Set(wxTopLevelWindow *window, const CfgPlacement &placement);

// The master settings' slot: applied when it is valid (false otherwise); with show false the
// window stays hidden. Captured from the window when it goes.
bool WindowPlacement_Apply(wxTopLevelWindow *window, CfgWindowSlot slot, bool show);
void WindowPlacement_Capture(const wxTopLevelWindow *window, const wxRect &normal,
                             CfgWindowSlot slot);
