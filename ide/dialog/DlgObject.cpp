/*
 * Keeps the tree of a dialog's objects and runs the operations that walk it: linking, copying,
 * naming, finding, selecting, deleting and drawing. Plain objects answer for themselves, while
 * containers override the virtual methods to do their own part and then go through their children
 * in sibling order, or from the last child back where the topmost must win. Objects hang on their
 * parent's child list, or on their anchor as its root object, and a second set of links joins each
 * template to the objects made from it. A set of live objects and a change counter, shared by the
 * whole program, let callers test a handle or a remembered object without a walk. Link must come
 * before anything that relies on the parent, and Unlink must run while the parent is still a
 * working container.
 */
#include "dialog/DlgObject.h"

#include <cstring>
#include <strings.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgPointerSet.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgUndo.h"
#include "platform/Diag.h"

namespace {

std::uint32_t g_next_object_id = 1;  // unique while the program runs, never reused
// Raised by the destructor, Unlink, SetAnchor and SetName, but not by Link. An unchanged count
// therefore says that objects found earlier are still in place, not that none was added since.
std::uint64_t g_tree_changes = 0;

// Every object alive, so that a handle from a plug-in is checked without walking the trees.
DlgPointerSet &LiveObjects()
{
    // Built at the first call, so it is ready however early the first object is made.
    static DlgPointerSet live;
    return live;
}

struct GuiFlag {
    std::uint32_t gui;
    std::uint32_t object;
};

// ApplyGuiInfo uses this table both to clear and to set, so a flag added here works in both
// directions.
constexpr GuiFlag kGuiFlags[] = {
    {GUI_F_GREYBOX, DlgObject::F_GREYBOX},
    {GUI_F_VCENTER, DlgObject::F_VCENTER},
    {GUI_F_CHECK, DlgObject::F_CHECK},
    {GUI_F_INDETERMINATE, DlgObject::F_INDETERMINATE},
};

// Bits without a row in the table are dropped: GUI_F_CHECK together with an unlisted bit gives
// just F_CHECK.
std::uint32_t ObjectFlagsOf(std::uint32_t gui)
{
    std::uint32_t bits = 0;
    for (const GuiFlag &flag : kGuiFlags) {
        if (gui & flag.gui)
            bits |= flag.object;
    }
    return bits;
}

// True when the object itself or one of its ancestors is selected, so the contents of a selected
// container count as selected too.
bool SelectedChain(const DlgObject *obj)
{
    for (; obj; obj = obj->parent) {
        if (obj->IsSelected())
            return true;
    }
    return false;
}

}  // namespace

// The link is made before the object enters the live set, so a handle is recognised only once the
// object has its place. The name is not checked against the siblings here; NameTaken is there for
// that.
DlgObject::DlgObject(DlgAnchor *anchor, DlgObject *target, int mode, const char *name)
    : id(g_next_object_id++), anchor(anchor), props(this)
{
    KS_ASSERT(name);
    this->name = name;
    Link(target, mode);
    LiveObjects().Insert(this);
}

// Copies this one object without its children, which CloneChildren adds. The copy gets a fresh id,
// an empty property list of its own and no selection, and it shares the source's template rather
// than being made from the source. F_LINKED is left out of the copied flags because Link sets it.
DlgObject::DlgObject(const DlgObject &source, DlgAnchor *new_anchor, DlgObject *target, int mode,
                     const char *new_name)
    : id(g_next_object_id++), flags(source.flags & ~(F_LINKED | F_TEMPORARY)), anchor(new_anchor),
      classrec(source.classrec), props(this), wndclass(source.wndclass), style(source.style),
      exstyle(source.exstyle), font_id(source.font_id), text(source.text)
{
    // A copy is temporary only when made so: one made from an import's temporary object,
    // and its parts, stay when the import's purge takes the original.
    KS_ASSERT(new_name);
    name = new_name;
    SetTemplate(source.m_tmpl);
    Link(target, mode);
    LiveObjects().Insert(this);
    // The rectangle is carried over in units, and only after Link, when the copy has the parent
    // that its position is relative to.
    DlgCoords units = source.GetRect();
    SetRect(units.x, units.y, units.w, units.h);
}

