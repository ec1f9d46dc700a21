/*
 * Keeps the undo and redo history of a dialog document as two lists of records and replays them. A
 * change record appends itself to the undo list on construction, inside an open action; closing
 * the action puts an ACTION record with the group's count at the tail. Undo and redo remove that
 * record and run its group from the tail, and each record then moves itself to the other list.
 * Changes a, b, c are thus undone as c, b, a and redone as a, b, c. An OBJECT record owns its
 * object while that is unlinked.
 */
#include "dialog/DlgUndo.h"

#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"

// The modified flag through undo and redo: a record's F_MODIFIED says whether the document
// is modified in the state before the record's change. Undoing the first record of an
// action, or redoing the last one, sets the document's flag from those marks; recording on
// an unmodified document, and undo or redo started on one, bring the marks up to date with
// the state that was last saved.

namespace {

constexpr char kTrace = 'U';
constexpr int kLevel = 2;

// The traces print ids with %lu, and std::uint32_t need not be unsigned long, so the argument is
// widened to match.
unsigned long Wide(std::uint32_t value)
{
    return value;
}

// The parent or sibling of a tree place may be null, which the traces show as an empty name.
const char *NameOf(const DlgObject *obj)
{
    return obj ? obj->name.c_str() : "";
}

std::string ValueText(const PropVal &value)
{
    if (value.Type() == VAL_STRING)
        return "\"" + value.Str() + "\"";
    if (value.Type() == VAL_INT)
        return std::to_string(value.Num());
    return "<NULL>";
}

void SetMark(DlgUndoItem *item, bool on)
{
    if (on)
        item->flags |= DlgUndoItem::F_MODIFIED;
    else
        item->flags &= ~DlgUndoItem::F_MODIFIED;
}

// The work of an object-level record runs in the acting view of its dialog, with the
// selection cleared; ending the scope repaints the other views.
class RecordFrame {
public:
    // The view must be found first because the context scope is built from its origin. Clearing
    // the selection follows inside that scope.
    RecordFrame(DlgRoot &root, DlgAnchor &anchor)
        : m_view(Show(root, anchor)), m_scope(anchor, m_view->Origin())
    {
        anchor.ClearSelection();
    }
    DlgView &View() const { return *m_view; }
    DlgPoint Origin() const { return *m_view->Origin(); }

private:
    static DlgView *Show(DlgRoot &root, DlgAnchor &anchor)
    {
        KS_ASSERT(root.doc);
        DlgView *view = root.doc->ShowAnchor(anchor, true);
        KS_ASSERT(view);
        return view;
    }

    // Members are initialised in the order of declaration, so m_view has to stay above m_scope.
    DlgView *m_view;
    DlgContextScope m_scope;
};

// Dialogs are looked up by id because undoing a dialog's removal creates a new DlgAnchor; a
// pointer kept from before would dangle.
DlgAnchor &AnchorOf(DlgRoot &root, std::uint32_t dialog_id)
{
    DlgAnchor *anchor = root.FindAnchor(dialog_id);
    KS_ASSERT(anchor);
    return *anchor;
}

// A sibling fixes the place by itself, so the parent is passed just when the object goes in
// without one.
void MoveInTreeTo(DlgObject &obj, const DlgTreePlace &place)
{
    obj.MoveInTree(place.after ? nullptr : place.parent, place.after);
}

}  // namespace

// ---- Lists ----

void DlgUndoAnchor::SetRoot(DlgRoot &owner)
{
    KS_ASSERT(!root);
    root = &owner;
}

// Deletes from the newest record back. Overwriting the flags also closes an action that was still
// open, so nothing can be recorded until the next BeginAction.
void DlgUndoAnchor::Clear()
{
    while (tail) {
        DlgUndoItem *item = tail;
        Remove(item);
        delete item;
    }
    count = 0;
    flags = F_MODIFIED;
}

void DlgUndoAnchor::Append(DlgUndoItem *item)
{
    KS_ASSERT(tail || !head);
    item->list = this;
    item->older = tail;
    item->newer = nullptr;
    (tail ? tail->newer : head) = item;
    tail = item;
    // Counts just what arrives while an action is open. EndAction clears the flag before it adds
    // the ACTION record, which therefore does not count itself.
    if (flags & F_IN_ACTION)
        ++count;
}

