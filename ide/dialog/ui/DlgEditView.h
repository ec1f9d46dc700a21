// The editor view of one dialog of a dialog document: a canvas with the dialog under a
// caption bar, selection trackers, rubber band, drags and resizes, and the operations the
// browse tree, status bar, property window, palette and undo records call. The canvas is
// kept in a backing bitmap that paints copy to the window.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/docview.h>
#include <wx/overlay.h>
#include <wx/region.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "dialog/DlgHost.h"
#include "dialog/ui/CtrlRenderer.h"
#include "dialog/ui/DlgTrackerWx.h"
#include "dialog/ui/PaletteDrag.h"
#include "shell/ui/StatusBar.h"

class CDlgEditDoc;
class CDlgEditView;
class DlgAnchor;
class wxMouseEvent;
class wxKeyEvent;
class wxScrollWinEvent;
class wxUpdateUIEvent;

// The update hint a dialog view hands to the document's other views.
class CDlgViewHint : public wxObject {
public:
    explicit CDlgViewHint(const DlgViewUpdate &update) : update(&update) {}
    const DlgViewUpdate *update;
};

class CDlgEditView : public wxView, public DlgView, public DlgDragCanvas, public DlgCoordTarget {
public:
    CDlgEditView() = default;
    ~CDlgEditView() override;

    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *dc) override;
    void OnUpdate(wxView *sender, wxObject *hint) override;
    bool OnClose(bool delete_window) override;
    void OnChangeFilename() override;
    void OnActivateView(bool activate, wxView *active, wxView *deactive) override;

    CDlgEditDoc *GetDlgDoc() const;
    DlgAnchor *Anchor() const { return m_anchor; }
    // Shows another dialog (null: none); the frame's title follows.
    void SetAnchor(DlgAnchor *anchor);
    wxWindow *Canvas() const { return m_canvas; }
    static CDlgEditView *LastActive();
    int window_number = 0;

    // DlgView.
    const DlgPoint *Origin() const override { return &m_origin; }
    void InvalidateCanvas(const DlgRect &canvas) override;
    void OnDialogUpdate(const DlgViewUpdate &hint) override;
    void RepaintTracker(DlgObject &obj) override;
    bool SetCoord(DlgObject &obj, int index, std::int32_t value) override;
    void SetObjectRect(DlgObject &obj, int x, int y, int w, int h) override;
    void ToggleVisible(DlgObject &obj) override;

    // Operations of the browse tree, property window, palette and document.
    void RedrawObject(DlgObject &obj);
    void RemoveObject(DlgObject &obj);
    void DeleteSelection();
    bool MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling);
    void SelectObject(DlgObject &obj);
    void ReSelect();
    void ShowObjectProperties(DlgObject &obj);
    // Opens the Object Palette on this dialog.
    void ShowInPalette();
    DlgObject *CreateFromTemplate(DlgObject &tmpl, DlgPoint point, DlgObject *container);

    // DlgCoordTarget: the status bar's geometry fields.
    void SetCoord(int index, std::int32_t value) override;
    void FocusView() override;

    // Drops from the palette on the canvas.
    bool CanDropPaletteObject(const PaletteDragData &data, wxPoint client) const;
    void DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl);

    // What tests read back: the canvas rectangles invalidated since the last clear, and
    // the canvas bitmap (rendered afresh on request).
    const std::vector<DlgRect> &Repaints() const { return m_repaints; }
    void ClearRepaints() { m_repaints.clear(); }
    void RenderAll();

    // DlgDragCanvas.
    wxBitmap &Backing() override { return m_backing; }
    void RenderArea(const DlgRect &area) override;
    void DrawLive(const std::vector<DlgSelItem *> &items, const DlgRect &clip) override;
    void Changed(const DlgRect &area) override;

