// The "Files" pane of the Browse bar: the browse tree of the open documents and their
// segments. The tree control carries out what XrefBrowser decides.
#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/XrefTree.h"

class wxImageList;

class CXrefTree : public wxTreeCtrl, public XrefTreeCtrl {
public:
    explicit CXrefTree(wxWindow *parent);
    ~CXrefTree() override;

    XrefBrowser &Browser() { return m_browser; }

    // XrefTreeCtrl
    XrefHandle InsertNode(XrefHandle parent, XrefHandle after,
                          std::unique_ptr<XrefItem> node) override;
    std::unique_ptr<XrefItem> TakeNode(XrefHandle item) override;
    XrefItem *GetNode(XrefHandle item) const override;
    void RemoveItem(XrefHandle item) override;
    void RemoveChildren(XrefHandle item) override;
    XrefHandle ParentOf(XrefHandle item) const override;
    std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const override;
    XrefHandle Selected() const override;
    void Select(XrefHandle item) override;
    bool IsOpen(XrefHandle item) const override;
    void Open(XrefHandle item, bool expand) override;
    bool HasChildren(XrefHandle item) const override;
    void ShowExpander(XrefHandle item, bool shown) override;
    void Repaint(XrefHandle item) override;

private:
    static wxTreeItemId Id(XrefHandle item) { return wxTreeItemId(item); }
    void OnActivated(wxTreeEvent &event);
    void OnExpansion(wxTreeEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnItemMenu(wxTreeEvent &event);
    void ShowMenu(const wxTreeItemId &item, const wxPoint &at);
    void OnBeginDrag(wxTreeEvent &event);
    void OnEndDrag(wxTreeEvent &event);
    void OnDragMotion(wxMouseEvent &event);

    XrefBrowser m_browser{*this};
    std::unique_ptr<wxImageList> m_images;
    int m_heldKey = 0;  // a key held down acts once
    wxTreeItemId m_dragged;
};

class CXrefWnd : public wxPanel {
public:
    explicit CXrefWnd(wxWindow *parent);
    ~CXrefWnd() override;

    // The one pane; null before the Browse bar exists and after it is gone.
    static CXrefWnd *Get() { return s_wnd; }
    CXrefTree *Tree() const { return m_tree; }

private:
    static CXrefWnd *s_wnd;
    CXrefTree *m_tree;
};
