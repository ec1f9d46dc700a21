/*
 * Keeps a pointer to the installed host, falling back to a plain one so that it is never null, and
 * brackets each request with the busy mark.
 */
#include "debug/VariablesHost.h"

#include "debug/Debugger.h"

namespace {

class PlainHost final : public DebugWindowHost {
public:
    bool DebuggerIdle() override { return DebugQueue && !m_busy; }
    void SetDebuggerBusy(bool busy) override { m_busy = busy; }
    void ShowInfo(const std::string &) override {}
    void ShowError(const std::string &) override {}
    void Beep() override {}
    void Post(std::function<void()> work) override { work(); }

private:
    bool m_busy = false;
};

PlainHost g_plain;
DebugWindowHost *g_host = &g_plain;

}  // namespace

void DebugWindow_SetHost(DebugWindowHost *host)
{
    g_host = host ? host : &g_plain;
}

DebugWindowHost &DebugWindow_Host()
{
    return *g_host;
}

bool DebugWindow_Request(const std::function<bool()> &request)
{
    // The reference is held so that the busy mark is cleared on the host that received it, even if
    // another is installed during the request.
    DebugWindowHost &host = DebugWindow_Host();
    host.SetDebuggerBusy(true);
    const bool done = request();
    host.SetDebuggerBusy(false);
    if (!done)
        Debug_CheckSession();
    return done;
}
