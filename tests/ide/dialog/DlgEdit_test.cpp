/*
 * Exercises the property editing functions on a small model: setting and removing values, storing
 * coordinates and visibility, and making the text shown for a property. Set takes the full path
 * through the fake plug-in's checks and SetAttr, while the model's SetInt and SetString go
 * straight to the store and serve to prepare a state. Most tests then look at whether the object
 * has an entry of its own, since a value equal to what the object would get anyway is not kept.
 * Message boxes are captured where an edit is expected to complain.
 */
#include "dialog/DlgEdit.h"

#include <gtest/gtest.h>

#include "DlgDump.h"
#include "DlgFakes.h"
#include "MsgBoxCapture.h"

namespace {

using dlgfake::Model;

class EditTest : public ::testing::Test {
protected:
    EditTest()
        : m_anchor(m_model.NewDialog("Dlg", {0, 0, 200, 100})), m_dlg(*m_anchor.root_obj),
          m_obj(m_model.NewChild(m_dlg, "Obj", {10, 10, 60, 30}))
    {
    }

    const prop_def &Def(const char *name) { return m_model.doc.plugin.Def(name); }
    // The result tells whether the edit was accepted, not whether an entry remains; a value equal
    // to the default returns true and leaves none. Removal needs a null value and so calls
    // DlgEdit_SetProperty directly.
    bool Set(DlgObject &target, const char *name, const PropVal &value, std::int32_t chdl = -1)
    {
        return DlgEdit_SetProperty(m_model.doc, target, Def(name), &value, chdl);
    }
    // Index -1 is what MakeDef gives the fake plug-in's definitions. Null means that the object
    // has no entry of its own.
    DlgProp *Own(DlgObject &target, const char *name) { return target.props.Find(name, -1); }
    // The flag goes in as well as out: passing true says that the caller already knows the value
    // is inherited, and the text then comes without its source.
    std::string Text(DlgObject &target, const char *name, bool inherited_in = false)
    {
        bool inherited = inherited_in;
        return DlgEdit_GetPropText(target, Def(name), &inherited);
    }

    // Stays first: members are built in the order declared, and the three references below are
    // taken from this model.
    Model m_model;
    DlgAnchor &m_anchor;
    DlgObject &m_dlg;
    DlgObject &m_obj;
};

// The template's "Hi" makes an own "Hi" needless, so no entry remains and the text shown names the
// template by its path. A different value gets an entry and shows without a source.
TEST_F(EditTest, ValueEqualToTheTemplatesIsDropped)
{
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {}, false);
    m_model.SetString(tmpl, "caption", "Hi");
    m_obj.SetTemplate(&tmpl);
    EXPECT_TRUE(Set(m_obj, "caption", PropVal::String("Hi")));
    EXPECT_EQ(Own(m_obj, "caption"), nullptr);
    EXPECT_EQ(Text(m_obj, "caption"), "Hi (Dlg.Tmpl)");
    EXPECT_EQ(Text(m_obj, "caption", true), "Hi") << "a caller that knows leaves the source off";
    EXPECT_TRUE(Set(m_obj, "caption", PropVal::String("Other")));
    ASSERT_TRUE(Own(m_obj, "caption"));
    EXPECT_EQ(Text(m_obj, "caption"), "Other");
    EXPECT_EQ(m_model.doc.plugin.set_attr_calls.back(), "Dlg.Obj.caption");
    EXPECT_TRUE(m_model.doc.modified);
}

// The defaults come from two places: "count" and "caption" have theirs in the definition,
// "visible" and "anything" get theirs from the plug-in.
TEST_F(EditTest, ValuesEqualToPluginOrDefinitionDefaultsAreDropped)
{
    struct Case {
        const char *name;
        PropVal value;
        bool kept;
    };
    // A default is text. The number 7 and the string "7" both equal it, while "07" is a different
    // string and is kept.
    m_model.doc.plugin.defaults["anything"] = "7";
    const Case cases[] = {
        {"count", PropVal::Int(0), false},         {"count", PropVal::Int(3), true},
        {"caption", PropVal::String(""), false},   {"anything", PropVal::Int(7), false},
        {"anything", PropVal::String("7"), false}, {"anything", PropVal::String("07"), true},
        {"visible", PropVal::Int(1), false},       {"visible", PropVal::Int(0), true},
    };
    // The cases share one object, so their order matters: for each property the dropped values
    // come before the kept one, and no entry left by an earlier case can disturb a later check.
    for (const Case &c : cases) {
        EXPECT_TRUE(Set(m_obj, c.name, c.value));
        EXPECT_EQ(Own(m_obj, c.name) != nullptr, c.kept) << c.name << " " << c.value.Text();
    }
}