// Takes the record out without deleting it; the caller must delete it or append it elsewhere. The
// list's count is left as it is, and the record has no root until it is in a list again.
void DlgUndoAnchor::Remove(DlgUndoItem *item)
{
    if (!item->older)
        KS_ASSERT(head == item);
    if (!item->newer)
        KS_ASSERT(tail == item);
    (item->older ? item->older->newer : head) = item->newer;
    (item->newer ? item->newer->older : tail) = item->older;
    item->older = item->newer = nullptr;
    item->list = nullptr;
}

void DlgUndoAnchor::BeginAction()
{
    count = 0;
    flags |= F_IN_ACTION;
}

// Closes the open action; true when it recorded something and an ACTION record was added.
// A user's action traces its records here; replayed ones were traced as they ran.
bool DlgUndoAnchor::EndAction(bool trace_records)
{
    if (!(flags & F_IN_ACTION))
        return false;
    flags &= ~F_IN_ACTION;
    // An action that recorded nothing leaves no ACTION record, so it costs no undo step.
    if (count == 0)
        return false;
    // The group is the last count records, so its first one lies count - 1 steps back from the
    // tail: two steps for a group of three.
    DlgUndoItem *first = tail;
    for (int i = 1; i < count; ++i)
        first = first->older;
    for (DlgUndoItem *item = first; item && trace_records; item = item->newer)
        item->Log("EndAction");
    // The constructor appends the record to this list, which owns it from then on.
    auto *action = new DlgUndoItem_ACTION(*this, count);
    action->Log("EndAction");
    return true;
}

void DlgUndoAnchor::MarkAllModified()
{
    for (DlgUndoItem *item = head; item; item = item->newer) {
        if (!item->IsAction())
            SetMark(item, true);
    }
    flags |= F_MODIFIED;
}

// ---- Root operations ----

bool DlgRoot::PrepareAction()
{
    if (Replaying())
        return false;
    // A new change makes the undone ones impossible to redo, as they start from a state that no
    // longer follows.
    redo_list.Clear();
    return true;
}

bool DlgRoot::BeginAction()
{
    // Actions do not nest. A second BeginAction would reset the count and cut the records already
    // made off from their group, so the caller gets false and the open action goes on.
    if (Replaying() || undo_list.Test(DlgUndoAnchor::F_IN_ACTION))
        return false;
    Diag_Trace(kTrace, kLevel, "BeginAction: ACTION");
    undo_list.BeginAction();
    return true;
}

void DlgRoot::EndAction()
{
    if (Replaying())
        return;
    if (undo_list.EndAction(true)) {
        // The cap is applied before the new action is counted, so that the count ends at
        // kMaxActions at most.
        ApplyCap();
        ++action_count;
    }
}

// Replayed changes never record: during an undo or redo the lists are moving records.
bool DlgRoot::CanRecord() const
{
    return !Replaying() && undo_list.Test(DlgUndoAnchor::F_IN_ACTION);
}

bool DlgRoot::CanUndo() const
{
    return !Test(F_READONLY) && undo_list.tail;
}

bool DlgRoot::CanRedo() const
{
    return !Test(F_READONLY) && redo_list.tail;
}

bool DlgRoot::DocModified() const
{
    return doc && doc->IsModified();
}

void DlgRoot::MarkModified()
{
    if (doc)
        doc->SetModifiedFlag(true);
}

void DlgRoot::ApplyCap()
{
    // Removes records from the oldest end until an ACTION record has gone, which closes its group,
    // so no half of an action stays behind. With a limit of 3 and three counted actions, the
    // oldest group goes, the count drops to 2, and the caller raises it to 3 again.
    while (action_count >= kMaxActions && undo_list.head) {
        DlgUndoItem *oldest = undo_list.head;
        bool whole_action = oldest->IsAction();
        undo_list.Remove(oldest);
        delete oldest;
        if (whole_action)
            --action_count;
        flags |= F_HISTORY_CUT;
    }
}

