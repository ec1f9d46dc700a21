// One top-level dialog of a dialog file: its object tree, selection, acting view and the
// rectangles that changed, collected for the document's other views.
#pragma once

#include <cstdint>
#include <vector>

#include "dialog/DlgCanvas.h"
#include "dialog/DlgRect.h"

class DlgAnchor;
class DlgObject;
class DlgRoot;
class DlgView;
struct DlgSelItem;

// The hint of a view update: the rectangles (dialog coordinates) one dialog changed.
class DlgViewUpdate {
public:
    static constexpr int kCode = 1001;
    explicit DlgViewUpdate(DlgAnchor &anchor) : anchor(&anchor) {}
    DlgAnchor *anchor;
    int code = kCode;
    std::vector<DlgRect> rects;
};

class DlgAnchor {
public:
    enum : std::uint32_t {
        F_REMOVING = 0x01,  // the view is about to remove the whole dialog
        F_MOVED = 0x02,     // something moved during the current drag step
        F_CAPTURE = 0x04,   // painting only the dragged objects
        F_BUSY = 0x08,      // update rectangles are not collected
    };

    explicit DlgAnchor(DlgRoot &root);                 // a new dialog, appended
    DlgAnchor(DlgRoot &root, const DlgAnchor &other);  // a copy's anchor, appended
    DlgAnchor(DlgRoot &root, std::uint32_t new_id, std::uint32_t prev_id);  // rebuilt by undo
    ~DlgAnchor();
    DlgAnchor(const DlgAnchor &) = delete;
    DlgAnchor &operator=(const DlgAnchor &) = delete;

    DlgRoot &Root() const { return *m_root; }
    const DlgPoint *Context() const { return m_context; }
    const DlgPoint *SetContext(const DlgPoint *origin);
    void EndContext(const DlgPoint *previous);

    void Draw(const DlgDrawContext &context, const DlgRect &clip);
    DlgObject *HitTest(DlgPoint point);
    DlgObject *FindPath(const char *path);
    DlgObject *FindDropTarget(const DlgObject *dragged, const DlgRect &rect);
    void SelectInRect(const DlgRect *rect);
    int DeletePending();
    int DeleteSelected();

    bool SetView(DlgView *new_view);
    void ViewClosed(DlgView *closing);
    void AddUpdateRect(const DlgRect &dialog_rect);
    void DestroyCtrlWnds();
    // A dialog the user edits: its root object is real and no secondary root. The class
    // defaults, templates and models a file brings live in dialogs that are not.
    bool IsUserDialog() const;

    // Selection, newest first.
    DlgSelItem *AddSelection(DlgObject &obj);
    void RemoveSelection(DlgSelItem *item);
    void ClearSelection();

    std::uint32_t id;
    DlgAnchor *prev = nullptr;
    DlgAnchor *next = nullptr;
    DlgObject *root_obj = nullptr;
    DlgRect bounds;
    DlgSelItem *sel_newest = nullptr;
    DlgSelItem *sel_oldest = nullptr;
    DlgPoint tracker_origin;
    DlgView *view = nullptr;
    DlgRect clip;
    std::intptr_t xref_item = 0;
    DlgViewUpdate update{*this};
    std::uint32_t flags = 0;
    int view_count = 0;

private:
    void LinkAfter(DlgAnchor *after);
    void StyleNewest(bool handles);

    DlgRoot *m_root;
    const DlgPoint *m_context = nullptr;
};

// Sets a dialog's context for the length of a scope and ends it, so that the other views
// get the rectangles the scope changed.
class DlgContextScope {
public:
    DlgContextScope(DlgAnchor &anchor, const DlgPoint *origin)
        : m_anchor(anchor), m_previous(anchor.SetContext(origin))
    {
    }
    ~DlgContextScope() { m_anchor.EndContext(m_previous); }
    DlgContextScope(const DlgContextScope &) = delete;
    DlgContextScope &operator=(const DlgContextScope &) = delete;

private:
    DlgAnchor &m_anchor;
    const DlgPoint *m_previous;
};
