// The variables window's operations as the debugger uses them. This version keeps the rows
// without a window; the variables window shows them and merges by its own rules.
#pragma once

#include <memory>
#include <vector>

#include "server/DebugElement.h"

bool Variables_IsOpen();
void Variables_SetOpen(bool open);
void Variables_Clear();
bool Variables_IsEmpty();
// Marks every top-level row stale and removes the changed highlights.
void Variables_MarkStale();
// Hands a new element to the window: a new child of parent when index < 0, merged below the
// parent's row at that index when index >= 0, merged into (or appended to) the top level
// when parent is null. False when the window does not take it.
bool Variables_Take(DebugElement *parent, int index, std::unique_ptr<DebugElement> element);
// The rows directly below parent (the top level for null).
std::vector<DebugElement *> Variables_Children(DebugElement *parent);
void Variables_RemoveStale();