// An object that an undo record holds unlinked has no anchor; it tells nobody. The objects
// made from it are made from its own template from now on, so that no link is left dangling.
DlgObject::~DlgObject()
{
    ++g_tree_changes;
    // SetTemplate takes the first user off this list, so each round shortens it until none is
    // left. A user that is itself this object's template gets none, as it would otherwise be made
    // from itself.
    while (m_first_user)
        m_first_user->SetTemplate(m_tmpl != m_first_user ? m_tmpl : nullptr);
    SetTemplate(nullptr);
    LiveObjects().Erase(this);
    // The property window and the selection are told while the anchor and the tree links still
    // stand; Unlink comes last.
    if (anchor && anchor->Root().doc && anchor->Root().doc->PropWindow())
        anchor->Root().doc->PropWindow()->Forget(*this);
    if (sel && anchor)
        anchor->RemoveSelection(sel);
    Unlink();
}

std::uint64_t DlgObject::TreeChanges()
{
    return g_tree_changes;
}

DlgObject *DlgObject::FromLiveHandle(const void *handle)
{
    if (!LiveObjects().Contains(handle))
        return nullptr;
    // Only the set's own pointers are turned back into objects.
    return const_cast<DlgObject *>(static_cast<const DlgObject *>(handle));
}

DlgContainer::~DlgContainer()
{
    // Each deleted child unlinks itself and so moves m_head on to its next sibling. This has to
    // happen here and not in the base destructor, where the parent's SetHead would already be the
    // base version that asserts.
    while (m_head)
        delete m_head;
}

void DlgObject::SetAnchor(DlgAnchor *new_anchor)
{
    ++g_tree_changes;
    anchor = new_anchor;
}

// The whole subtree follows, since every object holds its own anchor pointer. The anchor's
// root_obj is not touched.
void DlgContainer::SetAnchor(DlgAnchor *new_anchor)
{
    DlgObject::SetAnchor(new_anchor);
    for (DlgObject *child = m_head; child; child = child->next)
        child->SetAnchor(new_anchor);
}

// Without a new name the copy keeps the original's. The result has no children until CloneChildren
// is called on the original with the copy.
DlgObject *DlgObject::Clone(DlgAnchor *new_anchor, DlgObject *target, int mode,
                            const char *new_name) const
{
    return new DlgObject(*this, new_anchor, target, mode, new_name ? new_name : name.c_str());
}

DlgObject *DlgContainer::Clone(DlgAnchor *new_anchor, DlgObject *target, int mode,
                               const char *new_name) const
{
    return new DlgContainer(*this, new_anchor, target, mode, new_name ? new_name : name.c_str());
}

void DlgObject::CloneChildren(DlgAnchor *, DlgObject *) const {}

// Appending each clone last keeps the sibling order. Every clone is made from its counterpart
// here, which replaces the template that the copy constructor took over, and is marked as a part,
// which DeleteSelected refuses to remove on its own. The copy must lie outside this subtree,
// because the loop follows the live child list and would meet its own clones.
void DlgContainer::CloneChildren(DlgAnchor *new_anchor, DlgObject *copy) const
{
    for (DlgObject *child = m_head; child; child = child->next) {
        DlgObject *clone = child->Clone(new_anchor, copy, LINK_LAST, child->name.c_str());
        clone->SetTemplate(child);
        clone->flags |= F_REAL | F_PART;
        child->CloneChildren(new_anchor, clone);
    }
}

// Reached when a plain object is used as a parent; only containers keep a child list.
void DlgObject::SetHead(DlgObject *)
{
    KS_ASSERT(!"DlgObject::SetHead() base-class method not implemented");
}

void DlgObject::SetTail(DlgObject *)
{
    KS_ASSERT(!"DlgObject::SetTail() base-class method not implemented");
}

void DlgObject::SetUnit(int, int)
{
    KS_ASSERT(!"DlgObject::SetUnit() base-class method not implemented");
}

