/*
 * Shows the browse tree in a wxTreeCtrl and passes its events to the XrefBrowser member, which
 * works on the tree through the XrefTreeCtrl methods. Each node's XrefItem is owned by the data of
 * its tree item, and a handle is the raw pointer inside a wxTreeItemId, with null standing for the
 * hidden root or for no item. The node pictures are drawn at construction and chosen by the index
 * a node returns. The pane class at the end holds the tree and publishes itself through a static
 * pointer.
 */
#include "app/ui/CXrefWnd.h"

#include <cctype>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "platform/Diag.h"
#include "shell/ui/AppHelp.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/TreeButtons.h"

// The node menus number their rows from the first id, activation to palette, in the order of
// the table's browse-tree commands.
static_assert(ID_XREF_ACTIVATE == kXrefFirstMenuId && ID_XREF_PALETTE == kXrefFirstMenuId + 6);

namespace {

constexpr int kImageSize = 16;

// The node pictures, in image-index order: a page for documents, a letter tile for
// segments, a window for dialogs and objects; hidden ones greyed.
struct NodePicture {
    unsigned long fill;  // 0xRRGGBB
    unsigned long ink;
    const char *letter;
    bool page;
};

// GetImage and GetExpandedImage of a node give positions in this table, so inserting or moving a
// row changes the picture of other nodes.
constexpr NodePicture kNodePictures[] = {
    {0xFFFFFF, 0x606060, "T", true},   // text document
    {0xFFFFFF, 0x1F4FA0, "P", true},   // program document
    {0x2E8B57, 0xFFFFFF, "M", false},  // main program
    {0x1F4FA0, 0xFFFFFF, "S", false},  // SUB
    {0xD2691E, 0xFFFFFF, "F", false},  // FN
    {0xB03060, 0xFFFFFF, "$", false},  // FN$
    {0xFFFFFF, 0x7B3FA0, "D", true},   // dialog document
    {0x7B3FA0, 0xFFFFFF, "W", false},  // dialog, visible
    {0xB8B8B8, 0xFFFFFF, "W", false},  // dialog, hidden
    {0x3A7D7D, 0xFFFFFF, "G", false},  // container, visible
    {0xB8B8B8, 0xFFFFFF, "G", false},  // container, hidden
    {0x6B8E23, 0xFFFFFF, "o", false},  // simple object, visible
    {0xB8B8B8, 0xFFFFFF, "o", false},  // simple object, hidden
};

wxColour Rgb(unsigned long rgb)
{
    // 0x2E8B57 splits into red 0x2E, green 0x8B and blue 0x57.
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Drawn on magenta, which the mask makes transparent.
wxBitmap DrawPicture(const NodePicture &picture)
{
    wxBitmap bitmap(kImageSize, kImageSize, 24);
    {
        // The inner block ends the memory DC, which frees the bitmap before the mask is made from
        // it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        // A page is outlined in the colour of its letter; a tile's outline has its fill colour and
        // so does not show.
        dc.SetPen(wxPen(Rgb(picture.page ? picture.ink : picture.fill)));
        dc.SetBrush(wxBrush(Rgb(picture.fill)));
        if (picture.page)
            dc.DrawRectangle(2, 0, 12, 16);
        else
            dc.DrawRoundedRectangle(1, 1, 14, 14, 3);
        dc.SetFont(wxFontInfo(7).Bold());
        dc.SetTextForeground(Rgb(picture.ink));
        const wxSize extent = dc.GetTextExtent(picture.letter);
        // Centres the letter: one 6 pixels wide starts at (16 - 6) / 2 = 5.
        dc.DrawText(picture.letter, (kImageSize - extent.x) / 2, (kImageSize - extent.y) / 2);
    }
    // The bitmap takes ownership of the mask.
    bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
    return bitmap;
}

std::unique_ptr<wxImageList> NodeImages()
{
    auto images = std::make_unique<wxImageList>(kImageSize, kImageSize, true);
    for (const NodePicture &picture : kNodePictures)
        images->Add(DrawPicture(picture));
    return images;
}

// The tree deletes this data together with its item, and the node goes with it unless TakeNode has
// moved it out first.
class XrefItemData : public wxTreeItemData {
public:
    explicit XrefItemData(std::unique_ptr<XrefItem> node) : node(std::move(node)) {}
    std::unique_ptr<XrefItem> node;
};

}  // namespace

// --- the tree ----------------------------------------------------------------------------

CXrefTree::CXrefTree(wxWindow *parent)
    : wxTreeCtrl(parent, ID_XREF_TREE, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE),
      m_images(NodeImages())
{
    // SetImageList does not take ownership, so the list stays with m_images.
    SetImageList(m_images.get());
    TreeButtons_Install(*this);
    // Top-level nodes hang under this hidden root, so it must exist before the first InsertNode.
    AddRoot(wxEmptyString);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CXrefTree::OnActivated, this);
    // This event comes before the item opens, so its children are in place when it does.
    Bind(wxEVT_TREE_ITEM_EXPANDING,
         [this](wxTreeEvent &event) { m_browser.MakeChildren(event.GetItem().GetID()); });
    Bind(wxEVT_TREE_ITEM_EXPANDED, &CXrefTree::OnExpansion, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSED, &CXrefTree::OnExpansion, this);
    Bind(wxEVT_TREE_ITEM_MENU, &CXrefTree::OnItemMenu, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CXrefTree::OnBeginDrag, this);
    Bind(wxEVT_TREE_END_DRAG, &CXrefTree::OnEndDrag, this);
    Bind(wxEVT_MOTION, &CXrefTree::OnDragMotion, this);
    Bind(wxEVT_KEY_DOWN, &CXrefTree::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CXrefTree::OnChar, this);
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent &event) {
        m_heldKey = 0;
        event.Skip();
    });
    // When focus leaves while a key is down, its release goes to another window. Without this
    // reset the next press of the same key here would be taken for a repeat.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
        m_heldKey = 0;
        event.Skip();
    });
}

