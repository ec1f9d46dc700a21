#include "shell/ui/ToolPane.h"
#include "shell/ui/Workbench.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "shell/Config.h"

// Palette and property list share the right side, the property list in a column of its own so
// that its values can be read; the Variables window stands beside the palette, and the Output
// and Call Stack windows share the bottom.
const ToolPanePlace kOutputPane{"OutputWindow", wxAUI_DOCK_BOTTOM, 0, 0, {-1, 160}};
const ToolPanePlace kCallstackPane{"CallstackWindow", wxAUI_DOCK_BOTTOM, 0, 1, {-1, 160}};
const ToolPanePlace kVariablesPane{"VariableWindow", wxAUI_DOCK_RIGHT, 1, 0, {476, -1}};
const ToolPanePlace kPalettePane{"DialogPaletteWindow", wxAUI_DOCK_RIGHT, 0, 0, {192, -1}};
const ToolPanePlace kPropertyPane{"DialogPropertyWindow", wxAUI_DOCK_RIGHT, 1, 0, {320, -1}};

namespace {

DockLayout &Remembered()
{
    return Workbench::Get().MasterConfig().windowPositions.docked;
}

wxAuiPaneInfo DefaultInfo(const ToolPanePlace &place)
{
    wxAuiPaneInfo info;
    info.Direction(place.direction).Row(place.row).Position(place.position).Layer(0);
    info.BestSize(place.size)
        .FloatingSize(place.size.x > 0 ? place.size.x : 480, place.size.y > 0 ? place.size.y : 360);
    return info;
}

}  // namespace

CToolPane::~CToolPane()
{
    if (s_focused == this)
        ReleaseFocus();
}

bool CToolPane::Create(wxAuiMDIParentFrame *parent, wxWindowID id, const wxString &title,
                       const wxPoint &pos, const wxSize &size, long, const wxString &name)
{
    if (!wxPanel::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, name))
        return false;
    SetLabel(title);
    return true;
}

wxAuiManager *CToolPane::Manager() const
{
    return GetParent() ? wxAuiManager::GetManager(GetParent()) : nullptr;
}

bool CToolPane::Docked() const
{
    wxAuiManager *manager = Manager();
    return manager && manager->GetPane(const_cast<CToolPane *>(this)).IsOk();
}

bool CToolPane::Show(bool show)
{
    if (show && m_place && !Docked() && Manager()) {
        Dock();
        return true;
    }
    return wxPanel::Show(show);
}

void CToolPane::Dock()
{
    wxAuiPaneInfo info = DefaultInfo(*m_place);
    const std::string stored = Remembered().Get(m_place->name);
    if (!stored.empty())
        Manager()->LoadPaneInfo(stored, info);
    if (info.IsFloating())
        info.FloatingPosition(info.floating_pos + FrameOrigin());
    // A floating place that no screen shows any more (a display was removed) is not kept.
    if (info.IsFloating() && wxDisplay::GetFromPoint(info.floating_pos) == wxNOT_FOUND)
        info.Dock();
    info.Name(m_place->name).Caption(GetLabel()).MinSize(GetMinSize()).Show();
    Manager()->AddPane(this, info);
    Manager()->Update();
}

void CToolPane::Activate()
{
    if (wxAuiManager *manager = Manager()) {
        wxAuiPaneInfo &info = manager->GetPane(this);
        if (info.IsOk() && !info.IsShown()) {
            info.Show();
            manager->Update();
        }
    }
    SetFocus();
    FocusMovedTo(this);
}

// Its place is kept before the manager lets the pane go, so that it opens there again. As a
// document window, it goes only once the current event is done: the document's other views
// still hold windows of the pane while the document closes.
bool CToolPane::Destroy()
{
    if (s_focused == this) {
        ReleaseFocus();
        ActiveDocumentTakesCommands();
    }
    if (wxAuiManager *manager = Manager()) {
        if (manager->GetPane(this).IsOk()) {
            RememberPlace();
            manager->DetachPane(this);
            manager->Update();
        }
    }
    if (!wxTheApp)
        return wxPanel::Destroy();
    Hide();
    wxTheApp->ScheduleForDestruction(this);
    return true;
}

// The docked size is the one the user left it at; a floating place counts from the main
// window, which may stand elsewhere next time. The caption is set again when it opens. A pane
// that goes with the IDE is remembered open, one the user closes closed.
void CToolPane::RememberPlace()
{
    wxAuiManager *manager = Manager();
    wxAuiPaneInfo info = manager->GetPane(this);
    if (!m_place || !info.IsOk())
        return;
    if (info.IsDocked())
        info.BestSize(GetSize());
    else
        info.FloatingPosition(info.floating_pos - FrameOrigin());
    info.Caption("").Show(s_ideEnding);
    Remembered().Set(manager->SavePaneInfo(info).ToStdString());
}

