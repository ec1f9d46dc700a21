/*
 * Follows a change to a dialog that is open in two views: the acting view is invalidated directly,
 * while the other gets its rectangles when the DlgContextScope ends. Further tests cover which
 * view is the acting one as views close, and where dialogs rebuilt with a given id land in the
 * root's list.
 */
#include "dialog/DlgAnchor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DlgFakes.h"

namespace {

using dlgfake::FakeView;
using dlgfake::Model;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Members are initialised in the order they are declared, and the later ones refer into m and
// anchor, so that order must stay. The view added first becomes the acting one.
class TwoViewsTest : public ::testing::Test {
protected:
    TwoViewsTest()
        : anchor(m.NewDialog("Dlg", {0, 0, 200, 100})), dlg(*anchor.root_obj),
          acting(m.doc.AddView(anchor, {10, 20})), other(m.doc.AddView(anchor, {100, 5})),
          child(m.NewChild(dlg, "Child", {10, 10, 30, 20}))
    {
    }

    Model m;
    DlgAnchor &anchor;
    DlgObject &dlg;
    FakeView &acting;
    FakeView &other;
    DlgObject &child;
};

TEST_F(TwoViewsTest, OtherViewGetsExactlyTheChangedRectangles)
{
    ASSERT_EQ(anchor.view, &acting);
    {
        DlgContextScope scope(anchor, acting.Origin());
        // The child moves from (10,10)-(30,20) to (40,10)-(60,20), and both areas need painting.
        // Each view adds its own origin: the old area is {20,30,40,40} at (10,20) and
        // {110,15,130,25} at (100,5).
        child.SetRect(40, 10, 20, 10);
        EXPECT_THAT(other.updated, IsEmpty()) << "sent when the context ends";
    }
    EXPECT_THAT(acting.invalidated, ElementsAre(DlgRect{20, 30, 40, 40}, DlgRect{50, 30, 70, 40}));
    EXPECT_THAT(other.updated, ElementsAre(DlgRect{110, 15, 130, 25}, DlgRect{140, 15, 160, 25}));
    EXPECT_THAT(other.hint_codes, ElementsAre(1001));
    EXPECT_THAT(acting.updated, IsEmpty());
    EXPECT_THAT(anchor.update.rects, IsEmpty());
}

TEST_F(TwoViewsTest, NothingIsCollectedWhileBusyOrForHiddenObjects)
{
    {
        DlgContextScope scope(anchor, acting.Origin());
        anchor.flags |= DlgAnchor::F_BUSY;
        child.SetRect(40, 10, 20, 10);
        // Cleared again before the child is hidden, so that the second SetRect tests invisibility
        // by itself.
        anchor.flags &= ~DlgAnchor::F_BUSY;
        child.flags &= ~DlgObject::F_VISIBLE;
        child.SetRect(0, 0, 5, 5);
    }
    EXPECT_EQ(acting.invalidated.size(), 2u);
    EXPECT_THAT(other.updated, IsEmpty());
}

// F_REDRAW is used up by PlaceRect. The acting view gets just the new area, shifted by 5, while
// the other view gets the old one as well.
TEST_F(TwoViewsTest, RedrawFlagQueuesTheOldAreaOnlyForTheOtherViews)
{
    {
        DlgContextScope scope(anchor, acting.Origin());
        child.flags |= DlgObject::F_REDRAW;
        DlgRect moved = child.CanvasRect().Offset(5, 0);
        child.PlaceRect(moved, nullptr);
    }
    EXPECT_FALSE(child.Test(DlgObject::F_REDRAW));
    EXPECT_THAT(acting.invalidated, ElementsAre(DlgRect{25, 30, 45, 40}));
    EXPECT_THAT(other.updated, ElementsAre(DlgRect{110, 15, 130, 25}, DlgRect{115, 15, 135, 25}));
}

TEST_F(TwoViewsTest, ClosingTheActingViewHandsOverToTheOther)
{
    // SetView returns false when the view is the acting one already; below it returns true for a
    // real change.
    EXPECT_FALSE(anchor.SetView(&acting));
    anchor.ViewClosed(&other);
    EXPECT_EQ(anchor.view, &acting);
    anchor.ViewClosed(&acting);
    EXPECT_EQ(anchor.view, &other);
    EXPECT_TRUE(anchor.SetView(&acting));
    m.doc.CloseViews(anchor);
    EXPECT_EQ(anchor.view, nullptr);
    EXPECT_EQ(anchor.view_count, 0);
}

TEST(DlgAnchor, RebuiltDialogsTakeTheirOldPlace)
{
    Model m;
    DlgAnchor &a = m.NewDialog("A", {});
    DlgAnchor &b = m.NewDialog("B", {});
    auto *copy = new DlgAnchor(m.root, a);
    EXPECT_GT(copy->id, b.id);
    // Read before the delete, since the rebuilt dialog is to carry this id.
    std::uint32_t b_id = b.id;
    delete &b;
    // The last argument is the id of the dialog to stand behind, so the list runs a, rebuilt,
    // copy.
    auto *rebuilt = new DlgAnchor(m.root, b_id, a.id);
    EXPECT_EQ(a.next, rebuilt);
    EXPECT_EQ(rebuilt->next, copy);
    // 0 as predecessor means the head of the list. The large id shows that ids do not sort it.
    auto *front = new DlgAnchor(m.root, 999999, 0);
    EXPECT_EQ(m.root.head, front);
    EXPECT_EQ(m.root.tail, copy);
    EXPECT_EQ(rebuilt->HitTest({0, 0}), nullptr) << "an empty dialog answers nothing";
    EXPECT_EQ(rebuilt->FindPath("A"), nullptr);
}

}  // namespace