// A null value takes the property away. The attachment flag has to go with it, the coordinates
// come back as entries, and one undo must restore both the flag and the entry.
TEST_F(EditTest, RestoringAnAttachmentNeverAsksThePlugin)
{
    m_model.SetInt(m_obj, "hattach", -1);
    // Set by hand because SetInt only stores the entry; the flag is otherwise set in SetAttr,
    // which this test must not call.
    m_obj.flags |= DlgObject::F_HATTACH_RIGHT;
    ASSERT_TRUE(m_model.root.PrepareAction());
    EXPECT_TRUE(DlgEdit_SetProperty(m_model.doc, m_obj, Def("hattach"), nullptr, -1));
    EXPECT_TRUE(m_model.doc.plugin.set_attr_calls.empty());
    EXPECT_EQ(m_obj.flags & DlgObject::F_HATTACH, 0u);
    EXPECT_EQ(Own(m_obj, "hattach"), nullptr);
    EXPECT_TRUE(Own(m_obj, "xleft")) << "coordinates written back for no attachment";
    // 10 is the left edge given to the object in the fixture.
    EXPECT_EQ(Own(m_obj, "xleft")->Val(), PropVal::Int(10));
    EXPECT_TRUE(m_model.doc.modified);
    EXPECT_EQ(m_model.root.action_count, 1);
    m_model.root.Undo();
    EXPECT_EQ(m_obj.flags & DlgObject::F_HATTACH, DlgObject::F_HATTACH_RIGHT);
    EXPECT_EQ(Own(m_obj, "hattach")->Val(), PropVal::Int(-1));
}

// The checks run before the plug-in's SetAttr, so a refusal leaves no recorded call, no undo
// action and no modified mark.
TEST_F(EditTest, RefusedValuesShowTheirBoxAndChangeNothing)
{
    MsgBoxCapture boxes;
    // The name to clash with. The last case passes "sibling" and the box says "Sibling", since
    // validation raises the first letter before the names are compared.
    m_model.NewChild(m_dlg, "Sibling", {});
    m_model.SetString(m_obj, "file", "Keep");
    struct Case {
        const char *prop;
        const char *value;
        const char *message;
    };
    const Case cases[] = {
        {"file", "1abc", "\"1abc\" is not a valid path."},
        {"file", "", "\"\" is not a valid path."},
        {"ident", "a.b", "\"a.b\" is not a valid identifier."},
        {"name", "sibling", "\"Sibling\" is not unique."},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so that the count of one box belongs to this case alone.
        boxes.shown.clear();
        EXPECT_FALSE(Set(m_obj, c.prop, PropVal::String(c.value))) << c.prop;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.prop;
        EXPECT_EQ(boxes.shown[0].caption, "Dialog Plug-In");
        EXPECT_EQ(boxes.shown[0].text, c.message);
    }
    EXPECT_EQ(Own(m_obj, "file")->Val(), PropVal::String("Keep"));
    EXPECT_EQ(m_obj.name, "Obj");
    EXPECT_TRUE(m_model.doc.plugin.set_attr_calls.empty());
    EXPECT_EQ(m_model.root.undo_list.tail, nullptr) << "a refused change leaves no action";
    EXPECT_FALSE(m_model.doc.modified);

    // The blank turns into an underscore and the first letter is raised, giving "My_field"; the
    // stored value is the changed text, not the one passed in.
    EXPECT_TRUE(Set(m_obj, "ident", PropVal::String("my field")));
    EXPECT_EQ(Own(m_obj, "ident")->Val(), PropVal::String("My_field"))
        << "the plug-in's normal form";
    // Here the value passes the checks and SetAttr itself says no, which must also leave no entry.
    m_model.doc.plugin.refuse_set_attr = true;
    EXPECT_FALSE(Set(m_obj, "caption", PropVal::String("x")));
    EXPECT_EQ(Own(m_obj, "caption"), nullptr);
}

