/*
 * Shows one dialog of the document in a frame and lets the user select, change, hide, move and
 * delete its objects. OnCreate builds frame and canvas, binds the events and takes over the
 * pending anchor, which holds the dialog and its selection and may be shared by several views.
 * Model changes reach OnUpdate, which marks canvas areas stale; OnPaint renders them into a
 * backing bitmap and copies that to the window. Scrolling and resizing set m_scroll, from which
 * m_origin and the acting view's trackers follow. Operations run inside a DlgContextScope carrying
 * m_origin, and recorded ones inside an undo action.
 */
#include "dialog/ui/DlgEditView.h"
#include "shell/ui/Workbench.h"

#include <algorithm>
#include <cstdio>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgTracker.h"
#include "dialog/DlgUndo.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "dialog/ui/CtrlRenderer.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgPanelCommands.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgEditView, wxView);

namespace {

// The 3-D edge widths and the caption bar of the platform the dialogs were drawn for.
constexpr int kEdgeX = 2;
constexpr int kEdgeY = 2;
// 18 pixels of bar plus one horizontal edge, 20 in all; the bar has no bottom edge because it sits
// directly on the dialog.
constexpr int kCaptionHeight = 18 + kEdgeY;
constexpr int kMarginX = 3 * kEdgeX;
constexpr int kMarginY = 3 * kEdgeY;
constexpr int kMinLineStep = 4;
const wxColour kCaptionGrey(0x80, 0x80, 0x80);

// Not owned. Focus and activation set it, and deactivation leaves it alone, so LastActive() still
// names this view while the user works in another pane.
CDlgEditView *g_last_active = nullptr;

wxRect ToWx(const DlgRect &rect)
{
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The right and bottom of a DlgRect are exclusive: a wxRect at (10, 20) sized 30 x 40 becomes {10,
// 20, 40, 60}. wxRect::GetRight() would give 39 instead.
DlgRect FromWx(const wxRect &rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// Indexed like the coords array in SetCoord, so the two must keep the same order.
const char *const kCoordLabels[] = {"X", "Y", "Width", "Height"};

// Runs a change in the view's context inside one undo action; nothing when none can begin.
template <typename Change>
void InAction(DlgAnchor &anchor, const DlgPoint &origin, Change change)
{
    DlgContextScope scope(anchor, &origin);
    DlgRoot &root = anchor.Root();
    // BeginAction is tried only after PrepareAction succeeds. If either fails the change never
    // runs, so callers must set their result to the failure value beforehand, as MoveObject does.
    if (!root.PrepareAction() || !root.BeginAction())
        return;
    change(root);
    root.EndAction();
}

}  // namespace

CDlgCanvas::CDlgCanvas(wxWindow *parent, CDlgEditView &view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      m_view(&view)
{
}

bool CDlgCanvas::CanDropPaletteObject(const PaletteDragData &data, wxPoint client) const
{
    return m_view && m_view->CanDropPaletteObject(data, client);
}

void CDlgCanvas::DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl)
{
    if (m_view)
        m_view->DropPaletteObject(data, client, ctrl);
}

CDlgEditView::~CDlgEditView()
{
    // Without this, LastActive() would return a pointer to a destroyed view.
    if (g_last_active == this)
        g_last_active = nullptr;
    ReleaseStatusBar();
}

CDlgEditView *CDlgEditView::LastActive()
{
    return g_last_active;
}

bool CDlgEditView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CDlgEditFrame(doc, this, Workbench::Get().MainFrame(), wxID_ANY,
                                    doc->GetUserReadableName());
    frame->SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::DialogEditor));
    m_canvas = new CDlgCanvas(frame, *this);
    // Keeps wxWidgets from erasing the background before each paint, which would flicker; OnPaint
    // covers the area from the backing bitmap.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    BindCanvas(wxEVT_PAINT, [this](wxPaintEvent &) { OnPaint(); });
    BindCanvas(wxEVT_SIZE, [this](wxSizeEvent &event) {
        OnSize();
        event.Skip();
    });
    // The controls' faces were drawn in the old theme.
    BindCanvas(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent &event) {
        m_looks.Clear();
        RepaintAll();
        event.Skip();
    });
    BindCanvas(wxEVT_IDLE, [this](wxIdleEvent &event) {
        ShowStatusObject();
        event.Skip();
    });
    // The view with the focus gets the commands, whether or not its frame saw an activation.
    BindCanvas(wxEVT_SET_FOCUS, [this](wxFocusEvent &event) {
        Activate(true);
        g_last_active = this;
        ClaimStatusBar();
        // SetView has to come first, because SetTrackerOrigin does nothing unless this is the
        // anchor's acting view. The repaint then shows the trackers, which only the acting view
        // draws.
        if (m_anchor && m_anchor->SetView(this)) {
            SetTrackerOrigin();
            UpdateLayout();
            RepaintAll();
        }
        event.Skip();
    });
    m_canvas->Bind(wxEVT_SCROLLWIN_TOP, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_BOTTOM, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_LINEUP, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_LINEDOWN, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_PAGEUP, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CDlgEditView::OnScroll, this);
    m_canvas->Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CDlgEditView::OnScroll, this);
    BindInput();
    BindCommands();
    // Picks up the anchor left by SetNextAnchor, as OnNewWindow does just before it creates a
    // view. It must precede the sizing below, which needs the root object.
    SetAnchor(CDlgEditDoc::TakeNextAnchor());
    // The frame's client area holds the whole dialog when it first shows.
    if (m_anchor && m_anchor->root_obj) {
        // A root of 200 x 100 has an extent of 212 x 132, so the client area becomes 218 x 138.
        const DlgRect extent = Extent();
        frame->SetClientSize(extent.Width() + kMarginX, extent.Height() + kMarginY);
    }
    frame->Show();
    // The tab became active before the frame knew its view: the commands go to it from now.
    Activate(true);
    return true;
}

