#include "WaitUntil.h"

#include <wx/app.h>
#include <wx/utils.h>

bool WaitUntil(const std::function<bool()> &reached, std::chrono::milliseconds bound)
{
    constexpr int kPollMilliseconds = 5;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();  // as the event loop does once it has nothing else to do
        wxMilliSleep(kPollMilliseconds);
    }
    return true;
}