TEST_F(EditTest, TextChangeWritesCoordinatesAndDropsTheDefaultWidth)
{
    // The plug-in then answers null for "height", so the default height can't come from its table
    // of texts.
    m_model.doc.plugin.defaults.erase("height");
    // Built by hand because NewChild offers only the plain and dialog classes, and the natural
    // width needs the button class.
    DlgObject &btn = *new DlgObject(&m_anchor, &m_dlg, DlgObject::LINK_LAST, "Btn");
    btn.SetClassRec(&dlgfake::kButtonClass);
    btn.flags |= DlgObject::F_REAL | DlgObject::F_VISIBLE | DlgObject::F_XLEFT | DlgObject::F_YTOP |
                 DlgObject::F_WIDTH | DlgObject::F_HEIGHT;
    // Edges, not sizes: the right edge 42 less the left edge 4 gives the width of 38, and 7 less 6
    // the height of 1.
    btn.rect = {4, 6, 4 + 38, 7};
    // The entry is there beforehand, so the test shows that a text change removes it and doesn't
    // merely fail to write it.
    m_model.SetInt(btn, "width", 38);
    EXPECT_TRUE(Set(btn, "text", PropVal::String("&OK")));
    EXPECT_EQ(btn.text, "&OK");
    EXPECT_EQ(Own(btn, "width"), nullptr) << "38 is the natural width of &OK";
    EXPECT_EQ(Own(btn, "height"), nullptr) << "a height of 1 is the default";
    EXPECT_EQ(Own(btn, "xleft")->Val(), PropVal::Int(4));
    EXPECT_EQ(Own(btn, "ytop")->Val(), PropVal::Int(6));
    EXPECT_EQ(Own(btn, "xright"), nullptr);
    // The rectangle keeps its width of 38, which is no longer the natural one for the longer text,
    // so now it has to be written.
    EXPECT_TRUE(Set(btn, "text", PropVal::String("&Cancel")));
    EXPECT_EQ(Own(btn, "width")->Val(), PropVal::Int(38));
}

// A size is left out of the file only where a reopen, which derives a missing size from the
// object's text and its template, gives the same size back.
TEST_F(EditTest, WriteBackLeavesOutOnlyTheSizesAReopenGivesBack)
{
    m_model.doc.plugin.defaults.erase("height");
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    m_model.SetInt(tmpl, "width", 25);
    struct Case {
        const char *what;
        const char *text;
        bool templated;  // the template gives a width of 25
        int w, h;
        bool width_written, height_written;
    };
    // The last two cases belong together. A template width of 25 wins over the width from the
    // text, so 25 needs no entry, whereas 38 does although it is natural for "&OK"; without the
    // entry a reopen would give 25.
    const Case cases[] = {
        {"no text: no width of its own", nullptr, false, 0, 1, false, false},
        {"no text: a width of 1 is its own", nullptr, false, 1, 1, true, false},
        {"the natural width of &OK", "&OK", false, 38, 2, false, true},
        {"wider than &OK", "&OK", false, 40, 1, true, false},
        {"the template's width", nullptr, true, 25, 1, false, false},
        {"the natural width, but a template's differs", "&OK", true, 38, 1, true, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string name = "Btn" + std::to_string(++n);
        DlgObject &btn = *new DlgObject(&m_anchor, &m_dlg, DlgObject::LINK_LAST, name.c_str());
        btn.SetClassRec(&dlgfake::kButtonClass);
        btn.flags |= DlgObject::F_REAL | DlgObject::F_XLEFT | DlgObject::F_YTOP |
                     DlgObject::F_WIDTH | DlgObject::F_HEIGHT;
        if (c.text)
            btn.text = c.text;
        if (c.templated)
            btn.SetTemplate(&tmpl);
        btn.rect = {4, 6, 4 + c.w, 6 + c.h};
        DlgEdit_StoreCoords(btn);
        EXPECT_EQ(Own(btn, "width") != nullptr, c.width_written) << c.what;
        EXPECT_EQ(Own(btn, "height") != nullptr, c.height_written) << c.what;

        // Clears the rectangle and coordinate flags, so that CoordsFromProps has only the entries,
        // the text and the template to work from.
        btn.rect = {};
        btn.flags &= ~DlgObject::F_COORDS;
        btn.CoordsFromProps(false);
        EXPECT_EQ(btn.GetRect(), (DlgCoords{4, 6, c.w, c.h})) << c.what << ", reopened";
    }
}

// Set passes -1 as the handle, so the edit has to find Red by itself from the definition's group 3
// and the value 4. No constant has the value 5, and the link must then go instead of staying on
// Red.
TEST_F(EditTest, ConstantLinkedDefinitionTakesTheConstantsHandle)
{
    DlgConst *red = m_model.root.consts.Define(*m_model.root.consts.GetOrCreateGroup(3), "Red",
                                               PropVal::Int(4), -1, nullptr);
    EXPECT_TRUE(Set(m_obj, "color", PropVal::Int(4)));
    ASSERT_TRUE(Own(m_obj, "color"));
    EXPECT_EQ(Own(m_obj, "color")->Chdl(), red->handle);
    EXPECT_EQ(Text(m_obj, "color"), "Red");
    EXPECT_TRUE(Set(m_obj, "color", PropVal::Int(5)));
    EXPECT_EQ(Own(m_obj, "color")->Chdl(), -1);
    EXPECT_EQ(Text(m_obj, "color"), "5");
}

// A default is shown with a mark, and through the name of its constant where there is one: color's
// "0" becomes "Black". An empty default still gets the mark, which sets it apart from having no
// default.
TEST_F(EditTest, DisplayTextOfDefaultsCoordinatesAndNames)
{
    m_model.root.consts.Define(*m_model.root.consts.GetOrCreateGroup(3), "Black", PropVal::Int(0),
                               -1, nullptr);
    EXPECT_EQ(Text(m_obj, "color"), "Black (default)");
    EXPECT_EQ(Text(m_obj, "visible"), "1 (default)");
    EXPECT_EQ(Text(m_obj, "caption"), " (default)");
    EXPECT_EQ(Text(m_obj, "ident"), "") << "no default at all";
    EXPECT_EQ(Text(m_obj, "name"), "Obj");
    EXPECT_EQ(Text(m_obj, "height"), "") << "a coordinate that is not given";
    // The flag says that the height is given; only then is the missing entry shown as the default.
    m_obj.flags |= DlgObject::F_HEIGHT;
    EXPECT_EQ(Text(m_obj, "height"), "1 (default)");
    // With a null pointer for the inherited flag no default is shown.
    EXPECT_EQ(DlgEdit_GetPropText(m_obj, Def("height"), nullptr), "");
}

TEST_F(EditTest, AliasesResolveThroughTheClassDefinitions)
{
    MsgBoxCapture boxes;
    // A copy of the real definition under another category: the stored entry's category then tells
    // whether the class's own definition was used.
    prop_def alias = Def("caption");
    alias.flags |= PDEF_ALIAS;
    alias.category = "Alias";
    DlgProp *stored = DlgEdit_StoreValue(m_obj, alias, PropVal::String("x"), -1);
    ASSERT_TRUE(stored);
    EXPECT_STREQ(stored->Def().Def().category, "General");
    alias.name = "nothing";
    EXPECT_EQ(DlgEdit_StoreValue(m_obj, alias, PropVal::String("x"), -1), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to resolve alias-property \"nothing\".");
    bool created = true;
    // An integer property refuses a string, and the check below makes sure that no half-made entry
    // stays in the list.
    EXPECT_EQ(DlgEdit_StoreValue(m_obj, Def("count"), PropVal::String("x"), -1, &created), nullptr);
    EXPECT_EQ(Own(m_obj, "count"), nullptr) << "a refused value leaves no entry";
}

// The plug-in's default for "visible" is 1, so only a hidden object needs an entry; showing it
// again removes the entry.
TEST_F(EditTest, StoreVisibleWritesTheFlagOrReportsTheDefinition)
{
    MsgBoxCapture boxes;
    m_obj.flags &= ~DlgObject::F_VISIBLE;
    DlgEdit_StoreVisible(m_obj);
    EXPECT_EQ(Own(m_obj, "visible")->Val(), PropVal::Int(0));
    m_obj.flags |= DlgObject::F_VISIBLE;
    DlgEdit_StoreVisible(m_obj);
    EXPECT_EQ(Own(m_obj, "visible"), nullptr);
    m_model.doc.plugin.Remove("visible");
    DlgEdit_StoreVisible(m_obj);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to locate property definition for \"visible\".");
}

