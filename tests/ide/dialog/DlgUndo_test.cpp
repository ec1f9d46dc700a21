/*
 * Drives the undo and redo history of a dialog document through the same sequence of calls an edit
 * makes, then compares the model with what it was before. Editor wraps work in actions and builds
 * the undo records by hand, and the UndoTest fixtures run fixed scenarios on one Model through it.
 * UndoTrace reads back the diagnostic log of such a run. RandomHistory keeps its own list of model
 * dumps beside the real history and moves an index through it with each undo, redo and edit, so
 * after a step the two must agree on content, modified flag, CanUndo and CanRedo.
 */
#include "dialog/DlgUndo.h"

#include <cstdio>
#include <deque>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DlgDump.h"
#include "DlgFakes.h"
#include "MsgBoxCapture.h"
#include "dialog/DlgEdit.h"
#include "platform/Diag.h"

namespace {

using dlgfake::Model;
using ::testing::ElementsAre;

// User actions the way the editor makes them: prepared, begun, recorded, ended.
class Editor {
public:
    explicit Editor(Model &m) : m(m) {}

    // Returns void because the gtest ASSERT macros need it, so callers pass results out through
    // captured variables. If either call refuses, work does not run and those variables keep their
    // null.
    template <typename Work>
    void Action(Work work)
    {
        ASSERT_TRUE(m.root.PrepareAction());
        ASSERT_TRUE(m.root.BeginAction());
        work();
        m.root.EndAction();
    }

    // The dialog is recorded before its root object. Undo replays records newest first, so the
    // object is taken out before the dialog that holds it.
    DlgAnchor &NewDialog(const char *name)
    {
        DlgAnchor *anchor = nullptr;
        Action([&] {
            anchor = new DlgAnchor(m.root);
            // The pointer from new is dropped on purpose: the record joins the action open on the
            // root. The false marks a creation, where RemoveDialog passes true for a removal.
            new DlgUndoItem_ANCHOR(m.root, *anchor, false);
            auto *obj = new DlgContainer(anchor, nullptr, DlgObject::LINK_LAST, name);
            Furnish(*obj, &dlgfake::kDialogClass, {0, 0, 200, 120});
            new DlgUndoItem_OBJECT(m.root, *obj, false);
            Created(*obj);
        });
        return *anchor;
    }

    // The rectangle is relative to the parent, and LINK_LAST puts the object behind its siblings,
    // so tests can count on creation order for prev and next.
    DlgObject &NewObject(DlgObject &parent, const char *name, DlgRect rect, bool container)
    {
        DlgObject *obj = nullptr;
        Action([&] {
            DlgContextScope scope(*parent.anchor, View(*parent.anchor).Origin());
            obj = container ? new DlgContainer(parent.anchor, &parent, DlgObject::LINK_LAST, name)
                            : new DlgObject(parent.anchor, &parent, DlgObject::LINK_LAST, name);
            Furnish(*obj, container ? &dlgfake::kDialogClass : &dlgfake::kPlainClass, rect);
            new DlgUndoItem_OBJECT(m.root, *obj, false);
            obj->Invalidate(nullptr);
            Created(*obj);
        });
        return *obj;
    }

    // The whole dialog goes: its root object's record, then the dialog's.
    void RemoveDialog(DlgAnchor &anchor)
    {
        // Nothing but the two records takes the dialog out, so building them with true is the
        // removal itself. Their order is the reverse of NewDialog, which lets undo bring back the
        // dialog before the object that lives in it.
        Action([&] {
            {
                // The inner block closes the context scope before the dialog's own record is made,
                // so the scope does not outlive the dialog's place in the document.
                DlgContextScope scope(anchor, View(anchor).Origin());
                new DlgUndoItem_OBJECT(m.root, *anchor.root_obj, true);
            }
            new DlgUndoItem_ANCHOR(m.root, anchor, true);
            m.root.MarkModified();
        });
    }