// After an undo from the saved state the newest redo group leads back to it: the records
// of that group lead away from it, the first record of the group before returns to it.
void DlgRoot::MarkRedoAfterUndo()
{
    // The tail is the ACTION record of the group just undone, so its change records start one step
    // older.
    DlgUndoItem *item = redo_list.tail ? redo_list.tail->older : nullptr;
    for (; item && !item->IsAction(); item = item->older)
        SetMark(item, true);
    bool found = false;
    for (item = item ? item->older : nullptr; item; item = item->older) {
        if (item->IsAction())
            continue;
        // Just the newest record of the group before is cleared, since found is still false there.
        // For R1 R2 ACTION N1 N2 ACTION, R2 is cleared and the others are marked; redoing N1, the
        // last of its group, then reads R2 and finds the document unmodified.
        SetMark(item, found);
        found = true;
    }
    // Without an earlier group the list's own flag stands for the state after the last redo, and
    // that is the saved one, so it is cleared.
    if (found)
        redo_list.flags |= DlgUndoAnchor::F_MODIFIED;
    else
        redo_list.flags &= ~DlgUndoAnchor::F_MODIFIED;
}

// After a redo from the saved state, undoing the newest action returns to it.
void DlgRoot::MarkUndoAfterRedo()
{
    KS_ASSERT(undo_list.tail && undo_list.tail->IsAction());
    bool cleared = false;
    for (DlgUndoItem *item = undo_list.tail; item; item = item->older) {
        if (item->IsAction())
            continue;
        // The oldest record of a group has nothing or another ACTION record before it. In the
        // newest group it is the one cleared; all records before it are marked again.
        bool first_of_action = !item->older || item->older->IsAction();
        SetMark(item, cleared || !first_of_action);
        cleared = cleared || first_of_action;
    }
}

void DlgRoot::Undo()
{
    if (Test(F_READONLY))
        return;
    // An action still open is closed first, so the tail is an ACTION record and its changes are
    // undone as one step.
    EndAction();
    DlgUndoItem *action = undo_list.tail;
    if (!action)
        return;
    KS_ASSERT(action->IsAction());
    // Read before the replay, because the records set the document's flag as they finish.
    bool was_modified = DocModified();
    if (!was_modified)
        undo_list.MarkAllModified();
    flags |= F_UNDOING;
    // The ACTION record deletes itself during the replay, so action must not be used after this
    // call.
    action->UndoAction();
    flags &= ~F_UNDOING;
    --action_count;
    if (!was_modified)
        MarkRedoAfterUndo();
}

void DlgRoot::Redo()
{
    if (Test(F_READONLY))
        return;
    EndAction();
    DlgUndoItem *action = redo_list.tail;
    if (!action)
        return;
    KS_ASSERT(action->IsAction());
    bool was_modified = DocModified();
    if (!was_modified)
        redo_list.MarkAllModified();
    flags |= F_UNDOING;
    action->RedoAction();
    flags &= ~F_UNDOING;
    // The redone group is already back in the undo list but not yet counted, the same order as in
    // EndAction.
    ApplyCap();
    ++action_count;
    if (!was_modified)
        MarkUndoAfterRedo();
}

// ---- Records ----

DlgUndoItem::DlgUndoItem(DlgRoot &root)
{
    DlgUndoAnchor &undo = root.undo_list;
    KS_ASSERT(undo.root);
    KS_ASSERT(root.doc);
    KS_ASSERT(undo.Test(DlgUndoAnchor::F_IN_ACTION));
    // The document's flag is read here as the state before the change, so a record has to be made
    // before its change marks the document modified.
    if (root.doc->IsModified()) {
        flags |= F_MODIFIED;
    } else {
        // Older actions lead away from the saved state; the records already made in this
        // action saw the document as unmodified as this one does.
        DlgUndoItem *item = undo.tail;
        // Steps over the records of the open action. It runs before Append, so count does not
        // include this record yet.
        for (int i = 0; i < undo.count && item; ++i)
            item = item->older;
        for (; item; item = item->older)
            SetMark(item, true);
    }
    undo.Append(this);
}

DlgRoot &DlgUndoItem::Root() const
{
    return *list->root;
}

// Append sets the new list as owner, so Root() works again afterwards. The neighbours change too,
// so anything read from older must be read before the move.
void DlgUndoItem::MoveTo(DlgUndoAnchor &target)
{
    list->Remove(this);
    target.Append(this);
}

