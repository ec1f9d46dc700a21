/*
 * Defines the event types and the two functions that worker threads use to report to the main
 * window. Each builds a thread event on the heap and queues it, so the handler runs later on the
 * GUI thread and the worker does not wait.
 */
#include "shell/ui/KsEvents.h"

#include <wx/window.h>

#include "platform/SysUtil.h"

wxDEFINE_EVENT(KS_EVT_SOCKET_SELECT, wxThreadEvent);
wxDEFINE_EVENT(KS_EVT_SOCKET_CANCEL, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_RUN, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_HALT, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_STOP, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_STEP_INTO, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_STEP_OVER, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_STEP_OUT, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_CANCEL, wxThreadEvent);
wxDEFINE_EVENT(KS_EVT_RUN_TO_CURSOR, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_DEBUG_OUTPUT, wxThreadEvent);
wxDEFINE_EVENT(KS_EVT_INPLACE_APPLY, wxCommandEvent);
wxDEFINE_EVENT(KS_EVT_INPLACE_END, wxCommandEvent);

namespace {

void PostToMainWindow(wxThreadEvent *event)
{
    // The main window is registered as a wxWindow pointer.
    auto *main = static_cast<wxWindow *>(Sys_GetMainWnd());
    // wxQueueEvent takes ownership of the event; when there is no window to take it, it must be
    // deleted here.
    if (main)
        wxQueueEvent(main, event);
    else
        delete event;
}

}  // namespace

void Ks_PostDebugOutput(const std::string &line)
{
    auto *event = new wxThreadEvent(KS_EVT_DEBUG_OUTPUT);
    // The handler must ask for the payload as std::string, the type stored here.
    event->SetPayload(line);
    PostToMainWindow(event);
}

void Ks_PostDebugCancel(long exit_code)
{
    auto *event = new wxThreadEvent(KS_EVT_DEBUG_CANCEL);
    event->SetExtraLong(exit_code);
    PostToMainWindow(event);
}
