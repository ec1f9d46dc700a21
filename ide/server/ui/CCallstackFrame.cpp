/*
 * Builds the call stack's child frame and holds two helpers that do not depend on it: one makes an
 * invisible document template under the program template's document manager, the other turns down
 * the new-window command. The frame runs the latter ahead of its base class's event handling.
 */
#include "server/ui/CCallstackFrame.h"

#include <wx/settings.h>

#include "editor/ui/CEditorView.h"
#include "shell/ui/CKsApp.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/MainMenu.h"

namespace {

// Room for a line and a horizontal scroll bar under the title.
int MinimumHeight()
{
    static const int height = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) +
                              2 * wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y);
    return height;
}

}  // namespace

wxDocTemplate *ToolFrame_MakeTemplate(const char *name, wxClassInfo *doc_class,
                                      wxClassInfo *view_class)
{
    wxDocTemplate *prog_template = wxGetApp().GetProgTemplate();
    // Without the program template there is no document manager to attach the new one to.
    if (!prog_template)
        return nullptr;
    const wxString view_name = wxString(name) + " View";
    return new wxDocTemplate(prog_template->GetDocumentManager(), name, "", "", "", name, view_name,
                             doc_class, view_class, wxTEMPLATE_INVISIBLE);
}

bool ToolFrame_RefuseNewWindow(wxEvent &event)
{
    if (event.GetId() != ID_WINDOW_NEW)
        return false;
    if (auto *update = dynamic_cast<wxUpdateUIEvent *>(&event))
        update->Enable(false);
    // Update and menu events count as handled; another event type with this id goes on as usual.
    return event.GetEventType() == wxEVT_UPDATE_UI || event.GetEventType() == wxEVT_MENU;
}

CCallstackFrame::CCallstackFrame(wxDocument *doc, CEditorView *view)
    : CDocChildFrame(doc, view, CMainFrame::Get(), wxID_ANY, "Call Stack")
{
    SetMenuBar(MainMenu_CreateMenuBar(MenuKind::CallStack));
    SetMinSize(wxSize(-1, MinimumHeight()));
}

bool CCallstackFrame::TryBefore(wxEvent &event)
{
    return ToolFrame_RefuseNewWindow(event) || CDocChildFrame::TryBefore(event);
}
