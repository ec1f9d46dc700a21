/*
 * Drives the callbacks of a load context the way a plug-in does while it reads a dialog file, and
 * checks what they leave in the model and which boxes the host was asked to show. The fixture
 * fills the context with its callbacks and keeps a load scope open over a host with files in
 * memory; without an open scope the callbacks refuse to work. Tests set the context's line,
 * nesting, depth and file name by hand before a call, as these decide how an object, text line or
 * message is recorded. A scope opened with false stands for changes made outside a load.
 */
#include "dialog/DlgLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "DlgFakes.h"
#include "DlgLoadFakes.h"
#include "dialog/DlgAnchor.h"

namespace {

using dlgfake::MemLoadHost;
using dlgfake::Model;

class LoadTest : public ::testing::Test {
protected:
    LoadTest() { DlgLoad_InitContext(m_ctx); }

    void SetContextName(const char *name) { std::strcpy(m_ctx.file_name, name); }

    // Makes an object as a plug-in would: the name is the part of the path after the last dot, and
    // the full path goes along for lookups and messages. The default flags let the object hold
    // children; pass 0 for one that may not.
    DlgObject *Begin(const char *path, void *parent = nullptr, intptr_t flags = CREATE_CONTAINER)
    {
        const char *dot = std::strrchr(path, '.');
        create_info info{};
        info.name = dot ? dot + 1 : path;
        info.path = path;
        info.parent.data = parent;
        info.classrec = &dlgfake::kDialogClass;
        info.flags = flags;
        return static_cast<DlgObject *>(m_ctx.BeginObject(&m_ctx, &info));
    }

    // The attributes are taken by value, so a test can reuse one set for several objects. Fields
    // left null count as not given. The fixed path is what the expected messages quote.
    int Set(DlgObject *obj, attr_info info)
    {
        info.obj.data = obj;
        info.path = "P";
        return m_ctx.SetProperty(&m_ctx, &info);
    }