// A raster below one pixel would divide by zero in every unit conversion.
void DlgContainer::SetUnit(int x, int y)
{
    m_raster_x = x > 0 ? x : 1;
    m_raster_y = y > 0 ? y : 1;
}

// ---- Tree ----

void DlgObject::Link(DlgObject *target, int mode)
{
    // Without a target, first or last means the anchor's root object, and an anchor holds one at a
    // time. Before and after read the target's parent, so they need a target.
    if (!target && (mode == LINK_FIRST || mode == LINK_LAST)) {
        KS_ASSERT(!"DlgObject::Link() root object already present" || !anchor->root_obj);
        anchor->root_obj = this;
        parent = prev = next = nullptr;
    } else if (mode == LINK_FIRST || mode == LINK_LAST) {
        // Here the target is the new parent. With children a and b, first gives no prev and next
        // a; last gives prev b and no next.
        parent = target;
        prev = mode == LINK_LAST ? target->GetTail() : nullptr;
        next = mode == LINK_FIRST ? target->GetHead() : nullptr;
    } else {
        // Here the target is a sibling. Placing the object after a in the list a, b gives prev a
        // and next b; placing it before a gives no prev and next a.
        parent = target->parent;
        prev = mode == LINK_AFTER ? target : target->prev;
        next = mode == LINK_AFTER ? target->next : target;
    }
    // A missing neighbour means this object is now at that end of the list, so the parent's head
    // or tail moves instead. For an only child both do.
    if (parent) {
        if (prev)
            prev->next = this;
        else
            parent->SetHead(this);
        if (next)
            next->prev = this;
        else
            parent->SetTail(this);
    }
    flags |= F_LINKED;
}

// A second call does nothing, so the destructor can call it on an object that was unlinked before.
// The object keeps its children and its anchor pointer.
void DlgObject::Unlink()
{
    if (!(flags & F_LINKED))
        return;
    ++g_tree_changes;
    if (parent) {
        if (prev)
            prev->next = next;
        else
            parent->SetHead(next);
        if (next)
            next->prev = prev;
        else
            parent->SetTail(prev);
    } else {
        KS_ASSERT(!prev);
        KS_ASSERT(!next);
        // The anchor may be gone or may already have another root object, which must stay.
        if (anchor && anchor->root_obj == this)
            anchor->root_obj = nullptr;
    }
    parent = prev = next = nullptr;
    flags &= ~F_LINKED;
}

// Changes the anchor pointer through the subtree and nothing else: neither root_obj nor F_LINKED
// is set here.
void DlgObject::AttachRoot(DlgAnchor *new_anchor)
{
    KS_ASSERT(!parent);
    SetAnchor(new_anchor);
}

// An object counts as inside its own subtree; a null top gives false.
bool DlgObject::IsInSubtreeOf(const DlgObject *top) const
{
    for (const DlgObject *obj = this; obj; obj = obj->parent) {
        if (obj == top)
            return true;
    }
    return false;
}

// Needs an anchor, so it must not be called on an object that an undo record holds.
DlgRoot &DlgObject::Root() const
{
    return anchor->Root();
}

bool DlgObject::IsRootObject() const
{
    return !parent && anchor && anchor->root_obj == this;
}

// ---- Identity and contents ----

std::string DlgObject::GetPath() const
{
    // Built from the root object down: ok inside group inside dlg gives "dlg.group.ok", the form
    // FindPath takes apart again.
    return parent ? parent->GetPath() + "." + name : name;
}

// The first text is given by its length and need not end there, so a piece of a path can be
// compared in place. Checking the length first keeps the comparisons inside both texts.
bool DlgObject::NameEquals(const char *a, std::size_t length, const char *b) const
{
    if (std::strlen(b) != length)
        return false;
    // Names are mostly spelled the same way each time: equal bytes need no folding.
    if (std::memcmp(a, b, length) == 0)
        return true;
    return !anchor->Root().Test(DlgRoot::F_CASE) && strncasecmp(a, b, length) == 0;
}