CXrefTree::~CXrefTree()
{
    // Done here, while the object is still a whole CXrefTree, so that calls from the browser reach
    // the overrides below.
    m_browser.DeleteAll();
}

// A null parent means the top level, and a null after means first place among the siblings.
XrefHandle CXrefTree::InsertNode(XrefHandle parent, XrefHandle after,
                                 std::unique_ptr<XrefItem> node)
{
    const wxTreeItemId under = parent ? Id(parent) : GetRootItem();
    // Text and image are read before the move below leaves node empty.
    const wxString text = wxString::FromUTF8(node->GetText());
    const int image = node->GetImage();
    auto *data = new XrefItemData(std::move(node));
    // Inserting after a node looks it up among its siblings: a node after the last is
    // appended, so that a load's nodes cost no more each than the first.
    const wxTreeItemId item = !after ? InsertItem(under, size_t{0}, text, image, image, data)
                              : Id(after) == GetLastChild(under)
                                  ? AppendItem(under, text, image, image, data)
                                  : InsertItem(under, Id(after), text, image, image, data);
    return item.GetID();
}

// The item itself stays in the tree without a node, and GetNode returns null for it from then on.
std::unique_ptr<XrefItem> CXrefTree::TakeNode(XrefHandle item)
{
    auto *data = static_cast<XrefItemData *>(GetItemData(Id(item)));
    return data ? std::move(data->node) : nullptr;
}

XrefItem *CXrefTree::GetNode(XrefHandle item) const
{
    if (!item)
        return nullptr;
    auto *data = static_cast<XrefItemData *>(GetItemData(Id(item)));
    return data ? data->node.get() : nullptr;
}

void CXrefTree::RemoveItem(XrefHandle item)
{
    Delete(Id(item));
}

void CXrefTree::RemoveChildren(XrefHandle item)
{
    // Null empties the whole tree but keeps the hidden root.
    DeleteChildren(item ? Id(item) : GetRootItem());
}

