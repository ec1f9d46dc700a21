#include "editor/ui/CEditorView.h"

#include <wx/textctrl.h>

#include "editor/ui/CProgDoc.h"
#include "shell/ui/CChildFrame.h"
#include "shell/ui/CMainFrame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEditorView, wxView);

bool CEditorView::OnCreate(wxDocument *doc, long)
{
    auto *frame =
        new CChildFrame(doc, this, CMainFrame::Get(), wxID_ANY, doc->GetUserReadableName());
    m_text = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    SetFrame(frame);
    frame->Show();
    return true;
}

void CEditorView::OnUpdate(wxView *, wxObject *)
{
    if (auto *doc = dynamic_cast<CProgDoc *>(GetDocument()))
        m_text->ChangeValue(wxString::From8BitData(doc->Text().data(), doc->Text().size()));
}

bool CEditorView::OnClose(bool delete_window)
{
    if (!wxView::OnClose(delete_window))
        return false;
    Activate(false);
    return true;
}
