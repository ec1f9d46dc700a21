// The Variables window's operations. The tree lives here, apart from the window: the
// debugger's element requests merge into it, the window shows it while it is open, and it
// waits parked while the window is closed.
#pragma once

#include <memory>
#include <string>

#include "debug/VariableTree.h"

VariableTree &Variables_Tree();

// The window tells when it opens and closes; the debugger reads elements only while open.
bool Variables_IsVisible();
void Variables_SetVisible(bool visible);
// Drops the whole tree (a new session, a stop in another program or segment).
void Variables_Clear();

// The hooks of the debugger's element request.
void Variables_MarkAllStale();
bool Variables_IsEmpty();
void Variables_InsertRow(std::unique_ptr<Variable> var);
// False when the row refused the new value; the status bar says so.
bool Variables_Merge(std::unique_ptr<Variable> var, Variable *parent);
void Variables_AddChild(Variable *parent, std::unique_ptr<Variable> var);
bool Variables_RefreshExpanded(Variable *parent, int parent_row);
void Variables_RemoveStale();

// A stop was reported while the window was closed, or its report failed before the
// variables were read: the tree is out of date.
void Variables_MarkOutdated();
// Reads the top level anew (the debugger marked busy by the caller). A failure is shown in
// the status bar.
bool Variables_ReadTopLevel();
// Why the window shows what it shows when that is not this stop's variables: nothing read
// at this stop, a failed read, or a stop without variables. Empty otherwise.
std::string Variables_Note();
// The window was opened: the top level is read when the tree is empty or out of date and
// the debugger is idle.
void Variables_Opened();
// The Refresh command: the tree is read anew while idle, otherwise a beep. True when read.
bool Variables_Refresh();

// Shows or hides a container's members; reading them first needs an idle debugger.
bool Variables_Toggle(Variable *var);
// The same once the window's current event is handled, when the element is still shown.
void Variables_ToggleLater(Variable *var);
// True when the value may be edited now (a scalar, the debugger idle; else a beep).
bool Variables_BeginEdit(Variable *var);
// Gives the edited text to the element and sends it; a refusal, a busy debugger or a failed
// request puts the old value back, with the status-bar error and a beep.
bool Variables_CommitEdit(Variable *var, const std::string &text);
// The same once the window's current event is handled, when the element is still shown.
void Variables_CommitLater(Variable *var, std::string text);
void Variables_EndEdit(Variable *var);
