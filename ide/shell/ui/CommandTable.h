// Every command of the IDE's menus, tool bars and context menus, declared once: its menu text
// and key, its tool-bar tip and picture, whether it shows a checked state, whether a document
// view handles it, and the window kinds whose menus carry it. The menus, the tool bars, the
// context menus and the document manager read this table; the menu and bar layouts name
// commands by id only. A command's help topic is its number (KsCommandNumber) above the
// command help base.
#pragma once

#include <initializer_list>
#include <span>

#include "shell/ui/MenuKind.h"

class wxMenu;
class wxMenuItem;

constexpr unsigned MenuKindBit(MenuKind kind)
{
    return 1u << static_cast<unsigned>(kind);
}

inline constexpr unsigned kAllMenuKinds = (1u << static_cast<unsigned>(MenuKind::Count)) - 1;
inline constexpr unsigned kProgramEditorKind = MenuKindBit(MenuKind::ProgramEditor);
inline constexpr unsigned kDialogEditorKind = MenuKindBit(MenuKind::DialogEditor);
inline constexpr unsigned kExplorerKind = MenuKindBit(MenuKind::Explorer);
// The windows of a file the user saves.
inline constexpr unsigned kDocumentKinds = kProgramEditorKind | kDialogEditorKind;
// The windows of read-only text the user copies from and searches.
inline constexpr unsigned kReadOnlyTextKinds = MenuKindBit(MenuKind::Output) |
                                               MenuKindBit(MenuKind::Variables) |
                                               MenuKindBit(MenuKind::CallStack);
// The dialog editor's tool windows act on the document of the dialog they show.
inline constexpr unsigned kDialogPanelKinds =
    MenuKindBit(MenuKind::DialogProperties) | MenuKindBit(MenuKind::DialogPalette);
inline constexpr unsigned kEditKinds = kDocumentKinds | kReadOnlyTextKinds | kDialogPanelKinds;
// The windows of text lines the user searches.
inline constexpr unsigned kTextKinds = kProgramEditorKind | kReadOnlyTextKinds;

struct CommandDef {
    int id;
    const char *text = nullptr;     // menu text with its mnemonic and "\t" key; null: no menu row
    const char *tip = nullptr;      // tool-bar tip; null: no button
    const char *art = nullptr;      // the desktop theme's picture for the button
    const char *picture = nullptr;  // our own picture (res/tools/<name>.svg) when no art fits
    bool checkable = false;  // an option switched on and off: a check item and a toggle button
    // A command that runs for a while: its button shows it pressed meanwhile, its menu row is
    // a plain item (a check box there would read as an option).
    bool shows_running = false;
    // A document view handles it: with no view that does, it is disabled.
    bool view = false;
    unsigned kinds = kAllMenuKinds;  // the windows whose menus carry it
    // The text while the command would undo the state it names (Collapse for Expand).
    const char *undo_text = nullptr;
    // Keys the focused window runs it by, beside the menu text's own: blank-separated names
    // ("Ctrl+C Ctrl+Insert"). They are no menu accelerators, which would take the keys from
    // the edit fields.
    const char *keys = nullptr;

    bool ButtonToggles() const { return checkable || shows_running; }
};

// Every command; one command may have rows for different kinds, each with its own text.
std::span<const CommandDef> Commands_All();
// The command's row for the window kind, or its first row with no kind given; null if none.
const CommandDef *Commands_Find(int id);
const CommandDef *Commands_Find(int id, MenuKind kind);
// The command that the key (wxMOD_* modifiers, key code) runs in a window of the kind, by its
// menu text's key or its own keys; 0 if none.
int Commands_OfKey(MenuKind kind, int modifiers, int key_code);

// Context menus: a command's row as the kind's menus name it with its key (its undo text
// when 'undoes'); a list of them, 0 standing for a separator.
wxMenuItem *Commands_AppendTo(wxMenu &menu, int id, MenuKind kind, bool undoes = false);
void Commands_FillMenu(wxMenu &menu, std::initializer_list<int> ids, MenuKind kind);
