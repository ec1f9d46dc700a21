#include "app/ui/DlgBrowseLink.h"

#include "app/ui/CBrowseBar.h"
#include "app/ui/Xref.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"

void DlgBrowseLink::ShowDialogs(DlgRoot &root)
{
    // A new document gets its title after it registered, and the objects of a load came
    // before the document had a node: both are made good here.
    Xref_AddDoc(&m_doc);
    // A node made while the file was loaded is kept (a new one would move its subtree), its
    // text and image, and those of the items made below it, brought up to date.
    for (DlgAnchor *dialog = root.head; dialog; dialog = dialog->next)
        if (dialog->root_obj)
            Xref_ShowDlgObject(&m_doc, *dialog->root_obj);
    if (DlgAnchor *first = root.FirstUserDialog())
        Xref_SelectAnchor(&m_doc, *first);
    CBrowseBar::ActivateTab(0);
}

void DlgBrowseLink::DropDialogs()
{
    Xref_ClearSegments(&m_doc);
}

void DlgBrowseLink::AddObject(DlgObject &obj)
{
    Xref_AddDlgObject(&m_doc, obj);
}

void DlgBrowseLink::RemoveObject(DlgObject &obj)
{
    Xref_RemoveDlgObject(&m_doc, obj);
}

void DlgBrowseLink::ReAddAndSelect(DlgObject &obj)
{
    Xref_AddDlgObject(&m_doc, obj);
    Xref_SelectDlgObject(obj);
}

void DlgBrowseLink::RedrawObject(DlgObject &obj)
{
    Xref_RedrawDlgObject(&m_doc, obj);
}

CDlgEditView *DlgBrowseLink::View(DlgAnchor &dialog)
{
    return dynamic_cast<CDlgEditView *>(m_doc.ShowAnchor(dialog, true));
}

void DlgBrowseLink::SelectObject(DlgObject &obj)
{
    if (CDlgEditView *view = View(*obj.anchor))
        view->SelectObject(obj);
}

void DlgBrowseLink::DeleteObject(DlgObject &obj)
{
    if (CDlgEditView *view = View(*obj.anchor))
        view->RemoveObject(obj);
}

void DlgBrowseLink::ToggleVisible(DlgObject &obj)
{
    if (CDlgEditView *view = View(*obj.anchor)) {
        view->ToggleVisible(obj);
        DlgEdit_StoreVisible(obj);
    }
}

void DlgBrowseLink::ShowProperties(DlgObject &obj)
{
    if (CDlgEditView *view = View(*obj.anchor))
        view->ShowObjectProperties(obj);
}

void DlgBrowseLink::ShowPalette(DlgAnchor &dialog)
{
    if (CDlgEditView *view = View(dialog))
        view->ShowInPalette();
}

void DlgBrowseLink::MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling)
{
    if (CDlgEditView *view = View(*obj.anchor))
        view->MoveObject(obj, new_parent, sibling);
}