    Model m_model;
    MemLoadHost m_host;
    // Declared after the model and the host because it refers to both and has to end before them.
    // It is optional so that a test can close the load and open a scope of the other kind.
    std::optional<DlgLoadScope> m_scope{std::in_place, m_model.root, m_host, true};
    pload m_ctx;
};

TEST_F(LoadTest, OpenFileResolvesNames)
{
    struct Case {
        const char *context;
        const char *name;
        std::vector<const char *> files;
        const char *read;   // the path read, null when nothing is read
        const char *error;  // start of the message shown, null for none
    };
    // A one-letter prefix is a drive and stays in the name. A longer one names a variable holding
    // directories, tried in order: with ETC as d1;d2 the file in d1 wins, then d2, and then the
    // name as written. A plain relative name is taken from the directory of the context's file, so
    // x.dlg named in p/q/main.dlg is p/q/x.dlg. A local file may not name a file on a server, even
    // when that file exists.
    const Case cases[] = {
        {"", "C:/x.dlg", {"C:/x.dlg"}, "C:/x.dlg", nullptr},
        {"", "C:x.dlg", {"C:x.dlg"}, "C:x.dlg", nullptr},
        {"", "ETC:/x.dlg", {"ETC:/x.dlg"}, "ETC:/x.dlg", nullptr},
        {"", "ETC:sub/x.dlg", {"d1/sub/x.dlg", "d2/sub/x.dlg"}, "d1/sub/x.dlg", nullptr},
        {"", "ETC:sub/x.dlg", {"d2/sub/x.dlg"}, "d2/sub/x.dlg", nullptr},
        {"", "ETC:sub/x.dlg", {"ETC:sub/x.dlg"}, "ETC:sub/x.dlg", nullptr},
        {"p/q/main.dlg", "x.dlg", {"p/q/x.dlg"}, "p/q/x.dlg", nullptr},
        {"main.dlg", "x.dlg", {"x.dlg"}, "x.dlg", nullptr},
        {"p/main.dlg", "/abs/x.dlg", {"/abs/x.dlg"}, "/abs/x.dlg", nullptr},
        {"p/main.dlg", "$TOP/x.dlg", {"/top/x.dlg"}, "/top/x.dlg", nullptr},
        {"", "$HOME/x.dlg", {}, nullptr, "Environment variable not defined:\nHOME"},
        {"", "$/x.dlg", {}, nullptr, "Bad environment variable:\n$/x.dlg"},
        {"", "NOPE:x.dlg", {}, nullptr, "Environment variable not defined:\nNOPE"},
        {"", "EMPTY:x.dlg", {}, nullptr, "Environment variable not defined:\nEMPTY"},
        {"/home/a.dlg", "srv://x.dlg", {"srv://x.dlg"}, nullptr, "A local file cannot name"},
        {"", "srv://x.dlg", {"srv://x.dlg"}, "srv://x.dlg", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.context) + " + " + c.name);
        m_host.files.clear();
        m_host.reads.clear();
        m_host.boxes.clear();
        m_host.env = {{"ETC", "d1;d2"}, {"TOP", "/top"}, {"EMPTY", ""}};
        for (const char *file : c.files)
            m_host.files[file] = "text";
        // Needed for each case because a successful OpenFile puts the path it read into this same
        // field, and the next relative name would be resolved against it.
        SetContextName(c.context);
        int result = m_ctx.OpenFile(&m_ctx, c.name);
        EXPECT_EQ(result, c.read ? 0 : -1);
        if (c.read) {
            ASSERT_FALSE(m_host.reads.empty());
            EXPECT_EQ(m_host.reads.back(), c.read);
            EXPECT_STREQ(m_ctx.file_name, c.read);
            EXPECT_EQ(std::string(m_ctx.data, m_ctx.length), "text");
            m_ctx.CloseFile(&m_ctx);
            EXPECT_EQ(m_ctx.data, nullptr);
        }
        if (c.error) {
            ASSERT_EQ(m_host.boxes.size(), 1u);
            // Finding the text at position 0 means that the message starts with it; what follows
            // is not checked.
            EXPECT_EQ(m_host.boxes[0].rfind(c.error, 0), 0u) << m_host.boxes[0];
        }
    }
}

// A file that a file names is the plug-in's to word (or skip, when optional); the file a
// document opens is read, so that the file layer shows why it cannot be.
TEST_F(LoadTest, OpenFileLeavesAMissingNestedFileToThePlugIn)
{
    m_ctx.nesting = 1;
    EXPECT_EQ(m_ctx.OpenFile(&m_ctx, "missing.inc"), -1);
    EXPECT_TRUE(m_host.reads.empty());
    EXPECT_TRUE(m_host.boxes.empty());
    m_ctx.nesting = 0;
    EXPECT_EQ(m_ctx.OpenFile(&m_ctx, "missing.dlg"), -1);
    // The host lists a path before it looks for the file, so this shows that the read was really
    // tried.
    EXPECT_EQ(m_host.reads, std::vector<std::string>{"missing.dlg"});
}

