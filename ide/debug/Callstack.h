// The call stack: one read-only text of the calls active where the program stopped, one line
// per call with a link to its location. The text lives for the whole process, so the window
// shows the last call stack as soon as it opens; the debugger fills it after every stop while
// the window is open.
#pragma once

#include <cstdint>

#include "debug/DebugLocation.h"

class TextObj;

// The window layer's side; without one (no display) the window only counts as open.
class CallstackWindow {
public:
    virtual bool IsVisible() = 0;
    // Brings the window up, opening it when needed.
    virtual void Activate() = 0;
    virtual void Close() = 0;
    // The text changed: the open view follows it.
    virtual void TextChanged() = 0;

protected:
    ~CallstackWindow() = default;
};

void Callstack_SetWindow(CallstackWindow *window);

// The process-wide text: read-only, without undo, never without a line.
TextObj &Callstack_Text();

bool Callstack_IsVisible();
// Opening reads the call stack when the window was closed and the debugger is idle.
void Callstack_Show(bool show);
void Callstack_Activate();
void Callstack_Clear();
void Callstack_AddLine(const DebugLocation &location);
// The location linked to a line of the text; null for a line without one.
const DebugLocation *Callstack_LocationOf(std::uint32_t line_idx);
// The double click on a line: its statement is shown in its program, without the
// current-statement mark. True when it was shown.
bool Callstack_ShowLine(std::uint32_t line_idx);
