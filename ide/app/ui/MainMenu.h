// The main frame's menu bar and the tool-bar pop-up menu, built from tables.
#pragma once

#include "shell/MenuEntry.h"
#include "shell/ui/MenuKind.h"

class wxMenu;
class wxMenuBar;

// The menus of a window kind (a document window sets them on its child frame); the frame
// fills the File > New sub-menu and the recent files of whichever is shown.
wxMenuBar *MainMenu_CreateMenuBar(MenuKind kind = MenuKind::MainFrame);
// The menu resource of the kind whose menus the bar holds (168 for the main frame's); the help
// id of a window is made from it.
int MainMenu_HelpResource(const wxMenuBar *bar);
// "&ToolBars": the six bars, a separator and the status bar.
wxMenu *MainMenu_CreateToolBarsMenu();
// Replaces a menu's items from 'first' on (count of them) by the entries.
void MainMenu_ReplaceItems(wxMenu *menu, size_t first, size_t count, const MenuEntries &entries);
// The run of items from 'first' on whose ids lie in first_id..last_id.
size_t MainMenu_CountIds(const wxMenu *menu, size_t first, int first_id, int last_id);
// The File > New sub-menu.
wxMenu *MainMenu_FileNewMenu(wxMenuBar *bar);