TEST_F(LoadTest, OpenFileRefusesLongNamesAndAppliesCapabilities)
{
    // A variable name of 80 characters is too long in both spellings. The message for the prefix
    // form quotes it whole, while the one for the dollar form cuts it to 79.
    std::string prefix(80, 'E');
    EXPECT_EQ(m_ctx.OpenFile(&m_ctx, (prefix + ":x").c_str()), -1);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], "Environment variable name is too long:\n" + prefix);
    std::string var(80, 'V');
    EXPECT_EQ(m_ctx.OpenFile(&m_ctx, ("$" + var).c_str()), -1);
    EXPECT_EQ(m_host.boxes.back(), "Bad environment variable:\n" + var.substr(0, 79));
    EXPECT_EQ(m_ctx.OpenFile(&m_ctx, std::string(1100, 'n').c_str()), -1);
    EXPECT_EQ(m_host.boxes.back().rfind("File name is too long", 0), 0u);

    m_host.files["a.dlg"] = "A";
    m_host.files["b.dlg"] = "B";
    // Both values have to be set before the file is opened, as OpenFile is what carries them over
    // to the root and its constant table.
    m_ctx.capabilities = 0x3B;
    m_ctx.load_word = 1;
    ASSERT_EQ(m_ctx.OpenFile(&m_ctx, "a.dlg"), 0);
    ASSERT_EQ(m_ctx.OpenFile(&m_ctx, "b.dlg"), 0) << "the first buffer is freed, not leaked";
    EXPECT_EQ(std::string(m_ctx.data), "B");
    EXPECT_TRUE(m_model.root.Test(DlgRoot::F_CASE | DlgRoot::F_ALL_DIALOGS | DlgRoot::F_CAPS20));
    EXPECT_EQ(m_model.root.consts.flags, DlgConstTable_CASE | DlgConstTable_REDEFINE);
    EXPECT_EQ(m_model.root.load_word, 1u);
    // A copy shares the buffer; closing the copy leaves the original's text alone.
    pload copy = m_ctx;
    copy.CloseFile(&copy);
    EXPECT_EQ(std::string(m_ctx.data), "B");
}

TEST_F(LoadTest, TextLinesJoinAndCountBlanks)
{
    m_ctx.line = 1;
    // The line number does not change between these two calls, so the second piece is appended to
    // the first entry.
    m_ctx.AddTextLine(&m_ctx, "# one", 0);
    m_ctx.AddTextLine(&m_ctx, " more", 0);
    for (int blank = 2; blank <= 4; ++blank) {
        m_ctx.line = blank;
        // Blank lines make no entries of their own. The three of them are counted and handed to
        // the next text, which is why the second entry has blanks 3.
        m_ctx.AddTextLine(&m_ctx, "", 1);
    }
    m_ctx.line = 5;
    m_ctx.AddTextLine(&m_ctx, "# two", 0);
    m_ctx.line = 6;
    // A depth above 0 means that the text stands inside an object, which adds
    // DlgTextLine_IN_OBJECT to the third entry's flags.
    m_ctx.depth = 1;
    m_ctx.AddTextLine(&m_ctx, "# three", 0);
    DlgTextLine *first = m_model.root.text_lines.head;
    ASSERT_TRUE(first && first->next && first->next->next);
    EXPECT_EQ(first->text, "# one more");
    EXPECT_EQ(first->flags, 0u);
    EXPECT_EQ(first->next->text, "# two");
    EXPECT_EQ(first->next->blanks, 3);
    EXPECT_EQ(first->next->flags, unsigned(DlgTextLine_FOLLOWS));
    EXPECT_EQ(first->next->next->flags, unsigned(DlgTextLine_FOLLOWS | DlgTextLine_IN_OBJECT));
    EXPECT_EQ(m_ctx.AddTextLine(&m_ctx, nullptr, 0), -1);
}

