/*
 * Drives DlgFileDoc through opening, importing, saving, auto-saving and closing, then through the
 * plug-in's callbacks into its objects. Ordinary files are strings in the map FakeDocUi::files,
 * and the same fake supplies the answers to questions and keeps titles, status lines and recent
 * names for the checks. Auto-save copies are the exception: they are real files in a temporary
 * folder. A test normally fills the map, makes a document with MakeDoc, opens it and compares both
 * the document and what the ui recorded.
 */
#include "dialog/DlgFileDoc.h"

#include <gtest/gtest.h>

#include <memory>

#include "DlgDocFakes.h"
#include "DlgDump.h"
#include "DlgFakes.h"
#include "DlgLoadFakes.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPluginHost.h"
#include "temp_dir.h"

namespace {

using dlgfake::FakeDocUi;

// The round trip compares the saved text with this one byte for byte, so the comment line,
// indentation and quotes have to be just what the writer produces. The 100x50 dialog also stays
// under the 400x300 limit, so saving it raises no size question.
constexpr const char *kSmall = "# top\n"
                               "dialog Main Dialog\n"
                               "  width = 100\n"
                               "  height = 50\n"
                               "  child Ok Button\n"
                               "    caption = \"OK\"\n"
                               "  end\n"
                               "end\n";

class FileDocTest : public ::testing::Test {
protected:
    // Called for its effect alone, the result is dropped; MakeDoc asks for the same plug-in again.
    FileDocTest() { dlgfake::TestPlugin(); }

    // Ties a document and its ui together in both directions: the document is built on the ui, and
    // the ui gets a raw pointer back. The caller owns the document, and a second call with the
    // same ui repoints it to the newer one.
    std::unique_ptr<DlgFileDoc> MakeDoc(FakeDocUi &with)
    {
        auto doc = std::make_unique<DlgFileDoc>(with, m_metrics, dlgfake::TestPlugin(), m_master);
        with.doc = doc.get();
        return doc;
    }
    // /d/a.tdlg opened and changed, its auto-save copies going to 'autosave'.
    std::unique_ptr<DlgFileDoc> ChangedDoc(const std::string &autosave)
    {
        // This changes the configuration shared by the documents of the fixture, so a later call
        // in the same test replaces the folder.
        m_master.general.autoSaveLocation = autosave;
        m_ui.files["/d/a.tdlg"] = kSmall;
        auto doc = MakeDoc(m_ui);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(doc->Open("/d/a.tdlg", true));
        // Opening leaves the document unmodified, and an auto-save is wanted just after a change,
        // so the flag is set by hand.
        doc->SetModifiedFlag(true);
        return doc;
    }

    dlgfake::StubMetrics m_metrics;
    Config m_master;
    FakeDocUi m_ui;
};

TEST_F(FileDocTest, AdjustFileNameGivesTheFileTypesExtension)
{
    auto doc = MakeDoc(m_ui);
    doc->SetPluginFileType(&dlgfake::TestType(0));
    // Another file type's extension is replaced, a missing one or a bare dot is completed, and the
    // right one is recognised in either case and left as typed. An extension that belongs to no
    // type counts as part of the name: d/a.x becomes d/a.x.tdlg.
    const std::pair<const char *, const char *> cases[] = {
        {"a.tform", "a.tdlg"}, {"a", "a.tdlg"},         {"a.", "a.tdlg"},
        {"a.TDLG", "a.TDLG"},  {"d/a.x", "d/a.x.tdlg"},
    };
    for (const auto &[in, out] : cases) {
        std::string path = in;
        doc->AdjustFileName(path);
        EXPECT_EQ(path, out);
    }
    // Null must not leave the document without a file type.
    doc->SetPluginFileType(nullptr);
    EXPECT_EQ(doc->FileType(), &dlgfake::TestType(0));
}

TEST_F(FileDocTest, OpenAndSaveRoundTrip)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    auto doc = MakeDoc(m_ui);
    ASSERT_TRUE(doc->Open("/d/a.tdlg", true));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Path(), "/d/a.tdlg");
    EXPECT_EQ(m_ui.title, "a.tdlg");
    EXPECT_EQ(m_ui.recent, std::vector<std::string>{"/d/a.tdlg"});
    ASSERT_TRUE(doc->Root().FindObject("Main.Ok"));
    EXPECT_EQ(doc->Root().FindObject("Main")->GetRect().w, 100);

    // Nothing has really changed, so the flag is what gives the save something to do, and the text
    // written can be compared with the text read.
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(doc->SaveIfModified());
    EXPECT_EQ(m_ui.files["/d/a.tdlg"], kSmall) << "what was read is written back";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_ui.status.back(), "\"/d/a.tdlg\" saved.");

    m_ui.commit_ok = false;
    // The new name makes the text to be saved differ from kSmall; otherwise the last check could
    // not tell an untouched file from a replaced one.
    doc->Root().FindObject("Main.Ok")->SetName("Cancel");
    EXPECT_FALSE(doc->Save(&doc->Path()));
    EXPECT_EQ(m_ui.status.back(), "\"/d/a.tdlg\": Failed to save file.");
    EXPECT_EQ(m_ui.files["/d/a.tdlg"], kSmall) << "the old file stays";
}

