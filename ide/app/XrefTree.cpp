/*
 * Keeps a tree of documents sorted by title, with program segments or dialogs and their objects
 * below them. A tree item owns a node that supplies its text, image, menu and drop rules, while
 * XrefBrowser finds, inserts, replaces and deletes the items. Dialog nodes also store their handle
 * in the dialog model's xref_item, and SetHandle keeps that field in step as items come, move and
 * go. Children of a dialog node are made late: until MakeChildren runs on it, the item shows just
 * an expander. Menu commands and drops that change a dialog go through the document's
 * XrefDialogViews, and may remove the very node that handles them.
 */
#include "app/XrefTree.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "editor/ProgDocCore.h"

namespace {

// The two spellings differ in padding: a library prefix has a fixed width, so "FN  area" is shown
// as "FN area".
struct SegmentPrefix {
    const char *library;  // as the program library names the segment
    const char *shown;    // as GetName gives it back
    int image;
};

// Library prefixes must be upper case and exactly kPrefixLength characters long, because PrefixOf
// folds just the name's side and compares that many.
constexpr SegmentPrefix kSegmentPrefixes[] = {
    {"SUB ", "SUB ", XrefSegment::ImageSub},
    {"FN  ", "FN ", XrefSegment::ImageFn},
    {"FN$ ", "FN$ ", XrefSegment::ImageFnString},
};
constexpr std::size_t kPrefixLength = 4;

// Matches the start of the name without regard to case, so "fn$ left" finds the ImageFnString
// entry. Null means an unprefixed name, which XrefSegment treats as ImageMain.
const SegmentPrefix *PrefixOf(const std::string &name)
{
    // A shorter name would make the comparison below read past its end.
    if (name.size() < kPrefixLength)
        return nullptr;
    for (const SegmentPrefix &prefix : kSegmentPrefixes)
        if (std::equal(name.begin(), name.begin() + kPrefixLength, prefix.library,
                       [](char a, char b) { return std::toupper((unsigned char)a) == b; }))
            return &prefix;
    return nullptr;
}

const SegmentPrefix *PrefixOfImage(int image)
{
    for (const SegmentPrefix &prefix : kSegmentPrefixes)
        if (prefix.image == image)
            return &prefix;
    return nullptr;
}

std::string Folded(std::string text)
{
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char &c : text)
        c = char(std::tolower((unsigned char)c));
    return text;
}

// Document titles sort without regard to case; equal ones by their bytes.
bool SortsAfter(const std::string &a, const std::string &b)
{
    // "Beta" sorts after "alpha" because the folded texts differ. "apple" and "Apple" fold alike,
    // so bytes decide and "apple" comes after.
    const std::string folded_a = Folded(a);
    const std::string folded_b = Folded(b);
    return folded_a != folded_b ? folded_a > folded_b : a > b;
}

// Offsets from a running first id. kBaseCommands is how far AppendMenu and OnMenuCommand both
// advance that id, so it must cover the commands before it.
enum BaseCommand { CmdActivate = 0, CmdExpand = 1, CmdClose = 2, kBaseCommands = 3 };
enum DlgCommand { CmdDelete = 0, CmdVisible = 1, CmdProperties = 2, CmdPalette = 3, kDlgCommands };

XrefHandle HandleOf(std::intptr_t kept)
{
    return reinterpret_cast<XrefHandle>(kept);
}

// The item the model keeps for the object: a root object's is its dialog's.
XrefHandle KeptItem(const DlgObject &obj)
{
    // Callers check the anchor first, since a root object's is dereferenced here.
    return HandleOf(obj.IsRootObject() ? obj.anchor->xref_item : obj.xref_item);
}

// The model keeps the item of a node; a node that lets go clears only its own item, since
// its replacement has stored the new one already.
void KeepHandle(std::intptr_t &kept, XrefHandle old, XrefHandle item)
{
    // Say item 20 replaces item 10: inserting stores 20, and when 10 is released, old is 10 and
    // item is null. The field holds 20, not 10, so it stays.
    if (item || kept == reinterpret_cast<std::intptr_t>(old))
        kept = reinterpret_cast<std::intptr_t>(item);
}

// The handles the model keeps are live: a node clears its own when its item goes.
bool IsChildOf(const XrefTreeCtrl &tree, XrefHandle parent, std::intptr_t kept)
{
    return kept && tree.ParentOf(HandleOf(kept)) == parent;
}