TEST_F(LoadTest, BeginObjectChecksParentAndNesting)
{
    m_ctx.line = 3;
    DlgObject *dlg = Begin("Dlg");
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->Test(DlgObject::F_REAL | DlgObject::F_VISIBLE));
    EXPECT_EQ(dlg->first_line, 3);
    EXPECT_EQ(m_model.doc.tree.added, 1);
    DlgObject *plain = Begin("Dlg.Plain", dlg, 0);
    ASSERT_TRUE(plain);
    // The path is 100 characters long. The message below quotes its first 80, so a long path from
    // a file cannot make the box grow without bound.
    const std::string long_path = "Dlg.Plain." + std::string(90, 'c');
    EXPECT_EQ(Begin(long_path.c_str(), plain), nullptr);
    ASSERT_EQ(m_host.questions.size(), 0u) << "no file named: a plain box";
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0],
              "Unable to create new object:\nParent object cannot contain child objects.\n"
              "Path=\"" +
                  long_path.substr(0, 80) + "\"");
    // EndObject finds the object by its path, and a path that no object has is an error.
    EXPECT_EQ(m_ctx.EndObject(&m_ctx, "Dlg.Plain"), 0);
    EXPECT_EQ(m_ctx.EndObject(&m_ctx, "Dlg.None"), -1);

    // Objects from a nested file serve as templates: they are not real, get no source line and no
    // node in the tree view.
    m_ctx.nesting = 1;
    DlgObject *tmpl = Begin("Tmpl");
    ASSERT_TRUE(tmpl);
    EXPECT_FALSE(tmpl->Test(DlgObject::F_REAL));
    EXPECT_EQ(tmpl->first_line, 0);
    EXPECT_EQ(m_model.doc.tree.added, 2) << "Dlg and Plain only";

    // The handle points at no object, so it has to be refused by its value alone; reading through
    // it would crash the test.
    hndl forged{reinterpret_cast<void *>(0x1234)};
    create_info info{};
    info.name = "X";
    info.path = "X";
    info.parent = forged;
    EXPECT_EQ(m_ctx.BeginObject(&m_ctx, &info), nullptr);
    info.parent.data = dlg;
    info.tmpl.data = dlg;
    EXPECT_EQ(m_ctx.BeginObject(&m_ctx, &info), nullptr) << "a copy of its own parent";
}

TEST_F(LoadTest, ErrorAsksToEditTheSourceWhenAFileAndLineAreKnown)
{
    // The context has neither file name nor line yet, so there is no source to offer and the
    // message goes into a plain box.
    m_ctx.Error(&m_ctx, "plain %d", 1);
    EXPECT_EQ(m_host.boxes, std::vector<std::string>{"plain 1"});
    SetContextName("dir/a.dlg");
    m_ctx.line = 7;
    // The Yes answer is what stores the file and line for the editor.
    m_host.answer_yes = true;
    m_ctx.Error(&m_ctx, "Bad %s", "thing");
    ASSERT_EQ(m_host.questions.size(), 1u);
    EXPECT_EQ(m_host.questions[0],
              "dir/a.dlg, line 7:\nBad thing\n\nDo you want to edit the source code?");
    EXPECT_TRUE(DlgLoad_SourceToEdit().set);
    EXPECT_EQ(DlgLoad_SourceToEdit().name, "dir/a.dlg");
    EXPECT_EQ(DlgLoad_SourceToEdit().line, 7);
    // While a program document is opening no question is asked, but the message still says where
    // the error is.
    m_host.prog_doc_opening = true;
    m_ctx.Error(&m_ctx, "while a program opens");
    EXPECT_EQ(m_host.boxes.back(), "dir/a.dlg, line 7:\nwhile a program opens");
}

TEST_F(LoadTest, SetPropertyRasterAndGeometry)
{
    // From here on the calls count as edits outside a load. They mark the document as modified,
    // and a change of template is refused.
    m_scope.reset();
    m_scope.emplace(m_model.root, m_host, false);
    DlgAnchor &anchor = m_model.NewDialog("Dlg", {0, 0, 200, 100});
    DlgObject &obj = m_model.NewChild(*anchor.root_obj, "Obj", {10, 10, 60, 30});
    std::int32_t four = 4;
    // The same request is made of both objects: the child cannot contain others and so has no
    // raster to set, while the dialog takes it.
    attr_info raster{};
    raster.raster_x = &four;
    EXPECT_EQ(Set(&obj, raster), -1);
    EXPECT_EQ(m_host.boxes.back(),
              "Unable to set raster properties for a non-container object.\nPath=\"P\"");
    EXPECT_EQ(Set(anchor.root_obj, raster), 0);
    EXPECT_EQ(anchor.root_obj->GetRasterX(), 4);

    // Width and the distance from the right edge give x: 200 - 20 - 50.
    std::int32_t width = 50, right = 20;
    attr_info geometry{};
    geometry.width = &width;
    geometry.xright = &right;
    EXPECT_EQ(Set(&obj, geometry), 0);
    EXPECT_EQ(obj.GetRect().x, 130);
    EXPECT_EQ(obj.GetRect().w, 50);
    EXPECT_TRUE(m_model.doc.modified);

    std::int32_t wide = 500;
    // With the width no longer given, the left edge stays at 130 and the width has to follow from
    // xright. Otherwise the width would be kept and x worked out, as in the case above.
    obj.flags &= ~DlgObject::F_WIDTH;
    attr_info only_right{};
    only_right.xright = &wide;
    EXPECT_EQ(Set(&obj, only_right), -1) << "width 200 - 130 - 500 is negative";
    EXPECT_EQ(m_host.boxes.back(), "Unable to set negative object dimension.\nPath=\"P\"");

    DlgObject &other = m_model.NewChild(*anchor.root_obj, "Other", {});
    attr_info tmpl{};
    tmpl.tmpl.data = &other;
    EXPECT_EQ(Set(&obj, tmpl), -1) << "a template outside a load";
    EXPECT_NE(m_host.boxes.back().find("template"), std::string::npos);
    // The attributes are empty, so the handle is the one thing that can make this call fail. It
    // points at an integer, not at an object of the tree.
    EXPECT_EQ(Set(reinterpret_cast<DlgObject *>(&four), attr_info{}), -1) << "forged handle";
}