TEST_F(FileDocTest, ImportedFileBecomesAModifiedDocumentInTheSavingType)
{
    m_ui.files["/d/x.tform"] = "field Name 20 1\nfield City 30 1\n";
    PluginID &plugin = dlgfake::TestPlugin();
    plugin.OpenDocument(nullptr, nullptr);  // no host: only the file type is taken
    auto doc = MakeDoc(m_ui);
    // Type 1 is the type the file is read as. After the import the document has type 0 and a .tdlg
    // path, so a later save cannot overwrite the source in the wrong format.
    doc->SetPluginFileType(&dlgfake::TestType(1));
    ASSERT_TRUE(doc->Open("/d/x.tform", true));
    EXPECT_EQ(doc->Path(), "/d/x.tdlg");
    EXPECT_EQ(m_ui.title, "x.tdlg");
    // The recent list gets the file that was read, not the new path, under which nothing has been
    // saved yet.
    EXPECT_EQ(m_ui.recent, std::vector<std::string>{"/d/x.tform"});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->FileType(), &dlgfake::TestType(0));
    EXPECT_TRUE(doc->Root().FindObject("Untitled1.City"));
}

TEST_F(FileDocTest, OpeningAnOpenFileActivatesIt)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    auto first = MakeDoc(m_ui);
    ASSERT_TRUE(first->Open("/d/a.tdlg", true));
    FakeDocUi other_ui;
    // The second ui has the file too, so the refusal comes from the first document being open, not
    // from a missing file.
    other_ui.files = m_ui.files;
    auto second = MakeDoc(other_ui);
    EXPECT_FALSE(second->Open("/d/a.tdlg", true));
    EXPECT_EQ(other_ui.activated, std::vector<std::string>{"/d/a.tdlg"});
    EXPECT_EQ(second->Root().head, nullptr);
    // The check for an open document comes before any reading.
    EXPECT_TRUE(other_ui.reads.empty());
}

