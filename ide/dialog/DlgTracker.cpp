/*
 * Computes where a tracker's border and handles lie, which handle a point hits and what rectangle
 * a drag yields, keeping no state between calls. For a resize, the code from DlgTracker_HitTest
 * selects the sides that DlgTracker_Drag moves, and DlgTracker_AdjustResize then limits and snaps
 * the raw result against a frame such as DlgTracker_FrameFor builds. Dragged rectangles may have
 * crossed edges until they are normalised or adjusted, and high edges count as exclusive
 * throughout.
 */
#include "dialog/DlgTracker.h"

#include <algorithm>
#include <iterator>

#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

// The sides each handle drags.
struct HandleSides {
    bool left, top, right, bottom;
};

// Indexed by hit code, so the rows must keep the order of DlgHit from DlgHit_TOPLEFT to
// DlgHit_LEFT. A corner drags two sides, an edge one.
constexpr HandleSides kHandleSides[] = {
    {true, true, false, false},   // top-left
    {false, true, true, false},   // top-right
    {false, false, true, true},   // bottom-right
    {true, false, false, true},   // bottom-left
    {false, true, false, false},  // top
    {false, false, true, false},  // right
    {false, false, false, true},  // bottom
    {true, false, false, false},  // left
};

// The marks of each attachment value, horizontal (bits 0-1) and vertical (bits 2-3).
struct MarkSet {
    int count;
    DlgAttachMark marks[2];
};

// The row is the attachment value itself: 0 has no mark, 1 and 3 mark one side with an outward
// triangle, 2 marks both sides with triangles pointing inward.
constexpr MarkSet kHorizontalMarks[] = {
    {0, {}},
    {1, {{DlgHit_LEFT, DlgMarkDir::Left}}},
    {2, {{DlgHit_LEFT, DlgMarkDir::Right}, {DlgHit_RIGHT, DlgMarkDir::Left}}},
    {1, {{DlgHit_RIGHT, DlgMarkDir::Right}}},
};
constexpr MarkSet kVerticalMarks[] = {
    {0, {}},
    {1, {{DlgHit_TOP, DlgMarkDir::Up}}},
    {2, {{DlgHit_TOP, DlgMarkDir::Down}, {DlgHit_BOTTOM, DlgMarkDir::Up}}},
    {1, {{DlgHit_BOTTOM, DlgMarkDir::Down}}},
};

constexpr DlgCursor kHitCursors[] = {
    DlgCursor::SizeNWSE, DlgCursor::SizeNESW, DlgCursor::SizeNWSE,
    DlgCursor::SizeNESW, DlgCursor::SizeNS,   DlgCursor::SizeWE,
    DlgCursor::SizeNS,   DlgCursor::SizeWE,   DlgCursor::Move,
};
// DlgTracker_CursorOf indexes the table with any code up to DlgHit_MIDDLE, so a new hit code needs
// a cursor here too.
static_assert(std::size(kHitCursors) == DlgHit_MIDDLE + 1);

int BorderWidth(unsigned style)
{
    int width = (style & (DlgTrack_HATCHED | DlgTrack_RESIZE_OUTSIDE)) ? kDlgHandleSize - 1 : 0;
    return width + ((style & (DlgTrack_SOLID | DlgTrack_DOTTED)) ? 1 : 0);
}

