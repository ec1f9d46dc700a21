/*
 * Opens, raises and closes the single Variables window and builds its frame. Variables_Show makes
 * the template when needed and has it create a document; the constructor records that document in
 * s_doc, and the view then creates the frame and hands it back through SetFrame. The frame lays
 * out the Refresh bar and leaves m_client empty for the view to fill. Its button and note hold no
 * state of their own: UI update events ask the Variables operations and the host for it.
 */
#include "debug/ui/CVariableDoc.h"
#include "shell/ui/Workbench.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "debug/Variables.h"
#include "debug/VariablesHost.h"
#include "debug/ui/CCallstackFrame.h"
#include "debug/ui/CVariableView.h"
#include "platform/Diag.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVariableDoc, wxDocument);

CVariableDoc *CVariableDoc::s_doc = nullptr;

namespace {

constexpr int kNoteGap = 8;

wxDocTemplate *g_template = nullptr;

}  // namespace

void Variables_InitTemplate()
{
    // Without a program template this stays null, and the next call tries again.
    if (!g_template)
        g_template = ToolFrame_MakeTemplate("Variables", wxCLASSINFO(CVariableDoc),
                                            wxCLASSINFO(CVariableView));
}

void Variables_Show(bool show)
{
    CVariableDoc *doc = CVariableDoc::Get();
    if (!show) {
        if (doc && doc->Frame())
            doc->Frame()->Close();
        return;
    }
    if (doc && doc->Frame()) {
        doc->Frame()->Activate();
        return;
    }
    Variables_InitTemplate();
    // Variables_Opened runs after the view and frame exist, and is skipped when creation fails.
    if (g_template && g_template->CreateDocument(wxEmptyString, wxDOC_NEW))
        Variables_Opened();
}

CVariableDoc::CVariableDoc()
{
    KS_ASSERT(!s_doc && "!\"CVariableDoc::OnNewDocument() illegally called twice\"");
    s_doc = this;
}

CVariableDoc::~CVariableDoc()
{
    // A second instance would have taken s_doc over, so the pointer is cleared just by the
    // document it names.
    if (s_doc == this)
        s_doc = nullptr;
}

bool CVariableDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    SetTitle("Variables");
    return true;
}

CVariableFrame::CVariableFrame(wxDocument *doc, wxView *view)
    : CToolFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, "Variables")
{
    PlaceAt(kVariablesPane);
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::Variables));
    auto *bar = new wxPanel(this);
    auto *refresh = new wxButton(bar, ID_VARIABLE_REFRESH, "Refresh");
    refresh->SetToolTip("Read the variables again");
    auto *note = new wxStaticText(bar, wxID_ANY, wxEmptyString);
    auto *bar_sizer = new wxBoxSizer(wxHORIZONTAL);
    bar_sizer->Add(refresh, 0, wxALL, 2);
    bar_sizer->Add(note, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, kNoteGap);
    bar->SetSizer(bar_sizer);
    // Must exist before the view's OnCreate goes on, since the view parents its control to this
    // panel.
    m_client = new wxPanel(this);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(m_client, 1, wxEXPAND);
    SetSizer(sizer);
    // The button may close with the window while the server is read.
    Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent &) { DebugWindow_Host().Post([] { Variables_Refresh(); }); },
        ID_VARIABLE_REFRESH);
    note->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent &event) { event.SetText(Variables_Note()); });
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent &event) { event.Enable(DebugWindow_Host().DebuggerIdle()); },
        ID_VARIABLE_REFRESH);
}

bool CVariableFrame::TryBefore(wxEvent &event)
{
    return ToolFrame_RefuseNewWindow(event) || CToolFrame::TryBefore(event);
}