// Whether a dialog node for the object would have children: its real ones (but 'leaving').
bool HasRealChild(const DlgObject *obj, const DlgObject *leaving = nullptr)
{
    // 'leaving' lets RemoveDlgObject ask the question while the object is still linked into its
    // parent's list.
    for (const DlgObject *child = obj ? obj->GetHead() : nullptr; child; child = child->next)
        if (child != leaving && child->Test(DlgObject::F_REAL))
            return true;
    return false;
}

// The object whose children a node waits to make; only dialog nodes wait.
const DlgObject *WaitingObject(const XrefItem &node)
{
    // The cast is unchecked, so a node of another class must report its children as made.
    return node.ChildrenMade() ? nullptr : static_cast<const XrefDlgNode &>(node).Object();
}

// The hidden variant follows the visible one.
int VisibilityImage(const DlgObject *obj, int visible_image)
{
    // A missing object gets the hidden image. In the image numbering, each visible image passed
    // here needs its hidden one directly after it.
    return obj && obj->Test(DlgObject::F_VISIBLE) ? visible_image : visible_image + 1;
}

}  // namespace

// --- nodes -------------------------------------------------------------------------------

XrefHandle XrefItem::GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const
{
    // The result is the sibling a new item follows, here the last one; null means there is none to
    // follow.
    const std::vector<XrefHandle> siblings = tree.ChildrenOf(parent);
    return siblings.empty() ? nullptr : siblings.back();
}

// Each class adds its entries from first_id and then moves it past its own block. If it comes in
// as 100, the base uses 100 to 102 and a dialog node goes on at 103.
void XrefItem::AppendMenu(const XrefTreeCtrl &tree, std::vector<XrefMenuEntry> &menu,
                          int &first_id) const
{
    // This entry has to come first: XrefDlgNode::AppendMenu finds it by its row to enable or
    // disable it.
    menu.push_back({first_id + CmdActivate, GetActivateText()});
    if (tree.HasChildren(m_item))
        menu.push_back({.id = first_id + CmdExpand, .undoes = tree.IsOpen(m_item)});
    // Closing is offered on top-level items, which stand for whole documents.
    if (tree.ParentOf(m_item) == nullptr) {
        menu.push_back({});
        menu.push_back({.id = first_id + CmdClose});
    }
    first_id += kBaseCommands;
}

bool XrefItem::OnMenuCommand(XrefTreeCtrl &tree, int id, int &first_id)
{
    const int command = id - first_id;
    // Advances even when the command is not one of these, so that a derived class can subtract its
    // own base. With first_id 100, id 104 fails here as 4 and becomes 104 - 103 = 1, CmdVisible,
    // in a dialog node.
    first_id += kBaseCommands;
    switch (command) {
    case CmdActivate: Activate(); return true;
    case CmdExpand: tree.Open(m_item, !tree.IsOpen(m_item)); return true;
    case CmdClose: m_doc->XrefClose(); return true;
    default: return false;
    }
}

std::string XrefDoc::GetText() const
{
    // The mark is part of the text that sorting compares: of two documents titled "Foo", the
    // modified one sorts after the other.
    return Document()->XrefTitle() + (Document()->XrefModified() ? " *" : "");
}

XrefHandle XrefDoc::GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const
{
    // Relies on the siblings being sorted already and stops at the first that sorts after the new
    // text. Between "Alpha" and "delta", "Beta" follows "Alpha"; an equal text goes behind its
    // equals, and null means first place.
    const std::string text = GetText();
    XrefHandle after = nullptr;
    for (XrefHandle sibling : tree.ChildrenOf(parent)) {
        const XrefItem *node = tree.GetNode(sibling);
        if (node && SortsAfter(node->GetText(), text))
            break;
        after = sibling;
    }
    return after;
}

// The prefix is kept as the image alone: "FN  area" becomes ImageFn with the name "area", and
// GetName puts the shown prefix back from the image.
XrefSegment::XrefSegment(XrefDocument *doc, const std::string &name, int index,
                         std::uint16_t first_line)
    : XrefItem(doc, PrefixOf(name) ? PrefixOf(name)->image : ImageMain),
      m_name(PrefixOf(name) ? name.substr(kPrefixLength) : name), m_index(index),
      m_first_line(first_line)
{
}

std::string XrefSegment::GetName() const
{
    const SegmentPrefix *prefix = PrefixOfImage(GetImage());
    return prefix ? prefix->shown + m_name : m_name;
}

// --- dialog nodes ------------------------------------------------------------------------

bool XrefDlgNode::ReadOnly() const
{
    // A dialog that can't be found counts as read-only, which blocks toggling, deleting and
    // dropping.
    const DlgAnchor *dialog = Dialog();
    return !dialog || dialog->Root().Test(DlgRoot::F_READONLY);
}

