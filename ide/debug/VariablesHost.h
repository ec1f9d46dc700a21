// What the Variables and Call Stack windows need from the main frame: whether the debugger
// may take a request now, the busy mark while they send one, the status bar, the beep, and a
// way to run a request after the control's event handler has returned. The window layer
// installs the IDE's; without one, the debugger counts as idle whenever a session exists,
// messages go nowhere and posted work runs at once.
#pragma once

#include <functional>
#include <string>

class DebugWindowHost {
public:
    // A debug session exists and no debug command is in progress.
    virtual bool DebuggerIdle() = 0;
    virtual void SetDebuggerBusy(bool busy) = 0;
    virtual void ShowInfo(const std::string &text) = 0;
    virtual void ShowError(const std::string &text) = 0;
    virtual void Beep() = 0;
    // Runs the work once the current event is handled: a request waits for the server in a
    // nested loop, and a control that closes during that wait must not be under it.
    virtual void Post(std::function<void()> work) = 0;

protected:
    ~DebugWindowHost() = default;
};

void DebugWindow_SetHost(DebugWindowHost *host);
DebugWindowHost &DebugWindow_Host();

// Runs one debugger request with the main frame marked busy; after a failure the session is
// checked. False when the request failed.
bool DebugWindow_Request(const std::function<bool()> &request);
