/*
 * Paints selection trackers and moves dragged objects about in the view's backing bitmap. Begin
 * saves for each dragged object the canvas beneath it and its picture; each Step works out the new
 * rectangles, puts old backgrounds back, saves those at the new places and then copies or redraws
 * the objects; End puts the last backgrounds back. Both sides share the selection entries: the
 * tracker rectangle is where an object is now painted, the feedback rectangle where the step will
 * put it. Begin must come before Step, and End must find the trackers where the last step left
 * them, because they tell where the saved pixels belong.
 */
#include "dialog/ui/DlgTrackerWx.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgTracker.h"
#include "dialog/ui/CtrlRenderer.h"

namespace {

wxRect ToWx(const DlgRect &rect)
{
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// Disjoint inputs give an inverted rectangle: 0..10 against 20..30 yields left 20 and right 10.
// Callers therefore test IsEmpty() before they use the result.
DlgRect Intersect(const DlgRect &a, const DlgRect &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

DlgRect TrueRectOf(const DlgSelItem &item)
{
    return DlgTracker_TrueRect(item.tracker, item.style);
}

// The triangle of a mark, inside the handle rectangle it replaces.
void DrawMark(wxDC &dc, const DlgRect &handle, DlgMarkDir points)
{
    const wxRect r = ToWx(handle);
    // GetRight() and GetBottom() are inclusive: a handle at x 10 with width 7 gives l 10, rr 16
    // and mx 13, so the triangle stays within the handle's pixels.
    const int l = r.x, t = r.y, rr = r.GetRight(), b = r.GetBottom();
    const int mx = r.x + r.width / 2, my = r.y + r.height / 2;
    wxPoint tri[3];
    switch (points) {
    case DlgMarkDir::Left: tri[0] = {rr, t}, tri[1] = {rr, b}, tri[2] = {l, my}; break;
    case DlgMarkDir::Right: tri[0] = {l, t}, tri[1] = {l, b}, tri[2] = {rr, my}; break;
    case DlgMarkDir::Up: tri[0] = {l, b}, tri[1] = {rr, b}, tri[2] = {mx, t}; break;
    case DlgMarkDir::Down: tri[0] = {l, t}, tri[1] = {rr, t}, tri[2] = {mx, b}; break;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    const bool across = points == DlgMarkDir::Left || points == DlgMarkDir::Right;
    // Clears the handle already painted here and adds one white pixel at both ends of the
    // triangle's base: above and below for Left and Right, at the sides for Up and Down.
    dc.DrawRectangle(r.Inflate(across ? 0 : 1, across ? 1 : 0));
    const wxColour mark((kDlgMarkColour >> 16) & 0xFF, (kDlgMarkColour >> 8) & 0xFF,
                        kDlgMarkColour & 0xFF);
    dc.SetPen(wxPen(mark));
    dc.SetBrush(wxBrush(mark));
    dc.DrawPolygon(3, tri);
}

// Copies the part of the backing bitmap under 'area' that lies on it.
wxBitmap CopyOut(wxBitmap &backing, const DlgRect &area)
{
    // A bitmap needs at least one pixel each way, hence the minimum of 1 for an empty area.
    wxBitmap saved(std::max(area.Width(), 1), std::max(area.Height(), 1));
    const DlgRect on = Intersect(area, {0, 0, backing.GetWidth(), backing.GetHeight()});
    if (on.IsEmpty())
        return saved;
    wxMemoryDC from(backing);
    wxMemoryDC to(saved);
    // Keeps the area's own coordinates when it hangs off the canvas: with area.left -5 the copy
    // starts at canvas x 0 and lands at bitmap x 5. The five columns before it are not filled.
    to.Blit(on.left - area.left, on.top - area.top, on.Width(), on.Height(), &from, on.left,
            on.top);
    return saved;
}

// Mirrors CopyOut with the same clipping and offsets, so for an unchanged area and canvas size the
// unfilled pixels of the saved bitmap are not written back.
void CopyIn(wxBitmap &backing, const wxBitmap &saved, const DlgRect &area)
{
    const DlgRect on = Intersect(area, {0, 0, backing.GetWidth(), backing.GetHeight()});
    if (on.IsEmpty() || !saved.IsOk())
        return;
    wxMemoryDC from(const_cast<wxBitmap &>(saved));
    wxMemoryDC to(backing);
    to.Blit(on.left, on.top, on.Width(), on.Height(), &from, on.left - area.left,
            on.top - area.top);
}

// Visits a parent before its children and siblings in list order. A null start visits nothing, so
// a dialog without a root yields no drag entries.
template <typename Visit>
void ForEachInTree(DlgObject *obj, Visit visit)
{
    for (; obj; obj = obj->next) {
        visit(*obj);
        ForEachInTree(obj->GetHead(), visit);
    }
}

}  // namespace

void DlgSelItem_Draw(wxDC &dc, const DlgSelItem &item)
{
    const DlgRect &r = item.tracker;
    const DlgRect whole = TrueRectOf(item);
    if (item.style & DlgTrack_HATCHED) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_BDIAGONAL_HATCH));
        // The left margin serves as border width on all four sides. With the tracker at x 20 and
        // the whole at 13, w is 7; the top and bottom strips span the full width and the side
        // strips only the tracker's height, so no corner is hatched twice.
        const int w = r.left - whole.left;
        dc.DrawRectangle(whole.left, whole.top, whole.Width(), w);
        dc.DrawRectangle(whole.left, r.bottom, whole.Width(), w);
        dc.DrawRectangle(whole.left, r.top, w, r.Height());
        dc.DrawRectangle(r.right, r.top, w, r.Height());
    }
    if (!(item.style & DlgTrack_RESIZE_OUTSIDE))
        return;
    const std::uint32_t attach = item.object ? item.object->Attachments() : 0;
    const unsigned mask = DlgTracker_HandleMask(r, item.style, true, attach);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (int handle = DlgHit_TOPLEFT; handle < DlgHit_MIDDLE; ++handle) {
        // The handle number is its bit in the mask.
        if (mask & (1u << handle))
            dc.DrawRectangle(ToWx(DlgTracker_HandleRect(r, handle, item.style)));
    }
    DlgAttachMark marks[4];
    const int count = r.IsEmpty() ? 0 : DlgTracker_Marks(attach, marks);
    for (int i = 0; i < count; ++i)
        DrawMark(dc, DlgTracker_HandleRect(r, marks[i].handle, item.style), marks[i].points);
}