CDlgEditDoc *CDlgEditView::GetDlgDoc() const
{
    return dynamic_cast<CDlgEditDoc *>(GetDocument());
}

void CDlgEditView::SetAnchor(DlgAnchor *anchor)
{
    // Only the acting view reports itself here; a view that merely shows the old dialog changes
    // nothing on its anchor.
    if (m_anchor && m_anchor->view == this)
        m_anchor->ViewClosed(this);
    m_anchor = anchor;
    // A dialog that already has an acting view keeps it, so opening a second window does not take
    // the trackers away until that window gets the focus.
    if (m_anchor && !m_anchor->view)
        m_anchor->SetView(this);
    if (CDlgEditDoc *doc = GetDlgDoc())
        doc->UpdateFrameCounts();
    UpdateLayout();
    RepaintAll();
}

void CDlgEditView::OnActivateView(bool activate, wxView *, wxView *)
{
    // g_last_active is deliberately not reset here; only the destructor clears it.
    if (!activate) {
        ReleaseStatusBar();
        return;
    }
    g_last_active = this;
    ClaimStatusBar();
    // An open palette offers what this dialog may use.
    if (m_anchor && DlgPalet_IsVisible())
        DlgPalet_Update(m_anchor->Root(), *m_anchor);
}

bool CDlgEditView::OnClose(bool delete_window)
{
    CDlgEditDoc *doc = GetDlgDoc();
    // With a dialog document CanCloseFrame alone decides, and the base class is asked only when
    // there is none. A refusal returns before anything has been torn down.
    if (doc ? !doc->CanCloseFrame(*this) : !wxView::OnClose(delete_window))
        return false;
    // Tracking ends while m_anchor is still set; from here on the order runs from the users of the
    // anchor to the anchor itself.
    StopTracking();
    ReleaseStatusBar();
    // The next view of the dialog renders its controls again.
    if (m_anchor && doc && !doc->OtherView(*m_anchor, this))
        m_anchor->DestroyCtrlWnds();
    if (m_anchor)
        m_anchor->ViewClosed(this);
    // Later paint, idle and command events find no dialog and fall back to an empty canvas or do
    // nothing.
    m_anchor = nullptr;
    // The windows left on the dialog number afresh.
    if (doc)
        doc->UpdateFrameCounts();
    return true;
}

// The frame title is the document's, with the dialog and window number.
void CDlgEditView::OnChangeFilename()
{
    if (CDlgEditDoc *doc = GetDlgDoc())
        doc->UpdateFrameCounts();
}

bool CDlgEditView::ReadOnly() const
{
    // A view without a dialog counts as read-only, so code that has passed this check may use
    // m_anchor without testing it again.
    return !m_anchor || m_anchor->Root().Test(DlgRoot::F_READONLY);
}

void CDlgEditView::SetStatus(bool warning, const std::string &text)
{
    StatusBar *bar = Workbench::Get().Status();
    if (!bar)
        return;
    // The text goes through "%s" because it can contain object names, and a percent sign in one
    // must not be read as a format.
    if (warning)
        bar->ShowWarning("%s", text.c_str());
    else
        bar->ShowMessage("%s", text.c_str());
}

void CDlgEditView::ClaimStatusBar()
{
    // The claim comes first, since ShowStatusObject ignores a view that does not hold the bar.
    if (StatusBar *bar = Workbench::Get().Status())
        bar->SetDlgView(this);
    ShowStatusObject();
}

