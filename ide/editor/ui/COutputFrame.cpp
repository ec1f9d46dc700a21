/*
 * Hosts one editor view per tab in a notebook and keeps the shown tab's view as the frame's own
 * view. On a switch the old tab's view state is saved, the new view is made the frame's view and
 * its state is restored. Clicks on a tab go through the two page events; calls from code go
 * through SelectTab, which does these steps itself.
 */
#include "editor/ui/COutputFrame.h"
#include "shell/ui/Workbench.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "editor/OutputTabs.h"
#include "editor/ui/CEditorView.h"

// Static, so it outlives the frame: a reopened Output window starts on the tab shown last.
int COutputFrame::s_lastTab = 0;

namespace {

const char *const kTabTitles[kOutputTabCount] = {"Build", "Debug", "Find in Files"};

}  // namespace

COutputFrame::COutputFrame(wxDocument *doc, CEditorView *first_view)
    : CToolFrame(doc, first_view, Workbench::Get().MainFrame(), wxID_ANY, "Output"),
      m_tabs(new wxNotebook(this, wxID_ANY))
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::Output));
    Bind(wxEVT_CLOSE_WINDOW, &COutputFrame::OnClose, this);
    PlaceAt(kOutputPane);
}

void COutputFrame::CreateViews(CEditorView *views[], int count)
{
    for (int tab = 0; tab < count && tab < kOutputTabCount; ++tab) {
        m_views[tab] = views[tab];
        auto *page = new wxPanel(m_tabs);
        m_tabs->AddPage(page, kTabTitles[tab]);
        views[tab]->CreateIn(GetDocument(), page, this);
    }
    // Selected before the page events are bound, so that the handlers don't save or restore states
    // during setup.
    m_tabs->SetSelection(static_cast<size_t>(s_lastTab));
    MakeFrameView(m_views[s_lastTab]);
    for (int tab = 0; tab < count; ++tab)
        views[tab]->RestoreViewState(Output_Tab(tab)->view_state);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &COutputFrame::OnPageChanging, this);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &COutputFrame::OnPageChanged, this);
    Show();
    // The frame became active before it had its views: the commands go to the shown tab now.
    m_views[s_lastTab]->Activate(true);
}

int COutputFrame::ActiveTab() const
{
    return m_tabs->GetSelection();
}

CEditorView *COutputFrame::ViewOf(int tab) const
{
    return tab >= 0 && tab < kOutputTabCount ? m_views[tab] : nullptr;
}

int COutputFrame::TabOf(const CEditorView *view) const
{
    for (int tab = 0; tab < kOutputTabCount; ++tab)
        if (m_views[tab] == view)
            return tab;
    return -1;
}

void COutputFrame::SaveActiveState()
{
    const int tab = ActiveTab();
    if (CEditorView *view = ViewOf(tab))
        view->SaveViewState(Output_Tab(tab)->view_state);
}

void COutputFrame::SelectTab(int tab)
{
    if (!ViewOf(tab) || tab == ActiveTab())
        return;
    SaveActiveState();
    // ChangeSelection sends no page events, unlike SetSelection, so the save and restore here
    // don't run twice.
    m_tabs->ChangeSelection(static_cast<size_t>(tab));
    s_lastTab = tab;
    MakeFrameView(ViewOf(tab));
    ViewOf(tab)->RestoreViewState(Output_Tab(tab)->view_state);
}

// The frame's view gets the commands first, and the frame closes with it.
void COutputFrame::MakeFrameView(CEditorView *view)
{
    if (CToolFrame::GetView() == view)
        return;
    // The old view is detached first, so that it no longer refers to this frame once another view
    // takes its place.
    if (CToolFrame::GetView())
        CToolFrame::GetView()->SetDocChildFrame(nullptr);
    CToolFrame::SetView(view);
    view->SetDocChildFrame(this);
}

void COutputFrame::OnPageChanging(wxBookCtrlEvent &event)
{
    // The old page is still selected at this point, so ActiveTab names the tab being left; in
    // OnPageChanged it would be too late.
    SaveActiveState();
    event.Skip();
}

void COutputFrame::OnPageChanged(wxBookCtrlEvent &event)
{
    const int tab = event.GetSelection();
    s_lastTab = tab;
    if (CEditorView *view = ViewOf(tab)) {
        MakeFrameView(view);
        view->RestoreViewState(Output_Tab(tab)->view_state);
        view->Activate(true);
    }
    event.Skip();
}

// The document goes with its last view: the views of the other tabs go first.
void COutputFrame::OnClose(wxCloseEvent &event)
{
    SaveActiveState();
    for (CEditorView *&view : m_views) {
        // The frame's own view is left alone here; it goes with the frame when Skip passes the
        // event on to the base class.
        if (view && view != CToolFrame::GetView()) {
            view->Activate(false);
            delete view;
        }
        if (view != CToolFrame::GetView())
            view = nullptr;
    }
    event.Skip();
}