DlgRect Grow(const DlgRect &rect, int by)
{
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

DlgRect Normalised(const DlgRect &rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Adds half a raster before the integer division: with raster 10, 14 gives 10 and 15 gives 20. The
// raster must not be 0.
int NearestMultiple(int value, int raster)
{
    return raster * ((value + raster / 2) / raster);
}

// Snaps one axis of a resize: the dragged low edge onto the position raster, then the
// length onto the size raster by moving the dragged edge.
void SnapAxis(int &lo, int &hi, bool drags_lo, bool drags_hi, int frame_lo, int pos_raster,
              int size_raster)
{
    if (pos_raster != 1 && drags_lo)
        lo = frame_lo + NearestMultiple(lo - frame_lo, pos_raster);
    if (size_raster == 1 || !(drags_lo || drags_hi))
        return;
    // The size raster has the last word and is also the least length. With both rasters 10 and the
    // frame at 0, dragging the low edge of 13..45 first gives 10, then the length 35 becomes 40
    // and the edge ends at 5.
    int length = std::max(NearestMultiple(hi - lo, size_raster), size_raster);
    if (drags_lo)
        lo = hi - length;
    else
        hi = lo + length;
}

// Keeps the dragged edges inside [frame_lo, frame_hi) and the length at least 'least'.
void ClampAxis(int &lo, int &hi, bool drags_lo, bool drags_hi, int frame_lo, int frame_hi,
               bool framed, int least)
{
    if (framed) {
        lo = drags_lo ? std::clamp(lo, frame_lo, frame_hi) : lo;
        hi = drags_hi ? std::clamp(hi, frame_lo, frame_hi) : hi;
    }
    // Also catches an edge dragged past its opposite, where the length is negative. This runs
    // after the clamp, so the least length wins over the frame.
    if (hi - lo >= least)
        return;
    if (drags_lo)
        lo = hi - least;
    else
        hi = lo + least;
}

}  // namespace

// Horizontal marks come first. Value 6 means horizontal 2 and vertical 1 and yields left, right
// and top. No set has more than two marks, so four places are enough.
int DlgTracker_Marks(std::uint32_t attach, DlgAttachMark out[4])
{
    int count = 0;
    for (const MarkSet &set : {kHorizontalMarks[attach & DlgObject::F_HATTACH],
                               kVerticalMarks[(attach & DlgObject::F_VATTACH) >> 2]}) {
        for (int i = 0; i < set.count; ++i)
            out[count++] = set.marks[i];
    }
    return count;
}

unsigned DlgTracker_HandleMask(const DlgRect &rect, unsigned style, bool drawing,
                               std::uint32_t attach)
{
    if (rect.IsEmpty())
        return kDlgEmptyRectHandles;
    if (!(style & DlgTrack_RESIZE_OUTSIDE) || !drawing)
        return kDlgAllHandles;
    DlgAttachMark marks[4];
    unsigned mask = kDlgAllHandles;
    // Clears the bit of every marked handle: attachment value 6 takes away left, right and top,
    // turning 0xFF into 0x4F.
    for (int i = DlgTracker_Marks(attach, marks) - 1; i >= 0; --i)
        mask &= ~(1u << marks[i].handle);
    return mask;
}

// Normalising comes first because growing a rectangle with crossed edges would move them the wrong
// way.
DlgRect DlgTracker_TrueRect(const DlgRect &rect, unsigned style)
{
    return Grow(Normalised(rect), BorderWidth(style));
}

// The handle must be a code from 0 to 7, as it indexes the table unchecked. For a rectangle from
// 10 to 50 and a border of 7, left handles span 3..10, middle ones 26..33 and right ones 50..57.
DlgRect DlgTracker_HandleRect(const DlgRect &rect, int handle, unsigned style)
{
    const DlgRect r = Normalised(rect);
    const int size = BorderWidth(style);
    const HandleSides &sides = kHandleSides[handle];
    const int mid_x = (r.left + r.right - size) / 2;
    const int mid_y = (r.top + r.bottom - size) / 2;
    const int x = sides.left ? r.left - size : sides.right ? r.right : mid_x;
    const int y = sides.top ? r.top - size : sides.bottom ? r.bottom : mid_y;
    return {x, y, x + size, y + size};
}

int DlgTracker_HitTest(const DlgRect &rect, unsigned style, unsigned mask, DlgPoint point)
{
    if (!DlgTracker_TrueRect(rect, style).Contains(point))
        return DlgHit_NOTHING;
    if (style & DlgTrack_RESIZE_OUTSIDE) {
        // Corners are tried before edges, so a corner wins where handles overlap on a small
        // rectangle. Border points that hit no enabled handle count as the inside.
        for (int handle = DlgHit_TOPLEFT; handle < DlgHit_MIDDLE; ++handle) {
            if ((mask & (1u << handle)) &&
                DlgTracker_HandleRect(rect, handle, style).Contains(point))
                return handle;
        }
    }
    return DlgHit_MIDDLE;
}

DlgCursor DlgTracker_CursorOf(int hit)
{
    return hit < 0 || hit > DlgHit_MIDDLE ? DlgCursor::Arrow : kHitCursors[hit];
}

void DlgTracker_BorderStrips(const DlgRect &rect, unsigned style, DlgRect out[4])
{
    const DlgRect t = DlgTracker_TrueRect(rect, style);
    // One pixel wider than a handle, so each strip reaches past the border into the rectangle. The
    // strips overlap at the corners.
    const int w = kDlgHandleSize + 1;
    out[0] = {t.left, t.top, t.left + w, t.bottom};
    out[1] = {t.left, t.top, t.right, t.top + w};
    out[2] = {t.right - w, t.top, t.right, t.bottom};
    out[3] = {t.left, t.bottom - w, t.right, t.bottom};
}

bool DlgTracker_DraggedAlone(const DlgObject &obj)
{
    if (!obj.IsSelected() || !obj.parent)
        return false;
    // The whole chain of parents is searched, since a selected container further up carries the
    // object as well.
    for (const DlgObject *up = obj.parent; up; up = up->parent) {
        if (up->IsSelected())
            return false;
    }
    return true;
}

DlgTrackFrame DlgTracker_FrameFor(const DlgObject &obj, const DlgObject *container)
{
    DlgTrackFrame track;
    const bool pos_units = obj.Test(DlgObject::F_POSUNITS);
    const bool size_units = obj.Test(DlgObject::F_SIZEUNITS);
    // The size raster comes from the container, or from the object itself when it has none, while
    // a root object's position raster comes from the dialog root. Raising values to at least 1
    // keeps the later divisions valid, and 1 turns snapping off.
    const DlgObject &sizer = container ? *container : obj;
    if (container) {
        track.frame = container->CanvasRect();
        track.pos_x = pos_units ? std::max(container->GetRasterX(), 1) : 1;
        track.pos_y = pos_units ? std::max(container->GetRasterY(), 1) : 1;
    } else {
        track.pos_x = pos_units ? std::max(obj.Root().raster_x, 1) : 1;
        track.pos_y = pos_units ? std::max(obj.Root().raster_y, 1) : 1;
    }
    track.size_x = size_units ? std::max(sizer.GetRasterX(), 1) : 1;
    track.size_y = size_units ? std::max(sizer.GetRasterY(), 1) : 1;
    return track;
}

// Moves the raw edges without any limit, so the result may be crossed; DlgTracker_AdjustResize
// repairs that. An unknown handle returns the start unchanged.
DlgRect DlgTracker_Drag(const DlgRect &start, int handle, int dx, int dy)
{
    DlgRect r = start;
    if (handle == DlgHit_MIDDLE)
        return r.Offset(dx, dy);
    if (handle < 0 || handle > DlgHit_LEFT)
        return r;
    const HandleSides &sides = kHandleSides[handle];
    r.left += sides.left ? dx : 0;
    r.right += sides.right ? dx : 0;
    r.top += sides.top ? dy : 0;
    r.bottom += sides.bottom ? dy : 0;
    return r;
}

DlgRect DlgTracker_AdjustResize(const DlgRect &proposed, int handle, const DlgTrackFrame &track,
                                const DlgObject *obj)
{
    if (handle < 0 || handle > DlgHit_LEFT)
        return proposed;
    const HandleSides &sides = kHandleSides[handle];
    const DlgRect &f = track.frame;
    const bool framed = !f.IsEmpty();
    DlgRect r = proposed;
    // Clamping precedes snapping, and the check against the object's children comes last, so its
    // result is not snapped again.
    ClampAxis(r.left, r.right, sides.left, sides.right, f.left, f.right, framed, track.size_x);
    ClampAxis(r.top, r.bottom, sides.top, sides.bottom, f.top, f.bottom, framed, track.size_y);
    SnapAxis(r.left, r.right, sides.left, sides.right, f.left, track.pos_x, track.size_x);
    SnapAxis(r.top, r.bottom, sides.top, sides.bottom, f.top, track.pos_y, track.size_y);
    if (obj)
        obj->ResizeCheck(r, handle);
    return r;
}

int DlgTracker_SnapShift(int lo, int hi, int frame_lo, int raster, int bound_lo, int bound_hi)
{
    if (raster == 1)
        return 0;
    const int d = lo - frame_lo;
    int m = NearestMultiple(d, raster);
    // The nearest raster line would start before the lower bound, so the next one up is taken.
    // With raster 10 from 0, an extent 14..34 shifts by -4, but by +6 when bound_lo is 12.
    if (frame_lo + m < bound_lo)
        m = raster * (d / raster + 1);
    else if (frame_lo + m + (hi - lo) > bound_hi)
        m = raster * (d / raster);
    return frame_lo + m - lo;
}

int DlgTracker_AxisOverlap(int a_lo, int a_hi, int b_lo, int b_hi)
{
    // Extents that merely touch are disjoint: 0..10 and 10..20 give 0, 0..10 and 5..15 give 1, and
    // 0..10 and 2..5 give 2. Equal extents give 2.
    if (a_hi <= b_lo || b_hi <= a_lo)
        return 0;
    const bool a_holds_b = a_lo <= b_lo && b_hi <= a_hi;
    const bool b_holds_a = b_lo <= a_lo && a_hi <= b_hi;
    return a_holds_b || b_holds_a ? 2 : 1;
}

bool DlgTracker_PartialOverlap(const DlgRect &a, unsigned style_a, const DlgRect &b,
                               unsigned style_b)
{
    const DlgRect ta = DlgTracker_TrueRect(a, style_a);
    const DlgRect tb = DlgTracker_TrueRect(b, style_b);
    const int x = DlgTracker_AxisOverlap(ta.left, ta.right, tb.left, tb.right);
    const int y = DlgTracker_AxisOverlap(ta.top, ta.bottom, tb.top, tb.bottom);
    // Needs a partial overlap on one axis and contact on the other. Borders count: rectangles 3
    // pixels apart side by side overlap once each has grown by 7.
    return (x == 1 && y != 0) || (y == 1 && x != 0);
}
