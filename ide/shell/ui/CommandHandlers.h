// A window's part in the commands of the table that it handles: what each runs, and when it
// is enabled and checked. Every window binds its commands through Commands_Bind, so that a
// command is run, enabled and checked in one row.
#pragma once

#include <functional>
#include <initializer_list>

#include "shell/ui/MenuKind.h"

class wxEvtHandler;
class wxKeyEvent;

struct CommandHandler {
    int id;
    std::function<void()> run;                // null: the window decides only the state
    std::function<bool()> enabled = nullptr;  // null: always
    std::function<bool()> checked = nullptr;  // null: the window sets no check mark
};

void Commands_Bind(wxEvtHandler &window, std::initializer_list<CommandHandler> handlers);
// Runs the command that the typed key runs in a window of the kind (the command table's keys)
// while the window enables it. True when the window handles that command: a disabled command's key
// is then used up and does nothing, as a greyed menu row's key. False leaves the key to the
// menus.
bool Commands_RunKeyOf(wxEvtHandler &window, const wxKeyEvent &event, MenuKind kind);
