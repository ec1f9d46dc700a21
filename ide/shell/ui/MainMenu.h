// The main frame's menu bar and the tool-bar pop-up menu, built from tables.
#pragma once

#include "shell/MenuEntry.h"

class wxMenu;
class wxMenuBar;

// The main frame's menus; the File > New sub-menu and the recent files are filled by the
// frame.
wxMenuBar *MainMenu_CreateMenuBar();
// "&ToolBars": the six bars, a separator and the status bar.
wxMenu *MainMenu_CreateToolBarsMenu();
// Replaces a menu's items from 'first' on (count of them) by the entries; returns the new
// count.
size_t MainMenu_ReplaceItems(wxMenu *menu, size_t first, size_t count, const MenuEntries &entries);
// The File > New sub-menu.
wxMenu *MainMenu_FileNewMenu(wxMenuBar *bar);
