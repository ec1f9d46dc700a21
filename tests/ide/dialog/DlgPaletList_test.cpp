/*
 * Tests the list of templates and class defaults that a palette offers for a dialog. The listing
 * walks the dialogs in order, stops before the given one unless F_ALL_DIALOGS is set, and returns
 * flat entries that name their parent by its index in the same list. Whether an entry is expanded
 * is kept in the objects' flags, so one listing affects the next. DlgPaletShown remembers which
 * root and dialog were listed last and tells whether another pair would need a new list.
 */
#include "dialog/DlgPaletList.h"

#include <gtest/gtest.h>

#include "DlgFakes.h"

namespace {

using dlgfake::Model;

// Three dialogs: two of templates (a template dialog and one of class defaults), then a
// real dialog with a template child of its own.
class PaletListTest : public ::testing::Test {
protected:
    PaletListTest()
        : m_tmpl(m_model.NewDialog("Templates", {0, 0, 100, 100})),
          m_dflt(m_model.NewDialog("Defaults", {0, 0, 100, 100})),
          m_real(m_model.NewDialog("Main", {0, 0, 100, 100}))
    {
        Offer(*m_tmpl.root_obj, DlgObject::F_TEMPLATE | DlgObject::F_MAYBEROOT, false);
        Offer(m_model.NewChild(*m_tmpl.root_obj, "OkButton", {}), DlgObject::F_TEMPLATE, false);
        Offer(m_model.NewChild(*m_tmpl.root_obj, "Group", {}, true), DlgObject::F_TEMPLATE, false);
        m_model.NewChild(*m_tmpl.root_obj, "Plain", {});  // neither template nor default
        Offer(*m_dflt.root_obj, DlgObject::F_CLASSDEFAULT, false);
        Offer(m_model.NewChild(*m_dflt.root_obj, "~Button", {}), DlgObject::F_CLASSDEFAULT, false);
        Offer(m_model.NewChild(*m_real.root_obj, "Own", {}), DlgObject::F_TEMPLATE, true);
    }

    // Replaces F_REAL instead of only adding bits, because a real root object is no offer and
    // hides the children below it.
    static void Offer(DlgObject &obj, std::uint32_t bits, bool real)
    {
        obj.flags = (obj.flags & ~DlgObject::F_REAL) | bits |
                    (real ? std::uint32_t{DlgObject::F_REAL} : 0u);
    }

    // Writes an entry as parent:label:image, with a plus if expanded. The parent is an index into
    // the list, -1 at the top level: "3:Button:2" hangs below the fourth entry.
    static std::vector<std::string> Labels(const std::vector<DlgPaletEntry> &entries)
    {
        std::vector<std::string> labels;
        for (const DlgPaletEntry &entry : entries)
            labels.push_back(std::to_string(entry.parent) + ":" + entry.label + ":" +
                             std::to_string(entry.image) + (entry.expand ? "+" : ""));
        return labels;
    }

    Model m_model;
    // The order of these three members fixes the order of the dialogs in the root, because their
    // initialisers create them. Moving one changes which dialogs come before the others and so
    // what is listed.
    DlgAnchor &m_tmpl;
    DlgAnchor &m_dflt;
    DlgAnchor &m_real;
};

TEST_F(PaletListTest, ThirdDialogListsTheOffersOfTheTwoBefore)
{
    const std::vector<std::string> expected = {
        "-1:Templates:0+", "0:OkButton:3", "0:Group:1", "-1:Defaults:1+", "3:Button:2",
    };
    EXPECT_EQ(Labels(DlgPalet_List(m_model.root, &m_real)), expected);
    // Listing leaves a mark on the root, which the test reads here.
    EXPECT_TRUE(m_model.root.Test(DlgRoot::F_PALETTE));
}

TEST_F(PaletListTest, AllDialogsFlagDropsTheLimit)
{
    // Before Defaults comes only Templates, with its root object and two offered children: 3
    // entries. Before Templates there is nothing, so the list is empty.
    EXPECT_EQ(DlgPalet_List(m_model.root, &m_dflt).size(), 3u);
    EXPECT_EQ(DlgPalet_List(m_model.root, &m_tmpl).size(), 0u);
    m_model.root.flags |= DlgRoot::F_ALL_DIALOGS;
    // The real root object of the third dialog is no offer: its template child goes with it.
    EXPECT_EQ(DlgPalet_List(m_model.root, &m_tmpl).size(), 5u);
}

TEST_F(PaletListTest, ExpansionFollowsTheObjectsAfterTheFirstListing)
{
    // The first listing shows both root objects expanded. From then on F_EXPANDED decides, so the
    // changes below must come after this call to have an effect.
    DlgPalet_List(m_model.root, &m_real);
    m_tmpl.root_obj->flags &= ~DlgObject::F_EXPANDED;
    DlgObject *group = m_model.root.FindObject("Templates.Group");
    ASSERT_NE(group, nullptr);
    group->flags |= DlgObject::F_EXPANDED;
    const std::vector<std::string> expected = {
        "-1:Templates:0", "0:OkButton:3", "0:Group:1+", "-1:Defaults:1+", "3:Button:2",
    };
    EXPECT_EQ(Labels(DlgPalet_List(m_model.root, &m_real)), expected);
}

TEST(PaletLabel, OnlyAClassDefaultLosesItsTilde)
{
    Model model;
    DlgObject &root = *model.NewDialog("D", {0, 0, 10, 10}).root_obj;
    DlgObject &obj = model.NewChild(root, "~Button", {});
    obj.flags |= DlgObject::F_TEMPLATE;
    EXPECT_EQ(DlgPalet_Label(obj), "~Button");
    // F_TEMPLATE stays set, so it is the added class default bit alone that removes the tilde.
    obj.flags |= DlgObject::F_CLASSDEFAULT;
    EXPECT_EQ(DlgPalet_Label(obj), "Button");
}

TEST_F(PaletListTest, ShownChangesWithTheRootOrTheDialog)
{
    DlgPaletShown shown;
    // Nothing has been set yet, so whatever is asked for counts as a change.
    EXPECT_TRUE(shown.Changes(m_model.root, m_real));
    shown.Set(m_model.root, m_real);
    EXPECT_FALSE(shown.Changes(m_model.root, m_real));
    EXPECT_TRUE(shown.Changes(m_model.root, m_dflt));
    m_model.root.flags |= DlgRoot::F_ALL_DIALOGS;
    shown.Set(m_model.root, m_real);
    // With all dialogs listed, the list no longer depends on the dialog, so moving from one to the
    // other is no change.
    EXPECT_FALSE(shown.Changes(m_model.root, m_dflt));
    Model other;
    other.NewDialog("X", {0, 0, 10, 10});
    EXPECT_TRUE(shown.Changes(other.root, *other.root.head));
    shown.Forget();
    EXPECT_EQ(shown.Root(), nullptr);
}

}  // namespace