TEST_F(EditTest, CoordinatesFollowTheirTemplate)
{
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    m_model.SetInt(tmpl, "xleft", 10);
    m_model.SetInt(tmpl, "ytop", 3);
    // "anything" accepts every type, so a copy of it renamed to "ytop" lets the template hold the
    // string "10" where an integer would normally be.
    prop_def odd = Def("anything");
    odd.name = "ytop";
    odd.kind = PKIND_NATIVE;
    odd.native = NATIVE_YTOP;
    // The integer entry stored above has to go first, or the template would have two entries for
    // the same native.
    delete tmpl.props.FindNative(NATIVE_YTOP);
    DlgEdit_StoreValue(tmpl, odd, PropVal::String("10"), -1);
    m_obj.SetTemplate(&tmpl);
    // Only these two coordinates count as given, so StoreCoords has no width or height to deal
    // with.
    m_obj.flags |= DlgObject::F_XLEFT | DlgObject::F_YTOP;
    DlgEdit_StoreCoords(m_obj);
    EXPECT_EQ(Own(m_obj, "xleft"), nullptr) << "10 is the template's";
    ASSERT_TRUE(Own(m_obj, "ytop")) << "a template text is no integer and never equal";
    EXPECT_EQ(Own(m_obj, "ytop")->Val(), PropVal::Int(10));
    // While loading, the left edge 20 must not be written although it differs from the template's
    // 10.
    m_model.doc.loading = true;
    m_obj.rect = {20, 20, 30, 30};
    DlgEdit_StoreCoords(m_obj);
    EXPECT_EQ(Own(m_obj, "xleft"), nullptr) << "nothing is written while loading";
}

}  // namespace
