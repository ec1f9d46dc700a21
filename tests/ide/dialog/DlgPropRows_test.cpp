/*
 * Tests the rows of a property grid: how they are built from the plug-in's definitions and an
 * object's own ones, what they show, and how they change the object. Build must come first; it
 * makes a class row, then rows without category, then category groups, with arrays as containers
 * of their elements. A row holds no value: it reads the object passed to it, falls back to the
 * object's template and marks such a value as inherited. Commits go through the document, so they
 * set its modified flag and can be undone, and refusals are reported to a sink.
 */
#include "dialog/DlgPropRows.h"

#include <gtest/gtest.h>

#include "DlgFakes.h"
#include "dialog/DlgEdit.h"

namespace {

using dlgfake::Model;
using dlgfake::RecordingSink;

prop_def Def(const char *name, const char *category, std::int32_t type = PTYPE_STRING,
             std::int32_t flags = 0, std::int32_t count = 0)
{
    prop_def def{};
    def.name = name;
    def.category = category;
    def.kind = PKIND_ATTR;
    def.type = type;
    def.flags = flags;
    def.count = count;
    def.index = -1;
    return def;
}

class PropRowsTest : public ::testing::Test {
protected:
    PropRowsTest()
        : m_dlg(*m_model.NewDialog("Dlg", {0, 0, 200, 100}).root_obj),
          m_obj(m_model.NewChild(m_dlg, "Obj", {10, 10, 60, 30}))
    {
        // The tests take this as the lowest array index: 1 here, while one test sets it to 0.
        m_model.root.load_word = 1;
    }

    // "title=value" of every row, depth first, groups shown with their children in braces.
    static std::string Dump(const std::vector<std::unique_ptr<DlgPropItem>> &items, DlgObject &obj)
    {
        std::string out;
        for (const auto &item : items) {
            bool inherited = false;
            const std::string value = item->ValueText(obj, inherited);
            out += item->Title() + (value.empty() ? "" : "=" + value) + (inherited ? "*" : "");
            if (item->IsContainer()) {
                auto &group = static_cast<const DlgPropContainer &>(*item);
                out += std::string(group.expanded ? "+" : "") + "{" + Dump(group.Children(), obj) +
                       "}";
            }
            out += " ";
        }
        return out;
    }
    std::string Rows() { return Dump(m_rows.Top(), m_obj); }
    // Looks at the top rows and their direct children, which is deep enough for an array inside a
    // category. A row found that is no container makes the cast throw.
    DlgPropContainer &Group(const char *title)
    {
        DlgPropItem *found = nullptr;
        for (const auto &item : m_rows.Top()) {
            if (item->Title() == title)
                found = item.get();
            if (auto *group = dynamic_cast<DlgPropContainer *>(item.get()))
                for (const auto &child : group->Children())
                    if (child->Title() == title)
                        found = child.get();
        }
        EXPECT_NE(found, nullptr) << title;
        return dynamic_cast<DlgPropContainer &>(*found);
    }
    // Changes the index in a copy, so the caller's array definition keeps -1 and can be used for
    // the next element.
    void StoreElement(DlgObject &obj, const prop_def &array, std::int32_t index, const char *text)
    {
        prop_def def = array;
        def.index = index;
        ASSERT_NE(DlgEdit_StoreValue(obj, def, PropVal::String(text), -1), nullptr);
    }