void CDlgEditView::ReleaseStatusBar()
{
    StatusBar *bar = Workbench::Get().Status();
    // If another view has claimed the bar before this one is deactivated, its claim must survive,
    // so only the current holder clears it.
    if (!bar || bar->DlgView() != this)
        return;
    bar->SetDlgView(nullptr);
    bar->SetDlgObject(nullptr);
}

void CDlgEditView::ShowStatusObject()
{
    StatusBar *bar = Workbench::Get().Status();
    if (!bar || bar->DlgView() != this)
        return;
    // Runs at each idle event, so it must stay cheap. With several objects selected the newest one
    // is shown; with none, null is passed and no coordinates are written.
    DlgObject *obj = m_anchor && m_anchor->sel_newest ? m_anchor->sel_newest->object : nullptr;
    bar->SetDlgObject(obj);
    if (!obj)
        return;
    const DlgCoords c = obj->GetRect();
    bar->SetDlgCoordTexts(c.x, c.y, c.w, c.h);
}

// ---- Geometry and scrolling ----

DlgRect CDlgEditView::CanvasArea() const
{
    const wxSize size = m_canvas ? m_canvas->GetClientSize() : wxSize();
    return {0, 0, size.x, size.y};
}

// The root object with its caption bar and a margin all round, in scrolled pixels.
DlgRect CDlgEditView::Extent() const
{
    if (!m_anchor || !m_anchor->root_obj)
        return {};
    const DlgRect root = m_anchor->root_obj->rect;
    // Independent of the scroll position. A root of 200 x 100 gives 212 x 132: 6 pixels on either
    // side, and 20 for the caption plus 12 in height.
    return {0, 0, root.Width() + 2 * kMarginX, root.Height() + kCaptionHeight + 2 * kMarginY};
}

void CDlgEditView::UpdateOrigin()
{
    const DlgRect area = CanvasArea();
    // Where the dialog's top left corner falls on the canvas. Unscrolled it is (8, 28): 8 pixels
    // of edge, plus the 20 of the caption vertically. Scrolled by (10, 5) it is (-2, 23).
    const DlgPoint origin{area.left + 4 * kEdgeX - m_scroll.x,
                          area.top + kCaptionHeight + 4 * kEdgeY - m_scroll.y};
    if (origin == m_origin)
        return;
    m_origin = origin;
    SetTrackerOrigin();
}

// The trackers of the acting view follow its origin.
void CDlgEditView::SetTrackerOrigin()
{
    if (!m_anchor || m_anchor->view != this)
        return;
    // The anchor remembers the origin its trackers were last placed for, possibly by another view.
    // Shifting by the difference is therefore right both after scrolling and after a change of
    // view: from y 28 to y 13 all trackers move by -15.
    const DlgPoint moved{m_origin.x - m_anchor->tracker_origin.x,
                         m_origin.y - m_anchor->tracker_origin.y};
    m_anchor->tracker_origin = m_origin;
    if (moved == DlgPoint{})
        return;
    for (DlgSelItem *item = m_anchor->sel_newest; item; item = item->older) {
        item->tracker = item->tracker.Offset(moved);
        // An empty frame stays as it is and is not moved.
        item->track.frame =
            item->track.frame.IsEmpty() ? item->track.frame : item->track.frame.Offset(moved);
    }
}

void CDlgEditView::UpdateLayout()
{
    if (!m_canvas)
        return;
    const DlgRect area = CanvasArea();
    const DlgRect extent = Extent();
    // Growing the window can leave the old position beyond the end, so it is pulled back. With an
    // extent of 212 and a canvas of 150 the limit is 62; once the canvas is wider than the extent
    // it is 0.
    m_scroll.x = std::clamp(m_scroll.x, 0, std::max(extent.Width() - area.Width(), 0));
    m_scroll.y = std::clamp(m_scroll.y, 0, std::max(extent.Height() - area.Height(), 0));
    m_canvas->SetScrollbar(wxHORIZONTAL, m_scroll.x, area.Width(), extent.Width());
    m_canvas->SetScrollbar(wxVERTICAL, m_scroll.y, area.Height(), extent.Height());
    // Comes after the clamping because the origin is computed from m_scroll.
    UpdateOrigin();
}

void CDlgEditView::OnSize()
{
    UpdateLayout();
    RepaintAll();
}