TEST_F(LoadTest, SetPropertyOutsideALoadRedrawsTheNodeOfANewNameOrVisibility)
{
    m_scope.reset();
    m_scope.emplace(m_model.root, m_host, false);
    DlgAnchor &anchor = m_model.NewDialog("Dlg", {0, 0, 200, 100});
    DlgObject &obj = m_model.NewChild(*anchor.root_obj, "Obj", {10, 10, 60, 30});
    const std::int32_t hidden = 0;
    const std::int32_t shown = 1;
    struct Case {
        const char *what;
        attr_info info;
        int redrawn;
    };
    attr_info named{};
    named.name = "Renamed";
    attr_info text{};
    text.text = "Caption";
    attr_info hide{};
    hide.visible = &hidden;
    attr_info show{};
    show.visible = &shown;
    // The cases run on one object and build on each other. Hiding it a second time changes nothing
    // and redraws nothing, and showing it works because it is hidden by then. The text is not part
    // of the node, so a new caption leaves the tree alone.
    const Case cases[] = {
        {"name", named, 1},        {"text", text, 0}, {"hide", hide, 1},
        {"hidden again", hide, 0}, {"show", show, 1},
    };
    for (const Case &c : cases) {
        m_model.doc.tree.redrawn = 0;
        EXPECT_EQ(Set(&obj, c.info), 0) << c.what;
        EXPECT_EQ(m_model.doc.tree.redrawn, c.redrawn) << c.what;
    }
    EXPECT_EQ(obj.name, "Renamed");
    EXPECT_TRUE(obj.Test(DlgObject::F_VISIBLE));
}

TEST_F(LoadTest, SetPropertyStoresValuesInFileOrder)
{
    m_ctx.line = 1;
    DlgObject *dlg = Begin("Dlg");
    prop_val text{VAL_STRING, {}};
    // The value structure has a pointer to non-const characters, hence the cast.
    text.value.str = const_cast<char *>("Hi");
    attr_info info{};
    info.def = &m_model.doc.plugin.Def("caption");
    info.value = &text;
    // The property keeps the line at which it was set, 2, and not that of its object, 1; this is
    // what the order in the file can be restored from.
    m_ctx.line = 2;
    ASSERT_EQ(Set(dlg, info), 0);
    DlgProp *prop = dlg->props.Find("caption", -1);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->line, 2);
    EXPECT_EQ(prop->Val().Str(), "Hi");
    EXPECT_FALSE(m_model.doc.modified) << "a load marks nothing";
    // The definition of caption wants a string, so an integer is refused and not converted.
    prop_val number{VAL_INT, {}};
    info.value = &number;
    EXPECT_EQ(Set(dlg, info), -1);
    EXPECT_EQ(m_host.boxes.back(), "Property data type mismatch:\nPath=\"P\"");
}