    Model m_model;
    DlgObject &m_dlg;
    DlgObject &m_obj;
    // Must be declared before m_rows, which works on this very vector: closing a group through
    // m_rows empties it.
    std::vector<std::string> m_expanded;
    DlgPropRows m_rows{m_expanded};
    RecordingSink m_sink;
};

TEST_F(PropRowsTest, ClassRowThenUncategorisedThenCategoriesInOrderOfFirstUse)
{
    // An empty category and a null one are treated alike: p and q both stand outside the groups.
    // The late a2 joins the group A that a has opened.
    m_model.doc.plugin.defs = {Def("a", "A"), Def("p", ""), Def("b", "B"), Def("q", nullptr),
                               Def("a2", "A")};
    m_rows.Build(m_model.doc, m_obj);
    EXPECT_EQ(Rows(), "class=Plain{} p q A{a a2 } B{b } ");

    // The open state is kept by m_expanded and not by the row, so it survives a Build for another
    // object.
    m_rows.SetExpanded(Group("A"), true);
    DlgObject &other = m_model.NewChild(m_dlg, "Other", {});
    m_rows.Build(m_model.doc, other);
    EXPECT_TRUE(Group("A").expanded);
    EXPECT_FALSE(Group("B").expanded);
    m_rows.SetExpanded(Group("A"), false);
    EXPECT_TRUE(m_expanded.empty());
}

TEST_F(PropRowsTest, ClassRowNamesTheTemplate)
{
    m_model.doc.plugin.defs.clear();
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    m_obj.SetTemplate(&tmpl);
    m_rows.Build(m_model.doc, m_obj);
    // With a template the class row shows the template's path before the class name.
    EXPECT_EQ(Rows(), "class=Dlg.Tmpl : Plain{} ");
}

TEST_F(PropRowsTest, OpenArrayKeepsIndexOrderAndChecksNewIndexes)
{
    const prop_def items = Def("items", "Layout", PTYPE_STRING, PDEF_ARRAY, 0);
    m_model.doc.plugin.defs = {items};
    // Stored out of order on purpose: the rows must come out as 1, 3, 5. The object's own "c"
    // hides the template's "t3" at index 3, while index 5 exists in the template only and is shown
    // as inherited.
    StoreElement(m_obj, items, 3, "c");
    StoreElement(m_obj, items, 1, "a");
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    StoreElement(tmpl, items, 3, "t3");
    StoreElement(tmpl, items, 5, "t5");
    m_obj.SetTemplate(&tmpl);
    m_rows.Build(m_model.doc, m_obj);
    EXPECT_EQ(Rows(),
              "class=Dlg.Tmpl : Plain{} Layout{items[]{[1]=a [3]=c [5]=t5 (Dlg.Tmpl)* } } ");

    DlgPropContainer &array = Group("items[]");
    EXPECT_TRUE(array.IsOpenArray());
    // One above the highest index listed, 5, although that element is only inherited. The gaps at
    // 2 and 4 are not proposed, but CheckIndex accepts them.
    EXPECT_EQ(m_rows.ProposeIndex(array), 6);
    EXPECT_EQ(m_rows.CheckIndex(array, 2), "");
    array.AddElement(2);
    // The new element is put between [1] and [3], not at the end.
    EXPECT_EQ(array.Children()[1]->Title(), "[2]");
    EXPECT_EQ(m_rows.CheckIndex(array, 3), "Array index 3 does already exist");
    EXPECT_EQ(m_rows.CheckIndex(array, 0), "Array index 0 out of range, must be at least 1");
}

TEST_F(PropRowsTest, EmptyOpenArrayProposesTheLowestIndex)
{
    // With 0 as the lowest index an empty array proposes 0 and accepts it; the same index is
    // refused where the lowest is 1.
    m_model.root.load_word = 0;
    m_model.doc.plugin.defs = {Def("items", "", PTYPE_STRING, PDEF_ARRAY, 0)};
    m_rows.Build(m_model.doc, m_obj);
    DlgPropContainer &array = Group("items[]");
    EXPECT_EQ(m_rows.ProposeIndex(array), 0);
    EXPECT_EQ(m_rows.CheckIndex(array, 0), "");
}

TEST_F(PropRowsTest, FixedArrayListsItsCountFromTheLowestIndex)
{
    // The name already ends in brackets, and the title puts the count into them instead of adding
    // a second pair. Elements are listed without any stored value, from 1 to 4.
    m_model.doc.plugin.defs = {Def("tabs[]", "Layout", PTYPE_INT, PDEF_ARRAY, 4)};
    m_rows.Build(m_model.doc, m_obj);
    EXPECT_EQ(Rows(), "class=Plain{} Layout{tabs[4]{[1] [2] [3] [4] } } ");
    EXPECT_FALSE(Group("tabs[4]").IsOpenArray());
}

TEST_F(PropRowsTest, ObjectsOwnDefinitionsJoinWithTheirSource)
{
    m_model.doc.plugin.defs = {Def("caption", "General")};
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    // The plug-in does not list this definition; the row comes from the value stored in the
    // template, which carries its definition with it.
    DlgEdit_StoreValue(tmpl, Def("extra", "Custom", PTYPE_STRING, PDEF_LOOKUP),
                       PropVal::String("e"), -1);
    DlgEdit_StoreValue(tmpl, Def("list", "Custom", PTYPE_STRING, PDEF_LOOKUP | PDEF_ARRAY, 0),
                       PropVal::String("x"), -1);
    m_obj.SetTemplate(&tmpl);
    m_model.SetString(tmpl, "caption", "Hi");
    m_rows.Build(m_model.doc, m_obj);
    // An inherited value names its source by path, but the array row shows only the name Tmpl. The
    // "x" was stored with index -1, so it is no element and the braces stay empty.
    EXPECT_EQ(Rows(), "class=Dlg.Tmpl : Plain{} General{caption=Hi (Dlg.Tmpl)* } "
                      "Custom{extra=e (Dlg.Tmpl)* list[]=(Tmpl)*{} } ");
}

TEST_F(PropRowsTest, CoordinateRowIsSetOnlyWhenGiven)
{
    m_rows.Build(m_model.doc, m_obj);
    DlgPropItem *xleft = m_rows.FindNative(NATIVE_XLEFT);
    ASSERT_NE(xleft, nullptr);
    m_obj.flags &= ~DlgObject::F_XLEFT;
    EXPECT_FALSE(xleft->IsSet(m_obj));
    m_obj.flags |= DlgObject::F_XLEFT;
    EXPECT_TRUE(xleft->IsSet(m_obj));
    // The text row counts as set although the test gave the object no text.
    EXPECT_TRUE(m_rows.FindNative(NATIVE_TEXT)->IsSet(m_obj));
}

TEST_F(PropRowsTest, CommitParsesSetsAndUndoes)
{
    m_rows.Build(m_model.doc, m_obj);
    DlgPropItem *count = m_rows.FindDef(m_model.doc.plugin.Def("count"));
    ASSERT_NE(count, nullptr);
    // A refused text must leave the object untouched: the message goes to the sink and no property
    // is created.
    EXPECT_FALSE(count->SetValueText(m_model.doc, m_obj, "12x", -1, m_sink));
    EXPECT_EQ(m_sink.errors, std::vector<std::string>{"Failed to convert 12x to integer."});
    EXPECT_EQ(m_obj.props.Find("count", -1), nullptr);

    ASSERT_TRUE(count->SetValueText(m_model.doc, m_obj, "42", -1, m_sink));
    ASSERT_NE(m_obj.props.Find("count", -1), nullptr);
    EXPECT_EQ(m_obj.props.Find("count", -1)->Val().Num(), 42);
    EXPECT_TRUE(m_model.doc.modified);
    ASSERT_TRUE(m_model.root.CanUndo());
    m_model.root.Undo();
    // The property did not exist before the commit, so undoing removes it rather than leaving an
    // empty value.
    EXPECT_EQ(m_obj.props.Find("count", -1), nullptr);
}

TEST_F(PropRowsTest, CommitOfAConstantSetsItsValueAndHandle)
{
    DlgConstGroup &group = *m_model.root.consts.GetOrCreateGroup(3);
    DlgConst *red = m_model.root.consts.Define(group, "Red", PropVal::Int(4), -1, nullptr);
    ASSERT_NE(red, nullptr);
    m_rows.Build(m_model.doc, m_obj);
    DlgPropItem *color = m_rows.FindDef(m_model.doc.plugin.Def("color"));
    // When a constant's handle is given, the text is not parsed. The value 4 comes from the
    // constant, and the handle is stored beside it.
    ASSERT_TRUE(color->SetValueText(m_model.doc, m_obj, "ignored", red->handle, m_sink));
    const DlgProp *own = m_obj.props.Find("color", -1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Val().Num(), 4);
    EXPECT_EQ(own->Chdl(), red->handle);
}

TEST_F(PropRowsTest, ElementCommitAndRestoreUseTheArraysName)
{
    const prop_def items = Def("items", "", PTYPE_STRING, PDEF_ARRAY, 0);
    m_model.doc.plugin.defs.push_back(items);
    StoreElement(m_obj, items, 2, "b");
    m_rows.Build(m_model.doc, m_obj);
    // The row's title is just "[2]", but the value must be stored under the array's name with
    // index 2, which is what the lookups below ask for.
    DlgPropItem &element = *Group("items[]").Children()[0];
    ASSERT_TRUE(element.SetValueText(m_model.doc, m_obj, "\"new\"", -1, m_sink));
    EXPECT_EQ(m_obj.props.Find("items", 2)->Val().Str(), "new");
    element.RestoreDefault(m_model.doc, m_obj);
    EXPECT_EQ(m_obj.props.Find("items", 2), nullptr);
}

TEST_F(PropRowsTest, RestoringAnOwnValueEqualToTheTemplatesRemovesIt)
{
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    m_model.SetString(tmpl, "caption", "Hi");
    m_model.SetString(m_obj, "caption", "Own");
    m_obj.SetTemplate(&tmpl);
    m_rows.Build(m_model.doc, m_obj);
    DlgPropItem *caption = m_rows.FindDef(m_model.doc.plugin.Def("caption"));
    // Starts as true to show that ValueText also clears it for an own value, and does not only set
    // it for an inherited one.
    bool inherited = true;
    EXPECT_EQ(caption->ValueText(m_obj, inherited), "Own");
    EXPECT_FALSE(inherited);
    // Restoring takes the template's "Hi" as the value. An own copy of it would add nothing, so
    // the property is removed and the row shows the inherited value.
    caption->RestoreDefault(m_model.doc, m_obj);
    EXPECT_EQ(m_obj.props.Find("caption", -1), nullptr);
    EXPECT_EQ(caption->ValueText(m_obj, inherited), "Hi (Dlg.Tmpl)");
    EXPECT_TRUE(inherited);
}

TEST_F(PropRowsTest, RestoreWithoutTemplateTakesThePluginDefault)
{
    // The object has no template, so the value to restore is the plug-in's 7. It is not stored as
    // an own value: the 3 is removed and nothing takes its place.
    m_model.doc.plugin.defaults["count"] = "7";
    m_model.SetInt(m_obj, "count", 3);
    m_rows.Build(m_model.doc, m_obj);
    m_rows.FindDef(m_model.doc.plugin.Def("count"))->RestoreDefault(m_model.doc, m_obj);
    EXPECT_EQ(m_obj.props.Find("count", -1), nullptr);
}

}  // namespace
