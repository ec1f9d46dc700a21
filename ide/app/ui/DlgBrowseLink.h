// The browse tree as a dialog document sees it, both ways: the model's node calls go to the
// tree's dialog operations, and the tree's dialog commands go to the document's views.
#pragma once

#include "app/XrefTree.h"
#include "dialog/ui/DlgDocBrowse.h"

class CDlgEditDoc;
class CDlgEditView;
class DlgRoot;

class DlgBrowseLink final : public DlgDocBrowse, public XrefDlgViews {
public:
    explicit DlgBrowseLink(CDlgEditDoc &doc) : m_doc(doc) {}

    // DlgDocBrowse.
    void ShowDialogs(DlgRoot &root) override;
    void DropDialogs() override;
    void AddObject(DlgObject &obj) override;
    void RemoveObject(DlgObject &obj) override;
    void ReAddAndSelect(DlgObject &obj) override;
    void RedrawObject(DlgObject &obj) override;

    // XrefDlgViews.
    void SelectObject(DlgObject &obj) override;
    void DeleteObject(DlgObject &obj) override;
    void ToggleVisible(DlgObject &obj) override;
    void ShowProperties(DlgObject &obj) override;
    void ShowPalette(DlgAnchor &dialog) override;
    void MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling) override;

private:
    // The dialog's view, activated (a new one when none shows it); null when none can be made.
    CDlgEditView *View(DlgAnchor &dialog);

    CDlgEditDoc &m_doc;
};
