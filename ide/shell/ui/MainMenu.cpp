/*
 * Builds the main menu bar and the tool-bar menu from flat tables of rows, and swaps runs of items
 * for lists made at run time. FillMenu walks a table and calls itself for each nested menu, with
 * End rows marking where a menu stops. The New sub-menu starts empty; MainMenu_FileNewMenu finds
 * it and MainMenu_ReplaceItems can fill it.
 */
#include "shell/ui/MainMenu.h"

#include <wx/menu.h>

#include "shell/ui/KsIds.h"

namespace {

// File names are bytes; those that are not UTF-8 are shown as ISO 8859-1.
wxString MenuText(const std::string &text)
{
    // wx returns an empty string for invalid UTF-8, so an empty result from a text that is not
    // empty means the bytes need the other reading.
    wxString utf8 = wxString::FromUTF8(text.data(), text.size());
    return utf8.empty() && !text.empty() ? wxString::From8BitData(text.data(), text.size()) : utf8;
}

// Popup takes its rows from the same table up to an End, while ToolBarsPopup is a single row whose
// sub-menu comes from kToolBarsMenu and so needs no End here.
enum ItemKind { Item, Check, Separator, Popup, ToolBarsPopup, End };

// One table row. Separator and End rows leave the id 0 and the text null; in the other texts &
// marks the access key and a tab precedes the shortcut.
struct MenuDef {
    ItemKind kind;
    int id;
    const char *text;
};

// Kept apart from the main table so that the same menu can be built on its own or inside the View
// menu.
const MenuDef kToolBarsMenu[] = {
    {Check, ID_TOOLBAR_FILE, "&File"},
    {Check, ID_TOOLBAR_EDIT, "&Edit"},
    {Check, ID_TOOLBAR_ATTRIBUTES, "&Attributes"},
    {Check, ID_TOOLBAR_VIEW, "&View"},
    {Check, ID_TOOLBAR_PROGRAM, "&Program"},
    {Check, ID_TOOLBAR_WINDOW, "&Window"},
    {Separator, 0, nullptr},
    {Check, ID_VIEW_STATUS_BAR, "&Status Bar"},
    {End, 0, nullptr},
};

// The main window's menu; a Popup row opens a sub-menu that the next End row closes.
const MenuDef kMainMenu[] = {
    {Popup, 0, "&File"},
    {Popup, 0, "&New"},
    {End, 0, nullptr},
    {Item, ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {Item, ID_FILE_SAVE_ALL, "&Save A&ll"},
    {Separator, 0, nullptr},
    {Item, ID_FILE_PAGE_SETUP, "Pa&ge Setup..."},
    {Item, ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {Item, ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {Item, ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {Separator, 0, nullptr},
    {Item, ID_RECENT_FIRST, "Recent File"},
    {Separator, 0, nullptr},
    {Item, ID_APP_EXIT, "E&xit"},
    {End, 0, nullptr},
    {Popup, 0, "&View"},
    {ToolBarsPopup, 0, "&ToolBars"},
    {Separator, 0, nullptr},
    {Item, ID_APP_PROPERTIES, "&Application Properties...\tAlt+0"},
    {Separator, 0, nullptr},
    {Check, ID_VIEW_BROWSE, "&Browse\tAlt+1"},
    {Check, ID_VIEW_OUTPUT, "&Output\tAlt+2"},
    {Check, ID_VIEW_WATCH, "&Watch\tAlt+3"},
    {Check, ID_VIEW_VARIABLES, "&Variables\tAlt+4"},
    {Check, ID_VIEW_CALLSTACK, "&Call stack\tAlt+5"},
    {End, 0, nullptr},
    {Popup, 0, "&Program"},
    {Item, ID_PROG_COMPILE, "&Compile\tF7"},
    {Separator, 0, nullptr},
    {Check, ID_DEBUG_RUN, "&Run/Continue\tF5"},
    {Check, ID_DEBUG_HALT, "&Halt\tCtrl+F5"},
    {Item, ID_DEBUG_STOP, "&Stop\tShift+F5"},
    {Separator, 0, nullptr},
    {Check, ID_DEBUG_STEP_INTO, "Step &into\tF11"},
    {Check, ID_DEBUG_STEP_OVER, "Step &over\tF10"},
    {Check, ID_DEBUG_STEP_OUT, "Step o&ut\tShift+F11"},
    {Item, ID_DEBUG_RUN_TO_CURSOR, "Run to &cursor\tCtrl+F10"},
    {Separator, 0, nullptr},
    {Item, ID_DEBUG_TOGGLE_BREAKPOINT, "Insert/Remove &Breakpoint\tF9"},
    {Item, ID_DEBUG_BREAKPOINTS, "&Edit Breakpoints...\tShift+F9"},
    {Item, ID_DEBUG_REMOVE_BREAKPOINTS, "Remove &all Breakpoints\tCtrl+Shift+F9"},
    {Separator, 0, nullptr},
    {Check, ID_DEBUG_TRACE, "&Trace\tCtrl+Shift+F5"},
    {End, 0, nullptr},
    {Popup, 0, "&Window"},
    {Item, ID_EXPLORE_NEW, "&Open New Explore Window"},
    {Separator, 0, nullptr},
    {Item, ID_WINDOW_NEW, "&New Window"},
    {Item, ID_WINDOW_CASCADE, "&Cascade"},
    {Item, ID_WINDOW_TILE_HORZ, "Tile &Horizontally"},
    {Item, ID_WINDOW_TILE_VERT, "Tile &Vertically"},
    {End, 0, nullptr},
    {Popup, 0, "&Help"},
    {Item, ID_HELP_FINDER, "&Help Topics"},
    {Separator, 0, nullptr},
    {Item, ID_APP_ABOUT, "&About Kestrel IDE..."},
    {End, 0, nullptr},
    {End, 0, nullptr},
};

// Fills the menu from the rows up to the End row that closes it; returns the row after it.
const MenuDef *FillMenu(wxMenu *menu, const MenuDef *row)
{
    for (; row->kind != End; ++row) {
        switch (row->kind) {
        case Item: menu->Append(row->id, row->text); break;
        case Check: menu->AppendCheckItem(row->id, row->text); break;
        case Separator: menu->AppendSeparator(); break;
        case Popup: {
            auto *sub = new wxMenu;
            // Saved first, because the next line moves row past the whole sub-menu.
            const char *text = row->text;
            row = FillMenu(sub, row + 1);
            menu->AppendSubMenu(sub, text);
            // The recursive call returned the row after the sub-menu's End, and the loop is about
            // to step forward again. Without the step back a row would be lost: with New at row 1
            // and its End at row 2, the call returns 3, this makes it 2, and the loop goes on at 3
            // with Open.
            --row;
            break;
        }
        case ToolBarsPopup: menu->AppendSubMenu(MainMenu_CreateToolBarsMenu(), row->text); break;
        case End: break;
        }
    }
    return row + 1;
}

}  // namespace

wxMenuBar *MainMenu_CreateMenuBar()
{
    auto *bar = new wxMenuBar;
    // Each pass consumes one top-level menu and its End. The extra End at the bottom of the table
    // is not a Popup, so it stops the loop.
    for (const MenuDef *row = kMainMenu; row->kind == Popup;) {
        auto *menu = new wxMenu;
        const char *title = row->text;
        row = FillMenu(menu, row + 1);
        bar->Append(menu, title);
    }
    return bar;
}

wxMenu *MainMenu_CreateToolBarsMenu()
{
    // A new menu on each call, since a wxMenu can hang under one parent only; it belongs to the
    // caller until it is attached.
    auto *menu = new wxMenu;
    FillMenu(menu, kToolBarsMenu);
    return menu;
}

// Replaces count items starting at first with the entries. The menu must hold at least first +
// count items. The result is the number of items now in place, to be given as count the next time:
// replacing 1 item with 4 entries returns 4.
size_t MainMenu_ReplaceItems(wxMenu *menu, size_t first, size_t count, const MenuEntries &entries)
{
    for (size_t i = 0; i < count; ++i)
        menu->Destroy(menu->FindItemByPosition(first));
    size_t pos = first;
    for (const MenuEntry &entry : entries) {
        if (entry.IsSeparator())
            menu->InsertSeparator(pos++);
        else
            menu->Insert(pos++, KsCommandId(entry.id), MenuText(entry.text));
    }
    return entries.size();
}

wxMenu *MainMenu_FileNewMenu(wxMenuBar *bar)
{
    // Depends on the table's order: File is the first menu and New its first row. Moving either in
    // kMainMenu means changing the positions here.
    wxMenu *file = bar->GetMenu(0);
    wxMenuItem *item = file->FindItemByPosition(0);
    return item ? item->GetSubMenu() : nullptr;
}
