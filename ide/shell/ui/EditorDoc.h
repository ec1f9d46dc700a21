// Editor documents as the shell uses them: the base CEditorDoc (registered with the main
// frame for auto-save), the program document CProgDoc with its view and child frame. This
// version shows a file's text read-only; the program editor replaces it.
#pragma once

#include <string>

#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include "shell/DocID.h"

class wxTextCtrl;

class CEditorDoc : public wxDocument, public AutoSaveClient {
public:
    CEditorDoc();
    ~CEditorDoc() override;

    bool NeedsAutoSave() override { return false; }
    void OnAutoSave() override {}
    virtual void ApplyDocConfig() {}

    // Saves every modified document; true when all were saved.
    static bool SaveAll();

private:
    DocID *m_docId = nullptr;
};

class CProgDoc : public CEditorDoc {
public:
    // Opens (or, with a null path, creates) a document through the program template.
    static bool OpenByPath(const char *path, bool allow_plugin);
    // The open program document of that file, null when none.
    static CProgDoc *FindByName(const std::string &name);

    void GoToProgLine(uint16_t first_line, uint16_t line, bool mark, bool activate);
    void ClearBreakpoints();

    bool OnOpenDocument(const wxString &filename) override;
    const std::string &Text() const { return m_text; }

private:
    std::string m_text;
    wxDECLARE_DYNAMIC_CLASS(CProgDoc);
};

using CChildFrame = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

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