XrefHandle CXrefTree::ParentOf(XrefHandle item) const
{
    const wxTreeItemId parent = GetItemParent(Id(item));
    // The hidden root is reported as null, the value InsertNode and ChildrenOf take for the top
    // level.
    return parent == GetRootItem() ? nullptr : parent.GetID();
}

std::vector<XrefHandle> CXrefTree::ChildrenOf(XrefHandle parent) const
{
    // The handles are collected first, so a caller can insert or remove items while walking the
    // list without upsetting the cookie.
    std::vector<XrefHandle> children;
    const wxTreeItemId under = parent ? Id(parent) : GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(under, cookie); child.IsOk();
         child = GetNextChild(under, cookie))
        children.push_back(child.GetID());
    return children;
}

XrefHandle CXrefTree::Selected() const
{
    const wxTreeItemId item = GetSelection();
    return item.IsOk() ? item.GetID() : nullptr;
}

void CXrefTree::Select(XrefHandle item)
{
    SelectItem(Id(item));
}

bool CXrefTree::IsOpen(XrefHandle item) const
{
    return IsExpanded(Id(item));
}

void CXrefTree::Open(XrefHandle item, bool expand)
{
    if (expand)
        Expand(Id(item));
    else
        Collapse(Id(item));
}

bool CXrefTree::HasChildren(XrefHandle item) const
{
    return ItemHasChildren(Id(item));
}

void CXrefTree::ShowExpander(XrefHandle item, bool shown)
{
    // Sets only the expander, so an item without children yet can be opened, and the expanding
    // handler then makes them.
    SetItemHasChildren(Id(item), shown);
}

void CXrefTree::Repaint(XrefHandle item)
{
    const XrefItem *node = GetNode(item);
    if (!node)
        return;
    // Each change measures the line again: only what differs is set.
    const wxString text = wxString::FromUTF8(node->GetText());
    if (GetItemText(Id(item)) != text)
        SetItemText(Id(item), text);
    // The picture depends on the open state, which is why OnExpansion calls this after both
    // expanding and collapsing.
    const int image = IsOpen(item) ? node->GetExpandedImage() : node->GetImage();
    // The tree keeps a separate image for the selected state; setting just one would make the
    // picture change with the selection.
    for (const wxTreeItemIcon which : {wxTreeItemIcon_Normal, wxTreeItemIcon_Selected})
        if (GetItemImage(Id(item), which) != image)
            SetItemImage(Id(item), image, which);
}

void CXrefTree::OnActivated(wxTreeEvent &event)
{
    m_browser.Activate(event.GetItem().GetID());
}

void CXrefTree::OnExpansion(wxTreeEvent &event)
{
    Repaint(event.GetItem().GetID());
}

void CXrefTree::OnKeyDown(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    // Auto-repeat sends more key-down events. They end here without Skip, so the tree's own
    // handling does not see them either, and a held arrow key moves one step.
    if (key == m_heldKey)
        return;
    m_heldKey = key;
    const wxTreeItemId selected = GetSelection();
    const bool menu_key = key == WXK_WINDOWS_MENU || (key == WXK_F10 && event.ShiftDown());
    if (key == WXK_SPACE && selected.IsOk()) {
        m_browser.ToggleExpand(selected.GetID());
    } else if (key == WXK_F1) {
        AppHelp_CallTopicHelp("HIDW_XREF_PANE");
    } else if (menu_key && selected.IsOk()) {
        // The rectangle covers just the label, and the menu opens at its middle: a label at (40,
        // 20) sized 60 by 16 gives (70, 28).
        wxRect rect;
        GetBoundingRect(selected, rect, true);
        ShowMenu(selected, rect.GetPosition() + rect.GetSize() / 2);
    } else {
        event.Skip();
    }
}