// Gives the dragged object if this node may take it, otherwise null. The kind is tested before the
// cast, and objects of another dialog are refused.
DlgObject *XrefDlgNode::DroppedObject(const XrefItem &source) const
{
    if (source.Identify() != KindDlgObject || &source == this || ReadOnly())
        return nullptr;
    DlgObject *obj = static_cast<const XrefDlgObject &>(source).Object();
    return obj && obj->anchor == Dialog() ? obj : nullptr;
}

void XrefDlgNode::SetHandle(XrefHandle item)
{
    // Must be read before the base setter replaces it, as KeepHandle compares the model's field
    // with it.
    const XrefHandle old = Handle();
    XrefItem::SetHandle(item);
    // Null when the object or dialog is gone; then there is no model field to update.
    if (std::intptr_t *kept = KeptHandle())
        KeepHandle(*kept, old, item);
}

bool XrefDlgNode::CanToggle(const DlgObject *obj) const
{
    return obj && obj->Test(DlgObject::F_REAL) && !ReadOnly();
}

// Stricter than CanToggle: an F_PART object can be shown or hidden but not deleted.
bool XrefDlgNode::CanDelete(const DlgObject *obj) const
{
    return CanToggle(obj) && !obj->Test(DlgObject::F_PART);
}

void XrefDlgNode::Activate()
{
    XrefDlgViews *views = Document()->XrefDialogViews();
    if (DlgObject *obj = Object(); obj && views)
        views->SelectObject(*obj);
}

void XrefDlgNode::AppendMenu(const XrefTreeCtrl &tree, std::vector<XrefMenuEntry> &menu,
                             int &first_id) const
{
    // Kept as an index because the menu may already hold rows and its storage can move while
    // entries are added.
    const std::size_t activate_row = menu.size();
    XrefItem::AppendMenu(tree, menu, first_id);
    const DlgObject *obj = Object();
    const bool visible = obj && obj->Test(DlgObject::F_VISIBLE);
    menu[activate_row].enabled = visible;
    menu.push_back({});
    menu.push_back({.id = first_id + CmdDelete, .enabled = CanDelete(obj)});
    menu.push_back({});
    menu.push_back({.id = first_id + CmdVisible, .enabled = CanToggle(obj), .checked = visible});
    menu.push_back({});
    menu.push_back({.id = first_id + CmdProperties});
    menu.push_back({.id = first_id + CmdPalette});
    first_id += kDlgCommands;
}

// A command may delete this node (Delete removes the object's node): nothing is touched
// after the view acted.
bool XrefDlgNode::OnMenuCommand(XrefTreeCtrl &tree, int id, int &first_id)
{
    // The base goes first, and its advance of first_id is needed for the subtraction below even
    // when it returns false.
    if (XrefItem::OnMenuCommand(tree, id, first_id))
        return true;
    const int command = id - first_id;
    first_id += kDlgCommands;
    XrefDlgViews *views = Document()->XrefDialogViews();
    DlgAnchor *dialog = Dialog();
    DlgObject *obj = Object();
    if (!views || !dialog)
        return false;
    switch (command) {
    case CmdDelete:
        // The state may have changed since the menu was built, so the right to delete is tested
        // again. A refused command still returns true, because the id was recognized.
        if (CanDelete(obj))
            views->DeleteObject(*obj);
        return true;
    case CmdVisible:
        if (CanToggle(obj))
            views->ToggleVisible(*obj);
        return true;
    case CmdProperties:
        // On a dialog node the object is the dialog's root, which is selected before its
        // properties are shown.
        if (obj && Identify() == KindDlgAnchor)
            views->SelectObject(*obj);
        if (obj)
            views->ShowProperties(*obj);
        return true;
    case CmdPalette: views->ShowPalette(*dialog); return true;
    default: return false;
    }
}

// Keeps the dialog's id instead of its anchor's address. Dialog looks it up on each call, and the
// other methods handle a null result.
XrefDlgAnchor::XrefDlgAnchor(XrefDocument *doc, DlgAnchor &anchor)
    : XrefDlgNode(doc), m_root(anchor.Root()), m_id(anchor.id)
{
}

DlgAnchor *XrefDlgAnchor::Dialog() const
{
    return m_root.FindAnchor(m_id);
}

DlgObject *XrefDlgAnchor::Object() const
{
    const DlgAnchor *dialog = Dialog();
    return dialog ? dialog->root_obj : nullptr;
}

std::intptr_t *XrefDlgAnchor::KeptHandle() const
{
    DlgAnchor *dialog = Dialog();
    return dialog ? &dialog->xref_item : nullptr;
}

