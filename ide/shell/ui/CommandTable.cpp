/*
 * Holds the command table and the lookups over it: by id, by id and window kind, and by key.
 * Lookups scan from the top and stop at the first fitting row, so row order decides whenever one
 * id has several rows. A row's kind bits choose both the wording a window's menu shows and the
 * keys that window answers to. Context menus are built from the same rows: the builder takes the
 * row for the kind, or else the first row of the id, and joins its label and key again. The table
 * is constant, so nothing here has to be set up or called first.
 */
#include "shell/ui/CommandTable.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/menu.h>

#include "platform/Diag.h"
#include "shell/ui/KsIds.h"

namespace {

// Has its own name because the property list takes part in saving, while the palette, the other
// dialog tool window, does not.
constexpr unsigned kDialogPropertiesKind = MenuKindBit(MenuKind::DialogProperties);
// For Save and Save As. The kinds also limit the keys: Ctrl+S finds no command in an Output
// window, because the Save row lacks that window's bit.
constexpr unsigned kSavedKinds = kDocumentKinds | kDialogPropertiesKind;
// Wider than the kinds for saving: both dialog tool windows carry Undo and Redo, the palette
// included. The read-only text windows stay out, so Ctrl+Z finds nothing there.
constexpr unsigned kUndoKinds = kDocumentKinds | kDialogPanelKinds;
// An explorer has nothing to print.
constexpr unsigned kPrintingKinds = kAllMenuKinds & ~kExplorerKind;
// The windows whose text has lines to go to: the Variables window's rows have no numbers.
constexpr unsigned kLineKinds = kTextKinds & ~MenuKindBit(MenuKind::Variables);

// In the order of the menus, then the commands of the bars and context menus alone.
const CommandDef kCommands[] = {
    // File
    {.id = ID_FILE_NEW, .tip = "New", .art = wxART_NEW},
    {.id = ID_FILE_OPEN, .text = "&Open...\tCtrl+O", .tip = "Open", .art = wxART_FILE_OPEN},
    {.id = ID_FILE_SAVE,
     .text = "&Save",
     .tip = "Save",
     .art = wxART_FILE_SAVE,
     .view = true,
     .kinds = kSavedKinds,
     .keys = "Ctrl+S"},
    {.id = ID_FILE_SAVE_AS, .text = "Save &As...", .view = true, .kinds = kSavedKinds},
    {.id = ID_FILE_SAVE_ALL, .text = "&Save A&ll", .tip = "Save All", .picture = "save-all"},
    {.id = ID_FILE_PAGE_SETUP, .text = "Pa&ge Setup..."},
    {.id = ID_FILE_PRINT_SETUP, .text = "P&rint Setup...", .kinds = kPrintingKinds},
    {.id = ID_FILE_PRINT_PREVIEW, .text = "Print Pre&view", .view = true, .kinds = kPrintingKinds},
    {.id = ID_FILE_PRINT, .text = "&Print...\tCtrl+P", .view = true, .kinds = kPrintingKinds},
    {.id = ID_RECENT_FIRST, .text = "Recent File"},
    {.id = ID_APP_EXIT, .text = "E&xit"},

    // Edit. Clipboard, undo and Delete keys stay with the focused control (the find box
    // too), so these rows carry no menu keys: the windows that handle them run their keys.
    {.id = ID_EDIT_UNDO,
     .text = "&Undo",
     .tip = "Undo",
     .art = wxART_UNDO,
     .view = true,
     .kinds = kUndoKinds,
     .keys = "Ctrl+Z Alt+Back"},
    {.id = ID_EDIT_REDO,
     .text = "&Redo",
     .tip = "Redo",
     .art = wxART_REDO,
     .view = true,
     .kinds = kUndoKinds,
     .keys = "Ctrl+Y"},
    {.id = ID_EDIT_CUT,
     .text = "Cu&t",
     .tip = "Cut",
     .art = wxART_CUT,
     .view = true,
     .kinds = kDocumentKinds,
     .keys = "Ctrl+X Shift+Delete"},
    {.id = ID_EDIT_COPY,
     .text = "&Copy",
     .tip = "Copy",
     .art = wxART_COPY,
     .view = true,
     .keys = "Ctrl+C Ctrl+Insert"},
    {.id = ID_EDIT_PASTE,
     .text = "&Paste",
     .tip = "Paste",
     .art = wxART_PASTE,
     .view = true,
     .kinds = kDocumentKinds,
     .keys = "Ctrl+V Shift+Insert"},
    {.id = ID_EDIT_DELETE, .text = "&Delete", .view = true, .kinds = kDocumentKinds},
    {.id = ID_EDIT_SELECT_ALL, .text = "Select &All", .view = true, .keys = "Ctrl+A"},
    {.id = ID_EDIT_INDENT,
     .text = "&Indent",
     .tip = "Indent",
     .picture = "indent",
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_EDIT_OUTDENT,
     .text = "&Outdent",
     .tip = "Outdent",
     .picture = "outdent",
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_EDIT_FIND,
     .text = "&Find...\tCtrl+F",
     .tip = "Find",
     .art = wxART_FIND,
     .view = true,
     .kinds = kTextKinds},
    {.id = ID_EDIT_FIND_NEXT, .text = "Find &Next\tF3", .view = true, .kinds = kTextKinds},
    {.id = ID_EDIT_REPLACE,
     .text = "R&eplace...\tCtrl+H",
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_EDIT_GOTO_LINE, .text = "&Go To Line...\tCtrl+G", .view = true, .kinds = kLineKinds},
    {.id = ID_EDIT_BOOKMARK, .text = "&Bookmark...", .view = true, .kinds = kTextKinds},
    {.id = ID_EDIT_LINEDRAW,
     .text = "&Line Draw Characters...\tCtrl+L",
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_ATTR_INVERSE,
     .text = "In&verse\tCtrl+1",
     .tip = "Inverse",
     .picture = "inverse",
     .checkable = true,
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_ATTR_BLINK,
     .text = "Bl&ink\tCtrl+2",
     .tip = "Blink",
     .picture = "blink",
     .checkable = true,
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_ATTR_UNDERLINE,
     .text = "&Underline\tCtrl+3",
     .tip = "Underline",
     .picture = "underline",
     .checkable = true,
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_ATTR_HALFBRIGHT,
     .text = "&Halfbright\tCtrl+4",
     .tip = "Halfbright",
     .picture = "halfbright",
     .checkable = true,
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_EDIT_PROPERTIES,
     .text = "P&roperties...\tAlt+Enter",
     .view = true,
     .kinds = kProgramEditorKind},
    {.id = ID_EDIT_PROPERTIES,
     .text = "D&ialog Properties...",
     .view = true,
     .kinds = kDialogEditorKind,
     .keys = "Alt+Enter"},
    {.id = ID_EDIT_PROPERTIES,
     .text = "&Dialog Properties...",
     .view = true,
     .kinds = kDialogPanelKinds},
    {.id = ID_EDIT_DESELECT_ALL, .text = "D&eselect All", .kinds = kDialogEditorKind},
    {.id = ID_EDIT_VISIBLE, .text = "&Visible", .checkable = true, .kinds = kDialogEditorKind},
    {.id = ID_EDIT_OBJECT_PROPERTIES, .text = "&Object Properties...", .kinds = kDialogEditorKind},
    {.id = ID_EDIT_OBJECT_PALETTE, .text = "Object Pa&lette...", .kinds = kDialogEditorKind},
    {.id = ID_EDIT_OBJECT_PALETTE, .text = "Object &Palette", .kinds = kDialogPropertiesKind},

    // View, with the tool-bar switches of its ToolBars sub-menu
    {.id = ID_TOOLBAR_FILE, .text = "&File", .checkable = true},
    {.id = ID_TOOLBAR_EDIT, .text = "&Edit", .checkable = true},
    {.id = ID_TOOLBAR_ATTRIBUTES, .text = "&Attributes", .checkable = true},
    {.id = ID_TOOLBAR_VIEW, .text = "&View", .checkable = true},
    {.id = ID_TOOLBAR_PROGRAM, .text = "&Program", .checkable = true},
    {.id = ID_TOOLBAR_WINDOW, .text = "&Window", .checkable = true},
    {.id = ID_VIEW_STATUS_BAR, .text = "&Status Bar", .checkable = true},
    {.id = ID_APP_PROPERTIES, .text = "&Application Properties...\tAlt+0"},
    {.id = ID_VIEW_BROWSE,
     .text = "&Browse\tAlt+1",
     .tip = "Browse",
     .picture = "browse",
     .checkable = true},
    {.id = ID_VIEW_OUTPUT,
     .text = "&Output\tAlt+2",
     .tip = "Output",
     .picture = "output",
     .checkable = true},
    {.id = ID_VIEW_WATCH,
     .text = "&Watch\tAlt+3",
     .tip = "Watch",
     .picture = "watch",
     .checkable = true},
    {.id = ID_VIEW_VARIABLES,
     .text = "&Variables\tAlt+4",
     .tip = "Variables",
     .picture = "variables",
     .checkable = true},
    {.id = ID_VIEW_CALLSTACK,
     .text = "&Call stack\tAlt+5",
     .tip = "Call stack",
     .picture = "callstack",
     .checkable = true},

    // Program
    {.id = ID_PROG_COMPILE,
     .text = "&Compile\tF7",
     .tip = "Compile",
     .picture = "compile",
     .view = true},
    {.id = ID_DEBUG_RUN,
     .text = "&Run/Continue\tF5",
     .tip = "Run/Continue",
     .picture = "run",
     .shows_running = true},
    {.id = ID_DEBUG_HALT,
     .text = "&Halt\tCtrl+F5",
     .tip = "Halt",
     .picture = "halt",
     .shows_running = true},
    {.id = ID_DEBUG_STOP, .text = "&Stop\tShift+F5", .tip = "Stop", .picture = "stop"},
    {.id = ID_DEBUG_STEP_INTO,
     .text = "Step &into\tF11",
     .tip = "Step into",
     .picture = "step-into",
     .shows_running = true},
    {.id = ID_DEBUG_STEP_OVER,
     .text = "Step &over\tF10",
     .tip = "Step over",
     .picture = "step-over",
     .shows_running = true},
    {.id = ID_DEBUG_STEP_OUT,
     .text = "Step o&ut\tShift+F11",
     .tip = "Step out",
     .picture = "step-out",
     .shows_running = true},
    {.id = ID_DEBUG_RUN_TO_CURSOR,
     .text = "Run to &cursor\tCtrl+F10",
     .tip = "Run to cursor",
     .picture = "run-to-cursor",
     .view = true},
    {.id = ID_DEBUG_TOGGLE_BREAKPOINT,
     .text = "Insert/Remove &Breakpoint\tF9",
     .tip = "Insert/Remove Breakpoint",
     .picture = "breakpoint",
     .view = true},
    {.id = ID_DEBUG_BREAKPOINTS, .text = "&Edit Breakpoints...\tShift+F9"},
    // The main frame handles it too while no view is active.
    {.id = ID_DEBUG_REMOVE_BREAKPOINTS,
     .text = "Remove &all Breakpoints\tCtrl+Shift+F9",
     .tip = "Remove all Breakpoints",
     .picture = "remove-breakpoints"},
    {.id = ID_DEBUG_TRACE, .text = "&Trace\tCtrl+Shift+F5", .checkable = true},

    // Window
    {.id = ID_EXPLORE_NEW, .text = "&Open New Explore Window"},
    {.id = ID_WINDOW_NEW,
     .text = "&New Window",
     .tip = "New Window",
     .picture = "window-new",
     .view = true},
    {.id = ID_WINDOW_CASCADE, .text = "&Cascade", .tip = "Cascade", .picture = "cascade"},
    {.id = ID_WINDOW_TILE_HORZ,
     .text = "Tile &Horizontally",
     .tip = "Tile Horizontally",
     .picture = "tile-horz"},
    {.id = ID_WINDOW_TILE_VERT,
     .text = "Tile &Vertically",
     .tip = "Tile Vertically",
     .picture = "tile-vert"},

    // Help
    {.id = ID_HELP_FINDER, .text = "&Help Topics"},
    {.id = ID_APP_ABOUT, .text = "&About Kestrel IDE..."},

    // The Edit and Window bars' own buttons
    {.id = ID_EDIT_FIND_IN_FILES, .tip = "Find in Files", .art = wxART_FIND, .view = true},
    {.id = ID_EDIT_TOGGLE_BOOKMARK,
     .tip = "Toggle Bookmark",
     .picture = "toggle-bookmark",
     .view = true},
    {.id = ID_EDIT_NEXT_BOOKMARK, .tip = "Next Bookmark", .art = wxART_GO_DOWN, .view = true},
    {.id = ID_EDIT_PREV_BOOKMARK, .tip = "Previous Bookmark", .art = wxART_GO_UP, .view = true},
    {.id = ID_EDIT_CLEAR_BOOKMARKS, .tip = "Clear Bookmarks", .art = wxART_DELETE, .view = true},
    // A program's frame splits its window; the document manager must not grey it first.
    {.id = ID_WINDOW_SPLIT, .tip = "Split", .picture = "split"},

    // The explorers' own commands, on their menus and their tool bar
    {.id = ID_EXPLORE_NEW_FOLDER,
     .text = "New F&older",
     .tip = "New Folder",
     .art = wxART_NEW_DIR,
     .kinds = kExplorerKind},
    {.id = ID_EXPLORE_UP_ONE_LEVEL,
     .text = "&Up One Level",
     .tip = "Up One Level",
     .art = wxART_GO_DIR_UP,
     .kinds = kExplorerKind},
    {.id = ID_EXPLORE_LARGE_ICONS,
     .text = "Lar&ge Icons",
     .tip = "Large Icons",
     .picture = "large-icons",
     .checkable = true,
     .kinds = kExplorerKind},
    {.id = ID_EXPLORE_SMALL_ICONS,
     .text = "S&mall Icons",
     .tip = "Small Icons",
     .picture = "small-icons",
     .checkable = true,
     .kinds = kExplorerKind},
    {.id = ID_EXPLORE_LIST,
     .text = "&List",
     .tip = "List",
     .picture = "list",
     .checkable = true,
     .kinds = kExplorerKind},
    {.id = ID_EXPLORE_DETAILS,
     .text = "&Details",
     .tip = "Details",
     .picture = "details",
     .checkable = true,
     .kinds = kExplorerKind},

    // The context menus of the Variables window and of the dialog's property list
    {.id = ID_VARIABLE_EDIT, .text = "&Edit\tEnter", .kinds = MenuKindBit(MenuKind::Variables)},
    {.id = ID_VARIABLE_EXPAND,
     .text = "&Expand\tSpace",
     .kinds = MenuKindBit(MenuKind::Variables),
     .undo_text = "Collaps&e\tSpace"},
    {.id = ID_DLGPROP_EDIT,
     .text = "&Edit\tEnter",
     .kinds = MenuKindBit(MenuKind::DialogProperties)},
    {.id = ID_DLGPROP_EXPAND,
     .text = "&Expand\tSpace",
     .kinds = MenuKindBit(MenuKind::DialogProperties),
     .undo_text = "Collaps&e\tSpace"},
    {.id = ID_DLGPROP_RESTORE,
     .text = "&Restore Default Value\tDel",
     .kinds = MenuKindBit(MenuKind::DialogProperties)},

    // The browse tree's node menus; no window's menus carry them.
    {.id = ID_XREF_EXPAND, .text = "&Expand\tSpace", .kinds = 0, .undo_text = "Collaps&e\tSpace"},
    {.id = ID_XREF_CLOSE, .text = "Close", .kinds = 0},
    {.id = ID_XREF_DELETE, .text = "&Delete", .kinds = 0},
    {.id = ID_XREF_VISIBLE, .text = "&Visible", .checkable = true, .kinds = 0},
    {.id = ID_XREF_PROPERTIES, .text = "&Properties...", .kinds = 0},
    {.id = ID_XREF_PALETTE, .text = "&Object Palette...", .kinds = 0},

    // The editor views' context menus
    {.id = ID_VIEW_LINE_WRAP, .text = "Line &wrap", .checkable = true, .view = true},
    {.id = ID_VIEW_AUTO_SCROLL, .text = "A&uto-Scroll", .checkable = true, .view = true},
    {.id = ID_VIEW_CLEAR_OUTPUT, .text = "C&lear Output Window", .view = true},

    // The Edit bar's find box and the status bar's overwrite pane follow the active view.
    {.id = ID_EDIT_FIND_BOX, .view = true},
    {.id = ID_INDICATOR_OVR, .view = true},
};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and copies nothing.
// A caller that walks it meets some ids more than once, such as ID_EDIT_PROPERTIES with its three
// rows, and must allow for that.
std::span<const CommandDef> Commands_All()
{
    return kCommands;
}

// Ignores the kinds, so it also finds the browse tree's rows, whose kinds are 0. For an id with
// several rows the topmost wins: ID_EDIT_PROPERTIES gives the program editor's "P&roperties..."
// and not a dialog wording. Moving such rows changes what callers get.
const CommandDef *Commands_Find(int id)
{
    for (const CommandDef &command : kCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

namespace {

// Whether one of the blank-separated key names is the key.
bool NamesKey(const wxString &names, int modifiers, int key_code)
{
    // One command may have several keys: "Ctrl+Z Alt+Back" is tried as Ctrl+Z, then as Alt+Back.
    // Blanks separate the names, so a name must not contain one.
    for (const wxString &name : wxSplit(names, ' ')) {
        wxAcceleratorEntry entry;
        // An empty name, as from a row without a menu key, matches nothing. The modifiers must be
        // equal, not merely included: Ctrl+Shift+F5 is Trace and must not also run Halt, which is
        // Ctrl+F5. Comparing them directly works because the accelerator flags for Alt, Ctrl and
        // Shift have the same values as the wxMOD_ ones.
        if (!name.empty() && entry.FromString(name) && entry.GetFlags() == modifiers &&
            entry.GetKeyCode() == key_code)
            return true;
    }
    return false;
}

}  // namespace

// Shift+Insert in a program editor passes over rows until Paste: its text has no key, but the
// second name in its keys fits, so ID_EDIT_PASTE is returned. In an Output window the Paste row is
// skipped for its kinds and the result is 0. A hit does not mean the window handles the command;
// Commands_RunKeyOf asks the window that afterwards. Two commands sharing a key need separate
// kinds, or the lower row is never reached.
int Commands_OfKey(MenuKind kind, int modifiers, int key_code)
{
    for (const CommandDef &command : kCommands) {
        // Rows with kinds 0 drop out here for every window, so the Space of the browse tree's
        // Expand is never found by this search.
        if (!(command.kinds & MenuKindBit(kind)))
            continue;
        // Rows for tool-bar buttons alone have a null text, so that is tested before a string is
        // made of it. "Find &Next\tF3" yields "F3"; a text without a tab yields an empty key.
        const wxString menu_key = command.text ? wxString(command.text).AfterFirst('\t') : "";
        // Either source is enough. Rows whose keys must stay out of the menu bar, such as Copy,
        // are found through the second test alone.
        if (NamesKey(menu_key, modifiers, key_code) ||
            (command.keys && NamesKey(command.keys, modifiers, key_code)))
            return command.id;
    }
    // Zero is free to mean "no command" as long as no command has it as its id; Commands_FillMenu
    // relies on the same rule.
    return 0;
}

// Picks the wording for one window: ID_EDIT_OBJECT_PALETTE is "Object Pa&lette..." for the dialog
// editor and "Object &Palette" for its property list. Null means either an unknown id or one that
// no row carries for this kind, so rows with kinds 0 are never found here.
const CommandDef *Commands_Find(int id, MenuKind kind)
{
    for (const CommandDef &command : kCommands)
        if (command.id == id && (command.kinds & MenuKindBit(kind)))
            return &command;
    return nullptr;
}

// The menu owns the returned item; the caller may use the pointer to adjust it but must not delete
// it.
wxMenuItem *Commands_AppendTo(wxMenu &menu, int id, MenuKind kind, bool undoes)
{
    // The row for the kind comes first, for its wording and key. The fallback serves commands that
    // no window's menus carry, such as the browse tree's ID_XREF_CLOSE.
    const CommandDef *command = Commands_Find(id, kind);
    if (!command)
        command = Commands_Find(id);
    // The lines below use these pointers without further tests. A button-only command such as
    // ID_FILE_NEW has no text and cannot go into a menu, and 'undoes' needs a row with an undo
    // text.
    KS_ASSERT(command && command->text && (!undoes || command->undo_text));
    // Only the label is taken here. The key comes from the normal text even when 'undoes' is set,
    // so "Collaps&e" is paired with the Space of "&Expand\tSpace", and the key written in the undo
    // text is not read.
    const wxString text = wxString(undoes ? command->undo_text : command->text).BeforeFirst('\t');
    // The key is shown as in the menu bar; a pop-up menu takes no key from the window.
    wxString key = wxString(command->text).AfterFirst('\t');
    // A menu row has room for one key, so the first name is shown: Undo displays Ctrl+Z, though
    // Alt+Back works too. Put the principal key first in a row's keys.
    if (key.empty() && command->keys)
        key = wxString(command->keys).BeforeFirst(' ');
    // The tab makes the toolkit set the key apart from the label, as in "&Copy\tCtrl+C"; without a
    // key it is left out. A command that merely shows it is running gets a plain item, which must
    // not be given a check mark.
    return menu.Append(id, key.empty() ? text : text + '\t' + key, wxEmptyString,
                       command->checkable ? wxITEM_CHECK : wxITEM_NORMAL);
}

// Rows appear in the order of the ids: Cut, Copy, 0, Select All gives two rows, a line and a row.
// Separators are added exactly as listed, even at the ends or doubled. The normal text is used
// throughout, so a menu that needs an undo text must add that row through Commands_AppendTo.
void Commands_FillMenu(wxMenu &menu, std::initializer_list<int> ids, MenuKind kind)
{
    for (int id : ids) {
        if (id == 0)
            menu.AppendSeparator();
        else
            Commands_AppendTo(menu, id, kind);
    }
}
