#include "shell/ui/ClipboardText.h"

#include <wx/clipbrd.h>
#include <wx/event.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How old an answer may get before the clipboard is asked again, and how long an unanswered
// question blocks the next.
constexpr auto kFresh = 400ms;
constexpr auto kGiveUp = 3s;

class Watch : public wxEvtHandler {
public:
    Watch() { Bind(wxEVT_CLIPBOARD_CHANGED, &Watch::OnAnswer, this); }

    bool Offered()
    {
        const auto age = Clock::now() - m_since;
        if ((!m_asking && age > kFresh) || age > kGiveUp)
            Ask();
        return m_offered;
    }

    void NoteCopied()
    {
        m_offered = true;
        m_since = Clock::now();
    }

private:
    void Ask()
    {
        m_since = Clock::now();
        m_asking = wxTheClipboard->IsSupportedAsync(this);
    }

    void OnAnswer(wxClipboardEvent &event)
    {
        m_offered = event.SupportsFormat(wxDF_UNICODETEXT) || event.SupportsFormat(wxDF_TEXT);
        m_asking = false;
        m_since = Clock::now();
    }

    Clock::time_point m_since{};  // of the last answer or question
    bool m_asking = false;
    bool m_offered = false;
};

Watch &TheWatch()
{
    static Watch watch;
    return watch;
}

}  // namespace

bool ClipboardText::Offered()
{
    return TheWatch().Offered();
}

void ClipboardText::NoteCopied()
{
    TheWatch().NoteCopied();
}
