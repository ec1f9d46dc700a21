// Selection trackers on a wxDC and the drag feedback of a dialog view. The view keeps its
// canvas in a backing bitmap (GTK reads no pixels back from a window); the feedback saves
// the canvas under and the image of every dragged object there, and each step restores the
// old places, saves the new ones and copies the images, so that a step never repaints the
// dialog.
#pragma once

#include <vector>

#include <wx/bitmap.h>

#include "dialog/DlgRect.h"

class CtrlLookCache;
class DlgAnchor;
class wxDC;
class wxWindow;
struct DlgSelItem;

// Draws an entry's tracker at its tracker rectangle: hatched border, handles, the marks of
// its object's attachments.
void DlgSelItem_Draw(wxDC &dc, const DlgSelItem &item);

// The trackers of a dialog's shown selected objects that meet the clip, oldest first so that
// the newest lies on top.
void DlgSelItem_DrawAll(wxDC &dc, const DlgAnchor &anchor, const DlgRect &clip);
// The entries' objects (in the order given), then their trackers (oldest entry first), at
// their tracker rectangles: what a full paint shows of them. The window lends the controls
// its theme; the looks are the full paint's.
void DlgSelItem_DrawLive(wxWindow &window, wxDC &dc, CtrlLookCache &looks,
                         const std::vector<DlgSelItem *> &items, const DlgRect &clip);

// What the feedback needs of the view that owns the backing bitmap.
class DlgDragCanvas {
public:
    virtual ~DlgDragCanvas() = default;
    virtual wxBitmap &Backing() = 0;
    // Renders the dialog (and the trackers of shown objects) into the backing bitmap there.
    virtual void RenderArea(const DlgRect &area) = 0;
    // Draws the entries' objects (in the order given), then their trackers (oldest entry
    // first), at their tracker rectangles into the backing bitmap, clipped.
    virtual void DrawLive(const std::vector<DlgSelItem *> &items, const DlgRect &clip) = 0;
    // The backing bitmap changed there: the window shows it.
    virtual void Changed(const DlgRect &area) = 0;
};

class DlgDragFeedback {
public:
    DlgDragFeedback(DlgAnchor &anchor, DlgDragCanvas &canvas) : m_anchor(anchor), m_canvas(canvas)
    {
    }
    // The dragged objects (the selected ones without a selected container) are saved; clip
    // is the canvas area.
    void Begin(const DlgRect &clip);
    void Step(DlgPoint delta);
    // Puts the saved canvas back and drops the bitmaps.
    void End();
    // The rectangles the dragged objects' trackers covered when the drag began.
    const std::vector<DlgRect> &StartAreas() const { return m_start_areas; }

private:
    struct Entry {
        DlgSelItem *item;
        wxBitmap background;
        wxBitmap image;
        bool image_valid = false;
    };
    void Collect();
    void TrackFeedback(Entry &entry, DlgPoint delta);
    void MarkOverlaps();
    bool NeedsRestore(const Entry &entry) const;
    void Capture(Entry &entry);

    DlgAnchor &m_anchor;
    DlgDragCanvas &m_canvas;
    DlgRect m_clip;
    std::vector<Entry> m_entries;  // tree order
    std::vector<DlgRect> m_start_areas;
};