TEST_F(LoadTest, FindObjectAndPropertyDefinitions)
{
    DlgObject *dlg = Begin("Dlg");
    DlgObject *child = Begin("Dlg.Kid", dlg);
    // With a null owner the name is a full path from the top. With an owner it is the name of a
    // direct child, so a dotted one finds nothing.
    hndl parent{dlg};
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.Kid", nullptr), child);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "kid", &parent), child) << "without regard to case";
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.Kid", &parent), nullptr) << "a dotted name";
    m_model.root.flags |= DlgRoot::F_CASE;
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "kid", &parent), nullptr);

    prop_def out{};
    // The result is 1 when no definition is found, 0 when one was copied out, and -1 for a bad
    // handle.
    EXPECT_EQ(m_ctx.GetPropertyDef(&m_ctx, hndl{child}, "caption", &out), 1);
    m_model.SetString(*dlg, "caption", "x");
    EXPECT_EQ(m_ctx.GetPropertyDef(&m_ctx, hndl{child}, "caption", &out), 1) << "not on a template";
    DlgProp *entry = dlg->props.Find("caption", -1);
    // The first caption entry has no lookup flag, so a second one with PDEF_LOOKUP is added. The
    // search goes along the template chain and not up to the parent, so the child finds it once
    // the dialog is made its template.
    DlgPropDef flagged(entry->Def().Def());
    flagged.SetFlags(PDEF_LOOKUP);
    DlgProp *lookup = dlg->props.NewEntry(flagged.Def());
    lookup->SetValue(PropVal::String("y"), -1);
    child->SetTemplate(dlg);
    EXPECT_EQ(m_ctx.GetPropertyDef(&m_ctx, hndl{child}, "caption", &out), 0);
    EXPECT_STREQ(out.name, "caption");
    EXPECT_EQ(m_ctx.GetPropertyDef(&m_ctx, hndl{nullptr}, "caption", &out), -1);
}

// Lookups are remembered during a load; an answer never outlives its object or misses a
// child linked some other way.
TEST_F(LoadTest, RememberedLookupsFollowTheTree)
{
    DlgObject *dlg = Begin("Dlg");
    hndl parent{dlg};
    auto find = [&](const char *path, const hndl *owner) {
        return m_ctx.FindObject(&m_ctx, path, owner);
    };
    // The failed lookup comes first on purpose: a remembered miss has to be dropped when A is
    // created, or the next search would still answer null.
    EXPECT_EQ(find("A", &parent), nullptr);
    DlgObject *a = Begin("Dlg.A", dlg);
    EXPECT_EQ(find("a", &parent), a);
    EXPECT_EQ(find("Dlg.A", nullptr), a);
    delete a;
    EXPECT_EQ(find("a", &parent), nullptr);
    EXPECT_EQ(find("Dlg.A", nullptr), nullptr);
    // The pointer is passed on after its object is gone, so the check has to compare it with the
    // live objects and may not read through it.
    EXPECT_EQ(m_ctx.GetClassData(&m_ctx, hndl{a}), nullptr) << "a freed handle is refused";
    // The constructor links this child without BeginObject, so the lookup cannot rely on what the
    // callbacks have noted.
    auto *b = new DlgObject(dlg->anchor, dlg, DlgObject::LINK_FIRST, "B");
    EXPECT_EQ(find("b", &parent), b);
    EXPECT_EQ(find("Dlg.B", nullptr), b);

    // An answer just given does not hold past a rename or an unlink of its object.
    DlgObject *c = Begin("Dlg.C", dlg);
    EXPECT_EQ(find("Dlg.C", nullptr), c);
    ASSERT_TRUE(c->SetName("D"));
    EXPECT_EQ(find("Dlg.C", nullptr), nullptr);
    EXPECT_EQ(find("Dlg.D", nullptr), c);
    EXPECT_EQ(m_ctx.GetClassData(&m_ctx, hndl{c}), &dlgfake::kDialogClass);
    c->Unlink();
    EXPECT_EQ(m_ctx.GetClassData(&m_ctx, hndl{c}), nullptr) << "out of the tree";
    EXPECT_EQ(find("Dlg.D", nullptr), nullptr);
    // The unlinked object is no longer reached from the tree, so the test frees it.
    delete c;
}

