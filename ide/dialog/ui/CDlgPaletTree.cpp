/*
 * Shows a root's palette entries as a tree and turns mouse presses on them into drags or new
 * dialogs. Items carry object ids, not pointers, and ObjectOf resolves an id through m_root each
 * time it is needed. A press captures the mouse and is remembered in m_pressed; moving away starts
 * a drag with the button held, while releasing in place starts one without it. Double-clicking an
 * object that must be a root calls create_dialog instead. Rebuild has to set m_root before items
 * can be resolved, and Forget cuts the tie to the root.
 */
#include "dialog/ui/CDlgPaletTree.h"

#include <cstdlib>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPaletList.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/PaletteDrag.h"
#include "shell/ui/TreeButtons.h"

namespace {

constexpr int kImageSize = 16;
// A press becomes a drag once the pointer leaves this many pixels around it.
constexpr int kDragSlack = 2;
// Pixels left in this colour become transparent, so no picture may use it as its face or edge.
const wxColour kMask(0xFF, 0x00, 0xFF);

// The four pictures, in DlgPaletImage order: a dialog with its caption bar, a group frame,
// a grey button for a class default, a yellow one for a template.
struct Picture {
    wxColour face;
    wxColour edge;
    bool caption;
    bool hollow;
};
const Picture kPictures[DlgPalet_IMAGE_COUNT] = {
    {*wxWHITE, wxColour(0x00, 0x00, 0x80), true, false},
    {wxColour(0xC0, 0xC0, 0xC0), wxColour(0x40, 0x40, 0x40), false, true},
    {wxColour(0xC0, 0xC0, 0xC0), *wxBLACK, false, false},
    {wxColour(0xFF, 0xE0, 0x60), *wxBLACK, false, false},
};

wxBitmap DrawPicture(const Picture &picture)
{
    wxBitmap bitmap(kImageSize, kImageSize, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kMask));
    dc.Clear();
    dc.SetPen(wxPen(picture.edge));
    // A hollow picture gets no fill, so its inside keeps the mask colour and turns transparent.
    dc.SetBrush(picture.hollow ? *wxTRANSPARENT_BRUSH : wxBrush(picture.face));
    dc.DrawRectangle(1, 3, 14, 11);
    if (picture.caption) {
        dc.SetBrush(wxBrush(picture.edge));
        // The caption strip covers rows 3 to 5 of a body that spans rows 3 to 13.
        dc.DrawRectangle(1, 3, 14, 3);
    }
    // The bitmap must be released from the DC before its mask is set and it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, kMask));
    return bitmap;
}

// Attached to a tree item, which owns and deletes it. Holding the id means that an object since
// removed from its dialog is simply not found, where a stored pointer would dangle.
class ObjectId final : public wxTreeItemData {
public:
    explicit ObjectId(std::uint32_t id) : id(id) {}
    std::uint32_t id;
};

}  // namespace

CDlgPaletTree::CDlgPaletTree(wxWindow *parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE)
{
    auto *images = new wxImageList(kImageSize, kImageSize, true);
    // The position in the list is the image number an entry refers to, so pictures are added in
    // array order.
    for (const Picture &picture : kPictures)
        images->Add(DrawPicture(picture));
    AssignImageList(images);
    TreeButtons_Install(*this);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_LEFT_DOWN, &CDlgPaletTree::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CDlgPaletTree::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &CDlgPaletTree::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CDlgPaletTree::OnButtonUp, this);
    Bind(wxEVT_RIGHT_UP, &CDlgPaletTree::OnButtonUp, this);
    // Losing the capture, for instance to another window, abandons the press, so a later move or
    // release starts no drag.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent &) { m_pressed.Unset(); });
    Bind(wxEVT_TREE_ITEM_EXPANDED, &CDlgPaletTree::OnExpansion, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSED, &CDlgPaletTree::OnExpansion, this);
}

CDlgPaletTree::~CDlgPaletTree()
{
    // A drag from here would keep its handler pushed on a window that is going.
    PaletteDrag::Cancel();
}

void CDlgPaletTree::Rebuild(DlgRoot &root, const DlgAnchor *dialog)
{
    // Set before items are expanded, because expanding raises an event whose handler resolves the
    // item through m_root.
    m_root = &root;
    const std::vector<DlgPaletEntry> entries = DlgPalet_List(root, dialog);
    // Holds back repainting until the function returns, so the emptied tree does not flicker.
    wxWindowUpdateLocker lock(this);
    DeleteAllItems();
    const wxTreeItemId top = AddRoot(wxString());
    std::vector<wxTreeItemId> items;
    for (const DlgPaletEntry &entry : entries) {
        // A parent is an index into the same list and must come before its children. With parents
        // -1, 0, 0 the first entry goes under the hidden root and the next two under the first.
        const wxTreeItemId parent = entry.parent < 0 ? top : items[std::size_t(entry.parent)];
        items.push_back(AppendItem(parent, wxString::FromUTF8(entry.label), entry.image,
                                   entry.image, new ObjectId(entry.object->id)));
    }
    // Children first, so that an expanded item inside a collapsed one stays ready.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].expand && ItemHasChildren(items[i]))
            Expand(items[i]);
    }
}

