// The editor view of a program document, in a child frame of its own. This version shows
// the document's text in a read-only text control; the editor view replaces it.
#pragma once

#include <wx/docview.h>

class wxTextCtrl;

class CEditorView : public wxView {
public:
    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *) override {}
    void OnUpdate(wxView *sender, wxObject *hint) override;
    bool OnClose(bool delete_window) override;

private:
    wxTextCtrl *m_text = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CEditorView);
};
