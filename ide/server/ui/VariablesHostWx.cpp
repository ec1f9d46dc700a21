// The main frame as the Variables and Call Stack windows see it.
#include <wx/utils.h>

#include "server/Debugger.h"
#include "server/VariablesHost.h"
#include "shell/ui/CKsStatusBar.h"
#include "shell/ui/CMainFrame.h"

namespace {

class WxWindowHost final : public DebugWindowHost {
public:
    bool DebuggerIdle() override
    {
        // All three must hold: a session, a main frame, and a frame that accepts debug commands
        // now.
        return DebugQueue && CMainFrame::Get() && CMainFrame::Get()->CanDebugCommand();
    }

    void SetDebuggerBusy(bool busy) override
    {
        if (CMainFrame::Get())
            CMainFrame::Get()->Debugger().SetIssuing(busy);
    }

    void ShowInfo(const std::string &text) override
    {
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // shown literally.
        if (CKsStatusBar *bar = CMainFrame::GetKsStatusBar())
            bar->ShowInfo("%s", text.c_str());
    }

    void ShowError(const std::string &text) override
    {
        if (CKsStatusBar *bar = CMainFrame::GetKsStatusBar())
            bar->ShowError("%s", text.c_str());
    }

    void Beep() override { wxBell(); }
};

WxWindowHost g_host;

// Runs during static initialization and registers the host; g_host is defined above it and so
// already exists.
[[maybe_unused]] const bool g_installed = [] {
    DebugWindow_SetHost(&g_host);
    return true;
}();

}  // namespace
