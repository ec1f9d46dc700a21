// The IDE's private window messages as wx event types, one per message. Commands that the
// main frame posts to itself are command events; what worker threads send is a thread
// event, which wxQueueEvent hands over safely.
#pragma once

#include <string>

#include <wx/event.h>

// 0x715: socket readiness, to a server connection's hidden window.
wxDECLARE_EVENT(KS_EVT_SOCKET_SELECT, wxThreadEvent);
// 0x716: wakes a connection's modal wait after a cancel.
wxDECLARE_EVENT(KS_EVT_SOCKET_CANCEL, wxCommandEvent);
// 0x717-0x719, 0x71B-0x71D: debug commands, posted by the main frame to itself.
wxDECLARE_EVENT(KS_EVT_DEBUG_RUN, wxCommandEvent);
wxDECLARE_EVENT(KS_EVT_DEBUG_HALT, wxCommandEvent);
wxDECLARE_EVENT(KS_EVT_DEBUG_STOP, wxCommandEvent);
wxDECLARE_EVENT(KS_EVT_DEBUG_STEP_INTO, wxCommandEvent);
wxDECLARE_EVENT(KS_EVT_DEBUG_STEP_OVER, wxCommandEvent);
wxDECLARE_EVENT(KS_EVT_DEBUG_STEP_OUT, wxCommandEvent);
// 0x71A: the local runtime process ended (from its watcher thread); the exit code is the
// event's extra long.
wxDECLARE_EVENT(KS_EVT_DEBUG_CANCEL, wxThreadEvent);
// 0x71E: run to cursor, posted by the editor view to itself.
wxDECLARE_EVENT(KS_EVT_RUN_TO_CURSOR, wxCommandEvent);
// 0x71F: one line of the local runtime's output (from its reader thread); the payload is
// the line as a std::string.
wxDECLARE_EVENT(KS_EVT_DEBUG_OUTPUT, wxThreadEvent);
// 0x720: an in-place editor's value was accepted, sent to its list view.
wxDECLARE_EVENT(KS_EVT_INPLACE_APPLY, wxCommandEvent);
// 0x721: sent by an in-place edit control while it is destroyed; nothing handles it.
wxDECLARE_EVENT(KS_EVT_INPLACE_END, wxCommandEvent);

// From the debug session's worker threads to the main window; nothing happens when there
// is no main window.
void Ks_PostDebugOutput(const std::string &line);
// The local runtime ended with that exit code.
void Ks_PostDebugCancel(long exit_code);