private:
    // The canvas can outlive the view while its frame closes: its handlers run only while the
    // view is alive.
    template <class Tag, class Handler>
    void BindCanvas(const Tag &type, Handler handler)
    {
        wxWeakRef<CDlgEditView> alive(this);
        m_canvas->Bind(type, [alive, handler](auto &event) {
            if (alive)
                handler(event);
            else
                event.Skip();
        });
    }

    enum class Track { None, Press, Drag, Resize, Band };

    // Window, painting and scrolling (DlgEditView.cpp).
    void BindCommands();
    void OnPaint();
    void OnSize();
    void OnScroll(wxScrollWinEvent &event);
    DlgRect CanvasArea() const;
    DlgRect Extent() const;
    void UpdateLayout();
    void UpdateOrigin();
    void ScrollTo(int x, int y);
    void RenderStale();
    void PaintCanvas(wxDC &dc, const DlgRect &clip);
    void PaintCaption(wxDC &dc);
    void RepaintAll();
    bool ReadOnly() const;
    void SetStatus(bool warning, const std::string &text);
    // The status bar's geometry fields act on this view from its activation on, until
    // another view takes them or this one is deactivated or closed.
    void ClaimStatusBar();
    void ReleaseStatusBar();
    // While claimed, the geometry fields show the newest selected object.
    void ShowStatusObject();

    // Commands (DlgEditView.cpp).
    void OnUndoRedo(bool redo);
    void OnSelectAll();
    void OnDeselectAll();
    void OnVisible();
    void OnObjectProperties();
    void OnNewWindow();
    bool CanDelete() const;
    void AskRemoveDialog();

    // Mouse and keyboard (DlgEditInput.cpp).
    void BindInput();
    void OnMouseDown(wxMouseEvent &event, int click_mode);
    void OnMouseMove(wxMouseEvent &event);
    void OnMouseUp(wxMouseEvent &event);
    void OnCaptureLost();
    void OnSetCursor(wxMouseEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnContextMenu(wxPoint client);
    DlgSelItem *SelectionHit(DlgPoint point, bool alt, int &hit);
    bool BeginTrack(DlgSelItem &item, int hit, DlgPoint point, int click_mode);
    void DragStep(DlgPoint point);
    void EndDrag(DlgPoint point);
    void ApplyDrag();
    void ShowSelected();
    void ResizeStep(DlgPoint point);
    void EndResize(bool apply);
    void BandStep(DlgPoint point);
    void EndBand(DlgPoint point, const wxMouseEvent &event);
    void ClickSelect(DlgObject *obj, int click_mode, bool shift, bool ctrl);
    void StopTracking();
    void DrawRubber(const DlgRect &rect);
    void EraseRubber();
    void SetTrackerOrigin();

    DlgAnchor *m_anchor = nullptr;
    DlgPoint m_origin;
    wxWindow *m_canvas = nullptr;
    wxBitmap m_backing;
    CtrlLookCache m_looks;
    wxRegion m_stale;
    std::vector<DlgRect> m_repaints;
    DlgPoint m_scroll;

    // The drag state of a press on a selected object.
    Track m_track = Track::None;
    DlgObject *m_pressed = nullptr;
    DlgPoint m_start;
    DlgPoint m_last;
    DlgRect m_sel_bounds;
    int m_click_mode = 0;
    int m_handle = -1;
    DlgRect m_resize_old;
    DlgRect m_rubber;
    wxOverlay m_overlay;
    std::unique_ptr<DlgDragFeedback> m_feedback;
    wxDECLARE_DYNAMIC_CLASS(CDlgEditView);
};

// The window a dialog view draws in. A view is no window, so drops from the palette land
// here and go on to the view while it lives (the window can outlive it while its frame closes).
class CDlgCanvas final : public wxWindow, public PaletteDropTarget {
public:
    CDlgCanvas(wxWindow *parent, CDlgEditView &view);
    bool CanDropPaletteObject(const PaletteDragData &data, wxPoint client) const override;
    void DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl) override;

private:
    wxWeakRef<CDlgEditView> m_view;
};
