/*
 * Drives the connection code from the wxWidgets event loop. Watch turns socket readiness into
 * handler calls, timers run std::function callbacks, and WaitUntil blocks its caller while a
 * nested loop goes on dispatching events. The single instance is created by SrvWnd_Install, which
 * hands SrvConn a plain pointer to it, and lives until SrvWnd_Uninstall.
 */
#include "server/ui/SrvWnd.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>

#include "server/SrvConn.h"
#include "shell/ui/SessionEnding.h"

namespace {

// A wait dispatches events and looks at its condition at least this often.
constexpr unsigned long kDispatchSliceMs = 50;

std::unique_ptr<SrvWnd> g_srvWnd;

}  // namespace

// Hands the toolkit's readiness calls to the connection's handler.
class SrvWnd::FdWatch final : public wxEventLoopSourceHandler {
public:
    FdWatch(int fd, int flags, SrvFdHandler *handler)
        : m_handler(handler), m_source(wxEventLoopBase::AddSourceForFD(fd, this, flags))
    {
    }
    // Deleting the source ends the monitoring of the descriptor; the descriptor itself is not
    // closed here.
    ~FdWatch() override { delete m_source; }
    FdWatch(const FdWatch &) = delete;
    FdWatch &operator=(const FdWatch &) = delete;

    void OnReadWaiting() override { m_handler->OnReadable(); }
    void OnWriteWaiting() override { m_handler->OnWritable(); }
    // Exceptional conditions go to the read handler.
    void OnExceptionWaiting() override { m_handler->OnReadable(); }

private:
    SrvFdHandler *m_handler;
    wxEventLoopSource *m_source;
};

SrvWnd::SrvWnd() = default;

// Defined here because the maps' unique_ptr members need the complete FdWatch and wxTimer types,
// which the header only declares.
SrvWnd::~SrvWnd() = default;

void SrvWnd::Watch(int fd, bool readable, bool writable, SrvFdHandler *handler)
{
    // The old source goes before a new one is made, so a descriptor never has two. A call with
    // both flags false just ends the watch.
    m_watches.erase(fd);
    if (!readable && !writable)
        return;
    int flags = (readable ? wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION : 0) |
                (writable ? wxEVENT_SOURCE_OUTPUT : 0);
    m_watches[fd] = std::make_unique<FdWatch>(fd, flags, handler);
}

int SrvWnd::StartTimer(int interval_ms, bool repeat, std::function<void()> callback)
{
    int id = ++m_nextTimerId;
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [this, id, repeat, callback](wxTimerEvent &) {
        // The id leaves the map before the callback runs, so a StopTimer for it from inside the
        // callback finds nothing and returns.
        if (!repeat)
            FireTimer(id);
        callback();
    });
    timer->Start(interval_ms, repeat ? wxTIMER_CONTINUOUS : wxTIMER_ONE_SHOT);
    m_timers[id] = std::move(timer);
    return id;
}

// A one-shot timer is deleted after its callback, never inside its own notification.
void SrvWnd::FireTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // Released first, as erasing the entry would otherwise delete the timer at once.
    wxTimer *timer = it->second.release();
    m_timers.erase(it);
    wxTheApp->CallAfter([timer] { delete timer; });
}

void SrvWnd::StopTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // Stopped now because the deletion is deferred, and the timer could otherwise fire again in
    // between.
    it->second->Stop();
    wxTimer *timer = it->second.release();
    m_timers.erase(it);
    wxTheApp->CallAfter([timer] { delete timer; });
}

bool SrvWnd::WaitUntil(const std::function<bool()> &done)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    // The condition is tested before the quit flags, so a wait that is already satisfied returns
    // true even during shutdown.
    while (!done()) {
        if (m_quit || Session_Ending())
            return false;
        // Waiting events go first, then idle work; only when neither is left does the loop sleep,
        // for at most 50 ms, before it tests the condition again.
        if (loop.Pending())
            loop.Dispatch();
        else if (!wxTheApp->ProcessIdle())
            loop.DispatchTimeout(kDispatchSliceMs);
    }
    return true;
}

void SrvWnd::Wake()
{
    if (wxEventLoopBase *loop = wxEventLoopBase::GetActive())
        loop->WakeUp();
}

void SrvWnd_Install()
{
    g_srvWnd = std::make_unique<SrvWnd>();
    SrvConn::SetEventSource(g_srvWnd.get());
}

void SrvWnd_Uninstall()
{
    if (!g_srvWnd)
        return;
    // The order matters: waits are told to give up, connections close while the event source still
    // exists, and SrvConn drops its pointer before the object is destroyed.
    g_srvWnd->RequestQuit();
    SrvConn::CloseAll();
    SrvConn::SetEventSource(nullptr);
    g_srvWnd.reset();
}
