// The call stack window's operations as the debugger uses them. This version keeps the
// lines without a window; the call stack window shows them.
#pragma once

#include <string>
#include <vector>

#include "server/DebugLocation.h"

struct CallstackLine {
    std::string text;
    DebugLocation location;
};

bool Callstack_IsOpen();
void Callstack_SetOpen(bool open);
void Callstack_Clear();
void Callstack_Append(const DebugLocation &location);
// Opens the window (the stop it shows is visible there).
void Callstack_Show();
const std::vector<CallstackLine> &Callstack_Lines();