// The first record of an action, undone last, knows whether the state before it is modified.
void DlgUndoItem::FinishUndo()
{
    DlgRoot &root = Root();
    // Replay has already moved the newer records away, so the group's oldest record is the one
    // whose neighbour is missing or an ACTION record. Earlier ones leave the document's flag
    // alone.
    if ((!older || older->IsAction()) && root.doc)
        root.doc->SetModifiedFlag(Test(F_MODIFIED));
    MoveTo(root.redo_list);
}

// The last record of an action, redone last, takes the mark of the state after the action.
void DlgUndoItem::FinishRedo()
{
    DlgRoot &root = Root();
    DlgUndoAnchor &source = root.redo_list;
    if (root.doc) {
        // With nothing older the redo list is used up, and its own flag tells whether the final
        // state is modified. Otherwise the record beyond the ACTION record is the next to be
        // redone, and its mark describes the state reached now.
        if (!older)
            root.doc->SetModifiedFlag(source.Test(DlgUndoAnchor::F_MODIFIED));
        else if (older->IsAction() && older->older)
            root.doc->SetModifiedFlag(older->older->Test(F_MODIFIED));
    }
    MoveTo(root.undo_list);
}

// Does not use the recording constructor, so it takes no modified mark and can be appended to
// either list after the action is closed.
DlgUndoItem_ACTION::DlgUndoItem_ACTION(DlgUndoAnchor &target, int count) : m_count(count)
{
    target.Append(this);
}

void DlgUndoItem_ACTION::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel, "%s: ACTION count=%d", prefix, m_count);
}

// The record goes; its group is replayed record by record into a new group of the other list.
void DlgUndoItem_ACTION::Replay(bool undo)
{
    const char *prefix = undo ? "UndoAction" : "RedoAction";
    Log(prefix);
    DlgRoot &root = Root();
    DlgUndoAnchor &source = undo ? root.undo_list : root.redo_list;
    DlgUndoAnchor &target = undo ? root.redo_list : root.undo_list;
    // Count and lists are copied to locals first: removing the record clears its list pointer, and
    // delete this ends access to its members.
    int count = m_count;
    target.BeginAction();
    source.Remove(this);
    delete this;
    for (int i = 0; i < count; ++i) {
        // Each change record moves itself to the target list when it finishes, which brings the
        // next one to the tail. A record that did not move would be replayed again.
        DlgUndoItem *item = source.tail;
        KS_ASSERT(item);
        item->Log(prefix);
        if (undo)
            item->UndoAction();
        else
            item->RedoAction();
    }
    // The moved records were counted by Append, so this adds a matching ACTION record to the
    // target list, without tracing them twice.
    target.EndAction(false);
}

void DlgUndoItem_ACTION::UndoAction()
{
    Replay(true);
}

void DlgUndoItem_ACTION::RedoAction()
{
    Replay(false);
}

// ---- ANCHOR ----

DlgUndoItem_ANCHOR::DlgUndoItem_ANCHOR(DlgRoot &root, DlgAnchor &anchor, bool unlink)
    : DlgUndoItem(root), m_id(anchor.id), m_prev_id(anchor.prev ? anchor.prev->id : 0)
{
    if (unlink)
        Toggle();
}

// One switch serves undo and redo: the flag tells whether the dialog is gone, and each call turns
// it over. The new anchor gets its old id, by which other records find it.
void DlgUndoItem_ANCHOR::Toggle()
{
    DlgRoot &root = Root();
    if (Test(F_OBJECT_UNLINKED)) {
        new DlgAnchor(root, m_id, m_prev_id);
        flags &= ~F_OBJECT_UNLINKED;
        return;
    }
    DlgAnchor &anchor = AnchorOf(root, m_id);
    // The neighbour is read again at each removal, since the id stored at construction may no
    // longer be the one before it; 0 means none.
    m_prev_id = anchor.prev ? anchor.prev->id : 0;
    // Views are closed while the anchor still exists, before it is deleted.
    if (root.doc)
        root.doc->CloseViews(anchor);
    delete &anchor;
    flags |= F_OBJECT_UNLINKED;
}

// The change comes first, then FinishUndo sets the document's modified flag, so whatever the
// change did to that flag does not last. The other records keep the same order.
void DlgUndoItem_ANCHOR::UndoAction()
{
    Toggle();
    FinishUndo();
}

