#include "ShutdownProbe.h"

#include <signal.h>
#include <unistd.h>

#include <memory>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "StateReport.h"
#include "WaitUntil.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace {

// How often the probe looks whether the state its next step needs has come.
constexpr int kPollMilliseconds = 10;

// A right-click in the middle of the text once it is on the screen, Escape once the menu is
// up, then File > Exit through the frame once the display has taken the Escape. Timers run
// inside a pop-up menu's own loop, so each step comes whether or not the menu's loop ended.
void RightClickEscapeExit(CEditorView &view)
{
    CEditorWnd *text = view.Window();
    auto menu_opened = std::make_shared<bool>(false);
    text->Bind(wxEVT_MENU_OPEN, [menu_opened](wxMenuEvent &event) {
        *menu_opened = true;
        event.Skip();
    });
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [text, timer, menu_opened, step = 0](wxTimerEvent &) mutable {
        const bool step_ready =
            (step != 0 || text->IsShownOnScreen()) && (step != 1 || *menu_opened);
        if (!step_ready || !DisplayAtRest())
            return;
        wxUIActionSimulator input;
        switch (step++) {
        case 0:
            input.MouseMove(text->GetScreenRect().GetPosition() + text->GetClientSize() / 2);
            input.MouseClick(wxMOUSE_BTN_RIGHT);
            return;
        case 1: input.Char(WXK_ESCAPE); return;
        default:
            timer->Stop();
            wxQueueEvent(CMainFrame::Get(), new wxCommandEvent(wxEVT_MENU, ID_APP_EXIT));
            wxTheApp->CallAfter([timer] { delete timer; });
        }
    });
    timer->Start(kPollMilliseconds);
}

}  // namespace

bool ShutdownProbe_Step(CEditorView &view, const std::string &verb)
{
    if (verb == "right-click-escape-exit")
        RightClickEscapeExit(view);
    else if (verb == "sigterm")
        kill(getpid(), SIGTERM);
    else
        return false;
    StateReport_Hold(true);
    return true;
}
