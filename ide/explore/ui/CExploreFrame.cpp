#include "explore/ui/CExploreFrame.h"
#include "shell/ui/Workbench.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/Explore.h"
#include "platform/Diag.h"
#include "shell/CfgExplore.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"

namespace {

// The list styles of the commands 150 to 153, as stored.
struct StyleCommand {
    int id;
    unsigned style;
};
constexpr StyleCommand kStyleCommands[] = {
    {ID_EXPLORE_LARGE_ICONS, 0},
    {ID_EXPLORE_DETAILS, 1},
    {ID_EXPLORE_SMALL_ICONS, 2},
    {ID_EXPLORE_LIST, 3},
};

void EnableEditorFrame(wxView *view, bool enable)
{
    wxWindow *frame = view->GetFrame();
    if (!frame)
        return;
    frame->Enable(enable);
    if (!enable)
        return;
    if (auto *child = dynamic_cast<wxAuiMDIChildFrame *>(frame)) {
        child->Restore();
        child->Activate();
    }
}

}  // namespace

CExploreFrame::CExploreFrame(CExploreDoc *doc, wxView *view, int mode, CEditorDoc *attached)
    : CDocChildFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, doc->GetTitle()),
      m_mode(mode)
{
    if (mode != ExploreMode_Open && mode != ExploreMode_SaveAs)
        Sys_AssertFailed("!\"CExploreFrame::OnCreate() invalid ExploreMode\"", __FILE__, __LINE__);
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::Explorer));
    m_pDoc = attached;
    if (attached)
        attached->m_pExploreFrame = this;
    m_topBar = new CExploreTopBar(this, mode, attached);
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3D);
    m_splitter->SetMinimumPaneSize(20);
    m_drive = new CDriveView(m_splitter, this);
    m_files = new CFileView(m_splitter, this);
    m_splitter->SplitVertically(m_drive, m_files, Workbench::Get().ExploreSettings().TreeWidth());
    m_bottomBar = new CExploreBottomBar(this, mode);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_topBar, 0, wxEXPAND);
    sizer->Add(m_splitter, 1, wxEXPAND);
    sizer->Add(m_bottomBar, 0, wxEXPAND);
    SetSizer(sizer);

    const int ok = m_bottomBar->GetWndOkBN()->GetId();
    Bind(wxEVT_BUTTON, &CExploreFrame::OnOk, this, ok);
    Bind(wxEVT_UPDATE_UI, &CExploreFrame::OnUpdateOk, this, ok);
    Bind(wxEVT_BUTTON, &CExploreFrame::OnCancel, this, ID_EXPLORE_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CExploreFrame::OnCharHook, this);
    BindCommands();
}

void CExploreFrame::BindCommands()
{
    const auto always = [] { return true; };
    for (const StyleCommand &command : kStyleCommands)
        Commands_Bind(
            *this,
            {{command.id, [this, style = command.style] { m_files->SetDisplayStyle(style); },
              always, [this, style = command.style] { return m_files->DisplayStyle() == style; }}});
    Commands_Bind(*this, {
                             {ID_EXPLORE_UP_ONE_LEVEL, [this] { m_drive->UpOneLevel(); },
                              [this] { return m_drive->CanGoUp(); }},
                             // Nothing makes folders: the command stays disabled.
                             {ID_EXPLORE_NEW_FOLDER, nullptr, [] { return false; }},
                         });
}

CExploreFrame::~CExploreFrame()
{
    if (m_pDoc) {
        m_pDoc->m_pExploreFrame = nullptr;
        EnableAttachedFrames(true);
    }
    Workbench::Get().RefreshMenuBar();
}

CExploreDoc *CExploreFrame::GetExploreDoc() const
{
    return static_cast<CExploreDoc *>(GetDocument());
}

void CExploreFrame::ShowExplorer()
{
    SetTitle(GetExploreDoc()->GetTitle());
    Show();
    Restore();
    Activate();
    Layout();
    EnableAttachedFrames(false);
    Workbench::Get().RefreshMenuBar();
}

void CExploreFrame::EnableAttachedFrames(bool enable)
{
    if (!m_pDoc)
        return;
    for (wxView *view : m_pDoc->GetViewsVector())
        EnableEditorFrame(view, enable);
}

void CExploreFrame::SetBusy(bool busy)
{
    m_busy = busy;
    const wxCursor cursor = busy ? wxCursor(wxCURSOR_ARROWWAIT) : wxNullCursor;
    for (wxWindow *window : {static_cast<wxWindow *>(this), static_cast<wxWindow *>(m_drive),
                             static_cast<wxWindow *>(m_files)})
        if (window)
            window->SetCursor(cursor);
    // The pointer takes the new shape at once, not at its next move.
    wxSetCursor(cursor);
}

void CExploreFrame::OnOk(wxCommandEvent &)
{
    if (m_bottomBar->GetNameCount() > 0)
        GetExploreDoc()->DocAction();
    else
        wxBell();
}

void CExploreFrame::OnUpdateOk(wxUpdateUIEvent &event)
{
    event.Enable(m_bottomBar->GetNameCount() > 0);
}

void CExploreFrame::OnCancel(wxCommandEvent &)
{
    Close();
}

void CExploreFrame::OnCharHook(wxKeyEvent &event)
{
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        wxCommandEvent ok(wxEVT_BUTTON, m_bottomBar->GetWndOkBN()->GetId());
        OnOk(ok);
        break;
    }
    case WXK_ESCAPE: CallAfter([this] { Close(); }); break;
    case WXK_TAB: MoveFocus(); break;
    default: event.Skip();
    }
}

// Tree, file list, name field, and round again.
void CExploreFrame::MoveFocus()
{
    wxWindow *focus = FindFocus();
    wxTextCtrl *name = m_bottomBar->GetWndFileName();
    if (focus == m_drive)
        m_files->SetFocus();
    else if (focus == m_files)
        name->SetFocus();
    else if (focus == name)
        m_drive->SetFocus();
    else
        wxBell();
}