    void Delete(DlgObject &obj)
    {
        // Taken before the action, since obj must not be read once DeleteSelected has run.
        DlgAnchor &anchor = *obj.anchor;
        Action([&] {
            DlgContextScope scope(anchor, View(anchor).Origin());
            // DeleteSelected works on the whole selection, so anything selected earlier would be
            // deleted along with obj.
            anchor.ClearSelection();
            obj.Select();
            anchor.DeleteSelected();
        });
    }

    DlgView &View(DlgAnchor &anchor) { return *m.doc.ShowAnchor(anchor, true); }

    Model &m;

private:
    // Objects as the editor makes them: named, with a text, their coordinates written once
    // the record of their creation saw the document as it was.
    void Furnish(DlgObject &obj, const class_rec *cls, DlgRect rect)
    {
        // The flag covers the property and coordinate writes below and is off again before the
        // caller makes its creation record. The second DlgEdit_StoreCoords, in Created, therefore
        // runs as an ordinary write.
        m.doc.creating = true;
        obj.SetClassRec(cls);
        obj.flags |= DlgObject::F_VISIBLE | DlgObject::F_REAL | DlgObject::F_XLEFT |
                     DlgObject::F_YTOP | DlgObject::F_WIDTH | DlgObject::F_HEIGHT;
        obj.rect = rect;
        obj.SetText("T");
        m.SetString(obj, "name", obj.name.c_str());
        m.SetString(obj, "text", "T");
        DlgEdit_StoreCoords(obj);
        m.doc.creating = false;
    }

    void Created(DlgObject &obj)
    {
        DlgEdit_StoreCoords(obj);
        m.root.MarkModified();
    }
};

class UndoTest : public ::testing::Test {
protected:
    // Not wrapped in Editor::Action, because DlgEdit_SetProperty opens and ends an action of its
    // own. Each call that changes the value is thus one undo step.
    bool SetCaption(DlgObject &obj, const char *text)
    {
        PropVal value = PropVal::String(text);
        return DlgEdit_SetProperty(m_model.doc, obj, m_model.doc.plugin.Def("caption"), &value, -1);
    }

    Model m_model;
    Editor m_editor{m_model};
};

TEST_F(UndoTest, SaveThenUndoIsModifiedAndRedoIsClean)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    ASSERT_TRUE(SetCaption(*dlg.root_obj, "One"));
    ASSERT_TRUE(SetCaption(*dlg.root_obj, "Two"));
    // The history now holds three actions: creation, "One" and "Two". The save is at position 3,
    // so undo to 2 is modified, redo to 3 is unmodified, and going down to 1 and back up ends
    // unmodified again.
    m_model.doc.modified = false;  // saved
    m_model.root.Undo();
    EXPECT_TRUE(m_model.doc.modified);
    EXPECT_EQ(dlg.root_obj->props.Find("caption", -1)->Val(), PropVal::String("One"));
    m_model.root.Redo();
    EXPECT_FALSE(m_model.doc.modified);
    m_model.root.Undo();
    m_model.root.Undo();
    EXPECT_TRUE(m_model.doc.modified);
    m_model.root.Redo();
    m_model.root.Redo();
    EXPECT_FALSE(m_model.doc.modified);
    m_model.root.Undo();
    m_model.root.Undo();
    // The third undo takes back the creation itself, which empties the root. The dlg reference
    // must not be used from here on.
    m_model.root.Undo();
    EXPECT_EQ(m_model.root.head, nullptr);
    EXPECT_FALSE(m_model.root.CanUndo());
}

TEST_F(UndoTest, NewChangeAfterAnUndoClearsTheRedoList)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    SetCaption(*dlg.root_obj, "One");
    m_model.doc.modified = false;
    m_model.root.Undo();
    EXPECT_TRUE(m_model.root.CanRedo());
    SetCaption(*dlg.root_obj, "Other");
    EXPECT_FALSE(m_model.root.CanRedo());
    EXPECT_EQ(m_model.root.redo_list.head, nullptr);
}

