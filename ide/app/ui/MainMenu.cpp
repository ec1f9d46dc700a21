#include "app/ui/MainMenu.h"

#include <cstring>
#include <iterator>

#include <wx/menu.h>

#include "shell/ui/KsIds.h"

namespace {

// File names are bytes; those that are not UTF-8 are shown as ISO 8859-1.
wxString MenuText(const std::string &text)
{
    wxString utf8 = wxString::FromUTF8(text.data(), text.size());
    return utf8.empty() && !text.empty() ? wxString::From8BitData(text.data(), text.size()) : utf8;
}

enum ItemKind { Item, Check, Separator, Popup, ToolBarsPopup, End };

constexpr unsigned KindBit(MenuKind kind)
{
    return 1u << static_cast<unsigned>(kind);
}

// The menu resource of each kind, in the order of MenuKind: help ids are made from it.
constexpr int kMenuResources[] = {168, 212, 173, 169, 201, 203, 205, 204, 214};
static_assert(std::size(kMenuResources) == static_cast<size_t>(MenuKind::Count));
constexpr const char *kBarNamePrefix = "Menu";

constexpr unsigned kAllKinds = (1u << static_cast<unsigned>(MenuKind::Count)) - 1;
// The windows of a file the user saves.
constexpr unsigned kDocumentKinds =
    KindBit(MenuKind::ProgramEditor) | KindBit(MenuKind::DialogEditor);
// The windows of read-only text the user copies from and searches.
constexpr unsigned kReadOnlyTextKinds =
    KindBit(MenuKind::Output) | KindBit(MenuKind::Variables) | KindBit(MenuKind::CallStack);
// The dialog editor's tool windows act on the document of the dialog they show.
constexpr unsigned kDialogPanelKinds =
    KindBit(MenuKind::DialogProperties) | KindBit(MenuKind::DialogPalette);
constexpr unsigned kEditKinds = kDocumentKinds | kReadOnlyTextKinds | kDialogPanelKinds;
constexpr unsigned kProgramEditor = KindBit(MenuKind::ProgramEditor);
constexpr unsigned kDialogEditor = KindBit(MenuKind::DialogEditor);
// The windows of text lines the user searches.
constexpr unsigned kTextKinds = kProgramEditor | kReadOnlyTextKinds;

struct MenuDef {
    ItemKind kind;
    int id;
    const char *text;
    unsigned kinds = kAllKinds;  // the window kinds whose menus hold the row
};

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
    {Separator, 0, nullptr, kDocumentKinds | KindBit(MenuKind::DialogProperties)},
    {Item, ID_FILE_SAVE, "&Save", kDocumentKinds | KindBit(MenuKind::DialogProperties)},
    {Item, ID_FILE_SAVE_AS, "Save &As...", kDocumentKinds | KindBit(MenuKind::DialogProperties)},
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
    // Clipboard, undo and Delete keys stay with the focused control (the find box too), so
    // these rows carry no keys of their own.
    {Popup, 0, "&Edit", kEditKinds},
    {Item, ID_EDIT_UNDO, "&Undo", kDocumentKinds | kDialogPanelKinds},
    {Item, ID_EDIT_REDO, "&Redo", kDocumentKinds | kDialogPanelKinds},
    {Separator, 0, nullptr, kDocumentKinds},
    {Item, ID_EDIT_CUT, "Cu&t", kDocumentKinds},
    {Item, ID_EDIT_COPY, "&Copy"},
    {Item, ID_EDIT_PASTE, "&Paste", kDocumentKinds},
    {Item, ID_EDIT_DELETE, "&Delete", kDocumentKinds},
    {Item, ID_EDIT_SELECT_ALL, "Select &All"},
    {Separator, 0, nullptr, kProgramEditor},
    {Item, ID_EDIT_INDENT, "&Indent", kProgramEditor},
    {Item, ID_EDIT_OUTDENT, "&Outdent", kProgramEditor},
    {Separator, 0, nullptr, kTextKinds},
    {Item, ID_EDIT_FIND, "&Find...\tCtrl+F", kTextKinds},
    {Item, ID_EDIT_FIND_NEXT, "Find &Next\tF3", kTextKinds},
    {Item, ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kProgramEditor},
    {Item, ID_EDIT_GOTO_LINE, "&Go To Line...\tCtrl+G", kTextKinds},
    {Item, ID_EDIT_BOOKMARK, "&Bookmark...", kTextKinds},
    {Separator, 0, nullptr, kProgramEditor},
    {Item, ID_EDIT_LINEDRAW, "&Line Draw Characters...\tCtrl+L", kProgramEditor},
    {Item, ID_ATTR_INVERSE, "In&verse\tCtrl+1", kProgramEditor},
    {Item, ID_ATTR_BLINK, "Bl&ink\tCtrl+2", kProgramEditor},
    {Item, ID_ATTR_UNDERLINE, "&Underline\tCtrl+3", kProgramEditor},
    {Item, ID_ATTR_HALFBRIGHT, "&Halfbright\tCtrl+4", kProgramEditor},
    {Separator, 0, nullptr, kProgramEditor},
    {Item, ID_EDIT_PROPERTIES, "P&roperties...\tAlt+Enter", kProgramEditor},
    {Item, ID_EDIT_DESELECT_ALL, "D&eselect All", kDialogEditor},
    {Separator, 0, nullptr, kDialogEditor},
    {Check, ID_EDIT_VISIBLE, "&Visible", kDialogEditor},
    {Item, ID_EDIT_OBJECT_PROPERTIES, "&Object Properties...", kDialogEditor},
    {Item, ID_EDIT_OBJECT_PALETTE, "Object Pa&lette...", kDialogEditor},
    {Item, ID_EDIT_PROPERTIES, "D&ialog Properties...", kDialogEditor},
    {Separator, 0, nullptr, kDialogPanelKinds},
    {Item, ID_EDIT_PROPERTIES, "&Dialog Properties...", kDialogPanelKinds},
    {Item, ID_EDIT_OBJECT_PALETTE, "Object &Palette", KindBit(MenuKind::DialogProperties)},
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

// The row after the End row that closes the pop-up opened by 'row'.
const MenuDef *SkipPopup(const MenuDef *row)
{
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
        if (!(row->kinds & KindBit(kind))) {
            if (row->kind == Popup)
                row = SkipPopup(row) - 1;
            continue;
        }
        switch (row->kind) {
        case Item: menu->Append(row->id, row->text); break;
        case Check: menu->AppendCheckItem(row->id, row->text); break;
        case Separator: menu->AppendSeparator(); break;
        case Popup: {
            auto *sub = new wxMenu;
            const char *text = row->text;
            row = FillMenu(sub, row + 1, kind);
            menu->AppendSubMenu(sub, text);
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

wxMenuBar *MainMenu_CreateMenuBar(MenuKind kind)
{
    auto *bar = new wxMenuBar;
    bar->SetName(wxString::Format("%s%d", kBarNamePrefix, static_cast<int>(kind)));
    for (const MenuDef *row = kMainMenu; row->kind == Popup;) {
        if (!(row->kinds & KindBit(kind))) {
            row = SkipPopup(row);
            continue;
        }
        auto *menu = new wxMenu;
        const char *title = row->text;
        row = FillMenu(menu, row + 1, kind);
        bar->Append(menu, title);
    }
    return bar;
}

int MainMenu_HelpResource(const wxMenuBar *bar)
{
    long kind = 0;
    const wxString name = bar ? bar->GetName() : wxString();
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
    wxMenu *file = bar->GetMenu(0);
    wxMenuItem *item = file->FindItemByPosition(0);
    return item ? item->GetSubMenu() : nullptr;
}
