// A window's part in the commands of the table that it handles: what each runs, and when it
// is enabled and checked. Every window binds its commands through Commands_Bind, so that a
// command is run, enabled and checked in one row.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>

class wxEvtHandler;
class wxKeyEvent;

struct CommandHandler {
    int id;
    std::function<void()> run;                // null: the window decides only the state
    std::function<bool()> enabled = nullptr;  // null: always
    std::function<bool()> checked = nullptr;  // null: the window sets no check mark
};

void Commands_Bind(wxEvtHandler &window, std::initializer_list<CommandHandler> handlers);
// Runs the command as a menu key does: only while the window's handler enables it. False
// when it is disabled.
bool Commands_RunKey(wxEvtHandler &window, int id);

// A key of a window that runs one of its commands, as a menu's key does.
struct CommandKey {
    int modifiers;
    int key;
    int command;
};

// Runs the command of the typed key through Commands_RunKey. True when the key is one of
// them: a disabled command's key is used up and does nothing, as a greyed menu row's key.
bool Commands_RunKeyOf(wxEvtHandler &window, const wxKeyEvent &event,
                       std::span<const CommandKey> keys);
