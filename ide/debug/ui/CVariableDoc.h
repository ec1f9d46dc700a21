// The Variables window's document, frame and the operations that open and close it. The
// tree it shows lives in the Variables operations and outlives the window.
#pragma once

#include <wx/docview.h>

#include "shell/ui/ToolPane.h"

class CVariableFrame;

void Variables_InitTemplate();
// True opens the window or brings it up; false closes it.
void Variables_Show(bool show);

class CVariableDoc : public wxDocument {
public:
    CVariableDoc();
    ~CVariableDoc() override;
    static CVariableDoc *Get() { return s_doc; }
    CVariableFrame *Frame() const { return m_frame; }
    void SetFrame(CVariableFrame *frame) { m_frame = frame; }

    bool OnNewDocument() override;
    bool IsModified() const override { return false; }

private:
    CVariableFrame *m_frame = nullptr;
    static CVariableDoc *s_doc;
    wxDECLARE_DYNAMIC_CLASS(CVariableDoc);
};

// The frame: a Refresh bar over the view's tree list.
class CVariableFrame : public CToolFrame {
public:
    CVariableFrame(wxDocument *doc, wxView *view);
    // The panel the view fills, under the bar.
    wxWindow *Client() const { return m_client; }

protected:
    bool TryBefore(wxEvent &event) override;

private:
    wxWindow *m_client;
};
