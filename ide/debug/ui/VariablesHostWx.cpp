// The main frame as the Variables and Call Stack windows see it.
#include <wx/app.h>
#include <wx/utils.h>

#include "debug/DebugDispatch.h"
#include "debug/Debugger.h"
#include "debug/VariablesHost.h"
#include "debug/ui/Debugger.h"
#include "shell/ui/StatusBar.h"
#include "shell/ui/Workbench.h"

namespace {

class WxWindowHost final : public DebugWindowHost {
public:
    bool DebuggerIdle() override
    {
        return DebugQueue && DebugDispatch::Main() && DebugDispatch::Main()->CanDebugCommand();
    }

    void SetDebuggerBusy(bool busy) override
    {
        if (DebugDispatch *debug = DebugDispatch::Main())
            debug->SetIssuing(busy);
    }

    void ShowInfo(const std::string &text) override
    {
        if (StatusBar *bar = Workbench::Get().Status())
            bar->ShowInfo("%s", text.c_str());
    }

    void ShowError(const std::string &text) override
    {
        if (StatusBar *bar = Workbench::Get().Status())
            bar->ShowError("%s", text.c_str());
    }

    void Beep() override { wxBell(); }
    // The application outlives every window, so the work runs even when the window that
    // asked for it has closed meanwhile.
    void Post(std::function<void()> work) override { wxTheApp->CallAfter(std::move(work)); }
};

WxWindowHost g_host;

}  // namespace

void VariablesHostWx_Install()
{
    DebugWindow_SetHost(&g_host);
}
