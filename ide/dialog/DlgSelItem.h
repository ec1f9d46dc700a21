// A selected object's entry: plain data that the trackers of the editor work on. The
// entries of a dialog form a list in its anchor, newest first.
#pragma once

#include "dialog/DlgRect.h"

class DlgObject;

// Where an object's tracker may go: the canvas rectangle of its container (empty for a
// root object) and the rasters its position and size snap to.
struct DlgTrackFrame {
    DlgRect frame;
    int pos_x = 1;
    int pos_y = 1;
    int size_x = 1;
    int size_y = 1;
};

struct DlgSelItem {
    enum : unsigned {
        FB_OVERLAP = 0x01,       // the feedback partly overlaps another dragged entry's
        FB_OVERLAP_PREV = 0x02,  // it did at the previous step
        FB_MOVED = 0x04,         // the entry moved at the current step
    };

    DlgObject *object = nullptr;
    DlgSelItem *newer = nullptr;
    DlgSelItem *older = nullptr;
    DlgObject *drop = nullptr;  // the container the object would land in
    DlgRect tracker;            // canvas pixels
    unsigned style = 0;         // DlgTrack_* bits
    DlgTrackFrame track;
    DlgRect drag_origin;  // the unsnapped feedback place
    DlgRect feedback;     // the snapped place shown while dragging
    unsigned feedback_flags = 0;
};