void CDlgEditView::OnScroll(wxScrollWinEvent &event)
{
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    const DlgRect area = CanvasArea();
    const DlgRect extent = Extent();
    const int raster = !m_anchor || !m_anchor->root_obj ? 1
                       : horizontal                     ? m_anchor->root_obj->GetRasterX()
                                                        : m_anchor->root_obj->GetRasterY();
    // A fine raster would make line scrolling crawl: raster 1 still moves 4 pixels, while raster
    // 10 moves 10.
    const int line = std::max(raster, kMinLineStep);
    // A page is half the visible area, so the other half stays on screen for orientation.
    const int page = (horizontal ? area.Width() : area.Height()) / 2;
    const int end = horizontal ? extent.Width() : extent.Height();
    int pos = horizontal ? m_scroll.x : m_scroll.y;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        pos -= line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        pos += line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        pos -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        pos += page;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        pos = event.GetPosition();
    else if (type == wxEVT_SCROLLWIN_TOP)
        pos = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        pos = end;
    // The position may be negative or past the end here, as it is for the bottom command, which
    // passes the whole extent; ScrollTo brings it into range. The other axis keeps its value.
    ScrollTo(horizontal ? pos : m_scroll.x, horizontal ? m_scroll.y : pos);
}

void CDlgEditView::ScrollTo(int x, int y)
{
    const DlgRect area = CanvasArea();
    const DlgRect extent = Extent();
    x = std::clamp(x, 0, std::max(extent.Width() - area.Width(), 0));
    y = std::clamp(y, 0, std::max(extent.Height() - area.Height(), 0));
    // Compared after clamping, so scrolling on at either end causes no repaint.
    if (DlgPoint{x, y} == m_scroll)
        return;
    m_scroll = {x, y};
    m_canvas->SetScrollPos(wxHORIZONTAL, x);
    m_canvas->SetScrollPos(wxVERTICAL, y);
    UpdateOrigin();
    RepaintAll();
}

// ---- Painting ----

void CDlgEditView::RepaintAll()
{
    if (m_canvas)
        InvalidateCanvas(CanvasArea());
}

void CDlgEditView::InvalidateCanvas(const DlgRect &canvas)
{
    if (!m_canvas || canvas.IsEmpty())
        return;
    m_repaints.push_back(canvas);
    // Marks the area for rendering again, which the next paint does before it copies. Several
    // calls before that paint are merged into one region.
    m_stale.Union(ToWx(canvas));
    m_canvas->RefreshRect(ToWx(canvas), false);
}

void CDlgEditView::Changed(const DlgRect &area)
{
    // Unlike InvalidateCanvas this leaves m_stale alone: the backing bitmap already holds the new
    // picture and only has to be copied to the window.
    if (m_canvas && !area.IsEmpty())
        m_canvas->RefreshRect(ToWx(area), false);
}

void CDlgEditView::RenderStale()
{
    const DlgRect area = CanvasArea();
    // The bitmap must match the canvas exactly, since OnPaint copies with equal source and target
    // coordinates.
    if (m_backing.IsOk() &&
        (m_backing.GetWidth() != area.Width() || m_backing.GetHeight() != area.Height()))
        m_backing = wxBitmap();
    // A new bitmap has no defined contents, so the whole canvas becomes stale whatever was marked
    // before. An empty canvas gets no bitmap, and OnPaint then copies nothing.
    if (!m_backing.IsOk() && !area.IsEmpty()) {
        m_backing = wxBitmap(area.Width(), area.Height(), 24);
        m_stale = wxRegion(ToWx(area));
    }
    for (wxRegionIterator it(m_stale); it; ++it)
        RenderArea(FromWx(it.GetRect()));
    m_stale.Clear();
}

void CDlgEditView::RenderAll()
{
    m_stale = wxRegion(ToWx(CanvasArea()));
    RenderStale();
}

void CDlgEditView::RenderArea(const DlgRect &area)
{
    if (!m_backing.IsOk() || area.IsEmpty())
        return;
    wxMemoryDC dc(m_backing);
    dc.SetClippingRegion(ToWx(area));
    PaintCanvas(dc, area);
}

void CDlgEditView::OnPaint()
{
    // Has to be created even when nothing is drawn, or the platform may keep the area invalid and
    // send paint events again.
    wxPaintDC dc(m_canvas);
    RenderStale();
    if (!m_backing.IsOk())
        return;
    wxMemoryDC source(m_backing);
    // Only the parts the window system asks for are copied; they may be larger than what was just
    // rendered, for example after another window uncovered the canvas.
    for (wxRegionIterator it(m_canvas->GetUpdateRegion()); it; ++it) {
        const wxRect r = it.GetRect();
        dc.Blit(r.x, r.y, r.width, r.height, &source, r.x, r.y);
    }
}

void CDlgEditView::OnDraw(wxDC *dc)
{
    // Draws straight to the given device context, without the backing bitmap or the stale region.
    PaintCanvas(*dc, CanvasArea());
}

