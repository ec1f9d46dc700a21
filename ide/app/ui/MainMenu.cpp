/*
 * Builds the menu bar of each window kind from one flat table, in which Popup and End rows nest
 * like brackets, and offers helpers that change a finished menu. A row shows when its own mask
 * and, for a command, the command table allow the kind. FillMenu walks the rows, calling itself
 * for each sub-menu, and hands back the row where its caller goes on. The kind is written into the
 * bar's name, from which the help resource is found later.
 */
#include "app/ui/MainMenu.h"

#include <cstring>
#include <iterator>

#include <wx/menu.h>

#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

namespace {

// File names are bytes; those that are not UTF-8 are shown as ISO 8859-1.
wxString MenuText(const std::string &text)
{
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so an empty result from a
    // text that was not empty is the sign to fall back.
    wxString utf8 = wxString::FromUTF8(text.data(), text.size());
    return utf8.empty() && !text.empty() ? wxString::From8BitData(text.data(), text.size()) : utf8;
}

// Each Popup row needs an End row of its own. ToolBarsPopup has none, since its items come from
// another table.
enum ItemKind { Command, Separator, Popup, ToolBarsPopup, End };

// The menu resource of each kind, in the order of MenuKind: help ids are made from it.
constexpr int kMenuResources[] = {168, 212, 173, 169, 201, 203, 205, 204, 214};
// A kind added without a resource stops the build here; MainMenu_HelpResource relies on this when
// it uses the kind as an index.
static_assert(std::size(kMenuResources) == static_cast<size_t>(MenuKind::Count));
constexpr const char *kBarNamePrefix = "Menu";

// A row of a menu's layout. A command row takes its text and check state from the command
// table and shows in the kinds both it and the command name; a pop-up or separator row in
// the kinds it names.
struct MenuDef {
    ItemKind kind;
    int id = 0;
    const char *title = nullptr;  // a pop-up's title
    // The default leaves the choice to the command table. A narrower mask lets one id stand in
    // several places, as ID_EDIT_PROPERTIES does, with each row meant for other kinds.
    unsigned kinds = kAllMenuKinds;
};

// Starts directly with the items, as FillMenu expects the row after a Popup row, and its one End
// row stops the walk.
const MenuDef kToolBarsMenu[] = {
    {Command, ID_TOOLBAR_FILE},
    {Command, ID_TOOLBAR_EDIT},
    {Command, ID_TOOLBAR_ATTRIBUTES},
    {Command, ID_TOOLBAR_VIEW},
    {Command, ID_TOOLBAR_PROGRAM},
    {Command, ID_TOOLBAR_WINDOW},
    {Separator},
    {Command, ID_VIEW_STATUS_BAR},
    {End},
};

// The main window's menu; a Popup row opens a sub-menu that the next End row closes.
const MenuDef kMainMenu[] = {
    {Popup, 0, "&File"},
    {Popup, 0, "&New"},
    {End},
    {Command, ID_FILE_OPEN},
    {Separator, 0, nullptr, kDocumentKinds | MenuKindBit(MenuKind::DialogProperties)},
    {Command, ID_FILE_SAVE},
    {Command, ID_FILE_SAVE_AS},
    {Command, ID_FILE_SAVE_ALL},
    {Command, ID_EXPLORE_NEW_FOLDER},
    {Command, ID_EXPLORE_UP_ONE_LEVEL},
    {Separator},
    {Command, ID_FILE_PAGE_SETUP},
    {Command, ID_FILE_PRINT_SETUP},
    {Command, ID_FILE_PRINT_PREVIEW},
    {Command, ID_FILE_PRINT},
    {Separator},
    {Command, ID_RECENT_FIRST},
    {Separator},
    {Command, ID_APP_EXIT},
    {End},
    {Popup, 0, "&Edit", kEditKinds},
    {Command, ID_EDIT_UNDO},
    {Command, ID_EDIT_REDO},
    {Separator, 0, nullptr, kDocumentKinds},
    {Command, ID_EDIT_CUT},
    {Command, ID_EDIT_COPY},
    {Command, ID_EDIT_PASTE},
    {Command, ID_EDIT_DELETE},
    {Command, ID_EDIT_SELECT_ALL},
    {Separator, 0, nullptr, kProgramEditorKind},
    {Command, ID_EDIT_INDENT},
    {Command, ID_EDIT_OUTDENT},
    {Separator, 0, nullptr, kTextKinds},
    {Command, ID_EDIT_FIND},
    {Command, ID_EDIT_FIND_NEXT},
    {Command, ID_EDIT_REPLACE},
    {Command, ID_EDIT_GOTO_LINE},
    {Command, ID_EDIT_BOOKMARK},
    {Separator, 0, nullptr, kProgramEditorKind},
    {Command, ID_EDIT_LINEDRAW},
    {Command, ID_ATTR_INVERSE},
    {Command, ID_ATTR_BLINK},
    {Command, ID_ATTR_UNDERLINE},
    {Command, ID_ATTR_HALFBRIGHT},
    {Separator, 0, nullptr, kProgramEditorKind},
    {Command, ID_EDIT_PROPERTIES, nullptr, kProgramEditorKind},
    {Command, ID_EDIT_DESELECT_ALL},
    {Separator, 0, nullptr, kDialogEditorKind},
    {Command, ID_EDIT_VISIBLE},
    {Command, ID_EDIT_OBJECT_PROPERTIES},
    {Command, ID_EDIT_OBJECT_PALETTE, nullptr, kDialogEditorKind},
    {Command, ID_EDIT_PROPERTIES, nullptr, kDialogEditorKind},
    {Separator, 0, nullptr, kDialogPanelKinds},
    {Command, ID_EDIT_PROPERTIES, nullptr, kDialogPanelKinds},
    {Command, ID_EDIT_OBJECT_PALETTE, nullptr, MenuKindBit(MenuKind::DialogProperties)},
    {End},
    {Popup, 0, "&View"},
    {ToolBarsPopup, 0, "&ToolBars"},
    {Separator},
    {Command, ID_APP_PROPERTIES},
    {Separator},
    {Command, ID_VIEW_BROWSE},
    {Command, ID_VIEW_OUTPUT},
    {Command, ID_VIEW_WATCH},
    {Command, ID_VIEW_VARIABLES},
    {Command, ID_VIEW_CALLSTACK},
    {Separator, 0, nullptr, kExplorerKind},
    {Command, ID_EXPLORE_LARGE_ICONS},
    {Command, ID_EXPLORE_SMALL_ICONS},
    {Command, ID_EXPLORE_LIST},
    {Command, ID_EXPLORE_DETAILS},
    {End},
    {Popup, 0, "&Program"},
    {Command, ID_PROG_COMPILE},
    {Separator},
    {Command, ID_DEBUG_RUN},
    {Command, ID_DEBUG_HALT},
    {Command, ID_DEBUG_STOP},
    {Separator},
    {Command, ID_DEBUG_STEP_INTO},
    {Command, ID_DEBUG_STEP_OVER},
    {Command, ID_DEBUG_STEP_OUT},
    {Command, ID_DEBUG_RUN_TO_CURSOR},
    {Separator},
    {Command, ID_DEBUG_TOGGLE_BREAKPOINT},
    {Command, ID_DEBUG_BREAKPOINTS},
    {Command, ID_DEBUG_REMOVE_BREAKPOINTS},
    {Separator},
    {Command, ID_DEBUG_TRACE},
    {End},
    {Popup, 0, "&Window"},
    {Command, ID_EXPLORE_NEW},
    {Separator},
    {Command, ID_WINDOW_NEW},
    {Command, ID_WINDOW_CASCADE},
    {Command, ID_WINDOW_TILE_HORZ},
    {Command, ID_WINDOW_TILE_VERT},
    {End},
    {Popup, 0, "&Help"},
    {Command, ID_HELP_FINDER},
    {Separator},
    {Command, ID_APP_ABOUT},
    {End},
    {End},
};

// The command of a row as the kind's menus show it; null when they do not.
const CommandDef *ShownCommand(const MenuDef &row, MenuKind kind)
{
    return row.kinds & MenuKindBit(kind) ? Commands_Find(row.id, kind) : nullptr;
}

// The row after the End row that closes the pop-up opened by 'row'.
const MenuDef *SkipPopup(const MenuDef *row)
{
    // Counts the pop-ups still open. From "&File" the depth goes to 1, to 2 at "&New", back to 1
    // at the End of "&New" and to 0 at the End of "&File", so the result is the "&Edit" row. The
    // row passed in must be a Popup row, or the loop stops after one step.
    int depth = 0;
    do {
        depth += row->kind == Popup ? 1 : row->kind == End ? -1 : 0;
        ++row;
    } while (depth > 0);
    return row;
}

// Fills the menu with the kind's rows up to the End row that closes it; returns the row
// after it.
const MenuDef *FillMenu(wxMenu *menu, const MenuDef *row, MenuKind kind)
{
    for (; row->kind != End; ++row) {
        if (!(row->kinds & MenuKindBit(kind))) {
            // A hidden pop-up takes its whole content with it; otherwise its items would land in
            // this menu and its End row would close this menu early. One is subtracted because the
            // loop steps forward again.
            if (row->kind == Popup)
                row = SkipPopup(row) - 1;
            continue;
        }
        switch (row->kind) {
        case Command:
            // The row's mask has passed already, so a null here means that the command table has
            // no such command for the kind; the row then leaves no item.
            if (const CommandDef *command = ShownCommand(*row, kind))
                menu->Append(row->id, command->text, wxEmptyString,
                             command->checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            break;
        case Separator: menu->AppendSeparator(); break;
        case Popup: {
            auto *sub = new wxMenu;
            // Read before the call below moves the row past the sub-menu.
            const char *title = row->title;
            row = FillMenu(sub, row + 1, kind);
            menu->AppendSubMenu(sub, title);
            // FillMenu returned the row after the sub-menu's End row, and the loop's own step must
            // land on exactly that one.
            --row;
            break;
        }
        case ToolBarsPopup: menu->AppendSubMenu(MainMenu_CreateToolBarsMenu(), row->title); break;
        case End: break;
        }
    }
    return row + 1;
}

}  // namespace

wxMenuBar *MainMenu_CreateMenuBar(MenuKind kind)
{
    auto *bar = new wxMenuBar;
    // The name is the bar's only record of its kind. MainMenu_HelpResource parses it, so the
    // prefix and the plain decimal number must stay as they are.
    bar->SetName(wxString::Format("%s%d", kBarNamePrefix, static_cast<int>(kind)));
    // The table's last End row ends the loop, as it is the first top-level row that is no Popup.
    // Any other row kind at this level would cut the menu bar short.
    for (const MenuDef *row = kMainMenu; row->kind == Popup;) {
        if (!(row->kinds & MenuKindBit(kind))) {
            row = SkipPopup(row);
            continue;
        }
        auto *menu = new wxMenu;
        const char *title = row->title;
        row = FillMenu(menu, row + 1, kind);
        bar->Append(menu, title);
    }
    return bar;
}

int MainMenu_HelpResource(const wxMenuBar *bar)
{
    long kind = 0;
    const wxString name = bar ? bar->GetName() : wxString();
    // A null bar, a foreign name, a missing number and one out of range all fall back to kind 0,
    // which gives 168. "Menu2" gives the third entry, 173.
    if (!name.StartsWith(kBarNamePrefix) || !name.Mid(strlen(kBarNamePrefix)).ToLong(&kind) ||
        kind < 0 || kind >= static_cast<long>(MenuKind::Count))
        kind = 0;
    return kMenuResources[kind];
}

wxMenu *MainMenu_CreateToolBarsMenu()
{
    auto *menu = new wxMenu;
    FillMenu(menu, kToolBarsMenu, MenuKind::MainFrame);
    return menu;
}

void MainMenu_ReplaceItems(wxMenu *menu, size_t first, size_t count, const MenuEntries &entries)
{
    // Each Destroy moves the later items up, so the next one to go is again at 'first'. At least
    // 'count' items must stand there.
    for (size_t i = 0; i < count; ++i)
        menu->Destroy(menu->FindItemByPosition(first));
    size_t pos = first;
    for (const MenuEntry &entry : entries) {
        if (entry.IsSeparator())
            menu->InsertSeparator(pos++);
        else
            menu->Insert(pos++, KsCommandId(entry.id), MenuText(entry.text));
    }
}

size_t MainMenu_CountIds(const wxMenu *menu, size_t first, int first_id, int last_id)
{
    // The run ends at the first id outside the range, even if later ones fit: ids 10, 11, 50, 12
    // with the range 10..19 give 2. The result can thus go straight to MainMenu_ReplaceItems as
    // its count.
    size_t count = 0;
    for (size_t pos = first; pos < menu->GetMenuItemCount(); ++pos, ++count) {
        const int id = menu->FindItemByPosition(pos)->GetId();
        if (id < first_id || id > last_id)
            break;
    }
    return count;
}

wxMenu *MainMenu_FileNewMenu(wxMenuBar *bar)
{
    // Relies on kMainMenu starting with "&File" and that menu with "&New". The bar must hold its
    // menus at the time of the call.
    wxMenu *file = bar->GetMenu(0);
    wxMenuItem *item = file->FindItemByPosition(0);
    return item ? item->GetSubMenu() : nullptr;
}