TEST_F(UndoTest, EmptyActionLeavesNothing)
{
    // An action that ends without a record must remove its own bookkeeping too, or the user would
    // get an undo step that does nothing.
    m_editor.Action([] {});
    EXPECT_EQ(m_model.root.undo_list.head, nullptr);
    EXPECT_EQ(m_model.root.action_count, 0);
    EXPECT_FALSE(m_model.root.undo_list.Test(DlgUndoAnchor::F_IN_ACTION));
    // Set after the empty action, because a read-only root refuses to prepare or begin one.
    m_model.root.flags |= DlgRoot::F_READONLY;
    EXPECT_FALSE(m_model.root.PrepareAction());
    EXPECT_FALSE(m_model.root.BeginAction());
    EXPECT_FALSE(m_model.root.CanRecord());
}

TEST_F(UndoTest, HistoryKeepsOneHundredActions)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    DlgObject &doomed = m_editor.NewObject(*dlg.root_obj, "Doomed", {1, 1, 20, 10}, false);
    m_editor.Delete(doomed);  // the cap must free the object once, through the deleting record
    // With the creation of the dialog, the creation of Doomed and its deletion, this makes 104
    // actions. The cap of 100 drops the oldest four: those three and the caption "0". Captions "1"
    // to "100" stay undoable, so undoing everything ends at "0".
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(SetCaption(*dlg.root_obj, std::to_string(i).c_str()));
    EXPECT_EQ(m_model.root.action_count, 100);
    EXPECT_TRUE(m_model.root.Test(DlgRoot::F_HISTORY_CUT));
    int undone = 0;
    while (m_model.root.CanUndo()) {
        m_model.root.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(dlg.root_obj->props.Find("caption", -1)->Val(), PropVal::String("0"))
        << "the first change can no longer be undone";
    // The deletion has left the history, so undoing all that remains must not bring the object
    // back.
    EXPECT_EQ(m_model.root.FindObject("Dlg.Doomed"), nullptr);
}

TEST_F(UndoTest, UndoneDialogRemovalReturnsWithItsIdAndPlace)
{
    m_editor.NewDialog("A");
    DlgAnchor &b = m_editor.NewDialog("B");
    m_editor.NewDialog("C");
    // The child makes the removal cover a subtree, so undo has to restore more than the root
    // object.
    m_editor.NewObject(*b.root_obj, "Child", {5, 5, 50, 20}, false);
    std::uint32_t id = b.id;
    std::string before = DlgDump(m_model.root, true);
    m_editor.RemoveDialog(b);
    EXPECT_EQ(m_model.root.FindAnchor(id), nullptr);
    EXPECT_EQ(m_model.root.FindObject("B.Child"), nullptr);
    m_model.root.Undo();
    // Looked up by id again instead of reusing b, which the removal may have left stale. B stood
    // between A and C, so both neighbours can be checked.
    DlgAnchor *back = m_model.root.FindAnchor(id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->prev->root_obj->name, "A");
    EXPECT_EQ(back->next->root_obj->name, "C");
    EXPECT_TRUE(m_model.root.FindObject("B.Child"));
    EXPECT_EQ(DlgDump(m_model.root, true), before);
    m_model.root.Redo();
    EXPECT_EQ(m_model.root.FindAnchor(id), nullptr);
}

TEST_F(UndoTest, UndoOfAMoveIntoAnotherContainer)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    DlgObject &first = m_editor.NewObject(*dlg.root_obj, "First", {1, 1, 10, 10}, false);
    DlgObject &moved = m_editor.NewObject(*dlg.root_obj, "Moved", {20, 2, 40, 12}, false);
    // Siblings on both sides put Moved in the middle of the child list, so undo has to restore its
    // place in the order as well as its parent.
    m_editor.NewObject(*dlg.root_obj, "Last", {50, 1, 60, 10}, false);
    DlgObject &box = m_editor.NewObject(*dlg.root_obj, "Box", {100, 50, 190, 110}, true);
    std::string before = DlgDump(m_model.root, true);
    const DlgPoint &origin = *m_editor.View(dlg).Origin();
    m_editor.Action([&] {
        DlgContextScope scope(dlg, &origin);
        // MoveTo gets canvas coordinates and no parent; the new parent follows from where the
        // rectangle lies. Box starts at 100,50, so 110,60 in the dialog becomes 10,10 inside Box.
        moved.MoveTo(DlgRect{110, 60, 130, 70}.Offset(origin));
    });
    EXPECT_EQ(moved.parent, &box);
    EXPECT_EQ(moved.rect, (DlgRect{10, 10, 30, 20}));
    m_model.root.Undo();
    EXPECT_EQ(moved.parent, dlg.root_obj);
    EXPECT_EQ(moved.prev, &first);
    EXPECT_EQ(moved.rect, (DlgRect{20, 2, 40, 12}));
    EXPECT_EQ(DlgDump(m_model.root, true), before);
}

