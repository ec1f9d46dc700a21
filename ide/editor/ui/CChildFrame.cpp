#include "editor/ui/CChildFrame.h"
#include "shell/ui/Workbench.h"

#include <algorithm>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr int kSplitterId = KsCommandId(0xE900);
constexpr int kMinPaneSize = 10;

wxWindow *NewPane(wxWindow *splitter)
{
    auto *pane = new wxPanel(splitter);
    pane->SetMinSize(wxSize(kMinPaneSize, kMinPaneSize));
    return pane;
}

}  // namespace

CChildFrame::CChildFrame(wxDocument *doc, CEditorView *view, const wxString &title)
    : CDocChildFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, title),
      m_splitter(new wxSplitterWindow(this, kSplitterId, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE))
{
    // With a minimum pane size the sash never closes a pane; Split does.
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
    m_panes[0] = NewPane(m_splitter);
    m_views[0] = view;
    m_splitter->Initialize(m_panes[0]);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    Commands_Bind(*this, {{ID_WINDOW_SPLIT, [this] { ToggleSplit(); }, [] { return true; },
                           [this] { return IsSplit(); }}});
    Bind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
    Bind(wxEVT_SET_FOCUS, &CChildFrame::OnSetFocus, this);
    // A window behind another tab gets no idle time of its own.
    Workbench::Get().MainFrame()->Bind(wxEVT_IDLE, &CChildFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
}

CChildFrame::~CChildFrame()
{
    if (wxWindow *main = Workbench::Get().MainFrame())
        main->Unbind(wxEVT_IDLE, &CChildFrame::OnIdle, this);
}

bool CChildFrame::IsSplit() const
{
    return m_views[1] != nullptr;
}

void CChildFrame::Split()
{
    if (IsSplit())
        return;
    m_panes[1] = NewPane(m_splitter);
    m_views[1] = new CEditorView;
    m_views[1]->CreateIn(GetDocument(), m_panes[1], this);
    m_splitter->SplitHorizontally(m_panes[0], m_panes[1]);
}

void CChildFrame::Unsplit()
{
    if (!IsSplit())
        return;
    MakeFrameView(m_views[0]);
    m_splitter->Unsplit(m_panes[1]);
    CEditorView *lower = m_views[1];
    m_views[1] = nullptr;
    lower->Activate(false);
    delete lower;
    m_panes[1]->Destroy();
    m_panes[1] = nullptr;
    m_views[0]->Activate(true);
}

void CChildFrame::ToggleSplit()
{
    if (IsSplit())
        Unsplit();
    else
        Split();
}

// The view whose pane holds the focus gets the commands first, and the frame closes with it.
void CChildFrame::MakeFrameView(CEditorView *view)
{
    if (GetView() == view)
        return;
    if (GetView())
        GetView()->SetDocChildFrame(nullptr);
    SetView(view);
    view->SetDocChildFrame(this);
}

// The menus' and bars' commands go to the document manager's current view first: the view
// the user moved into becomes it.
void CChildFrame::OnChildFocus(wxChildFocusEvent &event)
{
    for (int pane = 0; pane < 2; ++pane)
        if (m_views[pane] && m_panes[pane]->IsDescendant(event.GetWindow()) &&
            GetView() != m_views[pane]) {
            MakeFrameView(m_views[pane]);
            m_views[pane]->Activate(true);
        }
    event.Skip();
}

// The tabs hand the keyboard to the window they bring forward (a program just opened): the
// user types into its text.
void CChildFrame::OnSetFocus(wxFocusEvent &event)
{
    if (auto *view = dynamic_cast<CEditorView *>(GetView()); view && view->Window())
        view->Window()->SetFocus();
    else
        event.Skip();
}

// The document goes with the frame's view: the other pane's view goes first.
void CChildFrame::OnClose(wxCloseEvent &event)
{
    for (CEditorView *&view : m_views) {
        if (view && view != GetView()) {
            view->Activate(false);
            delete view;
        }
        if (view != GetView())
            view = nullptr;
    }
    event.Skip();
}

// 1, 2, ... by view order among the document's frames; 0 while the document has one.
int CChildFrame::WindowNumber() const
{
    std::vector<wxWindow *> frames;
    for (wxView *view : GetDocument()->GetViewsVector())
        if (wxWindow *frame = view->GetFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    if (frames.size() < 2)
        return 0;
    const auto at = std::find(frames.begin(), frames.end(), this);
    return at == frames.end() ? 0 : int(at - frames.begin()) + 1;
}

std::string CChildFrame::DocCaption() const
{
    wxDocument *doc = GetDocument();
    if (!doc)
        return GetTitle().utf8_string();
    std::string caption = doc->GetTitle().utf8_string();
    if (const int number = WindowNumber())
        caption += ":" + std::to_string(number);
    if (doc->IsModified())
        caption += " *";
    return caption;
}

void CChildFrame::OnIdle(wxIdleEvent &event)
{
    const wxString caption = wxString::FromUTF8(DocCaption());
    if (GetTitle() != caption)
        SetTitle(caption);
    event.Skip();
}
