// The connection code's event source in the IDE: socket readiness through the toolkit's
// loop (wxEventLoopBase::AddSourceForFD, in place of the socket message), wxTimer timers, and
// waits in a nested wxGUIEventLoop that keeps painting and lets the user cancel. One serves
// every connection.
#pragma once

#include <map>
#include <memory>

#include "server/SrvEventSource.h"

class wxEventLoopSource;
class wxTimer;

class SrvWnd final : public SrvEventSource {
public:
    SrvWnd();
    ~SrvWnd() override;

    void Watch(int fd, bool readable, bool writable, SrvFdHandler *handler) override;
    int StartTimer(int interval_ms, bool repeat, std::function<void()> callback) override;
    void StopTimer(int id) override;
    bool WaitUntil(const std::function<bool()> &done) override;
    void Wake() override;

    // Ends every wait with false from now on (the application is closing).
    void RequestQuit() { m_quit = true; }

private:
    class FdWatch;
    void FireTimer(int id);

    std::map<int, std::unique_ptr<FdWatch>> m_watches;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    int m_nextTimerId = 0;
    bool m_quit = false;
};

// Makes the toolkit's loop the connections' event source (application start).
void SrvWnd_Install();
// Ends every wait, closes every connection and returns to the built-in loop (application exit).
void SrvWnd_Uninstall();