void DlgSelItem_DrawAll(wxDC &dc, const DlgAnchor &anchor, const DlgRect &clip)
{
    for (DlgSelItem *item = anchor.sel_oldest; item; item = item->newer) {
        const DlgObject &obj = *item->object;
        // An object without a parent is exempt from the F_VISIBLE test. For the others, clearing
        // that flag removes the tracker too, which Begin relies on to get backgrounds without
        // trackers.
        if (!obj.ShownChain() || (obj.parent && !obj.Test(DlgObject::F_VISIBLE)))
            continue;
        if (TrueRectOf(*item).Meets(clip))
            DlgSelItem_Draw(dc, *item);
    }
}

void DlgSelItem_DrawLive(wxWindow &window, wxDC &dc, CtrlLookCache &looks,
                         const std::vector<DlgSelItem *> &items, const DlgRect &clip)
{
    if (items.empty())
        return;
    CtrlRenderer renderer(window, dc, &looks);
    for (DlgSelItem *item : items)
        item->object->Draw(DlgDrawContext{&renderer, true}, item->tracker, clip);
    // The first entry's anchor supplies the selection order for all, so the entries must belong to
    // one dialog.
    const DlgAnchor &anchor = *items.front()->object->anchor;
    for (DlgSelItem *item = anchor.sel_oldest; item; item = item->newer) {
        if (std::find(items.begin(), items.end(), item) != items.end())
            DlgSelItem_Draw(dc, *item);
    }
}