// White around the dialog, the caption bar above it, the dialog, then the trackers.
void CDlgEditView::PaintCanvas(wxDC &dc, const DlgRect &clip)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    if (!m_anchor || !m_anchor->root_obj) {
        dc.DrawRectangle(ToWx(clip));
        return;
    }
    DlgContextScope scope(*m_anchor, &m_origin);
    const DlgRect root = m_anchor->root_obj->CanvasRect();
    const DlgRect area = CanvasArea();
    // The dialog together with its caption. The four rectangles below surround it, so the dialog
    // is not painted white first. For a root at {8, 28, 208, 128} on a 300 x 200 canvas this is
    // {8, 8, 208, 128}, leaving strips 8 wide at the left, 92 at the right, 8 high above and 72
    // below.
    const DlgRect raised{root.left, root.top - kCaptionHeight, root.right, root.bottom};
    dc.DrawRectangle(area.left, area.top, raised.left - area.left, area.Height());
    dc.DrawRectangle(raised.left, area.top, raised.Width(), raised.top - area.top);
    dc.DrawRectangle(raised.right, area.top, area.right - raised.right, area.Height());
    dc.DrawRectangle(raised.left, raised.bottom, raised.Width(), area.bottom - raised.bottom);
    PaintCaption(dc);
    CtrlRenderer renderer(*m_canvas, dc, &m_looks);
    m_anchor->Draw(DlgDrawContext{&renderer, true}, clip);
    // Only the acting view shows the trackers.
    if (m_anchor->view == this)
        DlgSelItem_DrawAll(dc, *m_anchor, clip);
}

void CDlgEditView::PaintCaption(wxDC &dc)
{
    const DlgObject &root = *m_anchor->root_obj;
    const DlgRect canvas = root.CanvasRect();
    const DlgRect bar{canvas.left, canvas.top - kCaptionHeight, canvas.right, canvas.top};
    CtrlRenderer renderer(*m_canvas, dc);
    renderer.RaisedEdge(bar, DlgEdge_LEFT | DlgEdge_TOP | DlgEdge_RIGHT);
    // Keeps the grey fill off the raised edge: a bar of 200 x 20 leaves 196 x 16.
    const wxRect inner = ToWx(bar).Deflate(kEdgeX, kEdgeY);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kCaptionGrey));
    dc.DrawRectangle(inner);
    // The name is stored as UTF-8; a malformed one converts to an empty title.
    const wxString title = wxString::FromUTF8(root.name);
    dc.SetFont(m_canvas->GetFont());
    dc.SetTextForeground(*wxWHITE);
    wxDCClipper clipper(dc, inner);
    const wxSize extent = dc.GetTextExtent(title);
    // A title wider than the bar gets a negative offset, so it is cut equally at both ends by the
    // clipper: 236 pixels in 196 start at -20.
    dc.DrawText(title, inner.x + (inner.width - extent.x) / 2,
                inner.y + (inner.height - extent.y) / 2);
}

void CDlgEditView::DrawLive(const std::vector<DlgSelItem *> &items, const DlgRect &clip)
{
    // Draws into the backing bitmap only, which RenderStale must have created already. Nothing is
    // refreshed here, so the window shows the result only after a call such as Changed.
    wxMemoryDC dc(m_backing);
    dc.SetClippingRegion(ToWx(clip));
    DlgContextScope scope(*m_anchor, &m_origin);
    DlgSelItem_DrawLive(*m_canvas, dc, m_looks, items, clip);
}

// ---- Updates from the model and the other views ----

void CDlgEditView::OnUpdate(wxView *, wxObject *hint)
{
    if (!hint) {
        RepaintAll();
        return;
    }
    auto *view_hint = dynamic_cast<CDlgViewHint *>(hint);
    KS_ASSERT(view_hint);
    if (view_hint)
        OnDialogUpdate(*view_hint->update);
}

void CDlgEditView::OnDialogUpdate(const DlgViewUpdate &hint)
{
    // Other views may show other dialogs of the same document, and their updates do not concern
    // this one.
    if (hint.anchor != m_anchor)
        return;
    // The negated string literal is false, so the comparison alone decides; the text is there to
    // appear in the assertion message.
    KS_ASSERT(!"CDlgEditView::OnUpdate() invalid hint object" || hint.code == DlgViewUpdate::kCode);
    // The rectangles are relative to the dialog, so each window adds its own origin: {10, 10, 30,
    // 20} becomes {18, 38, 38, 48} at the unscrolled origin.
    for (const DlgRect &rect : hint.rects)
        InvalidateCanvas(rect.Offset(m_origin));
}

