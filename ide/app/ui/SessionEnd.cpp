#include "app/ui/SessionEnd.h"

#include <dlfcn.h>

#include <csignal>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorDoc.h"
#include "shell/ui/SessionEnding.h"

namespace {

// How often the ending looks again whether the loops it ended have returned.
constexpr int kStepMilliseconds = 50;

// The toolkit's own loops (a native box, a popup menu) and its loop depth have no handle in
// the portable interface; the calls are taken from the toolkit library the program already
// runs on, and each is simply missing elsewhere.
struct ToolkitCalls {
    using Depth = int (*)();
    using Widget = void *(*)();
    using Type = unsigned long (*)();
    using IsA = int (*)(void *, unsigned long);
    using Cancel = void (*)(void *);
    using Respond = void (*)(void *, int);

    Depth mainDepth = Find<Depth>("g_main_depth");
    Widget grabWidget = Find<Widget>("gtk_grab_get_current");
    Type menuShellType = Find<Type>("gtk_menu_shell_get_type");
    IsA isA = Find<IsA>("g_type_check_instance_is_a");
    Cancel cancelMenu = Find<Cancel>("gtk_menu_shell_cancel");
    Respond respond = Find<Respond>("gtk_dialog_response");

    template <typename Call>
    static Call Find(const char *name)
    {
        return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
    }
    // The popup menu holding the toolkit's grab, if one does.
    void *GrabbingMenu() const
    {
        if (!grabWidget || !menuShellType || !isA || !cancelMenu)
            return nullptr;
        void *widget = grabWidget();
        return widget && isA(widget, menuShellType()) ? widget : nullptr;
    }
};

const ToolkitCalls &Toolkit()
{
    static const ToolkitCalls calls;
    return calls;
}

constexpr int kResponseCancel = -6;  // the toolkit's answer of a box's Cancel

// The modal dialogs shown now, innermost last; once the session ends no new one is shown.
class ModalWatch final : public wxModalDialogHook {
public:
    std::vector<wxDialog *> open;

private:
    int Enter(wxDialog *dialog) override
    {
        if (Session_Ending())
            return wxID_CANCEL;
        open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog *dialog) override { std::erase(open, dialog); }
};

ModalWatch g_modals;
wxTimer *g_ending = nullptr;

// A held mouse (a drag, a tracker) lets go, its window told as when the toolkit takes it.
void ReleaseCapture()
{
    wxWindow *held = wxWindow::GetCapture();
    if (!held)
        return;
    held->ReleaseMouse();
    wxMouseCaptureLostEvent lost(held->GetId());
    lost.SetEventObject(held);
    held->GetEventHandler()->ProcessEvent(lost);
}

// Ends the innermost loop that can be ended from here: a popup menu, a modal dialog (a
// native box by its Cancel answer). A loop of the IDE's own gives up by itself on seeing
// the session end; any other is waited for.
void EndInnermostLoop()
{
    const ToolkitCalls &toolkit = Toolkit();
    if (void *menu = toolkit.GrabbingMenu()) {
        toolkit.cancelMenu(menu);
        return;
    }
    if (g_modals.open.empty())
        return;
    wxDialog *dialog = g_modals.open.back();
    if (dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    else if (toolkit.respond && dialog->GetHandle())
        toolkit.respond(dialog->GetHandle(), kResponseCancel);
}

// The work is kept and the main window closed as Exit closes it, without questions.
void Finish()
{
    // Deleted after its own notification, never inside it.
    g_ending->Stop();
    wxTheApp->CallAfter([timer = std::exchange(g_ending, nullptr)] { delete timer; });
    CEditorDoc::KeepAllForSessionEnd();
    if (CMainFrame *frame = CMainFrame::Get())
        frame->Close(true);
}

void Step()
{
    ReleaseCapture();
    if (SessionEnd_InNestedLoop())
        EndInnermostLoop();
    else
        Finish();
}

// The work is kept at once as well, in case a loop never returns and the session manager
// loses patience; a box the ending dismisses then finds nothing modified to ask about.
void Begin()
{
    if (Session_Ending())
        return;
    Session_SetEnding();
    CEditorDoc::KeepAllForSessionEnd();
    g_ending = new wxTimer;
    g_ending->Bind(wxEVT_TIMER, [](wxTimerEvent &) { Step(); });
    g_ending->Start(kStepMilliseconds);
}

}  // namespace

bool SessionEnd_InNestedLoop()
{
    const wxEventLoopBase *active = wxEventLoopBase::GetActive();
    const bool nested_toolkit_loop = Toolkit().mainDepth && Toolkit().mainDepth() > 1;
    return nested_toolkit_loop || !g_modals.open.empty() ||
           (active && active != wxTheApp->GetMainLoop());
}

// The signal only wakes the event loop (the toolkit's handler writes to a pipe); the ending
// runs from there.
void SessionEnd_Install(wxApp &app)
{
    g_modals.Register();
    for (int signal_number : {SIGTERM, SIGHUP})
        app.SetSignalHandler(signal_number, [](int) { Begin(); });
    app.Bind(wxEVT_END_SESSION, [](wxCloseEvent &) { Begin(); });
}