wxPoint CToolPane::FrameOrigin() const
{
    return Manager()->GetManagedWindow()->GetScreenPosition();
}

bool CToolPane::WasOpenAtEnd(wxAuiManager &manager, const ToolPanePlace &place)
{
    const std::string stored = Remembered().Get(place.name);
    wxAuiPaneInfo info;
    if (stored.empty())
        return false;
    manager.LoadPaneInfo(stored, info);
    return info.IsShown();
}

void CToolPane::SetMenuBar(wxMenuBar *bar)
{
    m_menuBar = bar;
}

void CToolPane::SetLabel(const wxString &label)
{
    wxPanel::SetLabel(label);
    wxAuiManager *manager = Manager();
    if (!manager)
        return;
    wxAuiPaneInfo &info = manager->GetPane(this);
    if (info.IsOk() && info.caption != label) {
        info.Caption(label);
        manager->Update();
    }
}

void CToolPane::SendActivate(bool active)
{
    wxActivateEvent event(wxEVT_ACTIVATE, active, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

CToolPane *CToolPane::PaneOf(wxWindow *window)
{
    for (wxWindow *w = window; w; w = w->GetParent())
        if (auto *pane = dynamic_cast<CToolPane *>(w))
            return pane;
    return nullptr;
}

void CToolPane::FocusMovedTo(wxWindow *window)
{
    CToolPane *pane = PaneOf(window);
    wxAuiMDIParentFrame *main = Workbench::Get().MainFrame();
    // A dialog of the IDE's own or another program's window leaves the window worked in as it
    // is, as it leaves the active document window.
    if (window && !pane && (!main || wxGetTopLevelParent(window) != main))
        return;
    const bool pane_left = s_focused && pane != s_focused;
    if (pane_left)
        ReleaseFocus();
    if (pane && pane != s_focused) {
        s_focused = pane;
        pane->SendActivate(true);
        Workbench::Get().ShowPaneMenuBar(pane->m_menuBar);
    }
    if (!window || pane)
        return;
    wxWindow *document = main->GetActiveChild();
    const bool in_document = document && document->IsDescendant(window);
    if (in_document)
        s_lastInDocument = window;
    if (pane_left || in_document)
        ActiveDocumentTakesCommands();
    PassTabFocusOn(window);
}

// A pane's view is the document manager's current one while the pane has the focus, and none
// is once the pane lets it go. The focus coming back by a click into the document or on its tab
// already shown activates no document window anew: the active one's view takes the commands
// again here.
void CToolPane::ActiveDocumentTakesCommands()
{
    wxAuiMDIParentFrame *main = Workbench::Get().MainFrame();
    auto *child = main ? dynamic_cast<wxDocChildFrameAnyBase *>(main->GetActiveChild()) : nullptr;
    wxView *view = child ? child->GetView() : nullptr;
    if (!view || !view->GetDocument())
        return;
    const wxView *current = view->GetDocumentManager()->GetCurrentView();
    if (!current || current->GetFrame() != child->GetWindow())
        view->Activate(true);
}

// The notebook gives its tab bar the focus when the tab shown is clicked or its window is
// brought forward again; the user goes on working in the document window.
void CToolPane::PassTabFocusOn(wxWindow *window)
{
    wxAuiMDIParentFrame *main = Workbench::Get().MainFrame();
    auto *tabs = dynamic_cast<wxAuiTabCtrl *>(window);
    if (!tabs || tabs->GetParent() != main->GetClientWindow())
        return;
    // Once the notebook is done with the click: the tab bar's pending call goes with it.
    tabs->CallAfter([tabs, main] {
        wxWindow *document = main->GetActiveChild();
        if (wxWindow::FindFocus() != tabs || !document)
            return;
        wxWindow *last = s_lastInDocument;
        (last && document->IsDescendant(last) ? last : document)->SetFocus();
    });
}

void CToolPane::ReleaseFocus()
{
    CToolPane *pane = s_focused;
    s_focused = nullptr;
    if (!pane->IsBeingDeleted())
        pane->SendActivate(false);
    Workbench::Get().ShowPaneMenuBar(nullptr);
}

int ToolPaneFocusFilter::FilterEvent(wxEvent &event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        CToolPane::FocusMovedTo(dynamic_cast<wxWindow *>(event.GetEventObject()));
    return Event_Skip;
}
