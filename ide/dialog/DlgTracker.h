// The geometry of the rectangle trackers on selected dialog objects: handles and their hit
// codes, the handle mask with the attachment marks that replace handles, the cursor of a
// hit, snapping of resizes and drag feedback, and the overlap of two dragged trackers.
// Drawing lives with the window classes; everything here is plain arithmetic.
#pragma once

#include <cstdint>

#include "dialog/DlgRect.h"
#include "dialog/DlgSelItem.h"

class DlgObject;

// Hit codes: the corners clockwise from top-left, the edges clockwise from the top, the
// inside. A handle's bit in a handle mask is 1 << its code.
enum DlgHit : int {
    DlgHit_NOTHING = -1,
    DlgHit_TOPLEFT = 0,
    DlgHit_TOPRIGHT = 1,
    DlgHit_BOTTOMRIGHT = 2,
    DlgHit_BOTTOMLEFT = 3,
    DlgHit_TOP = 4,
    DlgHit_RIGHT = 5,
    DlgHit_BOTTOM = 6,
    DlgHit_LEFT = 7,
    DlgHit_MIDDLE = 8,
};

enum : unsigned {
    DlgTrack_SOLID = 0x01,
    DlgTrack_DOTTED = 0x02,
    DlgTrack_HATCHED = 0x04,
    DlgTrack_RESIZE_INSIDE = 0x08,
    DlgTrack_RESIZE_OUTSIDE = 0x10,
    DlgTrack_HATCH_INSIDE = 0x20,
};

constexpr int kDlgHandleSize = 7;
constexpr unsigned kDlgAllHandles = 0xFF;
constexpr unsigned kDlgEmptyRectHandles = 0x64;  // bottom-right, right and bottom
constexpr std::uint32_t kDlgMarkColour = 0xC00000;

enum class DlgCursor { Arrow, SizeNWSE, SizeNESW, SizeNS, SizeWE, Move };

// Which way an attachment mark's triangle points.
enum class DlgMarkDir { Left, Right, Up, Down };

struct DlgAttachMark {
    int handle;
    DlgMarkDir points;
    bool operator==(const DlgAttachMark &) const = default;
};

// The marks of an object's attachment bits (DlgObject::F_HATTACH / F_VATTACH); returns
// their number (at most 4).
int DlgTracker_Marks(std::uint32_t attach, DlgAttachMark out[4]);
// The handles drawn: all but those the marks replace while the tracker draws itself with
// outside handles; the bottom-right three for an empty rectangle.
unsigned DlgTracker_HandleMask(const DlgRect &rect, unsigned style, bool drawing,
                               std::uint32_t attach);
// The rectangle with its border and handles.
DlgRect DlgTracker_TrueRect(const DlgRect &rect, unsigned style);
DlgRect DlgTracker_HandleRect(const DlgRect &rect, int handle, unsigned style);
int DlgTracker_HitTest(const DlgRect &rect, unsigned style, unsigned mask, DlgPoint point);
DlgCursor DlgTracker_CursorOf(int hit);
// The four strips of the true rectangle a tracker repaint covers; the inside stays.
void DlgTracker_BorderStrips(const DlgRect &rect, unsigned style, DlgRect out[4]);

// Whether a selected object is dragged on its own: not the root object and no container of
// it selected (a selected container carries its selected children).
bool DlgTracker_DraggedAlone(const DlgObject &obj);
// The frame and rasters of an object whose container is 'container' (null: a root object).
DlgTrackFrame DlgTracker_FrameFor(const DlgObject &obj, const DlgObject *container);
// The rectangle a handle proposes when the pointer moved by (dx, dy) from the press.
DlgRect DlgTracker_Drag(const DlgRect &start, int handle, int dx, int dy);
// A proposed resize kept at least the size raster, inside the frame, snapped to the rasters
// on the dragged sides, then enlarged where the object's children would not fit.
DlgRect DlgTracker_AdjustResize(const DlgRect &proposed, int handle, const DlgTrackFrame &track,
                                const DlgObject *obj);
// The shift along one axis that snaps a dragged feedback [lo, hi) to the raster from
// frame_lo, kept inside [bound_lo, bound_hi).
int DlgTracker_SnapShift(int lo, int hi, int frame_lo, int raster, int bound_lo, int bound_hi);
// 0 disjoint, 1 partly overlapping, 2 one holds the other's extent.
int DlgTracker_AxisOverlap(int a_lo, int a_hi, int b_lo, int b_hi);
// Whether two dragged feedback rectangles overlap partly (so that neither image is whole).
bool DlgTracker_PartialOverlap(const DlgRect &a, unsigned style_a, const DlgRect &b,
                               unsigned style_b);