std::string XrefDlgAnchor::GetText() const
{
    const DlgObject *root = Object();
    return root ? root->name : "Untitled";
}

int XrefDlgAnchor::GetImage() const
{
    return VisibilityImage(Object(), ImageDialog);
}

// Dialogs follow the model's order: the item goes after the nearest earlier user dialog that has
// an item under this parent. With dialogs A, B and C where B has none, C follows A. If no earlier
// one qualifies, the item goes first.
XrefHandle XrefDlgAnchor::GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const
{
    const DlgAnchor *dialog = Dialog();
    const DlgObject *root = Object();
    // A dialog that can't be found, or whose root is marked F_SECROOT, goes to the end instead.
    if (!dialog || (root && root->Test(DlgObject::F_SECROOT)))
        return XrefItem::GetInsertPosition(tree, parent);
    for (const DlgAnchor *before = dialog->prev; before; before = before->prev)
        if (before->IsUserDialog() && IsChildOf(tree, parent, before->xref_item))
            return HandleOf(before->xref_item);
    return nullptr;
}

bool XrefDlgAnchor::CanDrop(const XrefItem &source) const
{
    return DroppedObject(source) && Object();
}

void XrefDlgAnchor::Drop(XrefItem &source)
{
    DlgObject *obj = DroppedObject(source);
    DlgObject *root = Object();
    if (XrefDlgViews *views = Document()->XrefDialogViews(); views && obj && root)
        views->MoveObject(*obj, root, nullptr);
}

DlgObject *XrefDlgObject::Object() const
{
    // Resolved from the kept handle on each call; the other methods read null as having no object.
    return DlgObject::FromLiveHandle(m_obj);
}

DlgAnchor *XrefDlgObject::Dialog() const
{
    const DlgObject *obj = Object();
    return obj ? obj->anchor : nullptr;
}

std::intptr_t *XrefDlgObject::KeptHandle() const
{
    DlgObject *obj = Object();
    return obj ? &obj->xref_item : nullptr;
}

std::string XrefDlgObject::GetText() const
{
    const DlgObject *obj = Object();
    return obj ? obj->name : std::string();
}

int XrefDlgObject::GetImage() const
{
    const DlgObject *obj = Object();
    return VisibilityImage(obj, obj && obj->IsContainer() ? ImageContainer : ImageSimple);
}

XrefHandle XrefDlgObject::GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const
{
    const DlgObject *obj = Object();
    // Earlier siblings without an item under this parent are stepped over, so gaps in the tree
    // don't disturb the model's order.
    for (const DlgObject *before = obj ? obj->prev : nullptr; before; before = before->prev)
        if (IsChildOf(tree, parent, before->xref_item))
            return HandleOf(before->xref_item);
    return nullptr;
}

void XrefDlgObject::Drop(XrefItem &source)
{
    DlgObject *obj = DroppedObject(source);
    DlgObject *target = Object();
    XrefDlgViews *views = Document()->XrefDialogViews();
    if (!obj || !target || !views)
        return;
    // Dropping on a container moves the object into it, unless it is there already. A button from
    // panel A dropped on panel B enters B, but dropped on A itself it moves to A's parent, with A
    // as the reference sibling.
    if (target->IsContainer() && obj->parent != target)
        views->MoveObject(*obj, target, nullptr);
    else
        views->MoveObject(*obj, target->parent, target);
}

// --- operations --------------------------------------------------------------------------

XrefHandle XrefBrowser::FindDoc(const XrefDocument *doc) const
{
    // Matches by document address, not title. The callers take null to mean that the document is
    // not in the tree.
    for (XrefHandle item : m_tree.ChildrenOf(nullptr))
        if (const XrefItem *node = m_tree.GetNode(item); node && node->Document() == doc)
            return item;
    return nullptr;
}

XrefHandle XrefBrowser::Insert(XrefHandle parent, std::unique_ptr<XrefItem> node)
{
    // The position is worked out while the node is still outside the tree, and the raw pointer is
    // taken before ownership moves to the tree.
    const XrefHandle after = node->GetInsertPosition(m_tree, parent);
    XrefItem *record = node.get();
    const XrefHandle item = m_tree.InsertNode(parent, after, std::move(node));
    // The handle exists only after insertion. For dialog nodes this also stores it in the model,
    // where later siblings look when they choose their position.
    record->SetHandle(item);
    if (const DlgObject *obj = WaitingObject(*record); HasRealChild(obj))
        m_tree.ShowExpander(item, true);
    return item;
}

