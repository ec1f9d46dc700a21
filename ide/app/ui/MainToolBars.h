// The main frame's six tool bars: their buttons, pane names, rows and order.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

struct ToolBarDef {
    int id;             // window id, also the command that shows or hides the bar
    const char *title;  // pane caption and name
    int row;
    int position;
};

extern const ToolBarDef kMainToolBars[6];

// Creates the bar with its buttons; the Edit bar gets its find box. Null on failure.
wxAuiToolBar *MainToolBar_Create(wxWindow *parent, const ToolBarDef &def);
wxAuiPaneInfo MainToolBar_PaneInfo(const ToolBarDef &def);
// Whether the Edit bar shows the Find button in place of the find box (docked on a side).
bool MainToolBar_ShowsFindButton(wxAuiToolBar *bar);
