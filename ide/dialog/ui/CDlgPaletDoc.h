// The Object Palette: a single tool window (document, frame and view) that lists the objects
// new dialog objects are made from, for the dialog view that last had the focus.
#pragma once

#include <wx/docview.h>

#include "shell/ui/ToolPane.h"

class CDlgPaletTree;
class DlgAnchor;
class DlgObject;
class DlgRoot;

class CDlgPaletDoc : public wxDocument {
public:
    CDlgPaletDoc();
    ~CDlgPaletDoc() override;
    bool OnNewDocument() override;
    bool IsModified() const override { return false; }
    static CDlgPaletDoc *Get() { return s_doc; }

private:
    static inline CDlgPaletDoc *s_doc = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CDlgPaletDoc);
};

class CDlgPaletFrame : public CToolFrame {
public:
    CDlgPaletFrame(wxDocument *doc, wxView *view);
};

class CDlgPaletView : public wxView {
public:
    bool OnCreate(wxDocument *doc, long flags) override;
    bool OnClose(bool delete_window) override;
    void OnDraw(wxDC *) override {}
    CDlgPaletTree *Tree() const { return m_tree; }

private:
    void OnUndoRedo(wxCommandEvent &event);
    void OnUpdateUndoRedo(wxUpdateUIEvent &event);

    CDlgPaletTree *m_tree = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CDlgPaletView);
};

// On: opens the palette or brings it to the front; off: closes it.
void DlgPalet_Show(bool on);
bool DlgPalet_IsVisible();
// Shows the root's offers for the dialog, unless it shows them already.
void DlgPalet_Update(DlgRoot &root, DlgAnchor &dialog);
// A dialog document is going: the palette must not show its root any longer.
void DlgPalet_RootClosing(DlgRoot &root);
CDlgPaletTree *DlgPalet_Tree();