TEST_F(UndoTest, ReplayedChangesRecordNothing)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    DlgObject &obj = m_editor.NewObject(*dlg.root_obj, "Obj", {1, 1, 10, 10}, false);
    // With no target the move is refused and the action stays empty, so it adds nothing to the
    // count below.
    m_editor.Action([&] { ASSERT_TRUE(obj.MoveInTree(nullptr, nullptr) == false); });
    m_editor.Action([&] {
        DlgContextScope scope(dlg, m_editor.View(dlg).Origin());
        DlgUndo_Resize(obj, obj.CanvasRect().Offset(0, 5));
    });
    // Undo followed by redo brings the resize back to the undo list. If replaying recorded changes
    // as fresh edits, the walk below would find more than seven records.
    m_model.root.Undo();
    m_model.root.Redo();
    int records = 0;
    for (DlgUndoItem *item = m_model.root.undo_list.head; item; item = item->newer)
        ++records;
    EXPECT_EQ(records, 3 + 2 + 2) << "ANCHOR, OBJECT, ACTION; OBJECT, ACTION; RESIZE, ACTION";
    EXPECT_EQ(obj.rect, (DlgRect{1, 6, 10, 15}));
}

// ---- Trace ----

class UndoTrace : public UndoTest {
protected:
    // Tracing starts before the test body, so the very first action is in the log. TearDown turns
    // it off while the model still exists, which keeps the model's destruction out of it.
    void SetUp() override
    {
        m_log = std::tmpfile();
        ASSERT_NE(m_log, nullptr);
        Diag_Init("U2", m_log);
    }
    void TearDown() override { Diag_Init("", nullptr); }

    std::vector<std::string> LogLines()
    {
        // A stream that was just written must be flushed or repositioned before it is read, and
        // the rewind makes each call return the log from its start.
        std::fflush(m_log);
        std::rewind(m_log);
        std::vector<std::string> lines;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, m_log)) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            // Lines of other channels are skipped. So is the rest of a line longer than the
            // buffer, since that part comes back without the prefix.
            if (line.rfind("U2: ", 0) == 0)
                lines.push_back(line.substr(4));
        }
        return lines;
    }

    std::FILE *m_log = nullptr;
};