// A child renamed by its file (a name attribute) is found under its new name, so that the
// plug-in's check for a second child of that name sees it, and no longer under the old one.
TEST_F(LoadTest, AChildRenamedWhileLoadingIsFoundByItsNewName)
{
    DlgObject *dlg = Begin("Dlg");
    hndl parent{dlg};
    DlgObject *a = Begin("Dlg.A", dlg);
    // This lookup puts an answer for A in memory, so that the rename has something to make stale.
    ASSERT_EQ(m_ctx.FindObject(&m_ctx, "A", &parent), a);
    attr_info rename{};
    rename.name = "B";
    ASSERT_EQ(Set(a, rename), 0);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "B", &parent), a);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "A", &parent), nullptr);
}

// An object made from a temporary template (an import's own object) is no temporary object,
// nor are its parts: the purge at the import's end keeps it whole.
TEST_F(LoadTest, AnObjectMadeFromATemporaryTemplateOutlivesThePurge)
{
    DlgObject *tmpl = Begin("T", nullptr, CREATE_CONTAINER | CREATE_TEMPORARY);
    // The part is temporary as well, so a copy that took the flags along would lose X.P in the
    // purge even if X itself were kept.
    Begin("T.P", tmpl, CREATE_TEMPORARY);
    create_info info{};
    info.name = "X";
    info.path = "X";
    info.tmpl.data = tmpl;
    ASSERT_NE(m_ctx.BeginObject(&m_ctx, &info), nullptr);
    m_ctx.Purge(&m_ctx);
    // Looked up afresh by name, since a pointer kept from before the purge would dangle if the
    // object had been removed.
    DlgObject *made = m_model.root.FindObject("X");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->Test(DlgObject::F_TEMPORARY));
    ASSERT_NE(m_model.root.FindObject("X.P"), nullptr);
    EXPECT_FALSE(m_model.root.FindObject("X.P")->Test(DlgObject::F_TEMPORARY));
}

// The answer for a path is the object created last under it, and never one whose names do
// not spell it.
TEST_F(LoadTest, RememberedPathsGoToTheObjectThatSpellsThemLast)
{
    DlgObject *dlg = Begin("Dlg");
    DlgObject *first = Begin("Dlg.A", dlg);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.A", nullptr), first);
    // Both objects have the same name and parent. The exact spelling just created answers with the
    // newer one, while a spelling not seen before searches the tree and meets the older one first.
    DlgObject *second = Begin("Dlg.A", dlg);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.A", nullptr), second);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "dlg.a", nullptr), first) << "a new spelling looks again";

    create_info info{};
    info.name = "Named";
    // The path disagrees with the name on purpose. The object must be found as Dlg.Named, which
    // its names spell, and neither FindObject nor EndObject may accept the path given here.
    info.path = "Dlg.Other";
    info.parent.data = dlg;
    info.classrec = &dlgfake::kDialogClass;
    DlgObject *named = static_cast<DlgObject *>(m_ctx.BeginObject(&m_ctx, &info));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.Other", nullptr), nullptr);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.Named", nullptr), named);
    EXPECT_EQ(m_ctx.EndObject(&m_ctx, "Dlg.Other"), -1);

    // A parent found under a name it no longer has spells no path for its new children.
    ASSERT_EQ(m_ctx.FindObject(&m_ctx, "Dlg", nullptr), dlg);
    ASSERT_TRUE(dlg->SetName("Renamed"));
    DlgObject *late = Begin("Dlg.Late", dlg);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.Late", nullptr), nullptr);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Renamed.Late", nullptr), late);
}