void DlgUndoItem_ANCHOR::RedoAction()
{
    Toggle();
    FinishRedo();
}

// Names the step the record would take next, so a removed dialog is traced as LINK.
void DlgUndoItem_ANCHOR::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel, "%s: %s ANCHOR id=%lu, prev=%lu", prefix,
               Test(F_OBJECT_UNLINKED) ? "LINK" : "UNLINK", Wide(m_id), Wide(m_prev_id));
}

// ---- OBJECT ----

DlgUndoItem_OBJECT::DlgUndoItem_OBJECT(DlgRoot &root, DlgObject &obj, bool unlink)
    : DlgUndoItem(root), m_obj(&obj), m_dialog_id(obj.anchor->id)
{
    if (unlink)
        DoUnlink();
}

// Only a record that holds its object unlinked owns it; the object's own F_LINKED says
// nothing about which of several records that is.
DlgUndoItem_OBJECT::~DlgUndoItem_OBJECT()
{
    if (Test(F_OBJECT_UNLINKED))
        delete m_obj;
}

// Notes the place before anything is detached: the previous sibling if there is one, otherwise the
// parent. Without a sibling, DoRelink links the object first.
void DlgUndoItem_OBJECT::DoUnlink()
{
    DlgRoot &root = Root();
    DlgObject &obj = *m_obj;
    m_place = obj.prev ? obj.prev : obj.parent;
    if (obj.prev)
        flags |= F_AFTER_SIBLING;
    else
        flags &= ~F_AFTER_SIBLING;
    // Must be read before SetAnchor(nullptr), as DoRelink has just this id to find the dialog
    // again.
    m_dialog_id = obj.anchor->id;
    if (root.doc && root.doc->BrowseTree())
        root.doc->BrowseTree()->RemoveObject(obj);
    if (root.doc && root.doc->PropWindow())
        root.doc->PropWindow()->Forget(obj);
    // Repainting, deselecting and destroying windows happen while the object still has its anchor
    // and its place in the tree.
    obj.Invalidate(nullptr);
    obj.Deselect();
    obj.DestroyCtrlWnds();
    obj.Unlink();
    obj.SetAnchor(nullptr);
    // From here on the record owns the object and deletes it if the record itself is dropped.
    flags |= F_OBJECT_UNLINKED;
}

void DlgUndoItem_OBJECT::DoRelink()
{
    DlgObject &obj = *m_obj;
    obj.SetAnchor(&AnchorOf(Root(), m_dialog_id));
    // The place is a plain pointer, so the tree around it must be as it was when the object was
    // unlinked. Replaying from the tail restores that, because later changes are reversed first.
    obj.Link(m_place, Test(F_AFTER_SIBLING) ? DlgObject::LINK_AFTER : DlgObject::LINK_FIRST);
    obj.Invalidate(nullptr);
    obj.NotifyXref();
    // Gives ownership back to the tree; with the flag left set, the destructor would delete an
    // object still in use.
    flags &= ~F_OBJECT_UNLINKED;
}

void DlgUndoItem_OBJECT::Toggle()
{
    DlgRoot &root = Root();
    // An unlinked object has no anchor, so its dialog is looked up by the stored id.
    DlgAnchor &anchor = Test(F_OBJECT_UNLINKED) ? AnchorOf(root, m_dialog_id) : *m_obj->anchor;
    RecordFrame frame(root, anchor);
    if (Test(F_OBJECT_UNLINKED))
        DoRelink();
    else
        DoUnlink();
}

void DlgUndoItem_OBJECT::UndoAction()
{
    Toggle();
    FinishUndo();
}

void DlgUndoItem_OBJECT::RedoAction()
{
    Toggle();
    FinishRedo();
}

void DlgUndoItem_OBJECT::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel, "%s: %s OBJECT id=%lu, name=\"%s\"", prefix,
               Test(F_OBJECT_UNLINKED) ? "LINK" : "UNLINK", Wide(m_obj->id), m_obj->name.c_str());
}

// ---- PROP ----

