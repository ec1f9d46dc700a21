// The Object Palette's window: a tree of the template and class default objects of one
// dialog file, from which the user drags (or clicks and then clicks) new objects into a
// dialog view.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/treectrl.h>

class DlgAnchor;
class DlgObject;
class DlgRoot;

class CDlgPaletTree : public wxTreeCtrl {
public:
    explicit CDlgPaletTree(wxWindow *parent);
    ~CDlgPaletTree() override;

    // Lists the root's offers for the dialog (see DlgPalet_List).
    void Rebuild(DlgRoot &root, const DlgAnchor *dialog);
    void Forget();
    DlgRoot *Root() const { return m_root; }
    // The object of an item, looked up by id in the shown root; null when it has gone.
    DlgObject *ObjectOf(const wxTreeItemId &item) const;
    wxTreeItemId FindItem(const DlgObject &obj) const;

    // Makes a new dialog from an object that may only be a root object.
    std::function<void(DlgObject &)> create_dialog;

private:
    wxTreeItemId ItemAt(const wxPoint &point) const;
    void StartDrag(const wxTreeItemId &item, bool button_held);
    void OnLeftDown(wxMouseEvent &event);
    void OnDoubleClick(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnButtonUp(wxMouseEvent &event);
    void OnExpansion(wxTreeEvent &event);

    DlgRoot *m_root = nullptr;
    wxPoint m_press;
    wxTreeItemId m_pressed;
};
