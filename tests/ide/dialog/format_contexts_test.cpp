// The format plug-ins through the editor's real load context, save walk and plug-in
// callbacks: what a user opens and saves in the dialog editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CanonicalFiles.h"
#include "DlgDocHost.h"
#include "DlgDump.h"
#include "DlpModules.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgCreate.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPropRows.h"
#include "dialog/DlgRoot.h"

namespace {

struct FormatCase {
    const char *ident;
    const char *name;
    const char *text;
    bool canonical;  // saves byte for byte as read
};

const FormatCase kCases[] = {
    {"dlp-ascii", "/d/canonical.dlg", kCanonicalAscii, true},
    {"dlp-ascii", "/d/roman8.dlg", "\nDialog Main {\n .text = \"Caf\xC5\"\n}\n", true},
    {"dlp-ascii", "/d/loose.dlg", "Dialog Main{.x=1 Button Ok{.text=\"OK\"}}", false},
    {"dlp-idm", "/d/canonical.idm", kCanonicalIdm, true},
    {"dlp-idm", "/d/loose.idm", "window Main { .x 1; child pushbutton Ok { .text \"OK\"; } }",
     false},
};

class FormatContexts : public ::testing::TestWithParam<FormatCase> {
protected:
    PluginID &Plugin() const { return *PluginID::Find(GetParam().ident); }

    // Opens the bytes under the case's name; the dump, the bytes saved and the messages.
    struct Pass {
        std::string dump, saved;
        std::vector<std::string> messages;
    };
    Pass RoundTrip(const std::string &bytes) const
    {
        DlgDocHost host(Plugin(), 0);
        host.AddFile(GetParam().name, bytes);
        EXPECT_TRUE(host.Open(GetParam().name)) << bytes;
        Pass pass{host.Dump(), host.Save(), host.Messages()};
        return pass;
    }

