// The dialog view's mouse and keyboard: selection hits, drags with feedback, resizes,
// the rubber band, click selection, the context menu, and palette drops.
#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgCreate.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgTracker.h"
#include "dialog/DlgUndo.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPaletTree.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "platform/Diag.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

namespace {

// Movements up to this far from the press neither drag nor change anything.
constexpr int kDragThreshold = 2;
// Distance from the canvas's top left corner at which a menu asked for by key opens when there is
// no better place.
constexpr int kContextMenuInset = 5;

DlgPoint PointOf(const wxMouseEvent &event)
{
    return {event.GetX(), event.GetY()};
}

wxRect ToWx(const DlgRect &rect)
{
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// Sorts the corners, so a band pulled up or to the left is still a proper rectangle: (50,40) and
// (10,60) give 10,40,50,60.
DlgRect Normalised(DlgPoint a, DlgPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

DlgRect Union(const DlgRect &a, const DlgRect &b)
{
    // Lets a running union start from {}: joined with 20,30,60,50 it gives just that, where a
    // plain minimum would drag in the corner 0,0.
    if (a.IsEmpty())
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Indexed by the value of DlgTracker_CursorOf, so the order must follow that function's values,
// and a new value needs an entry here.
constexpr wxStockCursor kCursors[] = {wxCURSOR_ARROW,  wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW,
                                      wxCURSOR_SIZENS, wxCURSOR_SIZEWE,   wxCURSOR_SIZING};

}  // namespace

void CDlgEditView::BindInput()
{
    BindCanvas(wxEVT_LEFT_DOWN, [this](wxMouseEvent &e) { OnMouseDown(e, 0); });
    // The second press of a double click arrives as this event instead of a button-down, so it
    // takes the same way in with click mode 1.
    BindCanvas(wxEVT_LEFT_DCLICK, [this](wxMouseEvent &e) { OnMouseDown(e, 1); });
    m_canvas->Bind(wxEVT_MOTION, &CDlgEditView::OnMouseMove, this);
    m_canvas->Bind(wxEVT_LEFT_UP, &CDlgEditView::OnMouseUp, this);
    // wx asserts if a window that captured the mouse loses it without handling this event.
    BindCanvas(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent &) { OnCaptureLost(); });
    BindCanvas(wxEVT_SET_CURSOR, [this](wxSetCursorEvent &e) {
        int hit = DlgHit_NOTHING;
        DlgSelItem *item = nullptr;
        // With no dialog, a read-only document or a track under way, item stays null and the
        // cursor for DlgHit_NOTHING is used.
        if (m_anchor && !ReadOnly() && m_track == Track::None) {
            DlgContextScope scope(*m_anchor, &m_origin);
            item = SelectionHit({e.GetX(), e.GetY()}, wxGetKeyState(WXK_ALT), hit);
        }
        e.SetCursor(wxCursor(kCursors[int(DlgTracker_CursorOf(item ? hit : DlgHit_NOTHING))]));
    });
    // The hook sees a key first. Keys it does not use are skipped and go on, which is how Escape
    // gets to OnChar.
    m_canvas->Bind(wxEVT_CHAR_HOOK, &CDlgEditView::OnCharHook, this);
    m_canvas->Bind(wxEVT_CHAR, &CDlgEditView::OnChar, this);
    BindCanvas(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent &e) {
        // A menu asked for by key comes with wxDefaultPosition; otherwise the position is in
        // screen coordinates and has to be converted.
        const wxPoint at = e.GetPosition();
        OnContextMenu(at == wxDefaultPosition ? wxPoint(kContextMenuInset, kContextMenuInset)
                                              : m_canvas->ScreenToClient(at));
    });
}

// ---- Selection hits and clicks ----

DlgSelItem *CDlgEditView::SelectionHit(DlgPoint point, bool alt, int &hit)
{
    // The selection belongs to the dialog, which several views can show; only the view that the
    // anchor names can grab it.
    if (m_anchor->view != this)
        return nullptr;
    // Goes from the newest entry to the oldest, and the first whose area holds the point decides;
    // older ones beneath it are not tried.
    for (DlgSelItem *item = m_anchor->sel_newest; item; item = item->older) {
        const bool newest = item == m_anchor->sel_newest;
        // Only the newest entry can be taken by a handle, so it is tested over its true rectangle
        // and the others over the plain tracker.
        const DlgRect area =
            newest ? DlgTracker_TrueRect(item->tracker, item->style) : item->tracker;
        if (!area.Contains(point))
            continue;
        const unsigned mask =
            DlgTracker_HandleMask(item->tracker, item->style, false, item->object->Attachments());
        hit = DlgTracker_HitTest(item->tracker, item->style, mask, point);
        if (hit == DlgHit_NOTHING)
            return nullptr;
        // A handle starts a resize, which needs the newest entry and a writable document.
        if (hit != DlgHit_MIDDLE)
            return newest && !ReadOnly() ? item : nullptr;
        // In the middle, the object under the point must be the selected one itself. If an
        // unselected child lies there, the result is null and the press can go on to select the
        // child. With Alt the child's parent is taken, so a container can be dragged by a spot its
        // child covers. The root object is never grabbed this way.
        DlgObject *under = m_anchor->HitTest(point);
        if (alt && under && under->parent)
            under = under->parent;
        return !item->object->IsRootObject() && under == item->object ? item : nullptr;
    }
    return nullptr;
}

// A plain click replaces the selection, Ctrl toggles the object, and Shift selects a range. A
// plain click on nothing just clears, while Shift or Ctrl on nothing leaves the selection alone.
void CDlgEditView::ClickSelect(DlgObject *obj, int click_mode, bool shift, bool ctrl)
{
    if (!shift && !ctrl)
        m_anchor->ClearSelection();
    if (!obj)
        return;
    if (ctrl && obj->IsSelected()) {
        obj->Deselect();
        return;
    }
    if (shift && m_anchor->sel_oldest) {
        // The range spans the oldest selected object and the clicked one: 10,10,50,30 and
        // 100,60,140,80 select within 10,10,140,80. With nothing selected yet, Shift falls through
        // to a plain select.
        const DlgRect within = Union(m_anchor->sel_oldest->object->CanvasRect(), obj->CanvasRect());
        m_anchor->SelectInRect(&within);
        return;
    }
    obj->Select();
    // Click mode 1 is a double click; with Ctrl it only toggles.
    if (click_mode == 1 && !ctrl)
        ShowObjectProperties(*obj);
}

// ---- Mouse ----

void CDlgEditView::OnMouseDown(wxMouseEvent &event, int click_mode)
{
    m_canvas->SetFocus();
    // A press during a running track is ignored, so the track's start values stay as they are.
    if (!m_anchor || m_track != Track::None)
        return;
    const DlgPoint point = PointOf(event);
    DlgContextScope scope(*m_anchor, &m_origin);
    int hit = DlgHit_NOTHING;
    DlgSelItem *item = SelectionHit(point, event.AltDown(), hit);
    if (item && BeginTrack(*item, hit, point, click_mode))
        return;
    // Any press that grabs nothing starts a band, even one meant as a click: EndBand treats a band
    // that stayed tiny as a click at that point.
    m_track = Track::Band;
    m_start = m_last = point;
    m_click_mode = click_mode;
    m_rubber = {point.x, point.y, point.x, point.y};
    m_canvas->SetCursor(wxCursor(wxCURSOR_CROSS));
    m_canvas->CaptureMouse();
}

bool CDlgEditView::BeginTrack(DlgSelItem &item, int hit, DlgPoint point, int click_mode)
{
    // False sends the press on to the rubber band, so a read-only dialog can still be selected in.
    if (ReadOnly() || hit == DlgHit_NOTHING)
        return false;
    // This is only a press so far; DragStep makes it a drag once the pointer has moved far enough.
    if (hit == DlgHit_MIDDLE) {
        if (item.object->IsRootObject())
            return false;
        m_pressed = item.object;
        m_start = m_last = point;
        // The bounds of the whole selection let DragStep keep all its objects inside the dialog
        // with one test.
        m_sel_bounds = {};
        for (DlgSelItem *each = m_anchor->sel_newest; each; each = each->older)
            m_sel_bounds = Union(m_sel_bounds, each->tracker);
        m_click_mode = click_mode;
        m_track = Track::Press;
        m_canvas->CaptureMouse();
        return true;
    }
    DlgObject &obj = *item.object;
    // Every other entry goes; the resized object keeps its own.
    for (DlgSelItem *each = m_anchor->sel_oldest; each;) {
        // The next entry is read first, because this one may be gone after RemoveSelection.
        DlgSelItem *newer = each->newer;
        if (each != &item)
            m_anchor->RemoveSelection(each);
        each = newer;
    }
    m_anchor->clip = CanvasArea();
    m_pressed = &obj;
    m_handle = hit;
    m_start = point;
    m_resize_old = m_rubber = obj.sel->tracker;
    m_track = Track::Resize;
    m_canvas->CaptureMouse();
    return true;
}

void CDlgEditView::OnMouseMove(wxMouseEvent &event)
{
    if (!m_anchor || !m_canvas->HasCapture())
        return;
    const DlgPoint point = PointOf(event);
    DlgContextScope scope(*m_anchor, &m_origin);
    switch (m_track) {
    case Track::Press:
    case Track::Drag: DragStep(point); break;
    case Track::Resize: ResizeStep(point); break;
    case Track::Band: BandStep(point); break;
    case Track::None: break;
    }
}

void CDlgEditView::OnMouseUp(wxMouseEvent &event)
{
    if (!m_anchor || m_track == Track::None)
        return;
    const DlgPoint point = PointOf(event);
    DlgContextScope scope(*m_anchor, &m_origin);
    const Track track = m_track;
    if (track == Track::Press || track == Track::Drag)
        DragStep(point);
    // The track is over before its ending runs, so code called from below finds Track::None and no
    // capture.
    m_track = Track::None;
    if (m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    switch (track) {
    case Track::Press:
        ClickSelect(m_pressed, m_click_mode, event.ShiftDown(), event.ControlDown());
        break;
    case Track::Drag: EndDrag(point); break;
    case Track::Resize: EndResize(true); break;
    case Track::Band: EndBand(point, event); break;
    case Track::None: break;
    }
    m_pressed = nullptr;
    ShowStatusObject();
}

void CDlgEditView::OnCaptureLost()
{
    if (!m_anchor)
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    StopTracking();
}

// A track that the system broke off ends without changing anything.
void CDlgEditView::StopTracking()
{
    // The track is cleared first, so whatever the steps below set off no longer sees it running.
    const Track track = m_track;
    m_track = Track::None;
    if (track == Track::Drag && m_feedback) {
        // The objects themselves have not moved yet, so ShowSelected puts the trackers back on
        // them. It reads the start areas from m_feedback, which is therefore freed last.
        m_feedback->End();
        ShowSelected();
    }
    if (track == Track::Resize || track == Track::Band)
        EraseRubber();
    if (m_canvas && m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    m_pressed = nullptr;
    m_feedback.reset();
}

// ---- Dragging the selection ----

void CDlgEditView::DragStep(DlgPoint point)
{
    DlgPoint delta{point.x - m_last.x, point.y - m_last.y};
    if (delta == DlgPoint{})
        return;
    if (m_track == Track::Press) {
        // During a press m_last is still the press point, so this is the full distance from there:
        // 2 pixels remain a press, 3 in either direction start the drag.
        if (std::abs(delta.x) <= kDragThreshold && std::abs(delta.y) <= kDragThreshold)
            return;
        m_feedback = std::make_unique<DlgDragFeedback>(*m_anchor, *this);
        m_feedback->Begin(CanvasArea());
        m_track = Track::Drag;
    }
    // The selection stays inside the dialog; the pointer may go on.
    const DlgRect &bounds = m_anchor->bounds;
    const DlgRect moved = m_sel_bounds.Offset(delta);
    // With the dialog's left edge at 0, the selection's at 5 and a step of -8, the selection would
    // land at -3. fix_x becomes 3, so the real step is -5 and m_last ends up 3 to the right of the
    // pointer. The selection then stays at the edge until the pointer has come back those 3
    // pixels.
    int fix_x = 0;
    int fix_y = 0;
    if (moved.left < bounds.left)
        fix_x = bounds.left - moved.left;
    else if (moved.right > bounds.right)
        fix_x = bounds.right - moved.right;
    if (moved.top < bounds.top)
        fix_y = bounds.top - moved.top;
    else if (moved.bottom > bounds.bottom)
        fix_y = bounds.bottom - moved.bottom;
    m_sel_bounds = moved.Offset(fix_x, fix_y);
    point = {point.x + fix_x, point.y + fix_y};
    delta = {delta.x + fix_x, delta.y + fix_y};
    // Held at an edge, the corrected step can come to nothing.
    if (point == m_last)
        return;
    m_feedback->Step(delta);
    m_last = point;
}

void CDlgEditView::EndDrag(DlgPoint point)
{
    m_feedback->End();
    // A drag let go exactly where it began moves no object and records no action.
    if (point == m_start)
        ShowSelected();
    else
        ApplyDrag();
    m_feedback.reset();
}

void CDlgEditView::ApplyDrag()
{
    DlgRoot &root = m_anchor->Root();
    // All moves share one action. If none can be begun, the objects are moved all the same and
    // EndAction is left out.
    const bool action = root.PrepareAction() && root.BeginAction();
    for (DlgSelItem *item = m_anchor->sel_oldest; item; item = item->newer) {
        DlgObject &obj = *item->object;
        if (!DlgTracker_DraggedAlone(obj))
            continue;
        obj.flags |= DlgObject::F_REDRAW;
        obj.MoveTo(item->tracker);
        obj.flags &= ~DlgObject::F_REDRAW;
    }
    if (action)
        root.EndAction();
    // The trackers are read back from the objects, which may not have ended up exactly where they
    // were asked to go.
    ShowSelected();
}

// Every entry follows its object again, and the dragged places are painted afresh.
void CDlgEditView::ShowSelected()
{
    m_anchor->flags |= DlgAnchor::F_BUSY;
    if (m_feedback) {
        for (const DlgRect &area : m_feedback->StartAreas())
            InvalidateCanvas(area);
    }
    for (DlgSelItem *item = m_anchor->sel_oldest; item; item = item->newer) {
        DlgObject &obj = *item->object;
        obj.flags |= obj.parent ? DlgObject::F_VISIBLE : 0u;
        item->tracker = obj.CanvasRect();
        // Whatever target the drag left here is replaced by the object's present parent;
        // ResizeStep reads track for its limits.
        item->drop = obj.parent;
        item->track = DlgTracker_FrameFor(obj, obj.parent);
        InvalidateCanvas(DlgTracker_TrueRect(item->tracker, item->style));
    }
    m_anchor->flags &= ~DlgAnchor::F_BUSY;
}

// ---- Resizing ----

void CDlgEditView::ResizeStep(DlgPoint point)
{
    DlgObject &obj = *m_pressed;
    // Worked out from the rectangle at the press and the whole movement since, not from the last
    // step, so adjustments do not add up. A press at x 100 and a pointer at 112 give 12, however
    // many moves came between.
    const DlgRect proposed =
        DlgTracker_Drag(m_resize_old, m_handle, point.x - m_start.x, point.y - m_start.y);
    m_rubber = DlgTracker_AdjustResize(proposed, m_handle, obj.sel->track, &obj);
    DrawRubber(m_rubber);
}

void CDlgEditView::EndResize(bool apply)
{
    EraseRubber();
    DlgObject &obj = *m_pressed;
    m_anchor->clip = {};
    // An unchanged rectangle leaves no action behind, and an object that lost its selection entry
    // meanwhile has no tracker to work on.
    if (!apply || m_rubber == m_resize_old || !obj.sel)
        return;
    DlgRoot &root = m_anchor->Root();
    // Called once with the old tracker and again below with the new one, so both places are
    // repainted.
    RepaintTracker(obj);
    obj.sel->tracker = m_rubber;
    // If no action can be begun, the object is still resized, but without an undo entry.
    if (root.PrepareAction() && root.BeginAction()) {
        DlgUndo_Resize(obj, m_rubber);
        root.EndAction();
    } else {
        obj.ResizeTo(m_rubber);
    }
    // The object may settle on a size other than the band's, so its tracker is read back. The
    // entry is tested again, as the resize may have dropped it.
    if (obj.sel) {
        obj.sel->tracker = obj.CanvasRect();
        RepaintTracker(obj);
    }
    // The root object is the dialog itself, so its new size changes the layout of the whole
    // canvas.
    if (obj.IsRootObject()) {
        UpdateLayout();
        RepaintAll();
    }
}

// ---- Rubber band ----

void CDlgEditView::DrawRubber(const DlgRect &rect)
{
    wxClientDC dc(m_canvas);
    wxDCOverlay overlay(m_overlay, &dc);
    // Clear puts back what lay under the previous band, so the steps leave no trail and an empty
    // rectangle just erases.
    overlay.Clear();
    // A band flat in one direction is still drawn, as a line: 40 by 0 shows, 0 by 0 does not.
    if (rect.Width() <= 0 && rect.Height() <= 0)
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(ToWx(rect));
}

// The overlay keeps the canvas as it was under the band and would put that back at the next
// band's first step, over whatever was painted since: it forgets it as the band goes.
void CDlgEditView::EraseRubber()
{
    DrawRubber({});
    m_overlay.Reset();
}

void CDlgEditView::BandStep(DlgPoint point)
{
    m_last = point;
    m_rubber = Normalised(m_start, point);
    DrawRubber(m_rubber);
}

void CDlgEditView::EndBand(DlgPoint point, const wxMouseEvent &event)
{
    EraseRubber();
    // Takes back the cross that OnMouseDown set.
    m_canvas->SetCursor(wxNullCursor);
    const DlgRect band = Normalised(m_start, point);
    // A band must be over 1 pixel both ways: 2 by 2 selects what it covers, while 30 by 1 counts
    // as a click. Shift or Ctrl adds to the selection instead of replacing it.
    if (band.Width() > 1 && band.Height() > 1) {
        if (!event.ShiftDown() && !event.ControlDown())
            m_anchor->ClearSelection();
        m_anchor->SelectInRect(&band);
        return;
    }
    DlgObject *hit = m_anchor->HitTest(point);
    // Alt picks the parent of the object under the pointer, in step with SelectionHit.
    if (hit && event.AltDown() && hit->parent)
        hit = hit->parent;
    ClickSelect(hit, m_click_mode, event.ShiftDown(), event.ControlDown());
}

// ---- Keyboard and context menu ----

void CDlgEditView::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    // Shift+F10 asks for the context menu, which opens at the middle of the newest selected
    // object: 20,10,60,30 puts it at 40,20.
    if (key == WXK_F10 && event.ShiftDown() && !event.ControlDown() && !event.AltDown()) {
        wxPoint at(kContextMenuInset, kContextMenuInset);
        if (m_anchor && m_anchor->sel_newest) {
            DlgContextScope scope(*m_anchor, &m_origin);
            const DlgRect r = m_anchor->sel_newest->object->CanvasRect();
            at = wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        OnContextMenu(at);
        return;
    }
    // The view's commands by their keys, as the program editor takes them.
    if (Commands_RunKeyOf(*this, event, MenuKind::DialogEditor))
        return;
    // Reached only if no command took the key. It is used up either way, with a bell when there is
    // nothing that can be deleted.
    if (key == WXK_DELETE && !event.HasAnyModifiers()) {
        if (m_anchor && CanDelete())
            DeleteSelection();
        else
            wxBell();
        return;
    }
    event.Skip();
}

void CDlgEditView::OnChar(wxKeyEvent &event)
{
    if (event.GetKeyCode() != WXK_ESCAPE || !m_anchor) {
        event.Skip();
        return;
    }
    DlgContextScope scope(*m_anchor, &m_origin);
    m_anchor->ClearSelection();
    m_canvas->SetCursor(wxNullCursor);
}

void CDlgEditView::OnContextMenu(wxPoint client)
{
    if (m_anchor) {
        // The scope ends with this block, before PopupMenu, which does not return until the menu
        // is closed.
        DlgContextScope scope(*m_anchor, &m_origin);
        const DlgPoint point{client.x, client.y};
        int hit = DlgHit_NOTHING;
        DlgSelItem *item = SelectionHit(point, false, hit);
        DlgObject *obj = item ? item->object : m_anchor->HitTest(point);
        // An unselected object becomes the sole selection, so the menu's commands act on it; one
        // already selected keeps the others selected with it.
        if (obj && obj->Test(DlgObject::F_REAL) && !obj->IsSelected()) {
            m_anchor->ClearSelection();
            obj->Select();
        }
    }
    wxMenu menu;
    Commands_FillMenu(menu,
                      {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0,
                       ID_EDIT_SELECT_ALL, ID_EDIT_DESELECT_ALL, 0, ID_EDIT_VISIBLE,
                       ID_EDIT_OBJECT_PROPERTIES, ID_EDIT_OBJECT_PALETTE, ID_EDIT_PROPERTIES},
                      MenuKind::DialogEditor);
    m_canvas->PopupMenu(&menu, client);
}

// ---- Palette drops and new objects ----

namespace {

// Searches all dialogs of the document, not just the one on show, and returns the first match. A
// dialog without a root object is passed over.
DlgObject *FindInDocument(DlgRoot &root, std::uint32_t id)
{
    for (DlgAnchor *anchor = root.head; anchor; anchor = anchor->next) {
        DlgObject *found = anchor->root_obj ? anchor->root_obj->FindId(id) : nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

// The palette's text of an entry: a class default object without its leading '~'.
std::string PaletteName(const DlgObject &entry)
{
    return entry.name.starts_with('~') ? entry.name.substr(1) : entry.name;
}

DlgObject *InnermostContainer(DlgObject *obj, bool alt)
{
    // Alt starts one level up: over a group inside a dialog, the new object goes into the dialog
    // and not into the group. A container under the pointer otherwise counts itself, and null
    // means there is none.
    if (obj && alt)
        obj = obj->parent;
    while (obj && !obj->IsContainer())
        obj = obj->parent;
    return obj;
}

}  // namespace

bool CDlgEditView::CanDropPaletteObject(const PaletteDragData &data, wxPoint) const
{
    // An object id is looked up within one root, so an entry from another document's palette is
    // refused.
    if (!m_anchor || ReadOnly() || data.root != &m_anchor->Root())
        return false;
    const DlgObject *tmpl = FindInDocument(m_anchor->Root(), data.objectId);
    return tmpl && tmpl->Test(DlgObject::F_TEMPLATE | DlgObject::F_CLASSDEFAULT);
}

void CDlgEditView::DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl)
{
    // Tested again at the drop itself; the lookup below is dereferenced on the strength of it.
    if (!CanDropPaletteObject(data, client))
        return;
    // The user clicked here: the editing keys that follow act on this canvas.
    m_canvas->SetFocus();
    DlgObject &tmpl = *FindInDocument(m_anchor->Root(), data.objectId);
    const DlgPoint point{client.x, client.y};
    DlgObject *container = nullptr;
    {
        // Closed before CreateFromTemplate opens a scope of its own.
        DlgContextScope scope(*m_anchor, &m_origin);
        container = InnermostContainer(m_anchor->HitTest(point), wxGetKeyState(WXK_ALT));
    }
    // Without a container only a template that must be a root goes on. One that merely may be a
    // root is turned away here, although CreateFromTemplate would make a dialog of it.
    if (!container && !tmpl.Test(DlgObject::F_MUSTBEROOT)) {
        SetStatus(true, "Nothing placed: " + PaletteName(tmpl) +
                            " goes inside a dialog; choose it again and click into the dialog");
        return;
    }
    CreateFromTemplate(tmpl, point, container);
    // With Ctrl the next copy follows the pointer.
    if (wxWindow *palette = ctrl ? DlgPalet_Tree() : nullptr)
        PaletteDrag::StartWhenReleased(*palette, data);
}

// Copies the template into the container or into a new dialog, shows it, adds it to the browse
// tree and records it as one action. Null means that it was refused before anything was made.
DlgObject *CDlgEditView::CreateFromTemplate(DlgObject &tmpl, DlgPoint point, DlgObject *container)
{
    CDlgEditDoc *doc = GetDlgDoc();
    if (!m_anchor || !doc)
        return nullptr;
    DlgRoot &root = m_anchor->Root();
    // F_MUSTBEROOT wins over a container: such a template gets a dialog of its own wherever it was
    // dropped.
    const bool new_dialog = tmpl.Test(DlgObject::F_MUSTBEROOT) || !container;
    if (!container && !tmpl.Test(DlgObject::F_MAYBEROOT | DlgObject::F_MUSTBEROOT)) {
        SetStatus(true, "This object cannot be used as a root object");
        return nullptr;
    }
    DlgContextScope scope(*m_anchor, &m_origin);
    DlgFileDoc &logic = doc->Logic();
    // The modified mark is held back while the copy is made, placed and recorded. There is no
    // return before the matching call below; a new one would have to lift the hold.
    logic.SuppressModified(true);
    DlgAnchor *anchor = new_dialog ? new DlgAnchor(root, *m_anchor) : m_anchor;
    DlgObject *copy =
        DlgCreate_Copy(tmpl, *anchor, new_dialog ? nullptr : container, logic.Plugin());
    DlgEdit_StoreCoords(*copy);
    if (new_dialog) {
        doc->ShowAnchor(*anchor, true);
    } else {
        if (auto *frame = dynamic_cast<wxAuiMDIChildFrame *>(GetFrame()))
            frame->Activate();
        // The work goes on here, not in the palette the object came from.
        m_canvas->SetFocus();
        DlgRect canvas = copy->CanvasRect();
        // Moves the top left corner to the drop point and keeps the size: 5,5,45,25 dropped at
        // 100,80 becomes 100,80,140,100.
        canvas = canvas.Offset(point.x - canvas.left, point.y - canvas.top);
        copy->PlaceRect(canvas, nullptr);
        copy->Invalidate(nullptr);
    }
    if (doc->BrowseTree())
        doc->BrowseTree()->AddObject(*copy);
    // A new dialog has been given a view of its own, so the selection in this one is left as it
    // was.
    if (!new_dialog) {
        m_anchor->ClearSelection();
        copy->Select();
    }
    if (root.PrepareAction() && root.BeginAction()) {
        // A new dialog and its root object are recorded in the same action, the dialog first.
        if (new_dialog)
            new DlgUndoItem_ANCHOR(root, *anchor, false);
        new DlgUndoItem_OBJECT(root, *copy, false);
        root.MarkModified();
        root.EndAction();
    }
    // The hold is lifted before the mark is set, so that the mark is not held back too.
    logic.SuppressModified(false);
    logic.SetModifiedFlag(true);
    return copy;
}