// Siblings share a scope; root objects share the file.
bool DlgObject::NameTaken(const char *new_name) const
{
    std::size_t length = std::strlen(new_name);
    if (parent) {
        for (DlgObject *sibling = parent->GetHead(); sibling; sibling = sibling->next) {
            if (sibling != this && NameEquals(new_name, length, sibling->name.c_str()))
                return true;
        }
        return false;
    }
    // Each anchor has at most one root object, so passing over the own anchor leaves out this
    // object itself.
    for (DlgAnchor *other = Root().head; other; other = other->next) {
        DlgObject *root_obj = other->root_obj;
        if (other != anchor && root_obj && NameEquals(new_name, length, root_obj->name.c_str()))
            return true;
    }
    return false;
}

// Undo and redo bring back a name the object had; a move may have brought a namesake into
// its scope since, and refusing would leave the replayed state half restored.
bool DlgObject::SetName(const char *new_name)
{
    // A name already taken is refused with false and the old one stays. This object is not
    // compared with itself, so a change of case alone goes through.
    KS_ASSERT(new_name);
    if (!Root().Test(DlgRoot::F_UNDOING) && NameTaken(new_name))
        return false;
    ++g_tree_changes;
    name = new_name;
    return true;
}

void DlgObject::SetTemplate(DlgObject *tmpl)
{
    // Takes the object out of the old template's list of users. Without a previous user it was the
    // first, so the template's own pointer moves on.
    if (m_tmpl) {
        (m_prev_user ? m_prev_user->m_next_user : m_tmpl->m_first_user) = m_next_user;
        if (m_next_user)
            m_next_user->m_prev_user = m_prev_user;
    }
    m_tmpl = tmpl;
    m_prev_user = nullptr;
    // Read after the removal above, so setting the same template again is harmless: the object
    // just moves to the front of the list.
    m_next_user = tmpl ? tmpl->m_first_user : nullptr;
    if (m_next_user)
        m_next_user->m_prev_user = this;
    if (tmpl)
        tmpl->m_first_user = this;
}

// Users inside top are passed over because they would go together with it. The children are
// searched as well, since something outside may be made from a part deep inside.
bool DlgObject::LendsTemplateOutside(const DlgObject &top) const
{
    for (const DlgObject *user = m_first_user; user; user = user->m_next_user) {
        if (!user->IsInSubtreeOf(&top))
            return true;
    }
    for (const DlgObject *child = GetHead(); child; child = child->next) {
        if (child->LendsTemplateOutside(top))
            return true;
    }
    return false;
}

// The class record is set once; a copy already has its source's.
void DlgObject::SetClassRec(const class_rec *rec)
{
    KS_ASSERT(rec);
    KS_ASSERT(!classrec);
    classrec = rec;
}

// Null and an empty string differ: null leaves the object without a class, which DrawSelf draws as
// a bare frame instead of a control.
void DlgObject::SetWindowClass(const char *new_class)
{
    wndclass = new_class ? std::optional<std::string>(new_class) : std::nullopt;
}

void DlgObject::SetText(const char *new_text)
{
    text = new_text ? std::optional<std::string>(new_text) : std::nullopt;
}

// The next draw makes the control again with the changed class, font, styles and flags.
void DlgObject::ApplyGuiInfo(const gui_info &gui)
{
    DestroyCtrlWnd();
    flags |= F_GUICHANGED;
    if (gui.wndclass)
        SetWindowClass(gui.wndclass);
    if (gui.font)
        font_id = std::int32_t(gui.font);
    // Clearing comes before setting, so a bit named in both ends up set: style 5 with clear 1 and
    // set 3 becomes 4, then 7. Values that are not given leave the object's own as they are.
    if (gui.clrws)
        style &= ~*gui.clrws;
    if (gui.clrws_ex)
        exstyle &= ~*gui.clrws_ex;
    if (gui.clrflags)
        flags &= ~ObjectFlagsOf(*gui.clrflags);
    if (gui.setws)
        style |= *gui.setws;
    if (gui.setws_ex)
        exstyle |= *gui.setws_ex;
    if (gui.setflags)
        flags |= ObjectFlagsOf(*gui.setflags);
}