TEST_F(FileDocTest, TooLargeRootAsksAndNoKeepsTheFile)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    auto doc = MakeDoc(m_ui);
    ASSERT_TRUE(doc->Open("/d/a.tdlg", true));
    // The width of 500 is over the limit of 400 while the height of 50 is well within 300: one
    // dimension too large is enough for the question.
    doc->Root().FindObject("Main")->SetRect(0, 0, 500, 50);
    doc->SetModifiedFlag(true);
    m_ui.answer_yes = false;
    EXPECT_FALSE(doc->Save(&doc->Path()));
    ASSERT_EQ(m_ui.questions.size(), 1u);
    EXPECT_EQ(m_ui.questions[0],
              "The size of root object \"Main\"\nexceeds the maximum dimension of "
              "400x300.\nThis could result in run-time problems.\n\nDo you "
              "wish to continue saving this file?");
    // The question comes before a writer is made, so answering No leaves the stored file as it
    // was.
    EXPECT_EQ(m_ui.writers, 0);
    EXPECT_EQ(m_ui.files["/d/a.tdlg"], kSmall);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(FileDocTest, AutoSaveKeepsTheDocumentModifiedAndReplacesItsCopy)
{
    // Declared before the document, so the folder is still there when the document is destroyed
    // and deletes its copy.
    TempDir dir;
    auto doc = ChangedDoc(dir.path());
    ASSERT_TRUE(doc->NeedsAutoSave());
    // Opening may already have reported progress, so the auto-save is compared with the state just
    // before it, not with empty records.
    const std::vector<int> progress = m_ui.progress;
    const int writers = m_ui.writers;
    doc->AutoSave(0xA1);
    // The number passed to AutoSave appears in hexadecimal in the copy's name. The name is kept by
    // value because the next auto-save changes it.
    const std::string first = doc->AutoSaveName();
    EXPECT_EQ(first, dir.path() + "/a.tdlg.A1.AutoSave");
    EXPECT_EQ(read_bytes(first), kSmall);
    EXPECT_EQ(file_mode(first), 0600u) << "a copy is private, whatever the folder";
    EXPECT_EQ(m_ui.writers, writers) << "the copy is local: never through the file layer";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->NeedsAutoSave());
    EXPECT_EQ(m_ui.progress, progress) << "an auto-save shows no progress";

    // The document is still modified, but its copy is current; setting the flag again marks a
    // newer change that the copy lacks.
    doc->SetModifiedFlag(true);
    doc->AutoSave(0xB2);
    EXPECT_EQ(doc->AutoSaveName(), dir.path() + "/a.tdlg.B2.AutoSave");
    EXPECT_FALSE(file_exists(first)) << "the earlier copy is deleted";
    EXPECT_TRUE(file_exists(doc->AutoSaveName()));
    ASSERT_TRUE(doc->Save(&doc->Path()));
    EXPECT_TRUE(doc->AutoSaveName().empty());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{}) << "the save deletes the copy";
}

// At the end of the session the copy is brought up to date (or kept when current), and the
// document's closing, which deletes its copy otherwise, leaves it.
TEST_F(FileDocTest, AtSessionEndTheAutoSaveCopyOutlivesTheDocument)
{
    for (const bool saved_before : {false, true}) {
        SCOPED_TRACE(saved_before ? "copy current" : "no copy yet");
        TempDir dir;
        auto doc = ChangedDoc(dir.path());
        const std::string copy = dir / "a.tdlg.C3.AutoSave";
        // A copy that is current is not written again: the marker stays.
        if (saved_before) {
            ASSERT_TRUE(doc->AutoSave(0xC3));
            write_bytes(copy, "current");
        }
        ASSERT_TRUE(doc->KeepAutoSaveCopy(0xC3));
        doc->SetModifiedFlag(false);  // as the session's end does before closing
        // The closing has to run before the file is read, since deleting the copy is part of it.
        doc.reset();
        EXPECT_EQ(read_bytes(copy), saved_before ? "current" : kSmall);
        EXPECT_EQ(m_ui.files["/d/a.tdlg"], kSmall);
    }
    auto doc = ChangedDoc("");
    EXPECT_FALSE(doc->KeepAutoSaveCopy(0xC3)) << "no auto-save location";
}

TEST_F(FileDocTest, NewDocumentsAreNumberedAndStartFromTheTemplate)
{
    // The template from which new documents take their content, here the dialog Main.
    m_ui.files["/etc/dlp-test.tdlg"] = kSmall;
    auto first = MakeDoc(m_ui);
    ASSERT_TRUE(first->NewDocument("", false));
    EXPECT_EQ(m_ui.title, "Dialog1");
    EXPECT_TRUE(first->Path().empty());
    EXPECT_FALSE(first->IsModified());
    EXPECT_TRUE(first->Root().FindObject("Main"));
    FakeDocUi second_ui;
    second_ui.files = m_ui.files;
    auto second = MakeDoc(second_ui);
    ASSERT_TRUE(second->NewDocument("", false));
    // The number runs on across documents: this one has a ui of its own and still becomes Dialog2.
    EXPECT_EQ(second_ui.title, "Dialog2");
    // Without a path, Save hands a proposed name to the ui and reports false here, as nothing was
    // saved.
    EXPECT_FALSE(second->Save(nullptr));
    EXPECT_EQ(second_ui.save_as, "/save/Dialog2.tdlg");

    FakeDocUi named_ui;
    named_ui.files = m_ui.files;
    auto named = MakeDoc(named_ui);
    // The chosen path is not among the files; it only gives the title and the name proposed on
    // saving, while the content is still the template's. It therefore does not enter the recent
    // list.
    ASSERT_TRUE(named->NewDocument("/d/chosen.tdlg", true));
    EXPECT_EQ(named_ui.title, "chosen.tdlg");
    EXPECT_TRUE(named->Root().Test(DlgRoot::F_READONLY));
    EXPECT_TRUE(named_ui.recent.empty());
    EXPECT_FALSE(named->Save(nullptr));
    EXPECT_EQ(named_ui.save_as, "/d/chosen.tdlg");
}

