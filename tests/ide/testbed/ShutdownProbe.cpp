#include "ShutdownProbe.h"

#include <signal.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "StateReport.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace {

// Long enough for the window to be on the screen before the click, for the menu to be up
// before Escape and gone before Exit.
constexpr int kStepMilliseconds = 700;

// A right-click in the middle of the text, Escape, then File > Exit through the frame, one
// a tick. Timers run inside a pop-up menu's own loop, so each comes whether or not the
// menu's loop ended.
void RightClickEscapeExit(CEditorView &view)
{
    CEditorWnd *text = view.Window();
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [text, timer, tick = 0](wxTimerEvent &) mutable {
        wxUIActionSimulator input;
        switch (tick++) {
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
    timer->Start(kStepMilliseconds);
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