// The nearest value wins: the object's own, then its template's, then that one's template, and so
// on up the chain.
DlgProp *DlgObject::FindNativeProp(std::int32_t native, bool follow_templates) const
{
    for (const DlgObject *obj = this; obj; obj = follow_templates ? obj->m_tmpl : nullptr) {
        if (DlgProp *prop = obj->props.FindNative(native))
            return prop;
    }
    return nullptr;
}

// ---- Recursive operations ----

void DlgObject::DestroyCtrlWnds()
{
    DestroyCtrlWnd();
}

void DlgContainer::DestroyCtrlWnds()
{
    DestroyCtrlWnd();
    for (DlgObject *child = m_head; child; child = child->next)
        child->DestroyCtrlWnds();
}

void DlgObject::SetFlag(std::uint32_t bits)
{
    flags |= bits;
}

// Reaches the whole subtree, unlike a direct change of the flags member, which touches one object.
void DlgContainer::SetFlag(std::uint32_t bits)
{
    DlgObject::SetFlag(bits);
    for (DlgObject *child = m_head; child; child = child->next)
        child->SetFlag(bits);
}

void DlgObject::ClearFlag(std::uint32_t bits)
{
    flags &= ~bits;
}

void DlgContainer::ClearFlag(std::uint32_t bits)
{
    DlgObject::ClearFlag(bits);
    for (DlgObject *child = m_head; child; child = child->next)
        child->ClearFlag(bits);
}

// Only real objects are listed, and only when there is a document with a browse tree. A container
// that is not real still passes the call on to its children.
void DlgObject::NotifyXref()
{
    DlgDocument *doc = Root().doc;
    if ((flags & F_REAL) && doc && doc->BrowseTree())
        doc->BrowseTree()->AddObject(*this);
}

void DlgContainer::NotifyXref()
{
    DlgObject::NotifyXref();
    for (DlgObject *child = m_head; child; child = child->next)
        child->NotifyXref();
}

void DlgContainer::CoordsFromProps(bool recurse)
{
    DlgObject::CoordsFromProps(recurse);
    if (!recurse)
        return;
    for (DlgObject *child = m_head; child; child = child->next)
        child->CoordsFromProps(true);
}

// Only the visited child may go. The following sibling is already remembered, so a visit that
// removed it would leave the loop with a dead pointer.
template <typename Visit>
void DlgContainer::ForEachChildThatMayGo(Visit visit)
{
    for (DlgObject *child = m_head; child;) {
        DlgObject *following = child->next;  // the visit may unlink or delete the child
        visit(*child);
        child = following;
    }
}

// A temporary object that objects outside it are made from stays: they show its values, and
// the save names it as their template.
int DlgObject::DeletePending()
{
    // Returns 1 when the object has deleted itself; the caller must not touch it after that.
    if (!(flags & F_TEMPORARY))
        return 0;
    if (LendsTemplateOutside(*this)) {
        Diag_Trace('P', 1, "Purge: \"%s\" kept, objects outside it are made from it",
                   GetPath().c_str());
        return 0;
    }
    delete this;
    return 1;
}

int DlgContainer::DeletePending()
{
    // When the container goes, its destructor takes the children along, and no member may be used
    // any more. Otherwise each child is judged by itself, and the 0 speaks of this object alone,
    // even if children went.
    if (DlgObject::DeletePending())
        return 1;
    ForEachChildThatMayGo([](DlgObject &child) { child.DeletePending(); });
    return 0;
}

// The record unlinks the object and keeps it, so that undo can bring it back.
int DlgObject::DeleteSelected()
{
    // A part belongs to what it was copied with and is not deleted by itself, and nothing is
    // deleted unless an undo record can be made.
    if (!sel || (flags & F_PART) || !Root().CanRecord())
        return 0;
    DlgRoot &root = Root();  // the unlinked object leaves its dialog
    new DlgUndoItem_OBJECT(root, *this, true);
    root.MarkModified();
    return 1;
}

int DlgContainer::DeleteSelected()
{
    // One record covers a container with all it holds, so selected children inside it get none of
    // their own.
    if (DlgObject::DeleteSelected())
        return 1;
    ForEachChildThatMayGo([](DlgObject &child) { child.DeleteSelected(); });
    return 0;
}

