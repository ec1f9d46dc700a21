/*
 * Checks the geometry of the selection trackers: which handles show, what a point hits, which
 * strips are repainted, and where a resize or a drag lands on the raster. Many checks run tables
 * of rectangles through free functions; others build a dialog, and some of those select its
 * objects and read the tracker state from their selection entries. A resize takes two steps, first
 * the raw movement of the sides, then the adjustment to raster, frame and children. Right and
 * bottom edges count as outside a rectangle.
 */
#include "dialog/DlgTracker.h"

#include <gtest/gtest.h>

#include "DlgFakes.h"

namespace {

using dlgfake::Model;

constexpr unsigned kNewest = DlgTrack_HATCHED | DlgTrack_RESIZE_OUTSIDE;
// 80 wide and 40 high, so its middle is (140, 120), which places the side handles tested below.
constexpr DlgRect kBox{100, 100, 180, 140};

// Hit codes double as bit numbers in a handle mask, so a negative code must not be passed here.
unsigned Bit(int handle)
{
    return 1u << handle;
}

struct AttachCase {
    std::uint32_t attach;
    unsigned hidden;  // the handles the marks replace
    std::vector<DlgAttachMark> marks;
};

TEST(DlgTracker, AttachmentMarksReplaceTheHandlesTheyStandFor)
{
    using D = DlgMarkDir;
    // A one-sided attachment puts its mark on the opposite side, pointing outwards: attached
    // right, the left handle becomes an arrow to the left. Attached on both sides, both handles go
    // and the arrows point inwards. The axes are independent, so a combined case is the sum of its
    // parts, horizontal marks first.
    const AttachCase cases[] = {
        {0, 0, {}},
        {DlgObject::F_HATTACH_RIGHT, Bit(DlgHit_LEFT), {{DlgHit_LEFT, D::Left}}},
        {DlgObject::F_HATTACH_BOTH,
         Bit(DlgHit_LEFT) | Bit(DlgHit_RIGHT),
         {{DlgHit_LEFT, D::Right}, {DlgHit_RIGHT, D::Left}}},
        {DlgObject::F_HATTACH_LEFT, Bit(DlgHit_RIGHT), {{DlgHit_RIGHT, D::Right}}},
        {DlgObject::F_VATTACH_BOTTOM, Bit(DlgHit_TOP), {{DlgHit_TOP, D::Up}}},
        {DlgObject::F_VATTACH_BOTH,
         Bit(DlgHit_TOP) | Bit(DlgHit_BOTTOM),
         {{DlgHit_TOP, D::Down}, {DlgHit_BOTTOM, D::Up}}},
        {DlgObject::F_VATTACH_TOP, Bit(DlgHit_BOTTOM), {{DlgHit_BOTTOM, D::Down}}},
        {DlgObject::F_HATTACH_RIGHT | DlgObject::F_VATTACH_TOP,
         Bit(DlgHit_LEFT) | Bit(DlgHit_BOTTOM),
         {{DlgHit_LEFT, D::Left}, {DlgHit_BOTTOM, D::Down}}},
        {DlgObject::F_HATTACH_BOTH | DlgObject::F_VATTACH_BOTH,
         Bit(DlgHit_LEFT) | Bit(DlgHit_RIGHT) | Bit(DlgHit_TOP) | Bit(DlgHit_BOTTOM),
         {{DlgHit_LEFT, D::Right},
          {DlgHit_RIGHT, D::Left},
          {DlgHit_TOP, D::Down},
          {DlgHit_BOTTOM, D::Up}}},
    };
    for (const AttachCase &c : cases) {
        // One mark per side is the most that comes back; the last case fills the array.
        DlgAttachMark marks[4];
        const int count = DlgTracker_Marks(c.attach, marks);
        EXPECT_EQ(std::vector<DlgAttachMark>(marks, marks + count), c.marks) << c.attach;
        EXPECT_EQ(DlgTracker_HandleMask(kBox, kNewest, true, c.attach), kDlgAllHandles & ~c.hidden)
            << c.attach;
        // Hit testing and other entries see every handle; so do trackers without handles.
        EXPECT_EQ(DlgTracker_HandleMask(kBox, kNewest, false, c.attach), kDlgAllHandles);
        EXPECT_EQ(DlgTracker_HandleMask(kBox, DlgTrack_HATCHED, true, c.attach), kDlgAllHandles);
    }
    // This rectangle is 25 high but has no width. The mask 0x64 is bits 2, 5 and 6.
    EXPECT_EQ(DlgTracker_HandleMask({5, 5, 5, 30}, kNewest, true, 0), 0x64u)
        << "an empty rectangle keeps the bottom-right three";
}

struct HitCase {
    DlgPoint point;
    unsigned mask;
    int hit;
    DlgCursor cursor;
};

TEST(DlgTracker, HitCodesAndCursorsAroundTheRectangle)
{
    const int s = kDlgHandleSize - 1;  // the handles lie outside the rectangle
    // The points probe the limits of the handles. At 100 - s a corner is still hit and one pixel
    // further out nothing is; on the far side 180 + s - 1 still hits and 180 + s does not. A
    // handle missing from the mask leaves its place to the border, which only moves, as the two
    // rows with (98, 120) show.
    const HitCase cases[] = {
        {{100 - s, 100 - s}, kDlgAllHandles, DlgHit_TOPLEFT, DlgCursor::SizeNWSE},
        {{180, 100 - 1}, kDlgAllHandles, DlgHit_TOPRIGHT, DlgCursor::SizeNESW},
        {{180 + s - 1, 140 + s - 1}, kDlgAllHandles, DlgHit_BOTTOMRIGHT, DlgCursor::SizeNWSE},
        {{100 - 1, 140}, kDlgAllHandles, DlgHit_BOTTOMLEFT, DlgCursor::SizeNESW},
        {{140, 100 - 2}, kDlgAllHandles, DlgHit_TOP, DlgCursor::SizeNS},
        {{181, 120}, kDlgAllHandles, DlgHit_RIGHT, DlgCursor::SizeWE},
        {{140, 141}, kDlgAllHandles, DlgHit_BOTTOM, DlgCursor::SizeNS},
        {{98, 120}, kDlgAllHandles, DlgHit_LEFT, DlgCursor::SizeWE},
        {{98, 120}, kDlgAllHandles & ~Bit(DlgHit_LEFT), DlgHit_MIDDLE, DlgCursor::Move},
        {{140, 120}, kDlgAllHandles, DlgHit_MIDDLE, DlgCursor::Move},
        {{110, 100 - 2}, kDlgAllHandles, DlgHit_MIDDLE, DlgCursor::Move},  // on the border
        {{100 - s - 1, 120}, kDlgAllHandles, DlgHit_NOTHING, DlgCursor::Arrow},
        {{180 + s, 120}, kDlgAllHandles, DlgHit_NOTHING, DlgCursor::Arrow},
    };
    for (const HitCase &c : cases) {
        const int hit = DlgTracker_HitTest(kBox, kNewest, c.mask, c.point);
        EXPECT_EQ(hit, c.hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ(DlgTracker_CursorOf(hit), c.cursor) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(DlgTracker_HitTest(kBox, DlgTrack_HATCHED, kDlgAllHandles, {98, 120}), DlgHit_MIDDLE)
        << "without outside handles the border only moves";
}

TEST(DlgTracker, RepaintStripsCoverTheBorderButNotTheInside)
{
    DlgRect strips[4];
    DlgTracker_BorderStrips(kBox, kNewest, strips);
    const DlgRect whole = DlgTracker_TrueRect(kBox, kNewest);
    // The scan takes in one pixel beyond the whole rectangle on every side. The right and bottom
    // edges already are such pixels, so only the left and top need the extra one.
    for (int y = whole.top - 1; y <= whole.bottom; ++y) {
        for (int x = whole.left - 1; x <= whole.right; ++x) {
            bool covered = false;
            for (const DlgRect &strip : strips)
                covered |= strip.Contains({x, y});
            // The border is the whole rectangle less the box shrunk by 2, so the outer two pixels
            // of the box must be repainted as well. The inside then runs from 102 to 177 across
            // and from 102 to 137 down.
            const bool border =
                whole.Contains({x, y}) &&
                !DlgRect{kBox.left + 2, kBox.top + 2, kBox.right - 2, kBox.bottom - 2}.Contains(
                    {x, y});
            // Pixels deeper inside are not compared, so the strips may reach further in than the
            // border does.
            if (border || !whole.Contains({x, y})) {
                EXPECT_EQ(covered, border) << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(strips[0].Contains({140, 120})) << "the middle is not repainted";
}

// A dialog of 200 by 200 drawn at the canvas origin.
class TrackerModel : public ::testing::Test {
protected:
    // The order of these members matters: the scope uses the dialog and the address of the origin,
    // so it must be built after them and destroyed before them.
    Model m_model;
    DlgAnchor &m_anchor = m_model.NewDialog("Dlg", {0, 0, 200, 200});
    const DlgPoint m_origin{0, 0};
    DlgContextScope m_scope{m_anchor, &m_origin};
};

struct ResizeCase {
    int handle;
    int dx, dy;
    DlgRect expected;  // relative to the frame's top-left
};

// A tracker at (16, 16)-(64, 48) of a frame at (10, 20), rasters of 8 for position and size.
TEST(DlgTracker, ResizeSnapsTheDraggedSidesPerHandle)
{
    const DlgTrackFrame track{{10, 20, 210, 220}, 8, 8, 8, 8};
    const DlgRect start = DlgRect{16, 16, 64, 48}.Offset(10, 20);
    // A dragged left or top side snaps as a position while the opposite side stays; a dragged
    // right or bottom side snaps by the size. Moving the bottom-right by (3, 5) makes 51 by 37,
    // which becomes 48 by 40 and ends at (64, 56). Moving the right side by -60 would give a width
    // of -12 and yields one raster, 8. The last row stops at the frame's size, 200.
    const ResizeCase cases[] = {
        {DlgHit_TOPLEFT, -5, -3, {8, 16, 64, 48}},  // left 11 -> 8 (width 56); top 13 -> 16
        {DlgHit_TOPRIGHT, 5, -5, {16, 8, 72, 48}},  // width 53 -> 56; top 11 -> 8
        {DlgHit_BOTTOMRIGHT, 3, 5, {16, 16, 64, 56}},
        {DlgHit_BOTTOMLEFT, 3, -6, {16, 16, 64, 40}},  // left 19 -> 16; height 26 -> 24
        {DlgHit_TOP, 9, 3, {16, 16, 64, 48}},          // a top handle ignores x
        {DlgHit_RIGHT, 4, 9, {16, 16, 72, 48}},        // width 52 -> 56, not 48
        {DlgHit_BOTTOM, 0, 11, {16, 16, 64, 56}},      // height 43 -> 40
        {DlgHit_LEFT, -13, 0, {0, 16, 64, 48}},        // left 3 -> 0
        {DlgHit_LEFT, -40, 0, {0, 16, 64, 48}},        // kept inside the frame
        {DlgHit_RIGHT, -60, 0, {16, 16, 24, 48}},      // at least one raster wide
        {DlgHit_BOTTOMRIGHT, 400, 400, {16, 16, 200, 200}},
    };
    for (const ResizeCase &c : cases) {
        const DlgRect proposed = DlgTracker_Drag(start, c.handle, c.dx, c.dy);
        const DlgRect got = DlgTracker_AdjustResize(proposed, c.handle, track, nullptr);
        EXPECT_EQ(got.Less({10, 20}), c.expected)
            << "handle " << c.handle << " by " << c.dx << "," << c.dy;
    }
    // The left side goes from 26 to 21 and stays there, since every pixel lies on a raster of 1.
    const DlgTrackFrame free_track{{10, 20, 210, 220}, 1, 1, 1, 1};
    EXPECT_EQ(DlgTracker_AdjustResize(DlgTracker_Drag(start, DlgHit_LEFT, -5, 0), DlgHit_LEFT,
                                      free_track, nullptr),
              (DlgRect{21, 36, 74, 68}))
        << "without rasters the pointer's place is kept";
}

TEST_F(TrackerModel, ResizeThatWouldSqueezeAChildOutIsEnlargedAgain)
{
    // Inner ends at (70, 60) within Box. The drag below would leave Box only 20 by 10; measured
    // from its fixed corner (10, 10), the smallest size that holds the child ends at (80, 70).
    DlgObject &box = m_model.NewChild(*m_anchor.root_obj, "Box", {10, 10, 110, 90}, true);
    m_model.NewChild(box, "Inner", {20, 20, 70, 60});
    const DlgTrackFrame track = DlgTracker_FrameFor(box, box.parent);
    EXPECT_EQ(track.frame, m_anchor.root_obj->CanvasRect());
    const DlgRect start = box.CanvasRect();
    // Passing the object, where the table test passes null, brings its children into the
    // adjustment.
    const DlgRect got = DlgTracker_AdjustResize(
        DlgTracker_Drag(start, DlgHit_BOTTOMRIGHT, -80, -70), DlgHit_BOTTOMRIGHT, track, &box);
    EXPECT_EQ(got, (DlgRect{10, 10, 80, 70})) << "the child's right and bottom edges hold";
}

TEST(DlgTracker, FrameAndRastersFollowTheUnitFlagsAndTheContainer)
{
    Model model;
    DlgAnchor &anchor = model.NewDialog("Dlg", {0, 0, 200, 200});
    const DlgPoint origin{5, 7};
    DlgContextScope scope(anchor, &origin);
    // The root's raster and the dialog's unit differ on both axes, so a value taken from the wrong
    // source or axis shows.
    model.root.SetRaster(4, 6);
    DlgObject &dlg = *anchor.root_obj;
    dlg.SetUnit(8, 16);
    DlgObject &child = model.NewChild(dlg, "Child", {0, 0, 16, 16});
    // Without a unit flag the raster is 1, whatever the container's unit is. The position flag set
    // next leaves the size raster at 1.
    EXPECT_EQ(DlgTracker_FrameFor(child, &dlg).pos_x, 1);
    child.flags |= DlgObject::F_POSUNITS;
    DlgTrackFrame track = DlgTracker_FrameFor(child, &dlg);
    EXPECT_EQ(track.frame, (DlgRect{5, 7, 205, 207}));
    EXPECT_EQ(track.pos_x, 8);
    EXPECT_EQ(track.pos_y, 16);
    EXPECT_EQ(track.size_x, 1);
    dlg.flags |= DlgObject::F_POSUNITS | DlgObject::F_SIZEUNITS;
    // Without a container there is no frame to stay in, which an empty rectangle expresses.
    track = DlgTracker_FrameFor(dlg, nullptr);
    EXPECT_TRUE(track.frame.IsEmpty());
    EXPECT_EQ(track.pos_x, 4) << "a root object moves on the file's raster";
    EXPECT_EQ(track.pos_y, 6);
    EXPECT_EQ(track.size_x, 8) << "and sizes on its own";
    EXPECT_EQ(track.size_y, 16);
}

struct SnapShiftCase {
    int lo, hi;
    int bound_lo, bound_hi;
    int shift;
};

// The shift is what brings lo to a multiple of 8 from the frame's left. In the third row +3 would
// move hi to 202, past the bound of 200, so the next lower multiple is taken and hi ends at 194.
// For 94 the nearest multiple would be 92, left of the bound at 100.
TEST(DlgTracker, DragFeedbackSnapsToTheRasterInsideTheBounds)
{
    // Frame left 100, raster 8.
    const SnapShiftCase cases[] = {
        {113, 133, 100, 300, 3},   // 13 -> 16
        {111, 131, 100, 300, -3},  // 11 -> 8
        {113, 199, 100, 200, -5},  // 16 would pass the right bound: 8
        {97, 117, 100, 300, 3},    // -3 rounds to 0
        {94, 114, 100, 300, 6},    // -6 rounds to 0 too
        {100, 120, 100, 300, 0},   // on the raster
        {140, 160, 150, 300, 8},   // 40 lies left of the bounds: one multiple up
    };
    for (const SnapShiftCase &c : cases)
        EXPECT_EQ(DlgTracker_SnapShift(c.lo, c.hi, 100, 8, c.bound_lo, c.bound_hi), c.shift)
            << c.lo << ".." << c.hi;
    EXPECT_EQ(DlgTracker_SnapShift(113, 133, 100, 1, 100, 300), 0) << "raster 1 never snaps";
}

struct OverlapCase {
    DlgRect a, b;
    int x, y;
    bool partial;
};

TEST(DlgTracker, OverlapMarksOnlyPartlyOverlappingFeedback)
{
    // With a gap of g the grown edges just meet without sharing a pixel; a gap of g - 1 makes them
    // share one column, enough to count as an overlap.
    const int g = 2 * (kDlgHandleSize - 1);  // both rectangles grow by the border
    // Per axis, 0 means apart, 1 partly overlapping and 2 one range within the other, equal ranges
    // included. The pair overlaps partly when neither axis is 0 and at least one is 1: across an
    // edge gives 2 and 1, while one inside the other gives 2 and 2.
    const OverlapCase cases[] = {
        {{0, 0, 20, 20}, {20 + g, 0, 40 + g, 20}, 0, 2, false},  // side by side
        {{0, 0, 20, 20}, {20 + g - 1, 0, 40, 20}, 1, 2, true},   // borders touch
        {{0, 0, 20, 20}, {10, 10, 30, 30}, 1, 1, true},          // corner over corner
        {{0, 0, 100, 100}, {30, 30, 50, 50}, 2, 2, false},       // one inside the other
        {{0, 0, 100, 20}, {30, 10, 50, 60}, 2, 1, true},         // across an edge
        {{0, 0, 20, 20}, {0, 100, 20, 120}, 2, 0, false},        // apart vertically
        {{20, 20, 0, 0}, {10, 10, 30, 30}, 1, 1, true},          // not normalised
    };
    for (const OverlapCase &c : cases) {
        const DlgRect ta = DlgTracker_TrueRect(c.a, kNewest);
        const DlgRect tb = DlgTracker_TrueRect(c.b, DlgTrack_HATCHED);
        EXPECT_EQ(DlgTracker_AxisOverlap(ta.left, ta.right, tb.left, tb.right), c.x);
        EXPECT_EQ(DlgTracker_AxisOverlap(ta.top, ta.bottom, tb.top, tb.bottom), c.y);
        EXPECT_EQ(DlgTracker_PartialOverlap(c.a, kNewest, c.b, DlgTrack_HATCHED), c.partial);
        // Swapping the two rectangles must not change the answer.
        EXPECT_EQ(DlgTracker_PartialOverlap(c.b, DlgTrack_HATCHED, c.a, kNewest), c.partial);
    }
}

TEST_F(TrackerModel, OnlyTheNewestEntryOfAnEditableDialogHasHandles)
{
    DlgObject &a = m_model.NewChild(*m_anchor.root_obj, "A", {10, 10, 50, 30});
    DlgObject &b = m_model.NewChild(*m_anchor.root_obj, "B", {60, 10, 90, 30});
    // The assertion comes first because the selection entry is read through a pointer right after
    // it.
    ASSERT_TRUE(a.Select());
    EXPECT_EQ(a.sel->style, kNewest);
    EXPECT_EQ(a.sel->tracker, a.CanvasRect());
    EXPECT_EQ(a.sel->drop, m_anchor.root_obj);
    ASSERT_TRUE(b.Select());
    EXPECT_EQ(a.sel->style, DlgTrack_HATCHED) << "the second takes the handles";
    EXPECT_EQ(b.sel->style, kNewest);
    b.Deselect();
    EXPECT_EQ(a.sel->style, kNewest) << "and gives them back when it goes";
    // The old entries go first, so the read-only check sees an entry made under that flag.
    m_anchor.ClearSelection();
    m_model.root.flags |= DlgRoot::F_READONLY;
    ASSERT_TRUE(a.Select());
    EXPECT_EQ(a.sel->style, DlgTrack_HATCHED) << "read-only dialogs show no handles";
}

TEST_F(TrackerModel, ASelectedContainerCarriesItsSelectedChildren)
{
    DlgObject &box = m_model.NewChild(*m_anchor.root_obj, "Box", {10, 10, 110, 90}, true);
    DlgObject &inner = m_model.NewChild(box, "Inner", {5, 5, 30, 20});
    DlgObject &other = m_model.NewChild(*m_anchor.root_obj, "Other", {120, 10, 150, 30});
    // The child is selected before its container, so its answer must change when the container
    // joins the selection; it is not settled at the child's own selection.
    ASSERT_TRUE(inner.Select());
    ASSERT_TRUE(other.Select());
    EXPECT_TRUE(DlgTracker_DraggedAlone(inner));
    ASSERT_TRUE(box.Select());
    EXPECT_TRUE(DlgTracker_DraggedAlone(box));
    EXPECT_FALSE(DlgTracker_DraggedAlone(inner)) << "it moves with its container";
    EXPECT_TRUE(DlgTracker_DraggedAlone(other));
    // Now Box has a selected container itself, so it no longer drags on its own.
    ASSERT_TRUE(m_anchor.root_obj->Select());
    EXPECT_FALSE(DlgTracker_DraggedAlone(*m_anchor.root_obj)) << "the root object never drags";
    EXPECT_FALSE(DlgTracker_DraggedAlone(box));
}

}  // namespace
