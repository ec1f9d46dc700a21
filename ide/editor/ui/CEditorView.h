// The editor view of a program document, in a child frame of its own. This version shows
// the document's text in a read-only text control; the editor view replaces it.
#pragma once

#include <span>

#include <wx/docview.h>

class wxTextCtrl;

class CEditorView : public wxView {
public:
    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *) override {}
    void OnUpdate(wxView *sender, wxObject *hint) override;
    bool OnClose(bool delete_window) override;

    // The commands whose state an editor view decides; the document manager disables those
    // that no active view handles.
    static std::span<const int> Commands();

private:
    wxTextCtrl *m_text = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CEditorView);
};