// A path is walked down by the names of its parts; where the first of two namesakes does not
// lead on, the one that does is found, as a search of the tree finds it.
TEST_F(LoadTest, APathThroughTheSecondOfTwoNamesakesIsFound)
{
    DlgObject *dlg = Begin("Dlg");
    DlgObject *first = Begin("Dlg.A", dlg);
    DlgObject *second = Begin("Dlg.A", dlg);
    // X hangs under the second A, so a walk that settled on the first A would find no X there. It
    // has to go on to the namesake before it gives up.
    DlgObject *inner = Begin("Dlg.A.X", second);
    DlgObject *deep = Begin("Dlg.A.X.Y", inner);
    // Spellings no recent answer holds, so that each is looked up.
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "dlg.a", nullptr), first);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "dlg.a.x", nullptr), inner);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "DLG.A.X.Y", nullptr), deep);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.A.Z", nullptr), nullptr);
    EXPECT_EQ(m_ctx.FindObject(&m_ctx, "Dlg.A.X.Y.Z", nullptr), nullptr);
}

TEST_F(LoadTest, ConstantsAndFonts)
{
    // ONE is defined twice below with different values, so redefinition is switched on first.
    m_model.root.consts.flags = DlgConstTable_REDEFINE;
    prop_val one{VAL_INT, {}};
    one.value.num = 1;
    m_ctx.line = 4;
    ASSERT_EQ(m_ctx.DefineSymbol(&m_ctx, 3, "ONE", &one, -1, 0), 0);
    prop_val out{};
    std::int32_t handle = m_ctx.FindSymbol(&m_ctx, 3, "ONE", &out);
    EXPECT_GE(handle, 0);
    EXPECT_EQ(out.value.num, 1);
    EXPECT_EQ(m_model.root.consts.FindByHandle(handle)->line, 4);
    one.value.num = 2;
    // The last argument, now 1, marks the new definition as temporary.
    ASSERT_EQ(m_ctx.DefineSymbol(&m_ctx, 3, "ONE", &one, -1, 1), 0);
    EXPECT_TRUE(m_model.root.consts.FindByName(3, "ONE")->flags & DlgConst_TEMPORARY);
    EXPECT_EQ(m_ctx.FindSymbol(&m_ctx, 3, "TWO", &out), -1);
    EXPECT_EQ(m_ctx.DefineSymbol(&m_ctx, 3, nullptr, &one, -1, 0), -1);

    font_info font{};
    font.size = -1;
    font.spec = const_cast<char *>("10.Mono");
    ASSERT_EQ(m_ctx.CreateFont(&m_ctx, &font, 0), 0);
    // The reference font sets the root raster: the width of its character cell becomes raster_x.
    // CreateFont has filled in both the id used here and that width.
    EXPECT_EQ(m_ctx.SetReferenceFont(&m_ctx, font.id, nullptr, nullptr), 0);
    EXPECT_EQ(m_model.root.raster_x, font.cellw);
    EXPECT_EQ(m_ctx.SetReferenceFont(&m_ctx, 9999, nullptr, nullptr), -1);
    EXPECT_EQ(m_host.boxes.back(), "Reference font not found");
    font_info forged{};
    // The font handle points at the structure itself, which is no font of the model, so the call
    // is refused.
    forged.font = &forged;
    EXPECT_EQ(m_ctx.CreateFont(&m_ctx, &forged, 0), -1);
}

// A plain test without the fixture, whose constructor would open a scope. The context has its
// callbacks, yet they return -1, and a null context is refused in the same way. Error returns
// nothing, so there it is enough that the call comes back.
TEST(LoadOutside, CallbacksOutsideAnOperationAreRefused)
{
    pload ctx;
    DlgLoad_InitContext(ctx);
    EXPECT_EQ(ctx.OpenFile(&ctx, "x"), -1);
    EXPECT_EQ(ctx.AddTextLine(&ctx, "x", 0), -1);
    EXPECT_EQ(ctx.OpenFile(nullptr, "x"), -1);
    ctx.Error(nullptr, "x");
}

}  // namespace