DlgUndoItem_PROP::DlgUndoItem_PROP(DlgRoot &root, DlgObject &obj, const prop_def &def,
                                   const PropVal &old_val, std::int32_t old_chdl,
                                   const PropVal &new_val, std::int32_t new_chdl)
    : DlgUndoItem(root), m_obj(&obj), m_def(def), m_old(old_val), m_new(new_val),
      m_old_chdl(old_chdl), m_new_chdl(new_chdl)
{
}

// Serves both directions with the value to be set. RecordFrame clears the selection and asserts
// that there is a document, which is why the object is selected after it and root.doc is used
// without a test.
void DlgUndoItem_PROP::Apply(const PropVal &value, std::int32_t chdl)
{
    DlgRoot &root = Root();
    RecordFrame frame(root, *m_obj->anchor);
    m_obj->Select();
    // A stored value of no type is passed as null, which tells it apart from an empty string or a
    // 0.
    DlgEdit_SetProperty(*root.doc, *m_obj, m_def.Def(), value.IsNone() ? nullptr : &value, chdl);
    if (DlgPropWindow *window = root.doc->PropWindow()) {
        window->Show(*m_obj);
        window->RefreshProp(*m_obj, m_def.Def());
    }
}

void DlgUndoItem_PROP::UndoAction()
{
    Apply(m_old, m_old_chdl);
    FinishUndo();
}

void DlgUndoItem_PROP::RedoAction()
{
    Apply(m_new, m_new_chdl);
    FinishRedo();
}

void DlgUndoItem_PROP::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel,
               "%s: PROP name=\"%s\", old_val=%s, old_chdl=%d, new_val=%s, new_chdl=%d", prefix,
               m_def.Name(), ValueText(m_old).c_str(), m_old_chdl, ValueText(m_new).c_str(),
               m_new_chdl);
}

// ---- ORDER ----

DlgUndoItem_ORDER::DlgUndoItem_ORDER(DlgRoot &root, DlgObject &obj, DlgTreePlace undo_place,
                                     DlgTreePlace redo_place)
    : DlgUndoItem(root), m_obj(&obj), m_undo(undo_place), m_redo(redo_place)
{
}

// Each direction has its own complete place, so the move needs nothing from where the object
// stands now. It is selected again after the frame cleared the selection.
void DlgUndoItem_ORDER::Apply(const DlgTreePlace &place)
{
    RecordFrame frame(Root(), *m_obj->anchor);
    MoveInTreeTo(*m_obj, place);
    m_obj->Select();
}

void DlgUndoItem_ORDER::UndoAction()
{
    Apply(m_undo);
    FinishUndo();
}

void DlgUndoItem_ORDER::RedoAction()
{
    Apply(m_redo);
    FinishRedo();
}

void DlgUndoItem_ORDER::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel,
               "%s: ORDER name=\"%s\", undo_obj=\"%s\", undo_insert_after=\"%s\", "
               "redo_obj=\"%s\", redo_insert_after=\"%s\"",
               prefix, m_obj->name.c_str(), NameOf(m_undo.parent), NameOf(m_undo.after),
               NameOf(m_redo.parent), NameOf(m_redo.after));
}

// ---- MOVE ----

DlgUndoItem_MOVE::DlgUndoItem_MOVE(DlgRoot &root, DlgObject &obj, DlgTreePlace undo_place,
                                   DlgTreePlace redo_place, const DlgRect &old_rect,
                                   const DlgRect &new_rect)
    : DlgUndoItem(root), m_obj(&obj), m_undo(undo_place), m_redo(redo_place), m_old(old_rect),
      m_new(new_rect)
{
}

void DlgUndoItem_MOVE::Apply(const DlgTreePlace &place, const DlgRect &dialog_rect)
{
    DlgRoot &root = Root();
    RecordFrame frame(root, *m_obj->anchor);
    // The modified flag is held still during the move, as FinishUndo or FinishRedo sets it. Both
    // calls must stay paired, so no return may come between them.
    root.doc->SuppressModified(true);
    // The tree is touched just when both places name a parent; otherwise the rectangle alone
    // changes.
    if (m_undo.parent && m_redo.parent)
        MoveInTreeTo(*m_obj, place);
    // Rectangles are stored relative to the dialog, and the view shown now may have another
    // origin. A stored left of 20 with the origin at 100 becomes 120 on the canvas.
    DlgRect canvas = dialog_rect.Offset(frame.Origin());
    m_obj->PlaceRect(canvas, nullptr);
    root.doc->SuppressModified(false);
}