void CDlgEditView::RepaintTracker(DlgObject &obj)
{
    if (!obj.sel)
        return;
    DlgRect strips[4];
    // Only the frame around the object is repainted, not its interior.
    DlgTracker_BorderStrips(obj.sel->tracker, obj.sel->style, strips);
    for (const DlgRect &strip : strips)
        InvalidateCanvas(strip);
}

// ---- Operations ----

bool CDlgEditView::SetCoord(DlgObject &obj, int index, std::int32_t value)
{
    KS_ASSERT(m_anchor);
    KS_ASSERT(index >= 0 && index < 4);
    if (!m_anchor || index < 0 || index > 3)
        return false;
    DlgRoot &root = m_anchor->Root();
    // Undo and redo replay a change on an object that need not be selected.
    const bool replaying = root.Test(DlgRoot::F_UNDOING);
    if (!replaying && (root.Test(DlgRoot::F_READONLY) || !obj.IsSelected()))
        return false;
    DlgContextScope scope(*m_anchor, &m_origin);
    DlgCoords c = obj.GetRect();
    // Points into the local copy c, so the object stays untouched until SetRect. For {10, 20, 100,
    // 50}, index 2 and value 120, the old value is 100, c becomes {10, 20, 120, 50} and the
    // message says Width.
    int *coords[] = {&c.x, &c.y, &c.w, &c.h};
    const int old_value = *coords[index];
    *coords[index] = value;
    // Only width and height must not be negative; an object may have a negative position. A
    // replayed value is taken as it is.
    if (!replaying && index >= 2 && value < 0) {
        SetStatus(true, "Unable to set negative object dimension.");
        wxBell();
        return false;
    }
    // A replay must not record itself as a new change, so it skips the undo item and the message
    // and goes straight to the new rectangle.
    if (!replaying && root.PrepareAction() && root.BeginAction()) {
        new DlgUndoItem_COORD(root, obj, index, old_value, value);
        root.MarkModified();
        root.EndAction();
        char text[512];
        std::snprintf(text, sizeof text, "%s: %s set to %d.", obj.GetPath().c_str(),
                      kCoordLabels[index], value);
        SetStatus(false, text);
    }
    // The old selection goes before the rectangle changes, and only this object is selected
    // afterwards; a multiple selection therefore shrinks to one.
    m_anchor->ClearSelection();
    obj.SetRect(c.x, c.y, c.w, c.h);
    if (obj.IsRootObject()) {
        UpdateLayout();
        RepaintAll();
    }
    obj.Select();
    return true;
}

void CDlgEditView::SetCoord(int index, std::int32_t value)
{
    if (m_anchor && m_anchor->sel_newest)
        SetCoord(*m_anchor->sel_newest->object, index, value);
    // Also runs after a rejected value, so the status bar returns to the object's real
    // coordinates.
    ShowStatusObject();
}

void CDlgEditView::FocusView()
{
    if (m_canvas)
        m_canvas->SetFocus();
}

void CDlgEditView::SetObjectRect(DlgObject &obj, int x, int y, int w, int h)
{
    if (ReadOnly())
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    // Selection is put back only if it was there before. Unlike SetCoord, this writes no undo item
    // and leaves other selected objects alone.
    const bool selected = obj.IsSelected();
    if (selected)
        obj.Deselect();
    obj.SetRect(x, y, w, h);
    if (selected)
        obj.Select();
    if (obj.IsRootObject()) {
        UpdateLayout();
        RepaintAll();
    }
}

void CDlgEditView::RedrawObject(DlgObject &obj)
{
    if (!m_anchor)
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    // The caption shows the root's name but lies above its rectangle, so the whole canvas is
    // redrawn.
    if (obj.IsRootObject())
        RepaintAll();
    else
        obj.Invalidate(nullptr);
}

void CDlgEditView::ToggleVisible(DlgObject &obj)
{
    if (ReadOnly())
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    // The object stays deselected in both directions. Both branches call Invalidate while
    // F_VISIBLE is set: before clearing it to hide, after setting it to show.
    obj.Deselect();
    if (obj.Test(DlgObject::F_VISIBLE)) {
        obj.Invalidate(nullptr);
        obj.flags &= ~DlgObject::F_VISIBLE;
    } else {
        obj.flags |= DlgObject::F_VISIBLE;
        obj.Invalidate(nullptr);
    }
}

