/*
 * Ties one top-level dialog to its root's list and passes drawing, searching and deleting on to
 * its object tree, answering null, false or 0 while there is no tree. The selection is a doubly
 * linked list owned here; a selected object points back at its item, so both links change
 * together. Changed rectangles gather in the update until EndContext hands them to the document's
 * other views and empties it.
 */
#include "dialog/DlgAnchor.h"

#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgTracker.h"
#include "platform/Diag.h"

namespace {

std::uint32_t g_next_anchor_id = 1;  // an anchor rebuilt by undo keeps its old id

}  // namespace

DlgAnchor::DlgAnchor(DlgRoot &root) : id(g_next_anchor_id++), m_root(&root)
{
    root.LinkAnchor(this, root.tail);
}

// Takes over only the flags; the tree, selection and view start empty, and the id is a new one.
DlgAnchor::DlgAnchor(DlgRoot &root, const DlgAnchor &other)
    : id(g_next_anchor_id++), flags(other.flags), m_root(&root)
{
    root.LinkAnchor(this, root.tail);
}

// Uses the given id and leaves the counter alone. A prev_id of 0 names no predecessor; another
// value must belong to an anchor that is still linked.
DlgAnchor::DlgAnchor(DlgRoot &root, std::uint32_t new_id, std::uint32_t prev_id)
    : id(new_id), m_root(&root)
{
    KS_ASSERT(new_id);
    KS_ASSERT(!root.FindAnchor(new_id));
    DlgAnchor *after = nullptr;
    if (prev_id) {
        after = root.FindAnchor(prev_id);
        KS_ASSERT(after);
    }
    root.LinkAnchor(this, after);
}

DlgAnchor::~DlgAnchor()
{
    // The selection goes first, because removing an item writes to its object, which must still
    // exist.
    ClearSelection();
    delete root_obj;
    m_root->UnlinkAnchor(this);
}

// The caller gives the returned pointer back to EndContext, so contexts can nest. Only the pointer
// is kept: the point must outlive the context.
const DlgPoint *DlgAnchor::SetContext(const DlgPoint *origin)
{
    const DlgPoint *previous = m_context;
    m_context = origin;
    return previous;
}

// The acting view has repainted already; the other views get what changed.
void DlgAnchor::EndContext(const DlgPoint *previous)
{
    // An inner context sends and clears what was gathered so far, so the outer one sends only
    // later changes. Without a document or an acting view the rectangles are dropped.
    KS_ASSERT(m_context);
    m_context = previous;
    DlgDocument *doc = m_root->doc;
    if (doc && view && !update.rects.empty())
        doc->UpdateOtherViews(*view, update);
    update.rects.clear();
}

void DlgAnchor::Draw(const DlgDrawContext &context, const DlgRect &clip_rect)
{
    if (root_obj)
        root_obj->Draw(context, root_obj->CanvasRect(), clip_rect);
}

DlgObject *DlgAnchor::HitTest(DlgPoint point)
{
    return root_obj ? root_obj->HitTest(root_obj->CanvasRect(), point) : nullptr;
}

DlgObject *DlgAnchor::FindPath(const char *path)
{
    const char *rest = nullptr;
    return root_obj ? root_obj->FindPath(path, &rest) : nullptr;
}

DlgObject *DlgAnchor::FindDropTarget(const DlgObject *dragged, const DlgRect &rect)
{
    return root_obj ? root_obj->FindDropTarget(root_obj->CanvasRect(), dragged, rect) : nullptr;
}

void DlgAnchor::SelectInRect(const DlgRect *rect)
{
    if (root_obj)
        root_obj->SelectInRect(rect);
}

int DlgAnchor::DeletePending()
{
    return root_obj ? root_obj->DeletePending() : 0;
}

int DlgAnchor::DeleteSelected()
{
    return root_obj ? root_obj->DeleteSelected() : 0;
}

bool DlgAnchor::SetView(DlgView *new_view)
{
    KS_ASSERT(new_view);
    if (new_view == view)
        return false;
    // The old view repaints the selection's trackers before it is replaced.
    if (view) {
        for (DlgSelItem *item = sel_newest; item; item = item->older)
            view->RepaintTracker(*item->object);
    }
    view = new_view;
    return true;
}

void DlgAnchor::ViewClosed(DlgView *closing)
{
    if (closing != view)
        return;
    DlgDocument *doc = m_root->doc;
    view = doc ? doc->OtherView(*this, closing) : nullptr;
}

void DlgAnchor::AddUpdateRect(const DlgRect &dialog_rect)
{
    // While busy, rectangles are lost, not kept for later.
    if (!(flags & F_BUSY))
        update.rects.push_back(dialog_rect);
}

bool DlgAnchor::IsUserDialog() const
{
    return root_obj && root_obj->Test(DlgObject::F_REAL) && !root_obj->Test(DlgObject::F_SECROOT);
}

void DlgAnchor::DestroyCtrlWnds()
{
    if (root_obj)
        root_obj->DestroyCtrlWnds();
}

// Only the newest entry of a dialog that can be edited has resize handles.
void DlgAnchor::StyleNewest(bool handles)
{
    if (!sel_newest)
        return;
    const bool editable = !m_root->Test(DlgRoot::F_READONLY);
    sel_newest->style = DlgTrack_HATCHED | (handles && editable ? DlgTrack_RESIZE_OUTSIDE : 0u);
    if (view)
        view->RepaintTracker(*sel_newest->object);
}

DlgSelItem *DlgAnchor::AddSelection(DlgObject &obj)
{
    // Must run before the new item is linked, while sel_newest is still the entry that loses its
    // handles.
    StyleNewest(false);
    auto *item = new DlgSelItem;
    item->object = &obj;
    item->older = sel_newest;
    (sel_newest ? sel_newest->newer : sel_oldest) = item;
    sel_newest = item;
    item->drop = obj.parent;
    if (m_context) {
        item->tracker = obj.CanvasRect();
        item->track = DlgTracker_FrameFor(obj, obj.parent);
    }
    obj.sel = item;
    StyleNewest(true);
    return item;
}

void DlgAnchor::RemoveSelection(DlgSelItem *item)
{
    KS_ASSERT(item->object->sel == item);
    if (view)
        view->RepaintTracker(*item->object);
    // Read before unlinking, which moves sel_newest. With A and then B selected, removing B gives
    // A the handles; removing A leaves B as it is.
    const bool was_newest = item == sel_newest;
    (item->newer ? item->newer->older : sel_newest) = item->older;
    (item->older ? item->older->newer : sel_oldest) = item->newer;
    item->object->sel = nullptr;
    delete item;
    if (was_newest)
        StyleNewest(true);
}

void DlgAnchor::ClearSelection()
{
    while (sel_newest)
        RemoveSelection(sel_newest);
}