// ---- Finds ----

DlgObject *DlgObject::FindPath(const char *path, const char **rest)
{
    // Matches only the first name of the path. On a match rest points behind the dot, or is null
    // when the path ends here. A plain object is returned even with names left over, so the caller
    // must look at rest to know whether the whole path was used.
    const char *dot = std::strchr(path, '.');
    std::size_t length = dot ? std::size_t(dot - path) : std::strlen(path);
    if (!NameEquals(path, length, name.c_str()))
        return nullptr;
    *rest = dot ? dot + 1 : nullptr;
    return this;
}

DlgObject *DlgContainer::FindPath(const char *path, const char **rest)
{
    if (!DlgObject::FindPath(path, rest))
        return nullptr;
    if (!*rest)
        return this;
    // Kept aside because every child tried may overwrite rest. For "dlg.group.ok" the tail is
    // "group.ok"; group then leaves "ok", and ok leaves null. If one child matches but leads
    // nowhere, the next is tried with the same tail.
    const char *tail = *rest;
    for (DlgObject *child = m_head; child; child = child->next) {
        if (DlgObject *found = child->FindPath(tail, rest))
            return found;
    }
    return nullptr;
}

DlgObject *DlgObject::FindId(std::uint32_t wanted)
{
    return id == wanted ? this : nullptr;
}

DlgObject *DlgContainer::FindId(std::uint32_t wanted)
{
    if (id == wanted)
        return this;
    for (DlgObject *child = m_head; child; child = child->next) {
        if (DlgObject *found = child->FindId(wanted))
            return found;
    }
    return nullptr;
}

// A child's rectangle is relative to its parent: left 10 and top 5 in a canvas starting at 100, 50
// gives 110, 55.
DlgRect DlgContainer::ChildCanvas(const DlgObject &child, const DlgRect &canvas) const
{
    return child.rect.Offset(canvas.left, canvas.top);
}

// A root object is tested whatever its F_VISIBLE says, since only an object with a parent counts
// as an invisible child.
DlgObject *DlgObject::HitTest(const DlgRect &canvas, DlgPoint point)
{
    return IsInvisibleChild() || !canvas.Contains(point) ? nullptr : this;
}

// The last child is drawn last and lies on top.
DlgObject *DlgContainer::HitTest(const DlgRect &canvas, DlgPoint point)
{
    // A point outside the container ends the search, so a part of a child that sticks out cannot
    // be hit.
    if (!DlgObject::HitTest(canvas, point))
        return nullptr;
    for (DlgObject *child = m_tail; child; child = child->prev) {
        if (DlgObject *hit = child->HitTest(ChildCanvas(*child, canvas), point))
            return hit;
    }
    return this;
}

DlgObject *DlgObject::FindDropTarget(const DlgRect &, const DlgObject *, const DlgRect &)
{
    return nullptr;
}

DlgObject *DlgContainer::FindDropTarget(const DlgRect &canvas, const DlgObject *dragged,
                                        const DlgRect &drop)
{
    // Stopping at the dragged container also rules out everything inside it, so an object cannot
    // be dropped into itself. The dropped rectangle must fit wholly into the canvas.
    if (this == dragged || IsInvisibleChild() || !drop.Inside(canvas))
        return nullptr;
    // Children are asked first, from the top down, so the innermost container that can take the
    // rectangle wins over this one.
    for (DlgObject *child = m_tail; child; child = child->prev) {
        if (DlgObject *target = child->FindDropTarget(ChildCanvas(*child, canvas), dragged, drop))
            return target;
    }
    return this;
}

// ---- Selection ----

bool DlgObject::SelectAllowed(const DlgRect *within, const DlgRect &canvas) const
{
    // With a rectangle given, the object must lie wholly inside it; touching is not enough.
    if (sel || IsInvisibleChild() || !(flags & F_REAL))
        return false;
    return !within || canvas.Inside(*within);
}

bool DlgObject::Select()
{
    // Unlike SelectAllowed, this does not ask for visibility, so a hidden object can be selected
    // directly.
    if (sel || !(flags & F_REAL))
        return false;
    anchor->AddSelection(*this);
    return true;
}