TEST_F(UndoTrace, RecordsAreTracedWhenTheirActionEndsAndWhenReplayed)
{
    DlgAnchor &dlg = m_editor.NewDialog("Dlg");
    DlgObject &obj = m_editor.NewObject(*dlg.root_obj, "Obj", {1, 1, 10, 10}, false);
    SetCaption(obj, "Hi");
    m_model.root.Undo();
    // Coordinate 2 is the width: the object spans 1 to 10, so the trace shows 9 becoming 30.
    m_editor.Action([&] { m_editor.View(dlg).SetCoord(obj, 2, 30); });
    std::string id = std::to_string(obj.id);
    std::string dialog = std::to_string(dlg.id);
    // Records appear when their action ends, in the order they were made, followed by the ACTION
    // line, whose count leaves itself out. A creation is logged as UNLINK, the step that undoes
    // it. Undo logs ACTION first and then its records, and closes with an EndAction line but has
    // no BeginAction line.
    EXPECT_THAT(LogLines(), ElementsAre("BeginAction: ACTION",
                                        "EndAction: UNLINK ANCHOR id=" + dialog + ", prev=0",
                                        "EndAction: UNLINK OBJECT id=" +
                                            std::to_string(dlg.root_obj->id) + ", name=\"Dlg\"",
                                        "EndAction: ACTION count=2", "BeginAction: ACTION",
                                        "EndAction: UNLINK OBJECT id=" + id + ", name=\"Obj\"",
                                        "EndAction: ACTION count=1", "BeginAction: ACTION",
                                        "EndAction: PROP name=\"caption\", old_val=\"\", "
                                        "old_chdl=-1, new_val=\"Hi\", new_chdl=-1",
                                        "EndAction: ACTION count=1", "UndoAction: ACTION count=1",
                                        "UndoAction: PROP name=\"caption\", old_val=\"\", "
                                        "old_chdl=-1, new_val=\"Hi\", new_chdl=-1",
                                        "EndAction: ACTION count=1", "BeginAction: ACTION",
                                        "EndAction: COORD name=\"Obj\", old_width=9, new_width=30",
                                        "EndAction: ACTION count=1"));
}

// ---- Model-based random test ----

// Random edits mixed with undo and redo runs and saves. Every state of the history has
// the dump recorded when it was first reached, and the document is modified exactly when
// the current state is not the one last saved.
class RandomHistory {
public:
    explicit RandomHistory(unsigned seed) : m_random(seed) {}

    // The state before any edit is recorded first and gets id 0, which is also the initial
    // m_saved, so an untouched document counts as saved. An ASSERT in Check leaves just that
    // function, hence the explicit test for failures to stop the run.
    void Run(int steps)
    {
        Record();
        for (int step = 0; step < steps; ++step) {
            Step();
            Check(step);
            if (::testing::Test::HasFailure())
                return;
        }
    }

    int max_actions = 0;

private:
    struct State {
        int id;
        std::string dump;
    };

    // Yields 0 to n - 1, so n must be at least 1; callers whose count can shrink to zero clamp it
    // first.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void Step()
    {
        // Out of 100 rolls, 0 to 11 undo, 12 to 17 redo, 18 to 20 save and the remaining 79 edit.
        int roll = Pick(100);
        if (roll < 12)
            return UndoRun();
        if (roll < 18)
            return RedoRun();
        if (roll < 21) {
            m_saved = m_history[m_pos].id;
            m.doc.modified = false;
            return;
        }
        // A changed tail is the sign that the edit left an action behind. The action count would
        // not do, as it stays the same once the cap drops an old action for each new one.
        DlgUndoItem *tail = m.root.undo_list.tail;
        Edit(roll);
        if (m.root.undo_list.tail != tail)
            Record();
        else
            m_history.resize(std::size_t(m_pos) + 1);  // prepared: the redo list is gone
        max_actions = std::max(max_actions, m.root.action_count);
    }

    void UndoRun()
    {
        for (int n = 1 + Pick(4); n > 0 && m.root.CanUndo(); --n) {
            m.root.Undo();
            --m_pos;
        }
    }

    void RedoRun()
    {
        for (int n = 1 + Pick(4); n > 0 && m.root.CanRedo(); --n) {
            m.root.Redo();
            ++m_pos;
        }
    }

    // A new state ends the history here; the oldest states go with the oldest actions.
    void Record()
    {
        // Cuts off the states that could have been redone. On the first call m_pos is -1, and
        // adding 1 to its unsigned form wraps to 0, giving an empty list.
        m_history.resize(std::size_t(m_pos) + 1);
        m_history.push_back({m_next_id++, DlgDump(m.root, true)});
        m_pos = int(m_history.size()) - 1;
        m_just_recorded = true;
        // A history of n actions passes through n + 1 states, hence the one extra. The index
        // shifts down with each state dropped from the front, so it keeps naming the same state.
        while (m_history.size() > std::size_t(DlgRoot::kMaxActions) + 1) {
            m_history.pop_front();
            --m_pos;
        }
    }

