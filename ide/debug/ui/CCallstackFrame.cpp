/*
 * Builds the Call Stack pane and holds two helpers the tool windows share. ToolFrame_MakeTemplate
 * hangs a document template on the program documents' manager, and ToolFrame_RefuseNewWindow is
 * called first in a frame's TryBefore, so New Window is stopped before other handlers see it.
 */
#include "debug/ui/CCallstackFrame.h"
#include "shell/ui/Workbench.h"

#include <wx/settings.h>

#include "editor/ui/CEditorView.h"
#include "shell/ui/KsIds.h"

namespace {

// Room for a line and a horizontal scroll bar under the title.
int MinimumHeight()
{
    // Worked out on the first call and kept, so a later change of the system's metrics is not
    // picked up.
    static const int height = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) +
                              2 * wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y);
    return height;
}

}  // namespace

wxDocTemplate *ToolFrame_MakeTemplate(const char *name, wxClassInfo *doc_class,
                                      wxClassInfo *view_class)
{
    wxDocTemplate *prog_template = Workbench::Get().ProgramTemplate();
    if (!prog_template)
        return nullptr;
    const wxString view_name = wxString(name) + " View";
    // The constructor registers the template with the manager, which then owns it.
    return new wxDocTemplate(prog_template->GetDocumentManager(), name, "", "", "", name, view_name,
                             doc_class, view_class, wxTEMPLATE_INVISIBLE);
}

bool ToolFrame_RefuseNewWindow(wxEvent &event)
{
    if (event.GetId() != ID_WINDOW_NEW)
        return false;
    if (auto *update = dynamic_cast<wxUpdateUIEvent *>(&event))
        update->Enable(false);
    // Another kind of event that happens to carry the same id is passed on.
    return event.GetEventType() == wxEVT_UPDATE_UI || event.GetEventType() == wxEVT_MENU;
}

CCallstackFrame::CCallstackFrame(wxDocument *doc, CEditorView *view)
    : CToolFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, "Call Stack")
{
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::CallStack));
    SetMinSize(wxSize(-1, MinimumHeight()));
    PlaceAt(kCallstackPane);
}

bool CCallstackFrame::TryBefore(wxEvent &event)
{
    return ToolFrame_RefuseNewWindow(event) || CToolFrame::TryBefore(event);
}