// Every child of from, recursively, goes under to with its own node and expansion.
void XrefBrowser::MoveChildren(XrefHandle from, XrefHandle to)
{
    for (XrefHandle child : m_tree.ChildrenOf(from)) {
        const bool expanded = m_tree.IsOpen(child);
        // Taking the node leaves the old item empty, so deleting that item later can't clear the
        // handle that Insert stores in the model for the new one.
        std::unique_ptr<XrefItem> node = m_tree.TakeNode(child);
        if (!node)
            continue;
        const XrefHandle moved = Insert(to, std::move(node));
        MoveChildren(child, moved);
        // Opened after its children have moved, when there is something below it to show.
        if (expanded)
            m_tree.Open(moved, true);
    }
}

// Expects the new item to be in the tree already. The old item's children and expansion pass to it
// before the old item is deleted.
void XrefBrowser::Replace(XrefHandle old, XrefHandle item)
{
    const bool expanded = m_tree.IsOpen(old);
    const XrefItem *old_node = m_tree.GetNode(old);
    if (XrefItem *node = m_tree.GetNode(item); old_node && old_node->ChildrenMade() && node) {
        // The fresh node would otherwise still wait, and opening it would make a second set of the
        // children that are moved in below.
        node->SetChildrenMade(true);
        m_tree.ShowExpander(item, false);
    }
    MoveChildren(old, item);
    DeleteNode(old);
    if (expanded)
        m_tree.Open(item, true);
}

// Works from the bottom up and takes the nodes but leaves the items, which the caller then
// removes. SetHandle(nullptr) clears the handle in the model, so no object keeps one to a removed
// item.
void XrefBrowser::ReleaseNodes(XrefHandle item)
{
    for (XrefHandle child : m_tree.ChildrenOf(item))
        ReleaseNodes(child);
    if (std::unique_ptr<XrefItem> node = m_tree.TakeNode(item))
        node->SetHandle(nullptr);
}

void XrefBrowser::DeleteNode(XrefHandle item)
{
    m_tree.Open(item, false);
    ReleaseNodes(item);
    m_tree.RemoveItem(item);
}

void XrefBrowser::DeleteAll()
{
    for (XrefHandle item : m_tree.ChildrenOf(nullptr))
        ReleaseNodes(item);
    m_tree.RemoveChildren(nullptr);
}

// Tells whether a document's item can stay where it is: its image must still match and its place
// must suit the current text. In the order "Alpha", "Gamma", item, with the item now called
// "Beta", before is "Gamma" but after is "Alpha", so it has to move.
bool XrefBrowser::DocNodeHolds(XrefHandle item) const
{
    const XrefItem *node = m_tree.GetNode(item);
    if (!node || node->GetImage() != node->Document()->XrefImage())
        return false;
    const std::string text = node->GetText();
    // The item's sibling before it, and the one a new node would follow (as Insert finds it).
    XrefHandle before = nullptr;
    XrefHandle after = nullptr;
    XrefHandle previous = nullptr;
    bool later_found = false;
    for (XrefHandle sibling : m_tree.ChildrenOf(nullptr)) {
        if (sibling == item) {
            before = previous;
            continue;
        }
        previous = sibling;
        const XrefItem *other = m_tree.GetNode(sibling);
        // Stays true once set, which fixes 'after' just as the break does in
        // XrefDoc::GetInsertPosition.
        later_found = later_found || (other && SortsAfter(other->GetText(), text));
        if (!later_found)
            after = sibling;
    }
    return before == after;
}

void XrefBrowser::AddDoc(XrefDocument *doc)
{
    if (doc->XrefTitle().empty())
        return;
    // Looked up before the insertion, since afterwards two items belong to the document and
    // FindDoc returns whichever comes first.
    const XrefHandle old = FindDoc(doc);
    if (old && DocNodeHolds(old)) {
        m_tree.Repaint(old);
        m_tree.Select(old);
        return;
    }
    const XrefHandle item = Insert(nullptr, std::make_unique<XrefDoc>(doc));
    if (old)
        Replace(old, item);
    m_tree.Select(item);
}

void XrefBrowser::RemoveDoc(XrefDocument *doc)
{
    if (const XrefHandle item = FindDoc(doc))
        DeleteNode(item);
}

XrefDoc *XrefBrowser::SelectDoc(XrefDocument *doc)
{
    const XrefHandle item = FindDoc(doc);
    if (!item)
        return nullptr;
    const XrefHandle selected = m_tree.Selected();
    // A selected direct child of the document stays selected; any other selection, even deeper in
    // the same document, moves to the document's item.
    m_tree.Select(selected && m_tree.ParentOf(selected) == item ? selected : item);
    return static_cast<XrefDoc *>(m_tree.GetNode(item));
}

