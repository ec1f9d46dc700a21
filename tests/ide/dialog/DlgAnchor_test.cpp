/*
 * Checks how a dialog's anchor keeps two views of one dialog in step, and where anchors stand in
 * their root's list. Changes made inside a DlgContextScope invalidate the acting view, while the
 * rectangles for the other view are collected in the anchor and sent when the scope ends. The
 * tests therefore make their changes in an inner block and read the results after it.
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

// The child covers 10,10 to 30,20 of the dialog. The acting view's origin 10,20 puts that at 20,30
// to 40,40, and the other view's origin 100,5 puts it at 110,15 to 130,25.
class TwoViewsTest : public ::testing::Test {
protected:
    TwoViewsTest()
        : m_anchor(m_model.NewDialog("Dlg", {0, 0, 200, 100})), m_dlg(*m_anchor.root_obj),
          m_acting(m_model.doc.AddView(m_anchor, {10, 20})),
          m_other(m_model.doc.AddView(m_anchor, {100, 5})),
          m_child(m_model.NewChild(m_dlg, "Child", {10, 10, 30, 20}))
    {
    }

    Model m_model;
    DlgAnchor &m_anchor;
    DlgObject &m_dlg;
    FakeView &m_acting;
    FakeView &m_other;
    DlgObject &m_child;
};

TEST_F(TwoViewsTest, OtherViewGetsExactlyTheChangedRectangles)
{
    ASSERT_EQ(m_anchor.view, &m_acting);
    {
        DlgContextScope scope(m_anchor, m_acting.Origin());
        m_child.SetRect(40, 10, 20, 10);
        EXPECT_THAT(m_other.updated, IsEmpty()) << "sent when the context ends";
    }
    EXPECT_THAT(m_acting.invalidated,
                ElementsAre(DlgRect{20, 30, 40, 40}, DlgRect{50, 30, 70, 40}));
    EXPECT_THAT(m_other.updated, ElementsAre(DlgRect{110, 15, 130, 25}, DlgRect{140, 15, 160, 25}));
    EXPECT_THAT(m_other.hint_codes, ElementsAre(1001));
    EXPECT_THAT(m_acting.updated, IsEmpty());
    EXPECT_THAT(m_anchor.update.rects, IsEmpty());
}

TEST_F(TwoViewsTest, NothingIsCollectedWhileBusyOrForHiddenObjects)
{
    {
        DlgContextScope scope(m_anchor, m_acting.Origin());
        m_anchor.flags |= DlgAnchor::F_BUSY;
        m_child.SetRect(40, 10, 20, 10);
        // Cleared before the second move, so that hiding the child is the only thing left that can
        // keep that move from being collected.
        m_anchor.flags &= ~DlgAnchor::F_BUSY;
        m_child.flags &= ~DlgObject::F_VISIBLE;
        m_child.SetRect(0, 0, 5, 5);
    }
    EXPECT_EQ(m_acting.invalidated.size(), 2u);
    EXPECT_THAT(m_other.updated, IsEmpty());
}

TEST_F(TwoViewsTest, RedrawFlagQueuesTheOldAreaOnlyForTheOtherViews)
{
    {
        DlgContextScope scope(m_anchor, m_acting.Origin());
        m_child.flags |= DlgObject::F_REDRAW;
        DlgRect moved = m_child.CanvasRect().Offset(5, 0);
        m_child.PlaceRect(moved, nullptr);
    }
    // The flag lasts for one placement. The acting view then gets only the new area, 5 to the
    // right, while the other view still gets the old one too.
    EXPECT_FALSE(m_child.Test(DlgObject::F_REDRAW));
    EXPECT_THAT(m_acting.invalidated, ElementsAre(DlgRect{25, 30, 45, 40}));
    EXPECT_THAT(m_other.updated, ElementsAre(DlgRect{110, 15, 130, 25}, DlgRect{115, 15, 135, 25}));
}

TEST_F(TwoViewsTest, ClosingTheActingViewHandsOverToTheOther)
{
    // SetView returns whether the view changed: false for the view that is already current, true
    // below when it switches back from the other one.
    EXPECT_FALSE(m_anchor.SetView(&m_acting));
    m_anchor.ViewClosed(&m_other);
    EXPECT_EQ(m_anchor.view, &m_acting);
    m_anchor.ViewClosed(&m_acting);
    EXPECT_EQ(m_anchor.view, &m_other);
    EXPECT_TRUE(m_anchor.SetView(&m_acting));
    m_model.doc.CloseViews(m_anchor);
    EXPECT_EQ(m_anchor.view, nullptr);
    EXPECT_EQ(m_anchor.view_count, 0);
}

TEST(DlgAnchor, RebuiltDialogsTakeTheirOldPlace)
{
    Model model;
    DlgAnchor &a = model.NewDialog("A", {});
    DlgAnchor &b = model.NewDialog("B", {});
    auto *copy = new DlgAnchor(model.root, a);
    EXPECT_GT(copy->id, b.id);
    // Copied now, because b is gone once it is deleted and the rebuilt dialog needs its id.
    std::uint32_t b_id = b.id;
    delete &b;
    auto *rebuilt = new DlgAnchor(model.root, b_id, a.id);
    EXPECT_EQ(a.next, rebuilt);
    EXPECT_EQ(rebuilt->next, copy);
    // The last argument is the id of the anchor to stand behind, and 0 means the front. The large
    // id does not matter: the list is now front, a, rebuilt, copy.
    auto *front = new DlgAnchor(model.root, 999999, 0);
    EXPECT_EQ(model.root.head, front);
    EXPECT_EQ(model.root.tail, copy);
    EXPECT_EQ(rebuilt->HitTest({0, 0}), nullptr) << "an empty dialog answers nothing";
    EXPECT_EQ(rebuilt->FindPath("A"), nullptr);
}

}  // namespace