    DlpModules m_modules;
};

// A canonical file saves as read; any loadable file saves the same from the second save on,
// and what it saves loads into the same model (source line numbers aside, which a loose
// file's layout changes).
TEST_P(FormatContexts, LoadSaveLoadKeepsTheModelAndTheBytes)
{
    const Pass first = RoundTrip(GetParam().text);
    EXPECT_EQ(first.messages, std::vector<std::string>{});
    ASSERT_FALSE(first.saved.empty());
    if (GetParam().canonical) {
        EXPECT_EQ(first.saved, GetParam().text);
    }
    const Pass second = RoundTrip(first.saved);
    const Pass third = RoundTrip(second.saved);
    EXPECT_EQ(second.saved, first.saved);
    EXPECT_EQ(third.dump, second.dump);
    if (GetParam().canonical) {
        EXPECT_EQ(second.dump, first.dump);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FormatContexts, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = info.param.name + 3;
    for (char &ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A reader error is one located message, and the open fails: the file is left as it is. An
// IDM string left open in an application block names the line it began on.
TEST(FormatContextErrors, AReaderErrorNamesItsLineAndTheOpenFails)
{
    const struct {
        const char *ident;
        const char *name;
        const char *text;
        const char *error;
    } cases[] = {
        {"dlp-ascii", "/d/bad.dlg", "Dialog Main {\n .x = \n}\n",
         "/d/bad.dlg, line 3:\nConstant or symbolic value expected"},
        {"dlp-idm", "/d/bad.idm",
         "application App\n{\n  rule void R { s = \"open; }\n}\nwindow Main\n{\n}\n",
         "/d/bad.idm, line 3:\nMissing quote"},
    };
    DlpModules modules;
    for (const auto &c : cases) {
        DlgDocHost host(*PluginID::Find(c.ident), 0);
        host.AddFile(c.name, c.text);
        EXPECT_FALSE(host.Open(c.name)) << c.name;
        const std::vector<std::string> messages = host.Messages();
        ASSERT_EQ(messages.size(), 1U) << c.name;  // one located error, no second box
        EXPECT_EQ(messages.front().rfind(c.error, 0), 0U) << messages.front();
    }
}

// A user first sees the file's first dialog, not the class defaults that a plug-in makes
// before it reads; a file without a dialog offers its source, and a document whose dialogs
// were all removed cannot be saved.
struct FirstDialogCase {
    const char *ident;
    const char *name;
    const char *text;
    const char *first;  // null: the file holds no dialog
};

const FirstDialogCase kFirstDialogCases[] = {
    {"dlp-ascii", "/d/two.dlg", "# top\n\nDialog Main {\n}\nDialog Second {\n}\n", "Main"},
    {"dlp-idm", "/d/two.idm", "// top\n\nwindow Main\n{\n}\nwindow Second\n{\n}\n", "Main"},
    {"dlp-ascii", "/d/none.dlg", "# nothing but a comment\n", nullptr},
    {"dlp-idm", "/d/none.idm", "// nothing but a comment\n", nullptr},
};

TEST(FormatFirstDialog, TheFilesFirstDialogIsShownAndWithoutOneTheSourceIsOffered)
{
    DlpModules modules;
    for (const FirstDialogCase &c : kFirstDialogCases) {
        DlgDocHost host(*PluginID::Find(c.ident), 0);
        host.AddFile(c.name, c.text);
        const bool opened = host.Open(c.name);
        if (!c.first) {
            EXPECT_FALSE(opened) << c.name;
            EXPECT_EQ(host.Messages(),
                      std::vector<std::string>{
                          "This dialog file does not contain any objects:\n\"" +
                          std::string(c.name) + "\"\n\nDo you want to edit the source code?"});
            continue;
        }
        ASSERT_TRUE(opened) << c.name;
        ASSERT_TRUE(host.Opened() && host.Opened()->root_obj) << c.name;
        EXPECT_EQ(host.Opened()->root_obj->name, c.first) << c.name;

        DlgFileDoc &doc = host.Doc();
        doc.RemoveDialog(*host.Opened());
        doc.RemoveDialog(*doc.Root().FirstUserDialog());
        EXPECT_FALSE(doc.SaveQuery(true)) << c.name << ": the question got No";
        ASSERT_FALSE(host.Status().empty()) << c.name;
        EXPECT_EQ(host.Status().back(),
                  std::string(c.name) +
                      " does not contain any dialog objects, unable to save file.");
    }
}

// Objects placed from the class defaults onto a shown dialog, as the editor view places them,
// open again at the size they had when saved.
TEST(FormatPlacedObjects, APlacedObjectOpensAgainAtItsSize)
{
    const struct {
        const char *ident;
        const char *name;
        const char *text;
        std::vector<const char *> defaults;
    } cases[] = {
        {"dlp-ascii",
         "/d/form.dlg",
         "Dialog Main {\n .w = 60\n .h = 20\n}\n",
         {"~Button", "~Edit", "~Group"}},
        {"dlp-idm",
         "/d/form.idm",
         "window Main\n{\n  .w 60;\n  .h 20;\n}\n",
         {"~pushbutton", "~edittext", "~groupbox"}},
    };
    DlpModules modules;
    for (const auto &c : cases) {
        std::vector<DlgCoords> placed;
        std::string saved;
        {
            DlgDocHost host(*PluginID::Find(c.ident), 0);
            host.AddFile(c.name, c.text);
            ASSERT_TRUE(host.Open(c.name)) << c.name;
            DlgRoot &root = host.Doc().Root();
            DlgObject &main = *root.FindObject("Main");
            dlgfake::FakeView view(root, *main.anchor, {0, 0});
            main.anchor->SetView(&view);
            {
                DlgContextScope context(*main.anchor, view.Origin());
                for (const char *name : c.defaults) {
                    DlgObject *tmpl = root.FindObject(name);
                    ASSERT_TRUE(tmpl) << name;
                    DlgObject *copy =
                        DlgCreate_Copy(*tmpl, *main.anchor, &main, host.Doc().Plugin());
                    DlgEdit_StoreCoords(*copy);
                    placed.push_back(copy->GetRect());
                    EXPECT_GT(placed.back().w, 1) << name << ": too narrow to use";
                }
            }
            main.anchor->ViewClosed(&view);
            saved = host.Save();
        }
        DlgDocHost again(*PluginID::Find(c.ident), 0);
        again.AddFile(c.name, saved);
        ASSERT_TRUE(again.Open(c.name)) << saved;
        std::vector<DlgCoords> reopened;
        for (const DlgObject *obj = again.Doc().Root().FindObject("Main")->GetHead(); obj;
             obj = obj->next)
            reopened.push_back(obj->GetRect());
        EXPECT_EQ(reopened, placed) << saved;
    }
}

std::string ShippedFile(const char *name)
{
    const char *source = std::getenv("KEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/etc/" + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every row of the rows, array elements and all.
void EachRow(const std::vector<std::unique_ptr<DlgPropItem>> &rows,
             const std::function<void(DlgPropItem &)> &visit)
{
    for (const std::unique_ptr<DlgPropItem> &row : rows) {
        visit(*row);
        if (auto *group = dynamic_cast<DlgPropContainer *>(row.get()))
            EachRow(group->Children(), visit);
    }
}

// The text a user gives a row: the first of its constants (with the constant), or a value of
// its type.
std::pair<std::string, std::int32_t> SampleValue(DlgObject &obj, const DlgPropItem &row, int n)
{
    const prop_def &def = row.Def()->Def();
    if (const DlgConstGroup *group = def.id > 0 ? obj.Root().consts.Group(def.id) : nullptr)
        if (group->head)
            return {group->head->name, group->head->handle};
    if (def.kind == PKIND_NATIVE && def.native == NATIVE_NAME)
        return {"Named" + std::to_string(n), -1};
    return {def.type == PTYPE_INT ? "1" : "Sample", -1};
}

// A new dialog from each shipped template, with a copy of each class default placed on it as
// the palette places them: the dialog and each object are of a size a user can work with on
// the screen, and every property the list shows takes a value as a user gives it.
TEST(ShippedConfiguration, NewDialogsAndEachClassAreOfUsableSizeAndEveryListedPropertySets)
{
    const struct {
        const char *ident;
        const char *name;
        const char *shipped_template;
    } cases[] = {{"dlp-ascii", "/d/new.dlg", "dlp-ascii.dlg"},
                 {"dlp-idm", "/d/new.idm", "dlp-idm.idm"}};
    constexpr int kMinWidth = 40, kMinHeight = 12, kMinDialogWidth = 200, kMinDialogHeight = 90;
    DlpModules modules;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ident);
        DlgDocHost host(*PluginID::Find(c.ident), 0);
        host.AddFile(c.name, ShippedFile(c.shipped_template));
        ASSERT_TRUE(host.Open(c.name)) << ::testing::PrintToString(host.Messages());
        DlgRoot &root = host.Doc().Root();
        DlgAnchor &anchor = *root.FirstUserDialog();
        DlgObject &dialog = *anchor.root_obj;
        dlgfake::FakeView view(root, anchor, {0, 0});
        anchor.SetView(&view);
        DlgContextScope context(anchor, view.Origin());
        EXPECT_GE(dialog.CanvasRect().Width(), kMinDialogWidth);
        EXPECT_GE(dialog.CanvasRect().Height(), kMinDialogHeight);
        std::vector<std::string> defaults;
        for (const DlgAnchor *a = root.head; a; a = a->next)
            for (DlgObject *obj = a->root_obj; obj; obj = obj->next)
                if (obj->Test(DlgObject::F_CLASSDEFAULT) && !obj->Test(DlgObject::F_MUSTBEROOT))
                    defaults.push_back(obj->name);
        ASSERT_FALSE(defaults.empty());
        int n = 0;
        for (const std::string &name : defaults) {
            SCOPED_TRACE(name);
            DlgObject *tmpl = root.FindObject(name.c_str());
            ASSERT_TRUE(tmpl);
            DlgObject *copy = DlgCreate_Copy(*tmpl, anchor, &dialog, host.Doc().Plugin());
            ASSERT_TRUE(copy);
            EXPECT_GE(copy->CanvasRect().Width(), kMinWidth);
            EXPECT_GE(copy->CanvasRect().Height(), kMinHeight);
            std::vector<std::string> expanded;
            DlgPropRows rows(expanded);
            rows.Build(host.Doc(), *copy);
            dlgfake::RecordingSink sink;
            EachRow(rows.Top(), [&](DlgPropItem &row) {
                if (!row.Def() || !row.IsSet(*copy))
                    return;
                const prop_def &def = row.Def()->Def();
                // A reference to another object: a new dialog has none to name.
                if (def.kind == PKIND_NATIVE && def.native == NATIVE_TEMPLATE)
                    return;
                const auto [text, chdl] = SampleValue(*copy, row, ++n);
                const bool editable = chdl >= 0 || def.id <= 0 || (def.flags & PDEF_PLUS);
                EXPECT_TRUE(editable) << row.Title() << ": no constants to choose from";
                EXPECT_TRUE(row.SetValueText(host.Doc(), *copy, text, chdl, sink))
                    << row.Title() << " = " << text << ": " << ::testing::PrintToString(sink.errors)
                    << " " << ::testing::PrintToString(host.Messages());
            });
        }
        anchor.ViewClosed(&view);
    }
}

}  // namespace