void DlgObject::SelectInRect(const DlgRect *within)
{
    // Without a rectangle the empty canvas is never looked at, which saves working out the real
    // one.
    if (SelectAllowed(within, within ? CanvasRect() : DlgRect{}))
        anchor->AddSelection(*this);
}

void DlgContainer::SelectInRect(const DlgRect *within)
{
    DlgObject::SelectInRect(within);
    // The contents of a hidden container are left out. One that is merely not real does not stop
    // the search, and its children are still tried.
    if (IsInvisibleChild())
        return;
    for (DlgObject *child = m_head; child; child = child->next)
        child->SelectInRect(within);
}

void DlgObject::Deselect()
{
    if (sel)
        anchor->RemoveSelection(sel);
}

void DlgContainer::Deselect()
{
    DlgObject::Deselect();
    for (DlgObject *child = m_head; child; child = child->next)
        child->Deselect();
}

// ---- Drawing ----

void DlgObject::Draw(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip)
{
    DrawSelf(context, canvas, clip);
}

void DlgObject::DrawSelf(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip)
{
    DlgCanvas &dc = *context.canvas;
    // Without a window class there is no control to draw. A child shows a frame only when
    // painting; a root object draws its side and bottom edges either way, over a white ground when
    // not painting.
    if (!wndclass) {
        if (parent) {
            if (context.paint)
                dc.RaisedEdge(canvas, DlgEdge_ALL);
            return;
        }
        if (!context.paint)
            dc.FillWhite(canvas);
        dc.RaisedEdge(canvas, DlgEdge_LEFT | DlgEdge_RIGHT | DlgEdge_BOTTOM);
        return;
    }
    if (!context.paint)
        return;
    DlgControlRecipe recipe;
    recipe.rect = canvas;
    recipe.font = font_id ? Root().fonts.FindById(font_id) : nullptr;
    // Centres one line of text: a canvas from 100 to 130 with a cell height of 16 gives top 107
    // and bottom 123. A font as high as the canvas or higher keeps the full rectangle.
    if (recipe.font && (flags & F_VCENTER) && recipe.font->cellh < canvas.Height()) {
        recipe.rect.top = canvas.top + (canvas.Height() - recipe.font->cellh) / 2;
        recipe.rect.bottom = recipe.rect.top + recipe.font->cellh;
    }
    bool empty_text = !text || text->empty();
    // The grey box stands in only until a control has been made. It returns before ctrl_created is
    // set, so the question is asked again at each draw; once made, the control stays even if its
    // text becomes empty, until DestroyCtrlWnd.
    if (!ctrl_created) {
        if ((flags & F_GREYBOX) && empty_text) {
            dc.GreyBox(recipe.rect);
            return;
        }
        ctrl_created = true;
    }
    recipe.wndclass = wndclass->c_str();
    recipe.style = style;
    recipe.exstyle = exstyle;
    recipe.text = empty_text ? "" : text->c_str();
    // F_INDETERMINATE counts only together with F_CHECK: 1 for checked, 2 for indeterminate.
    if (flags & F_CHECK)
        recipe.check = (flags & F_INDETERMINATE) ? 2 : 1;
    dc.Control(recipe, clip);
}

void DlgContainer::Draw(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip)
{
    // The container is drawn before its children, and they in list order, so later ones cover
    // earlier ones; HitTest relies on the same order.
    DrawSelf(context, canvas, clip);
    if (IsInvisibleChild())
        return;
    bool capturing = anchor->flags & DlgAnchor::F_CAPTURE;
    for (DlgObject *child = m_head; child; child = child->next) {
        DlgRect child_canvas = ChildCanvas(*child, canvas);
        if (!(child->flags & F_VISIBLE) || !child_canvas.Meets(clip))
            continue;
        DlgDrawContext child_context = context;
        // While capturing, only selected objects and their contents are painted. The others are
        // still gone through, because a selected object may lie inside them.
        child_context.paint = !capturing || SelectedChain(child);
        child->Draw(child_context, child_canvas, clip);
    }
}