// Typing a name goes to the next item that starts with it, among all items: the dialog
// nodes' children are made first.
void CXrefTree::OnChar(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    // The range test must come before isalnum, which is undefined for values outside unsigned
    // char, and special keys have larger codes. HasModifiers ignores Shift, so capitals count as
    // typing. The Skip below leaves the search itself to the tree.
    if (!event.HasModifiers() && key >= 0 && key < 128 && (std::isalnum(key) || key == '_'))
        m_browser.MakeAllChildren();
    event.Skip();
}

void CXrefTree::OnItemMenu(wxTreeEvent &event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // The item is selected first, so the selection matches the node the menu acts on.
    Select(item.GetID());
    ShowMenu(item, event.GetPoint());
}

void CXrefTree::ShowMenu(const wxTreeItemId &item, const wxPoint &at)
{
    wxMenu menu;
    for (const XrefMenuEntry &entry : m_browser.ContextMenu(item.GetID())) {
        // An id of 0 marks a separator. Other entries use their own text, or the command table's
        // row when the text is empty.
        if (entry.id == 0) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem *row = entry.text.empty()
                              ? Commands_AppendTo(menu, entry.id, MenuKind::MainFrame, entry.undoes)
                              : menu.Append(entry.id, wxString::FromUTF8(entry.text));
        row->Enable(entry.enabled);
        // Check may be called only on a checkable row; wxWidgets asserts otherwise.
        if (row->IsCheckable())
            row->Check(entry.checked);
    }
    // The call returns once the menu closes, so the choice goes straight to the browser instead of
    // through a menu event. Dismissing the menu gives wxID_NONE.
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE)
        m_browser.MenuCommand(item.GetID(), chosen);
}

void CXrefTree::OnBeginDrag(wxTreeEvent &event)
{
    const wxTreeItemId item = event.GetItem();
    Select(item.GetID());
    const XrefItem *node = GetNode(item.GetID());
    // A tree drag is refused unless the handler calls Allow, so returning here stops it.
    if (!node || !node->CanDrag())
        return;
    m_dragged = item;
    event.Allow();
}

// The move re-inserts nodes, which the tree must not see while it ends its drag: the drop
// follows once the event is done (the browser checks that both items are still there).
void CXrefTree::OnEndDrag(wxTreeEvent &event)
{
    const wxTreeItemId target = event.GetItem();
    // Takes back the no-entry pointer that OnDragMotion may have set.
    SetCursor(wxNullCursor);
    if (m_dragged.IsOk() && target.IsOk()) {
        // Both handles are copied into the lambda, since m_dragged is cleared before it runs.
        const XrefHandle source = m_dragged.GetID();
        CallAfter([this, source, handle = target.GetID()] { m_browser.Drop(source, handle); });
    }
    m_dragged.Unset();
}

// While a drag lasts, the pointer tells whether the item under it takes the dragged node.
void CXrefTree::OnDragMotion(wxMouseEvent &event)
{
    if (m_dragged.IsOk()) {
        int flags = 0;
        const wxTreeItemId over = HitTest(event.GetPosition(), flags);
        const bool takes = over.IsOk() && m_browser.CanDrop(m_dragged.GetID(), over.GetID());
        SetCursor(takes ? wxNullCursor : wxCursor(wxCURSOR_NO_ENTRY));
    }
    event.Skip();
}

// --- the pane ----------------------------------------------------------------------------

CXrefWnd *CXrefWnd::s_wnd = nullptr;

CXrefWnd::CXrefWnd(wxWindow *parent) : wxPanel(parent, wxID_ANY)
{
    // Get offers a single pane, so a second must not be created while the first exists.
    KS_ASSERT(!s_wnd);
    // The panel is the tree's parent and deletes it, so m_tree is a plain pointer.
    m_tree = new CXrefTree(this);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    s_wnd = this;
}

CXrefWnd::~CXrefWnd()
{
    // The base class destroys the child windows after this body, so Get already returns null while
    // the tree is being taken down.
    s_wnd = nullptr;
}