void DlgUndoItem_MOVE::UndoAction()
{
    Apply(m_undo, m_old);
    FinishUndo();
}

void DlgUndoItem_MOVE::RedoAction()
{
    Apply(m_redo, m_new);
    FinishRedo();
}

void DlgUndoItem_MOVE::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel, "%s: MOVE name=\"%s\", old_pos=(%d,%d), new_pos=(%d,%d)", prefix,
               m_obj->name.c_str(), m_old.left, m_old.top, m_new.left, m_new.top);
}

// ---- RESIZE ----

DlgUndoItem_RESIZE::DlgUndoItem_RESIZE(DlgRoot &root, DlgObject &obj, const DlgRect &old_rect,
                                       const DlgRect &new_rect)
    : DlgUndoItem(root), m_obj(&obj), m_old(old_rect), m_new(new_rect)
{
}

// The stored rectangle is shifted by the acting view's origin, as in a MOVE record, but the tree
// place stays.
void DlgUndoItem_RESIZE::Apply(const DlgRect &dialog_rect)
{
    RecordFrame frame(Root(), *m_obj->anchor);
    m_obj->Select();
    m_obj->ResizeTo(dialog_rect.Offset(frame.Origin()));
}

void DlgUndoItem_RESIZE::UndoAction()
{
    Apply(m_old);
    FinishUndo();
}

void DlgUndoItem_RESIZE::RedoAction()
{
    Apply(m_new);
    FinishRedo();
}

void DlgUndoItem_RESIZE::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kLevel, "%s: RESIZE name=\"%s\", old_size=(%d,%d), new_size=(%d,%d)", prefix,
               m_obj->name.c_str(), m_old.Width(), m_old.Height(), m_new.Width(), m_new.Height());
}

void DlgUndo_Resize(DlgObject &obj, const DlgRect &canvas)
{
    DlgRoot &root = obj.Root();
    // Outside an action or during a replay the object is still resized, but nothing is recorded
    // and the document is not marked here.
    if (root.CanRecord()) {
        DlgPoint origin = obj.Origin();
        // Made before ResizeTo, while CanvasRect() still gives the old size, and before
        // MarkModified, so that it sees the earlier flag. The record puts itself in the undo list,
        // so the pointer is not kept.
        new DlgUndoItem_RESIZE(root, obj, obj.CanvasRect().Less(origin), canvas.Less(origin));
        root.MarkModified();
    }
    obj.ResizeTo(canvas);
}

// ---- COORD ----

namespace {

// Indexed by a COORD record's m_index, so 0 is x and 3 is height; used for traces.
constexpr const char *kCoordNames[] = {"x", "y", "width", "height"};

}  // namespace

DlgUndoItem_COORD::DlgUndoItem_COORD(DlgRoot &root, DlgObject &obj, int index,
                                     std::int32_t old_value, std::int32_t new_value)
    : DlgUndoItem(root), m_obj(&obj), m_index(index), m_old(old_value), m_new(new_value)
{
}

// The acting view sets the one coordinate picked by m_index. The selection stays as the frame and
// SetCoord leave it.
void DlgUndoItem_COORD::Apply(std::int32_t value)
{
    RecordFrame frame(Root(), *m_obj->anchor);
    frame.View().SetCoord(*m_obj, m_index, value);
}

void DlgUndoItem_COORD::UndoAction()
{
    Apply(m_old);
    FinishUndo();
}

void DlgUndoItem_COORD::RedoAction()
{
    Apply(m_new);
    FinishRedo();
}

void DlgUndoItem_COORD::Log(const char *prefix) const
{
    // The negated literal is false, so the range test alone decides; the text is there to appear
    // in the asserted expression. The index must be in range before the name is looked up.
    KS_ASSERT(!"DlgUndoItem_COORD::Log() idx out of range" || (m_index >= 0 && m_index < 4));
    const char *coord = kCoordNames[m_index];
    Diag_Trace(kTrace, kLevel, "%s: COORD name=\"%s\", old_%s=%d, new_%s=%d", prefix,
               m_obj->name.c_str(), coord, m_old, coord, m_new);
}