void XrefBrowser::ExpandDoc(XrefDocument *doc)
{
    // A document without children is closed rather than opened.
    if (const XrefHandle item = FindDoc(doc))
        m_tree.Open(item, m_tree.HasChildren(item));
}

void XrefBrowser::RedrawDoc(XrefDocument *doc)
{
    if (const XrefHandle item = FindDoc(doc))
        m_tree.Repaint(item);
}

XrefHandle XrefBrowser::AddSegment(XrefDocument *doc, const std::string &name, int index,
                                   std::uint16_t first_line)
{
    const XrefHandle parent = FindDoc(doc);
    if (!parent)
        return nullptr;
    return Insert(parent, std::make_unique<XrefSegment>(doc, name, index, first_line));
}

// Removes whatever lies below the document, not just segments. The nodes are released before their
// items go.
void XrefBrowser::ClearSegments(XrefDocument *doc)
{
    const XrefHandle item = FindDoc(doc);
    if (!item)
        return;
    m_tree.Open(item, false);
    for (XrefHandle child : m_tree.ChildrenOf(item))
        ReleaseNodes(child);
    m_tree.RemoveChildren(item);
}

void XrefBrowser::ShowSegments(XrefDocument *doc, const std::vector<ProgSegment> &segments)
{
    ClearSegments(doc);
    for (const ProgSegment &segment : segments)
        AddSegment(doc, segment.name, segment.index, std::uint16_t(segment.first_line));
    ExpandDoc(doc);
}

XrefSegment *XrefBrowser::FindSegment(XrefDocument *doc, int index) const
{
    const XrefHandle parent = FindDoc(doc);
    if (!parent)
        return nullptr;
    for (XrefHandle child : m_tree.ChildrenOf(parent)) {
        XrefItem *node = m_tree.GetNode(child);
        // Dialog nodes can be children of a document too, so the kind is tested before the cast.
        if (node && node->Identify() == XrefItem::KindSegment &&
            static_cast<XrefSegment *>(node)->SegmentIndex() == index)
            return static_cast<XrefSegment *>(node);
    }
    return nullptr;
}

XrefSegment *XrefBrowser::FindSegmentByLine(XrefDocument *doc, unsigned line) const
{
    const XrefHandle parent = FindDoc(doc);
    if (!parent)
        return nullptr;
    XrefSegment *found = nullptr;
    for (XrefHandle child : m_tree.ChildrenOf(parent)) {
        XrefItem *node = m_tree.GetNode(child);
        if (!node || node->Identify() != XrefItem::KindSegment)
            continue;
        auto *segment = static_cast<XrefSegment *>(node);
        // Stopping here needs the segments to stand in ascending order of their first lines.
        if (segment->FirstProgLine() > line)
            break;
        found = segment;
    }
    return found;
}

void XrefBrowser::ShowAncestors(XrefHandle item)
{
    for (XrefHandle up = m_tree.ParentOf(item); up; up = m_tree.ParentOf(up))
        m_tree.Open(up, true);
}

void XrefBrowser::ShowAndSelect(XrefHandle item)
{
    ShowAncestors(item);
    m_tree.Select(item);
}

XrefSegment *XrefBrowser::SelectSegment(XrefDocument *doc, int index)
{
    XrefSegment *segment = FindSegment(doc, index);
    if (segment)
        ShowAndSelect(segment->Handle());
    return segment;
}

// Counts the position among the document's children, which is not the segment's own index. It is
// -1 when nothing, the document itself or a deeper item is selected.
int XrefBrowser::GetSelectedIndex(XrefDocument *doc) const
{
    const XrefHandle parent = FindDoc(doc);
    const XrefHandle selected = m_tree.Selected();
    if (!parent || !selected)
        return -1;
    const std::vector<XrefHandle> children = m_tree.ChildrenOf(parent);
    const auto at = std::find(children.begin(), children.end(), selected);
    return at == children.end() ? -1 : int(at - children.begin());
}

// Only compares item with handles read from the tree, so it can be asked about an item that may be
// gone. A null top searches the whole tree, and top itself does not count.
bool XrefBrowser::InSubtree(XrefHandle top, XrefHandle item) const
{
    for (XrefHandle child : m_tree.ChildrenOf(top))
        if (child == item || InSubtree(child, item))
            return true;
    return false;
}

// Climbs from the kept item to its top-level ancestor and accepts it only if that is this
// document's item. An object without an item, or with one under another document, gives null.
XrefHandle XrefBrowser::DlgItem(XrefHandle doc_item, const DlgObject &obj) const
{
    if (!doc_item || !obj.anchor)
        return nullptr;
    const XrefHandle item = KeptItem(obj);
    XrefHandle top = item;
    for (XrefHandle up = item ? m_tree.ParentOf(item) : nullptr; up; up = m_tree.ParentOf(up))
        top = up;
    return top == doc_item ? item : nullptr;
}

