#include "WaitUntil.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

namespace {

void RunPending()
{
    constexpr int kPollMilliseconds = 5;
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();  // as the event loop does once it has nothing else to do
    wxMilliSleep(kPollMilliseconds);
}

}  // namespace

bool DisplayAtRest()
{
    // After the round trip, whatever the display sent in answer is queued here. (The toolkit's
    // own sources, its timers and idle calls, are always pending somewhere, so they are not
    // asked.)
    _XDisplay *display = wxGetX11Display();
    if (display)
        XSync(display, False);
    return (!display || XPending(display) == 0) && !wxTheApp->HasPendingEvents();
}

bool WaitUntil(const std::function<bool()> &reached, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunPending();
    }
    return true;
}

bool WaitUntilQuiet(std::chrono::milliseconds bound)
{
    // The first pass lets the toolkit send what the caller's changes ask of the display.
    RunPending();
    return WaitUntil(DisplayAtRest, bound);
}