TEST_F(FileDocTest, AFileWithoutObjectsOffersItsSource)
{
    m_ui.files["/d/empty.tdlg"] = "# nothing here\n";
    m_ui.answer_yes = true;
    auto doc = MakeDoc(m_ui);
    EXPECT_FALSE(doc->Open("/d/empty.tdlg", true));
    ASSERT_EQ(m_ui.questions.size(), 1u);
    EXPECT_EQ(m_ui.questions[0], "This dialog file does not contain any objects:\n"
                                 "\"/d/empty.tdlg\"\n\nDo you want to edit the source code?");
    // The number after the colon is the line to edit; with no parse error to point at, it is 0.
    EXPECT_EQ(m_ui.edited, "/d/empty.tdlg:0");

    FakeDocUi broken_ui;
    // The word the parser rejects is on the second line, which is the line the editor must open
    // at.
    broken_ui.files["/d/bad.tdlg"] = "dialog Main Dialog\n  bogus\n";
    broken_ui.answer_yes = true;
    auto broken = MakeDoc(broken_ui);
    EXPECT_FALSE(broken->Open("/d/bad.tdlg", true));
    EXPECT_EQ(broken_ui.edited, "/d/bad.tdlg:2") << "the error's line";
    FakeDocUi missing_ui;
    auto missing = MakeDoc(missing_ui);
    EXPECT_FALSE(missing->Open("/d/none.tdlg", true));
    EXPECT_EQ(missing_ui.status.back(), "\"/d/none.tdlg\" could not be opened.");
}

TEST_F(FileDocTest, SaveQuery)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    // Nothing is opened at first, so the document has no dialogs and the yes-or-no question
    // applies. Once a file is open, the three-way answer in save_answer decides instead.
    auto doc = MakeDoc(m_ui);
    EXPECT_TRUE(doc->SaveQuery(true)) << "not modified";
    doc->SetModifiedFlag(true);
    EXPECT_FALSE(doc->SaveQuery(true)) << "no dialog: No keeps the document open";
    EXPECT_NE(m_ui.status.back().find("does not contain any dialog objects"), std::string::npos);
    m_ui.answer_yes = true;
    EXPECT_TRUE(doc->SaveQuery(true));
    EXPECT_FALSE(doc->IsModified());

    ASSERT_TRUE(doc->Open("/d/a.tdlg", true));
    doc->SetModifiedFlag(true);
    m_ui.save_answer = DlgAnswer::Cancel;
    EXPECT_FALSE(doc->SaveQuery(true));
    EXPECT_EQ(m_ui.questions.back(), "Save changes to /d/a.tdlg?");
    // No lets the document close and also clears the flag, so the changes are dropped; Cancel
    // keeps it open.
    m_ui.save_answer = DlgAnswer::No;
    EXPECT_TRUE(doc->SaveQuery(true));
    EXPECT_FALSE(doc->IsModified());
}

