// Window placements between windows and the settings' window-position slots: a slot is
// applied when its window is created and captured when the window goes.
#pragma once

#include <wx/gdicmn.h>

#include "shell/CfgRegistry.h"

class wxTopLevelWindow;

enum WindowSlot : int {
    WindowSlot_MainFrame = 0,
    WindowSlot_FindDialog,
    WindowSlot_ReplaceDialog,
    WindowSlot_LinedrawDialog,
    WindowSlot_OutputWindow,
    WindowSlot_WatchWindow,
    WindowSlot_VariableWindow,
    WindowSlot_CallstackWindow,
    WindowSlot_ExploreWindow,
    WindowSlot_DialogPropertyWindow,
    WindowSlot_DialogPaletteWindow,
    WindowSlot_Count,
};

// The window's placement; normal is its rectangle when last neither maximised nor minimised.
CfgPlacement WindowPlacement_Read(const wxTopLevelWindow *window, const wxRect &normal);
// Moves and sizes the window; with show false it stays hidden, with show true it is shown
// in the stored state (a stored hidden state shows it normally).
void WindowPlacement_Set(wxTopLevelWindow *window, const CfgPlacement &placement, bool show);

// The settings' slot: applied when it is valid (false otherwise), captured from the window.
bool WindowPlacement_Apply(wxTopLevelWindow *window, WindowSlot slot, bool show);
void WindowPlacement_Capture(const wxTopLevelWindow *window, const wxRect &normal, WindowSlot slot);