// Makes waiting items from the top down. For a button in a panel of an unopened dialog, the
// recursion climbs to the dialog's item, makes the panel there, then makes the button below the
// panel. It does not make a root object's item, and objects that aren't F_REAL end in null.
XrefHandle XrefBrowser::MadeDlgItem(XrefHandle doc_item, const DlgObject &obj)
{
    if (const XrefHandle item = DlgItem(doc_item, obj))
        return item;
    if (!doc_item || !obj.anchor || obj.IsRootObject() || !obj.parent)
        return nullptr;
    const XrefHandle parent = MadeDlgItem(doc_item, *obj.parent);
    if (!parent)
        return nullptr;
    MakeChildren(parent);
    return DlgItem(doc_item, obj);
}

void XrefBrowser::MakeChildren(XrefHandle item)
{
    XrefItem *node = m_tree.GetNode(item);
    if (!node || node->ChildrenMade())
        return;
    // Must come before the node is marked, because WaitingObject returns null once the children
    // count as made.
    const DlgObject *obj = WaitingObject(*node);
    node->SetChildrenMade(true);
    m_tree.ShowExpander(item, false);
    XrefDocument *doc = node->Document();
    // In the model's order, each after the last: no sibling is searched.
    for (DlgObject *child = obj ? obj->GetHead() : nullptr; child; child = child->next)
        if (child->Test(DlgObject::F_REAL))
            Insert(item, std::make_unique<XrefDlgObject>(doc, *child));
}

void XrefBrowser::MakeAllChildren()
{
    const std::function<void(XrefHandle)> make = [&](XrefHandle item) {
        MakeChildren(item);
        // Read after MakeChildren, so that the new items are visited as well.
        for (XrefHandle child : m_tree.ChildrenOf(item))
            make(child);
    };
    for (XrefHandle item : m_tree.ChildrenOf(nullptr))
        make(item);
}

// A load adds object after object below a dialog whose children are not made: those are
// passed over without looking for the document's item first.
bool XrefBrowser::WaitsForParent(const DlgObject &obj) const
{
    // An object that already has an item takes the full path in AddDlgObject, which replaces or
    // deletes that item.
    if (obj.xref_item || !obj.parent || !obj.parent->anchor)
        return false;
    const XrefHandle parent = KeptItem(*obj.parent);
    const XrefItem *node = m_tree.GetNode(parent);
    // The first real child still takes the full path and puts up the expander; after that
    // HasChildren holds and its later siblings stop here.
    return node && !node->ChildrenMade() && m_tree.HasChildren(parent);
}

void XrefBrowser::AddDlgObject(XrefDocument *doc, DlgObject &obj)
{
    if (WaitsForParent(obj))
        return;
    const XrefHandle doc_item = FindDoc(doc);
    if (!doc_item || !obj.anchor || !obj.Test(DlgObject::F_REAL))
        return;
    const bool root = obj.IsRootObject();
    // A dialog goes directly below the document, another object below its parent's item. If that
    // parent has no item, nothing is added.
    const XrefHandle parent = root         ? doc_item
                              : obj.parent ? DlgItem(doc_item, *obj.parent)
                                           : nullptr;
    if (!parent)
        return;
    // Has to be read before Insert, which overwrites the kept handle with the new item's.
    const XrefHandle old = DlgItem(doc_item, obj);
    const XrefItem *parent_node = m_tree.GetNode(parent);
    if (!parent_node)
        return;
    if (!parent_node->ChildrenMade()) {
        // The item comes with its siblings' when the parent is first opened.
        if (old)
            DeleteNode(old);
        if (!m_tree.HasChildren(parent))
            m_tree.ShowExpander(parent, true);
        return;
    }
    std::unique_ptr<XrefItem> node;
    if (root)
        node = std::make_unique<XrefDlgAnchor>(doc, *obj.anchor);
    else
        node = std::make_unique<XrefDlgObject>(doc, obj);
    const XrefHandle item = Insert(parent, std::move(node));
    // Passes the old item's children and expansion to the new one, so adding an object again keeps
    // its subtree.
    if (old)
        Replace(old, item);
}

// Repaints the item with what lies below it, or adds it if the object has none in this document.
void XrefBrowser::ShowDlgObject(XrefDocument *doc, DlgObject &obj)
{
    if (const XrefHandle item = DlgItem(FindDoc(doc), obj))
        RepaintSubtree(item);
    else
        AddDlgObject(doc, obj);
}