    void Check(int step)
    {
        const State &state = m_history[std::size_t(m_pos)];
        // A dump taken in this step would be compared with itself, so the comparison waits until
        // undo or redo comes back to the state.
        if (!m_just_recorded) {
            ASSERT_EQ(DlgDump(m.root, true), state.dump) << "step " << step;
        }
        m_just_recorded = false;
        // Ids are never reused. Save at id 7, undo and edit: the new state gets id 8, id 7 is gone
        // from the history, and the document stays modified until the next save.
        ASSERT_EQ(m.doc.modified, state.id != m_saved) << "step " << step;
        ASSERT_EQ(m.root.CanUndo(), m_pos > 0) << "step " << step;
        ASSERT_EQ(m.root.CanRedo(), std::size_t(m_pos) + 1 < m_history.size()) << "step " << step;
    }

    std::vector<DlgObject *> Objects(bool containers_only)
    {
        std::vector<DlgObject *> all;
        for (DlgAnchor *a = m.root.head; a; a = a->next)
            Collect(a->root_obj, containers_only, all);
        return all;
    }

    // Visits a parent before its children, in list order, so the same seed picks the same objects.
    void Collect(DlgObject *obj, bool containers_only, std::vector<DlgObject *> &all)
    {
        if (!obj)
            return;
        if (!containers_only || obj->IsContainer())
            all.push_back(obj);
        for (DlgObject *child = obj->GetHead(); child; child = child->next)
            Collect(child, containers_only, all);
    }

    // For a width of 100, w is 1 to 50 and x stays below 100 - w, so the right edge is at most 99.
    // The clamps keep Pick valid for areas one unit wide or less.
    DlgRect RandomRectIn(int width, int height)
    {
        int w = 1 + Pick(std::max(width / 2, 1));
        int h = 1 + Pick(std::max(height / 2, 1));
        int x = Pick(std::max(width - w, 1));
        int y = Pick(std::max(height - h, 1));
        return {x, y, x + w, y + h};
    }

    void Edit(int roll)
    {
        std::vector<DlgObject *> all = Objects(false);
        if (all.empty() || (roll < 20 && all.size() < 30))
            return NewDialog();
        DlgObject &obj = *all[std::size_t(Pick(int(all.size())))];
        // The last digit of the roll picks the kind of edit. Digit 0 adds a child below 30 objects
        // and deletes from there on, which holds back growth; a root object drawn for digit 1 goes
        // together with its dialog.
        switch (roll % 10) {
        case 0: return all.size() < 30 ? NewChild(obj) : Delete(obj);
        case 1: return obj.parent ? Delete(obj) : RemoveDialog(*obj.anchor);
        case 2: return MoveInto(obj);
        case 3: return Resize(obj);
        // Eight possible names make clashes with existing objects likely, which exercises refused
        // renames.
        case 4: return SetValue(obj, "name", PropVal::String("N" + std::to_string(Pick(8))));
        case 5:
            // One time in four the value is none, which SetValue passes as a null pointer. Three
            // possible captions make setting the present value again common.
            return SetValue(obj, "caption",
                            Pick(4) ? PropVal::String(std::to_string(Pick(3))) : PropVal());
        case 6:
            // Integers and strings, the empty one included, go to either property regardless of
            // its type, so refused and converted values are covered too.
            return SetValue(obj, Pick(2) ? "text" : "visible",
                            Pick(2) ? PropVal::Int(Pick(2))
                                    : PropVal::String(std::string(size_t(Pick(5)), 'x')));
        case 7: return SetCoord(obj);
        case 8: return MoveInTree(obj);
        default: return NewChild(obj);
        }
    }

    // Dialogs and objects share one counter, and their prefixes differ from the "N" of renames, so
    // a creation never clashes with a name in use.
    void NewDialog() { m_editor.NewDialog(("D" + std::to_string(m_next_name++)).c_str()); }