// Entries point at the selection items of the objects, which must therefore stay selected until
// End.
void DlgDragFeedback::Collect()
{
    m_entries.clear();
    ForEachInTree(m_anchor.root_obj, [this](DlgObject &obj) {
        if (DlgTracker_DraggedAlone(obj))
            m_entries.push_back({obj.sel, {}, {}, false});
    });
}

void DlgDragFeedback::Begin(const DlgRect &clip)
{
    m_anchor.flags |= DlgAnchor::F_BUSY;
    m_clip = clip;
    m_anchor.clip = clip;
    m_anchor.bounds = m_anchor.root_obj ? m_anchor.root_obj->CanvasRect() : DlgRect{};
    Collect();
    m_start_areas.clear();
    for (Entry &e : m_entries) {
        e.item->drag_origin = e.item->feedback = e.item->tracker;
        e.item->feedback_flags = 0;
        // Every dragged object is hidden before anything is rendered, so that no saved background
        // contains another dragged object. The flag goes on again only once all backgrounds are
        // copied, and the second rendering supplies the pictures.
        e.item->object->flags &= ~DlgObject::F_VISIBLE;
        m_start_areas.push_back(TrueRectOf(*e.item));
    }
    for (const DlgRect &area : m_start_areas)
        m_canvas.RenderArea(area);
    for (Entry &e : m_entries) {
        e.background = CopyOut(m_canvas.Backing(), TrueRectOf(*e.item));
        e.item->object->flags |= DlgObject::F_VISIBLE;
    }
    for (const DlgRect &area : m_start_areas)
        m_canvas.RenderArea(area);
    for (Entry &e : m_entries)
        Capture(e);
    m_anchor.flags &= ~DlgAnchor::F_BUSY;
}

void DlgDragFeedback::Capture(Entry &entry)
{
    const DlgRect area = TrueRectOf(*entry.item);
    entry.image = CopyOut(m_canvas.Backing(), area);
    // A picture cut off by the canvas edge lacks pixels and cannot be copied elsewhere; Step draws
    // such an object live instead.
    entry.image_valid = area.Inside(m_clip);
}

void DlgDragFeedback::TrackFeedback(Entry &entry, DlgPoint delta)
{
    DlgSelItem &item = *entry.item;
    // Adds up the raw movement without the snap shift, so small moves are not lost. If left is 100
    // and the mouse moves 3, a shift of -3 leaves the feedback at 100; the next 3 start from 103
    // and give 106 before snapping.
    item.drag_origin = item.drag_origin.Offset(delta);
    DlgRect fb = item.drag_origin;
    DlgObject *drop = m_anchor.FindDropTarget(item.object, fb);
    // Without a drop target here, the last one and its frame stay in force.
    if (drop && drop != item.drop) {
        item.drop = drop;
        item.track = DlgTracker_FrameFor(*item.object, drop);
    }
    const DlgRect &frame = item.track.frame;
    const DlgRect &bounds = m_anchor.bounds;
    fb = fb.Offset(DlgTracker_SnapShift(fb.left, fb.right, frame.left, item.track.pos_x,
                                        bounds.left, bounds.right),
                   DlgTracker_SnapShift(fb.top, fb.bottom, frame.top, item.track.pos_y, bounds.top,
                                        bounds.bottom));
    item.feedback = fb;
    if (fb == item.tracker) {
        item.feedback_flags &= ~DlgSelItem::FB_MOVED;
        return;
    }
    item.feedback_flags |= DlgSelItem::FB_MOVED;
    m_anchor.flags |= DlgAnchor::F_MOVED;
}