// A dialog deleted in the editor goes as one undo action holding its root object and the
// dialog itself; in a read-only document it goes without one.
TEST_F(FileDocTest, ARemovedDialogGoesAsOneUndoAction)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    for (bool read_only : {false, true}) {
        // The previous pass's document is gone by now; while it lived, the same path could not be
        // opened again.
        auto doc = MakeDoc(m_ui);
        ASSERT_TRUE(doc->Open("/d/a.tdlg", true, read_only));
        // RemoveDialog is called with the dialog already marked as being removed.
        doc->Root().head->flags |= DlgAnchor::F_REMOVING;
        doc->RemoveDialog(*doc->Root().head);
        EXPECT_EQ(doc->Root().head, nullptr);
        EXPECT_EQ(doc->Root().FindObject("Main"), nullptr);
        EXPECT_TRUE(doc->IsModified());
        std::vector<std::string> records;
        // The walk goes from the oldest item to the newest, so the expected order puts the
        // action's mark last, after the two records it groups.
        for (DlgUndoItem *item = doc->Root().undo_list.head; item; item = item->newer)
            records.push_back(item->IsAction()                           ? "ACTION"
                              : dynamic_cast<DlgUndoItem_OBJECT *>(item) ? "OBJECT"
                              : dynamic_cast<DlgUndoItem_ANCHOR *>(item) ? "ANCHOR"
                                                                         : "?");
        const std::vector<std::string> expected =
            read_only ? std::vector<std::string>{}
                      : std::vector<std::string>{"OBJECT", "ANCHOR", "ACTION"};
        EXPECT_EQ(records, expected);
    }
}

}  // namespace

namespace {

// Finds the plug-in's own caption definition once and keeps it for the whole run, so the reference
// stays valid for the callers.
const prop_def &CaptionDef()
{
    static prop_def def = [] {
        prop_def found{};
        const PluginDesc &desc = *dlgfake::TestPlugin().Plugin();
        // Each call takes the state the last one returned, and 0 ends the list. The loop stops
        // before asking for another definition once the name fits, so found still holds the match.
        for (int state = desc.FirstPropDef("Button", &found);
             state && std::string(found.name) != "caption";)
            state = desc.NextPropDef("Button", state, &found);
        return found;
    }();
    return def;
}

TEST_F(FileDocTest, PluginChangesAndHostCallbacksReachTheLiveObjects)
{
    m_ui.files["/d/a.tdlg"] = kSmall;
    auto doc = MakeDoc(m_ui);
    ASSERT_TRUE(doc->Open("/d/a.tdlg", true));
    DlgObject &ok = *doc->Root().FindObject("Main.Ok");

    // A change goes to the plug-in at nesting 1 and comes back through SetProperty.
    prop_val text{VAL_STRING, {}};
    // The value's pointer is not const, but the text is a literal and must not be written to.
    text.value.str = const_cast<char *>("Fine");
    EXPECT_EQ(doc->SetAttr(ok, "Main.Ok", &CaptionDef(), &text, -1), 0);
    EXPECT_EQ(ok.props.Find("caption", -1)->Val().Str(), "Fine");
    EXPECT_FALSE(doc->IsModified()) << "the property engine marks the change, not the plug-in";

    DlgPluginHost host(nullptr, nullptr);
    prop_val *found = host.FindProp(hndl{&ok}, &CaptionDef());
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->value.str, "Fine");
    EXPECT_EQ(host.FindClassProp(hndl{&ok}, &CaptionDef()), nullptr) << "no class default";
    EXPECT_STREQ(host.GetPropValue(hndl{&ok}, &CaptionDef()), "Fine");
    gui_info gui{};
    std::uint32_t style = 0x40;
    gui.setws = &style;
    EXPECT_EQ(host.SetGuiInfo(hndl{&ok}, &gui), 0);
    EXPECT_EQ(ok.style & 0x40, 0x40u);
    // The address of a plain int stands for a handle that names no object. The host must answer it
    // with null or -1 instead of treating it as a dialog object.
    int forged = 0;
    EXPECT_EQ(host.FindProp(hndl{&forged}, &CaptionDef()), nullptr);
    EXPECT_EQ(host.GetPropValue(hndl{&forged}, &CaptionDef()), nullptr);
    EXPECT_EQ(host.SetGuiInfo(hndl{&forged}, &gui), -1);
    EXPECT_EQ(host.SetGuiInfo(hndl{&ok}, nullptr), -1);
    EXPECT_FALSE(host.OpenDocument(nullptr));

    // Font cells go through the plug-ins' expression evaluator.
    font_info font{};
    font.size = -1;
    font.spec = const_cast<char *>("9.Mono");
    // With a width of 9 this gives 19. It has two operators, more than the form StubEvaluate
    // takes, so the result shows that another evaluator is at work.
    font.wexpr = "w*2+1";
    DlgFont *defined = doc->Root().fonts.Define(font, false);
    ASSERT_TRUE(defined);
    EXPECT_EQ(defined->cellw, 9 * 2 + 1);
}

}  // namespace