void CDlgEditView::AskRemoveDialog()
{
    const std::string question = "You are about to delete the dialog " + m_anchor->root_obj->name +
                                 "\nand all its children.\n\nDo you want to continue?";
    // The second button is the default, so pressing Enter by reflex does not delete the dialog.
    // The caller must have made sure there is a root object.
    if (MsgBox_Show(question.c_str(), nullptr,
                    MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2) != MsgBox_IdYes)
        return;
    CDlgEditDoc *doc = GetDlgDoc();
    DlgAnchor &anchor = *m_anchor;
    // Brings up the first other dialog that is not itself being removed, before this one's views
    // close. If there is none, nothing else is shown.
    for (DlgAnchor *other = anchor.Root().head; other && doc; other = other->next) {
        if (other != &anchor && !(other->flags & DlgAnchor::F_REMOVING)) {
            doc->ShowAnchor(*other, true);
            break;
        }
    }
    anchor.ClearSelection();
    anchor.flags |= DlgAnchor::F_REMOVING;
    // Comes last because OnClose sets a view's m_anchor to null. The dialog is only flagged as
    // being removed here, not destroyed.
    if (doc)
        doc->CloseViews(anchor);
}

void CDlgEditView::RemoveObject(DlgObject &obj)
{
    // A part cannot be removed on its own, and CanDelete does not count it either.
    if (ReadOnly() || obj.Test(DlgObject::F_PART))
        return;
    if (obj.IsRootObject()) {
        AskRemoveDialog();
        return;
    }
    InAction(*m_anchor, m_origin, [&obj](DlgRoot &root) {
        // The area is marked while the object is still in the dialog.
        obj.Invalidate(nullptr);
        new DlgUndoItem_OBJECT(root, obj, true);
        root.MarkModified();
    });
}

void CDlgEditView::DeleteSelection()
{
    if (ReadOnly() || !m_anchor->sel_newest)
        return;
    // A selected root outweighs the rest of the selection: the question is about the whole dialog,
    // and no undo action is opened.
    if (m_anchor->root_obj && m_anchor->root_obj->IsSelected()) {
        AskRemoveDialog();
        return;
    }
    InAction(*m_anchor, m_origin, [this](DlgRoot &) {
        wxBusyCursor wait;
        m_anchor->DeleteSelected();
    });
}

bool CDlgEditView::MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling)
{
    KS_ASSERT(!"m_pAnchor == &pObj->Anchor()" || m_anchor == obj.anchor);
    if (ReadOnly() || m_anchor != obj.anchor)
        return false;
    bool moved = false;
    InAction(*m_anchor, m_origin, [&](DlgRoot &) {
        m_anchor->ClearSelection();
        moved = obj.MoveInTree(new_parent, sibling);
        // The object ends up selected even when MoveInTree refuses the move; the return value
        // tells the difference.
        obj.Select();
    });
    return moved;
}

void CDlgEditView::SelectObject(DlgObject &obj)
{
    if (!m_anchor || obj.anchor != m_anchor)
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    // The old selection is dropped first, so asking for an object that is not shown leaves nothing
    // selected.
    m_anchor->ClearSelection();
    if (obj.ShownChain())
        obj.Select();
}

void CDlgEditView::ReSelect()
{
    if (!m_anchor || !m_anchor->sel_newest)
        return;
    DlgContextScope scope(*m_anchor, &m_origin);
    // The object is held by reference because deselecting it may end its selection entry.
    DlgObject &obj = *m_anchor->sel_newest->object;
    obj.Deselect();
    obj.Select();
}

void CDlgEditView::ShowObjectProperties(DlgObject &obj)
{
    DlgProp_Show(true);
    DlgProp_ShowObject(obj);
}

void CDlgEditView::ShowInPalette()
{
    DlgPalet_Show(true);
    DlgPalet_Update(m_anchor->Root(), *m_anchor);
}

// ---- Commands ----

void CDlgEditView::OnUndoRedo(bool redo)
{
    DlgRoot &root = m_anchor->Root();
    if (redo ? !root.CanRedo() : !root.CanUndo())
        return;
    SetStatus(false, redo ? "Redoing..." : "Undoing...");
    {
        // The inner block ends the busy cursor and the context before completion is reported.
        wxBusyCursor wait;
        DlgContextScope scope(*m_anchor, &m_origin);
        if (redo)
            root.Redo();
        else
            root.Undo();
    }
    SetStatus(false, redo ? "Redo completed." : "Undo completed.");
}

void CDlgEditView::OnSelectAll()
{
    DlgContextScope scope(*m_anchor, &m_origin);
    DlgObject &root_obj = *m_anchor->root_obj;
    // The root lies within its own rectangle and can be caught as well. It is dropped again only
    // if something else was selected, so a dialog without children keeps its root selected.
    const DlgRect within = root_obj.CanvasRect();
    m_anchor->SelectInRect(&within);
    // Only the root object's own entry goes; deselecting it would take its children too.
    if (m_anchor->sel_newest && m_anchor->sel_newest->older && root_obj.IsSelected())
        m_anchor->RemoveSelection(root_obj.sel);
}