void CDlgPaletTree::Forget()
{
    // A running drag carries the root pointer in its data, so it is cancelled before the root is
    // let go.
    PaletteDrag::Cancel();
    m_root = nullptr;
    DeleteAllItems();
}

DlgObject *CDlgPaletTree::ObjectOf(const wxTreeItemId &item) const
{
    auto *data = item.IsOk() ? dynamic_cast<ObjectId *>(GetItemData(item)) : nullptr;
    if (!data || !m_root)
        return nullptr;
    // Searches every dialog of the root and returns the first match, so ids have to be unique
    // across dialogs. A dialog without a root object is passed over.
    for (DlgAnchor *anchor = m_root->head; anchor; anchor = anchor->next) {
        if (DlgObject *found = anchor->root_obj ? anchor->root_obj->FindId(data->id) : nullptr)
            return found;
    }
    return nullptr;
}

wxTreeItemId CDlgPaletTree::FindItem(const DlgObject &obj) const
{
    // Walks the tree with an explicit stack. The hidden root carries no id, so it resolves to null
    // and can't match.
    std::vector<wxTreeItemId> pending = {GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (ObjectOf(item) == &obj)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
             child = GetNextChild(item, cookie))
            pending.push_back(child);
    }
    return {};
}

wxTreeItemId CDlgPaletTree::ItemAt(const wxPoint &point) const
{
    int flags = 0;
    const wxTreeItemId item = HitTest(point, flags);
    // The expand button is excluded so that clicks on it reach the control's own handling instead
    // of starting a press.
    return (flags & wxTREE_HITTEST_ONITEM) && !(flags & wxTREE_HITTEST_ONITEMBUTTON)
               ? item
               : wxTreeItemId();
}

void CDlgPaletTree::StartDrag(const wxTreeItemId &item, bool button_held)
{
    if (const DlgObject *obj = ObjectOf(item))
        PaletteDrag::Start(*this, PaletteDragData{m_root, obj->id}, button_held);
}

void CDlgPaletTree::OnLeftDown(wxMouseEvent &event)
{
    const wxTreeItemId item = ItemAt(event.GetPosition());
    if (!item.IsOk()) {
        // Without Skip the native control would never see clicks on buttons or empty space, and
        // branches could not be opened.
        event.Skip();
        return;
    }
    SetFocus();
    SelectItem(item);
    m_press = event.GetPosition();
    m_pressed = item;
    CaptureMouse();
}

void CDlgPaletTree::OnDoubleClick(wxMouseEvent &event)
{
    const wxTreeItemId item = ItemAt(event.GetPosition());
    DlgObject *obj = ObjectOf(item);
    // The second press of a quick pair arrives as a double-click, not as a button-down. For
    // ordinary objects it is treated as a plain press, so it can still begin a drag.
    if (!obj || !obj->Test(DlgObject::F_MUSTBEROOT)) {
        OnLeftDown(event);
        return;
    }
    SelectItem(item);
    if (create_dialog)
        create_dialog(*obj);
}

void CDlgPaletTree::OnMotion(wxMouseEvent &event)
{
    const wxPoint moved = event.GetPosition() - m_press;
    // With the press at (10, 10), moving to (12, 8) is within the slack, while (13, 10) starts the
    // drag.
    if (!HasCapture() || !m_pressed.IsOk() ||
        (std::abs(moved.x) <= kDragSlack && std::abs(moved.y) <= kDragSlack)) {
        event.Skip();
        return;
    }
    // Copied first because m_pressed is cleared before the drag starts, which also keeps later
    // moves from starting it again.
    const wxTreeItemId item = m_pressed;
    m_pressed.Unset();
    ReleaseMouse();
    StartDrag(item, true);
}

void CDlgPaletTree::OnButtonUp(wxMouseEvent &event)
{
    if (!HasCapture() || !m_pressed.IsOk()) {
        event.Skip();
        return;
    }
    const wxTreeItemId item = m_pressed;
    m_pressed.Unset();
    ReleaseMouse();
    const DlgObject *obj = ObjectOf(item);
    // An object that must be a root starts nothing on a single click, leaving the double-click
    // free to create its dialog; it can still be dragged.
    if (obj && !obj->Test(DlgObject::F_MUSTBEROOT))
        StartDrag(item, false);
}

void CDlgPaletTree::OnExpansion(wxTreeEvent &event)
{
    // The state is stored in the object because Rebuild deletes all the items and whatever they
    // knew.
    if (DlgObject *obj = ObjectOf(event.GetItem())) {
        if (event.GetEventType() == wxEVT_TREE_ITEM_EXPANDED)
            obj->flags |= DlgObject::F_EXPANDED;
        else
            obj->flags &= ~DlgObject::F_EXPANDED;
    }
    event.Skip();
}