void DlgDragFeedback::MarkOverlaps()
{
    // Ages the overlap flag by one step: an overlap found last time becomes FB_OVERLAP_PREV, and
    // an older one is dropped. An object just parted from its neighbour still needs a live
    // drawing, as its picture was captured with the neighbour in it.
    for (Entry &e : m_entries) {
        unsigned &f = e.item->feedback_flags;
        f = (f & DlgSelItem::FB_MOVED) |
            ((f & DlgSelItem::FB_OVERLAP) ? DlgSelItem::FB_OVERLAP_PREV : 0u);
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        DlgSelItem &a = *m_entries[i].item;
        for (std::size_t j = i + 1; j < m_entries.size(); ++j) {
            DlgSelItem &b = *m_entries[j].item;
            const bool moved = (a.feedback_flags | b.feedback_flags) & DlgSelItem::FB_MOVED;
            if (moved && DlgTracker_PartialOverlap(a.feedback, a.style, b.feedback, b.style)) {
                a.feedback_flags |= DlgSelItem::FB_OVERLAP;
                b.feedback_flags |= DlgSelItem::FB_OVERLAP;
            }
        }
    }
}

// An object at rest is touched too if it overlaps, or just did, while some other dragged object
// moves: restoring the other's background would wipe out part of it.
bool DlgDragFeedback::NeedsRestore(const Entry &entry) const
{
    const unsigned f = entry.item->feedback_flags;
    const bool overlapping = f & (DlgSelItem::FB_OVERLAP | DlgSelItem::FB_OVERLAP_PREV);
    return (f & DlgSelItem::FB_MOVED) || (overlapping && (m_anchor.flags & DlgAnchor::F_MOVED));
}

void DlgDragFeedback::Step(DlgPoint delta)
{
    m_anchor.flags |= DlgAnchor::F_BUSY;
    m_anchor.flags &= ~DlgAnchor::F_MOVED;
    for (Entry &e : m_entries)
        TrackFeedback(e, delta);
    MarkOverlaps();
    // Holds pointers into m_entries, which must not grow or shrink during the step.
    std::vector<Entry *> touched;
    for (Entry &e : m_entries) {
        if (NeedsRestore(e))
            touched.push_back(&e);
    }
    // Backgrounds go back newest-saved last, so that the clean canvas shows everywhere.
    for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
        const DlgRect old_area = TrueRectOf(*(*it)->item);
        CopyIn(m_canvas.Backing(), (*it)->background, old_area);
        m_canvas.Changed(old_area);
    }
    // Runs only after all old places are restored, because the tracker still named the old place
    // until now and a background saved earlier could contain another touched object.
    for (Entry *e : touched) {
        e->item->tracker = e->item->feedback;
        e->background = CopyOut(m_canvas.Backing(), TrueRectOf(*e->item));
    }
    // Whole images first; objects whose images would cover each other are drawn live.
    std::vector<Entry *> live;
    for (Entry *e : touched) {
        const unsigned f = e->item->feedback_flags;
        if (!(f & (DlgSelItem::FB_OVERLAP | DlgSelItem::FB_OVERLAP_PREV)) && e->image_valid)
            CopyIn(m_canvas.Backing(), e->image, TrueRectOf(*e->item));
        else
            live.push_back(e);
    }
    std::vector<DlgSelItem *> live_items;
    for (Entry *e : live)
        live_items.push_back(e->item);
    if (!live_items.empty())
        m_canvas.DrawLive(live_items, m_clip);
    // Captured after all live drawing, so the next step can copy the picture if the object is then
    // free of overlaps and lay fully inside the clip.
    for (Entry *e : live)
        Capture(*e);
    for (Entry *e : touched)
        m_canvas.Changed(TrueRectOf(*e->item));
    m_anchor.flags &= ~DlgAnchor::F_BUSY;
}

// Leaves the trackers at their last place and does not draw the objects again. The start areas
// survive until the next Begin, so the caller can still read them afterwards.
void DlgDragFeedback::End()
{
    m_anchor.flags |= DlgAnchor::F_BUSY;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const DlgRect area = TrueRectOf(*it->item);
        CopyIn(m_canvas.Backing(), it->background, area);
        m_canvas.Changed(area);
    }
    m_entries.clear();
    m_anchor.bounds = m_anchor.clip = DlgRect{};
    m_anchor.flags &= ~DlgAnchor::F_BUSY;
}