    void NewChild(DlgObject &obj)
    {
        // A plain object cannot hold children, so the new object becomes its sibling. This relies
        // on each plain object having a parent.
        DlgObject &parent = obj.IsContainer() ? obj : *obj.parent;
        std::string name = "O" + std::to_string(m_next_name++);
        m_editor.NewObject(parent, name.c_str(),
                           RandomRectIn(parent.rect.Width(), parent.rect.Height()), Pick(3) == 0);
    }

    void Delete(DlgObject &obj) { m_editor.Delete(obj); }

    void RemoveDialog(DlgAnchor &anchor) { m_editor.RemoveDialog(anchor); }

    void MoveInto(DlgObject &obj)
    {
        DlgAnchor &anchor = *obj.anchor;
        std::vector<DlgObject *> containers;
        Collect(anchor.root_obj, true, containers);
        // The target may be obj itself or something inside it. It sets just the area the rectangle
        // is drawn from, since MoveTo is not told which container was meant.
        DlgObject &target = *containers[std::size_t(Pick(int(containers.size())))];
        m_editor.Action([&] {
            DlgContextScope scope(anchor, m_editor.View(anchor).Origin());
            DlgRect canvas = target.CanvasRect();
            obj.MoveTo(
                RandomRectIn(canvas.Width(), canvas.Height()).Offset(canvas.left, canvas.top));
        });
    }

    void Resize(DlgObject &obj)
    {
        DlgAnchor &anchor = *obj.anchor;
        m_editor.Action([&] {
            DlgContextScope scope(anchor, m_editor.View(anchor).Origin());
            DlgRect proposed = obj.CanvasRect();
            int handle = Pick(8);
            // Left and bottom each shift by -10 to 10 but stay at least one unit from the opposite
            // edge, so the rectangle never turns empty or inverted before ResizeCheck sees it.
            proposed.left = std::min(proposed.left + Pick(21) - 10, proposed.right - 1);
            proposed.bottom = std::max(proposed.bottom + Pick(21) - 10, proposed.top + 1);
            obj.ResizeCheck(proposed, handle);
            DlgUndo_Resize(obj, proposed);
        });
    }

    void SetValue(DlgObject &obj, const char *name, const PropVal &value)
    {
        DlgEdit_SetProperty(m.doc, obj, m.doc.plugin.Def(name), value.IsNone() ? nullptr : &value,
                            -1);
    }

    void SetCoord(DlgObject &obj)
    {
        DlgAnchor &anchor = *obj.anchor;
        m_editor.Action([&] { m_editor.View(anchor).SetCoord(obj, Pick(4), Pick(60)); });
    }

    void MoveInTree(DlgObject &obj)
    {
        std::vector<DlgObject *> all = Objects(false);
        // Drawn from all dialogs, so the move can cross from one to another, or name obj itself. A
        // move that records nothing ends as an empty action, which Step handles.
        DlgObject &target = *all[std::size_t(Pick(int(all.size())))];
        DlgAnchor &anchor = *obj.anchor;
        m_editor.Action([&] {
            DlgContextScope scope(anchor, m_editor.View(anchor).Origin());
            if (Pick(2) && target.IsContainer())
                obj.MoveInTree(&target, nullptr);
            else
                obj.MoveInTree(nullptr, &target);
        });
    }

public:
    Model m;

private:
    // Declared after m, which it refers to, so the model is built first and destroyed last.
    Editor m_editor{m};
    std::mt19937 m_random;
    std::deque<State> m_history;
    int m_pos = -1;
    int m_saved = 0;
    int m_next_id = 0;
    int m_next_name = 0;
    bool m_just_recorded = false;  // the state's dump was taken this very step
};

TEST(UndoRandom, EveryHistoryPositionDumpsAsFirstReached)
{
    // Must exist before the first edit, so that message boxes raised by the run are captured.
    MsgBoxCapture boxes;  // refused renames
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomHistory history(seed);
        history.Run(800);
        ASSERT_FALSE(::testing::Test::HasFailure());
        // Without this, a run that never filled the history would pass and leave the dropping of
        // old states untested.
        EXPECT_EQ(history.max_actions, DlgRoot::kMaxActions) << "the cap was reached";
    }
}

}  // namespace