void CDlgEditView::OnDeselectAll()
{
    DlgContextScope scope(*m_anchor, &m_origin);
    m_anchor->ClearSelection();
    m_canvas->SetCursor(wxNullCursor);
}

void CDlgEditView::OnVisible()
{
    // Fetched before ToggleVisible, which deselects the object and so changes sel_newest.
    DlgObject &obj = *m_anchor->sel_newest->object;
    ToggleVisible(obj);
    DlgEdit_StoreVisible(obj);
    CDlgEditDoc *doc = GetDlgDoc();
    if (doc && doc->BrowseTree())
        doc->BrowseTree()->AddObject(obj);
}

void CDlgEditView::OnObjectProperties()
{
    DlgObject &obj = *m_anchor->sel_newest->object;
    SelectObject(obj);
    ShowObjectProperties(obj);
}

void CDlgEditView::OnNewWindow()
{
    CDlgEditDoc *doc = GetDlgDoc();
    if (!doc || !m_anchor)
        return;
    // Must be set before CreateView, because the new view's OnCreate takes it from there.
    CDlgEditDoc::SetNextAnchor(m_anchor);
    DlgEdit_GetTemplate()->CreateView(doc);
}

bool CDlgEditView::CanDelete() const
{
    if (ReadOnly())
        return false;
    // One object that is not a part is enough, even if parts are selected along with it.
    for (DlgSelItem *item = m_anchor->sel_newest; item; item = item->older) {
        if (!item->object->Test(DlgObject::F_PART))
            return true;
    }
    return false;
}

void CDlgEditView::BindCommands()
{
    // These conditions are evaluated at each call, not at binding, and test m_anchor because the
    // view can lose its dialog. The handlers rely on them and use the anchor, root and selection
    // unchecked.
    const auto has_dialog = [this] { return m_anchor && m_anchor->root_obj; };
    const auto has_sel = [this] { return m_anchor && m_anchor->sel_newest; };
    const auto can_show = [this] { return m_anchor && m_anchor->sel_newest && !ReadOnly(); };
    const auto can_undo = [this] { return m_anchor && m_anchor->Root().CanUndo(); };
    const auto can_redo = [this] { return m_anchor && m_anchor->Root().CanRedo(); };
    const auto can_delete = [this] { return m_anchor && CanDelete(); };
    // A command runs only while enabled; the status bar then shows the newest selection.
    const auto command = [this](int id, std::function<bool()> enabled, std::function<void()> run) {
        return CommandHandler{id,
                              [this, enabled, run] {
                                  if (enabled())
                                      run();
                                  ShowStatusObject();
                              },
                              enabled};
    };
    CommandHandler visible = command(ID_EDIT_VISIBLE, can_show, [this] { OnVisible(); });
    // Visible carries the newest selected object's state as its check mark.
    visible.checked = [this, can_show] {
        return can_show() && m_anchor->sel_newest->object->Test(DlgObject::F_VISIBLE);
    };
    // Cut, copy and paste stay disabled in this view and carry no action.
    const auto never = [] { return false; };
    Commands_Bind(*this,
                  {
                      command(ID_EDIT_UNDO, can_undo, [this] { OnUndoRedo(false); }),
                      command(ID_EDIT_REDO, can_redo, [this] { OnUndoRedo(true); }),
                      command(ID_EDIT_DELETE, can_delete, [this] { DeleteSelection(); }),
                      command(ID_EDIT_SELECT_ALL, has_dialog, [this] { OnSelectAll(); }),
                      command(ID_EDIT_DESELECT_ALL, has_sel, [this] { OnDeselectAll(); }),
                      visible,
                      command(ID_EDIT_OBJECT_PROPERTIES, has_sel, [this] { OnObjectProperties(); }),
                      // The palette is a pane beside the canvas: the command opens and closes it.
                      command(ID_EDIT_OBJECT_PALETTE, has_dialog,
                              [this] {
                                  if (DlgPalet_IsVisible())
                                      DlgPalet_Show(false);
                                  else
                                      ShowInPalette();
                              }),
                      command(ID_WINDOW_NEW, has_dialog, [this] { OnNewWindow(); }),
                      {ID_EDIT_CUT, nullptr, never},
                      {ID_EDIT_COPY, nullptr, never},
                      {ID_EDIT_PASTE, nullptr, never},
                  });
    DlgPanel_BindFileCommands(*this, [this] { return GetDlgDoc(); });
}
