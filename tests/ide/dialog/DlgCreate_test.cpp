/*
 * Checks what DlgCreate_Copy makes of an offered object when it is dropped into a dialog. A class
 * default passes its coordinates on as the copy's own default values and is then forgotten, while
 * a template stays linked to the copy, which inherits its values and gets clones of its children.
 * Both ways must arrive at the same size. The fixture builds the target dialog and the offers, and
 * each test sets properties on an offer before copying it.
 */
#include "dialog/DlgCreate.h"

#include <gtest/gtest.h>

#include <optional>

#include "DlgFakes.h"

namespace {

using dlgfake::Model;

// A dialog to drop into, and a template dialog holding a class default and a template group
// with one child.
class CreateTest : public ::testing::Test {
protected:
    CreateTest()
        : m_anchor(m_model.NewDialog("Dlg", {0, 0, 200, 100})), m_dlg(*m_anchor.root_obj),
          m_offers(*m_model.NewDialog("Offers", {0, 0, 200, 100}).root_obj),
          m_default(m_model.NewChild(m_offers, "~Plain", {})),
          m_group(m_model.NewChild(m_offers, "Group", {}, true)),
          m_inner(m_model.NewChild(m_group, "Inner", {}))
    {
        // The offers are marked as not real, so the tests can see that a copy gains F_REAL and
        // loses the class default or template mark of its source.
        m_offers.flags &= ~DlgObject::F_REAL;
        m_default.flags = (m_default.flags & ~DlgObject::F_REAL) | DlgObject::F_CLASSDEFAULT;
        for (DlgObject *obj : {&m_group, &m_inner})
            obj->flags = (obj->flags & ~DlgObject::F_REAL) | DlgObject::F_TEMPLATE;
    }

    // Drops the offer into the target dialog as a direct child. The copies stay there, so later
    // copies in the same test meet their names.
    DlgObject &Copy(DlgObject &tmpl)
    {
        DlgObject *copy = DlgCreate_Copy(tmpl, m_anchor, &m_dlg, m_model.doc.plugin);
        EXPECT_TRUE(copy);
        return *copy;
    }

    Model m_model;
    DlgAnchor &m_anchor;
    DlgObject &m_dlg;
    DlgObject &m_offers;
    DlgObject &m_default;
    DlgObject &m_group;
    DlgObject &m_inner;
};

TEST_F(CreateTest, ClassDefaultHandsOverItsCoordinatesAsDefaults)
{
    m_model.SetInt(m_default, "xleft", 7);
    m_model.SetInt(m_default, "ytop", 5);
    m_model.SetInt(m_default, "width", 30);
    m_model.SetString(m_default, "caption", "Hi");
    DlgObject &copy = Copy(m_default);
    EXPECT_EQ(copy.name, "Untitled1");
    EXPECT_EQ(copy.parent, &m_dlg);
    EXPECT_EQ(copy.Template(), nullptr);
    EXPECT_TRUE(copy.Test(DlgObject::F_REAL));
    EXPECT_FALSE(copy.Test(DlgObject::F_CLASSDEFAULT));
    // The values are looked up by native number and must carry the default flag, which sets them
    // apart from values given to the copy itself.
    for (std::int32_t native : {NATIVE_XLEFT, NATIVE_YTOP, NATIVE_WIDTH}) {
        const DlgProp *prop = copy.props.FindNative(native);
        ASSERT_TRUE(prop) << "native " << native;
        EXPECT_TRUE(prop->flags & DlgProp_DEFAULT) << "native " << native;
    }
    EXPECT_EQ(copy.props.Find("caption", -1), nullptr) << "only coordinates come over";
    const DlgCoords c = copy.GetRect();
    EXPECT_EQ(c, (DlgCoords{7, 5, 30, 1})) << "no height given: the plug-in's";
}

TEST_F(CreateTest, TemplateClonesItsChildrenAndBecomesTheTemplate)
{
    DlgObject &copy = Copy(m_group);
    EXPECT_EQ(copy.Template(), &m_group);
    ASSERT_TRUE(copy.GetHead());
    DlgObject &inner = *copy.GetHead();
    EXPECT_EQ(inner.name, "Inner");
    // The link is made level by level: the cloned child refers to the template's child, not to the
    // template group.
    EXPECT_EQ(inner.Template(), &m_inner);
    EXPECT_TRUE(inner.Test(DlgObject::F_PART | DlgObject::F_REAL));
    EXPECT_FALSE(copy.Test(DlgObject::F_TEMPLATE));
    EXPECT_FALSE(inner.Test(DlgObject::F_TEMPLATE)) << "cleared in the whole subtree";
    EXPECT_EQ(copy.props.head, nullptr) << "a template's values stay inherited";
}

TEST_F(CreateTest, TheFirstFreeUntitledNameIsTaken)
{
    m_model.NewChild(m_dlg, "Untitled1", {});
    m_model.NewChild(m_dlg, "Untitled3", {});
    // Untitled1 and Untitled3 are taken, so the gap at 2 is filled first. That copy then occupies
    // 2, and the next free number is 4.
    EXPECT_EQ(Copy(m_default).name, "Untitled2");
    EXPECT_EQ(Copy(m_default).name, "Untitled4");
}

TEST_F(CreateTest, SizeComesFromPropertiesOrThePluginDefaults)
{
    // The fake plug-in's default size is 10 by 1. The same holds while a view shows the
    // dialog, where every geometry change is written back into the object's values.
    struct Case {
        const char *what;
        // A separate mark is needed because 0 is a width that can be given: it ends as 1, whereas
        // no width at all ends as the default 10.
        int width;   // -1: no "width" property
        int height;  // -1: no "height" property
        int expected_w;
        int expected_h;
    };
    const Case cases[] = {
        {"nothing given", -1, -1, 10, 1},
        {"a given width stays", 25, -1, 25, 1},
        {"a given width of 0 becomes 1", 0, -1, 1, 1},
        {"a given height stays", 25, 12, 25, 12},
    };
    // Every case runs twice, first without a context and then inside one, and the expected sizes
    // are the same.
    for (const bool shown : {false, true}) {
        // A shown dialog is changed between its view's set and end context.
        std::optional<DlgContextScope> context;
        // The scope sits in an optional so that it can be opened on the second pass only and still
        // last until all cases of that pass are done.
        if (shown)
            context.emplace(m_anchor, m_model.doc.AddView(m_anchor, {0, 0}).Origin());
        for (const Case &c : cases) {
            // The group's copy inherits its size through the template link and the class default's
            // copy carries it as its own values, so both paths are held to one result.
            for (DlgObject *tmpl : {&m_group, &m_default}) {
                // The offers are shared by all cases; without this, the width 25 of one case would
                // still be set in the next.
                tmpl->props.DeleteAll();
                if (c.width >= 0)
                    m_model.SetInt(*tmpl, "width", c.width);
                if (c.height >= 0)
                    m_model.SetInt(*tmpl, "height", c.height);
                const DlgCoords got = Copy(*tmpl).GetRect();
                EXPECT_EQ(got.w, c.expected_w)
                    << c.what << " from " << tmpl->name << (shown ? ", shown" : "");
                EXPECT_EQ(got.h, c.expected_h)
                    << c.what << " from " << tmpl->name << (shown ? ", shown" : "");
            }
        }
    }
    EXPECT_FALSE(m_model.doc.creating) << "the creation is over";
}

}  // namespace