void XrefBrowser::RepaintSubtree(XrefHandle item)
{
    m_tree.Repaint(item);
    for (XrefHandle child : m_tree.ChildrenOf(item))
        RepaintSubtree(child);
}

void XrefBrowser::RemoveDlgObject(XrefDocument *doc, DlgObject &obj)
{
    const XrefHandle doc_item = FindDoc(doc);
    if (const XrefHandle item = DlgItem(doc_item, obj)) {
        DeleteNode(item);
        return;
    }
    // An object whose item waits: its parent shows the expander while another child is real.
    const XrefHandle parent = obj.parent ? DlgItem(doc_item, *obj.parent) : nullptr;
    if (const XrefItem *node = parent ? m_tree.GetNode(parent) : nullptr;
        node && !node->ChildrenMade())
        m_tree.ShowExpander(parent, HasRealChild(obj.parent, &obj));
}

// Makes the item if it still waits and opens the way to it, but leaves the selection alone.
void XrefBrowser::RedrawDlgObject(XrefDocument *doc, DlgObject &obj)
{
    if (const XrefHandle item = MadeDlgItem(FindDoc(doc), obj)) {
        ShowAncestors(item);
        m_tree.Repaint(item);
    }
}

void XrefBrowser::SelectDlgObject(XrefDocument *doc, DlgObject &obj)
{
    if (const XrefHandle item = MadeDlgItem(FindDoc(doc), obj))
        ShowAndSelect(item);
}

DlgAnchor *XrefBrowser::GetFirstAnchor(XrefDocument *doc) const
{
    const XrefHandle doc_item = FindDoc(doc);
    if (!doc_item)
        return nullptr;
    // Looks at the first child only, so a document whose first child is a segment gives null.
    const std::vector<XrefHandle> children = m_tree.ChildrenOf(doc_item);
    const XrefItem *first = children.empty() ? nullptr : m_tree.GetNode(children.front());
    return first && first->Identify() == XrefItem::KindDlgAnchor
               ? static_cast<const XrefDlgAnchor *>(first)->Dialog()
               : nullptr;
}

// --- keys, mouse and menus ---------------------------------------------------------------

void XrefBrowser::Activate(XrefHandle item)
{
    if (XrefItem *node = m_tree.GetNode(item)) {
        node->Activate();
        // Activating may close or replace the item; repaint only one that is still there.
        if (InSubtree(nullptr, item) && m_tree.GetNode(item) == node)
            m_tree.Repaint(item);
    }
}

void XrefBrowser::ToggleExpand(XrefHandle item)
{
    if (m_tree.HasChildren(item))
        m_tree.Open(item, !m_tree.IsOpen(item));
}

std::vector<XrefMenuEntry> XrefBrowser::ContextMenu(XrefHandle item) const
{
    std::vector<XrefMenuEntry> menu;
    int first_id = kXrefFirstMenuId;
    if (const XrefItem *node = m_tree.GetNode(item))
        node->AppendMenu(m_tree, menu, first_id);
    return menu;
}

void XrefBrowser::MenuCommand(XrefHandle item, int id)
{
    XrefItem *node = m_tree.GetNode(item);
    if (!node)
        return;
    // Must start from the same id as ContextMenu, or the ids would be matched to the wrong
    // commands.
    int first_id = kXrefFirstMenuId;
    node->OnMenuCommand(m_tree, id, first_id);
    // The search comes first because the command may have removed the item; comparing nodes then
    // catches a handle that now carries a different one.
    if (InSubtree(nullptr, item) && m_tree.GetNode(item) == node)
        m_tree.Repaint(item);
}

bool XrefBrowser::CanDrop(XrefHandle source, XrefHandle target) const
{
    const XrefItem *from = m_tree.GetNode(source);
    const XrefItem *onto = m_tree.GetNode(target);
    if (!from || !onto || !from->CanDrag())
        return false;
    // Refuses a drop on the source itself or on something below it, which would put an object
    // inside itself.
    for (XrefHandle up = target; up; up = m_tree.ParentOf(up))
        if (up == source)
            return false;
    return onto->CanDrop(*from);
}

// The items may have gone since the drag ended.
void XrefBrowser::Drop(XrefHandle source, XrefHandle target)
{
    // The two searches must come before CanDrop, which asks the tree about both handles. CanDrop
    // also ensures that both nodes exist before they are dereferenced.
    if (InSubtree(nullptr, source) && InSubtree(nullptr, target) && CanDrop(source, target))
        m_tree.GetNode(target)->Drop(*m_tree.GetNode(source));
}
