// The document core headless: titles, text and program files, passwords, compile errors.
#include "editor/ProgDocCore.h"

#include <gtest/gtest.h>

#include "FakeProgDocHost.h"
#include "MsgBoxCapture.h"
#include "charset.h"
#include "temp_dir.h"

namespace {

using LineList = std::vector<std::string>;

// m_host both records what a document reports (build lines, links, boxes, status, progress) and
// supplies the answers it asks for. A test fills in the answers before the call that needs them
// and reads the records after it.
class ProgDocCoreTest : public ::testing::Test {
protected:
    FakeProgDocHost m_host;
    MsgBoxCapture m_fileBoxes;
    TempDir m_dir;
};

TEST_F(ProgDocCoreTest, NewTitlesShareOneCounter)
{
    // The counter belongs to the class, not to a document, so it is reset here to make the numbers
    // independent of titles handed out earlier. The mode picks the word, while the number runs on:
    // Prog1, Text2, Prog3.
    ProgDocCore::ResetTitleCounter();
    EXPECT_EQ(ProgDocCore::NewTitle(CfgFileMode_BinaryPROGv6), "Prog1");
    EXPECT_EQ(ProgDocCore::NewTitle(CfgFileMode_Text_LF), "Text2");
    EXPECT_EQ(ProgDocCore::NewTitle(CfgFileMode_BinaryPROG), "Prog3");
}

TEST_F(ProgDocCoreTest, ProgExtensionCountsInAnyCase)
{
    EXPECT_EQ(ProgDocCore::ModeForName("a.prog"), CfgFileMode_BinaryPROG);
    EXPECT_EQ(ProgDocCore::ModeForName("a.Prog"), CfgFileMode_BinaryPROG);
    EXPECT_EQ(ProgDocCore::ModeForName("a.txt"), CfgFileMode_Text_CRLF);
    // A name without an extension gets ".PROG", a name ending in a dot does not get a second dot,
    // and an extension that already counts keeps its own case.
    for (auto [name, adjusted] :
         {std::pair{"a", "a.PROG"}, {"a.", "a.PROG"}, {"a.prog", "a.prog"}}) {
        std::string path = name;
        ProgDocCore::AdjustFileName(path, CfgFileMode_BinaryPROGv6);
        EXPECT_EQ(path, adjusted);
    }
}

TEST_F(ProgDocCoreTest, LfTextOpensAsModeFiveAndSavesWithLf)
{
    // Blanks at line ends go, so "two  " becomes "two" and the line of two blanks becomes empty.
    // The three empty lines that then end the text shrink to one, which Save does not write out.
    write_bytes(m_dir / "a.txt", "one\ntwo  \n\n  \n\n");
    ProgDocCore doc(m_host);
    ASSERT_TRUE(doc.Open(m_dir / "a.txt", CfgFileMode_Auto, 8));
    // The name alone would mean CR LF, as ModeForName gives for "a.txt", so this mode comes from
    // the separators found in the file.
    EXPECT_EQ(doc.FileMode(), CfgFileMode_Text_LF);
    EXPECT_EQ(PlainLines(doc.Text()), (LineList{"one", "two", ""})) << "one empty line at the end";
    ASSERT_TRUE(doc.Save(m_dir / "b.txt"));
    EXPECT_EQ(read_bytes(m_dir / "b.txt"), "one\ntwo\n");
}

TEST_F(ProgDocCoreTest, OpeningShowsProgressOverTheLinesAndEndsIt)
{
    write_bytes(m_dir / "p.txt", "10 A=1\n20 B=2\n30 END\n");
    ProgDocCore doc(m_host);
    ASSERT_TRUE(doc.Open(m_dir / "p.txt", CfgFileMode_Auto, 8));
    EXPECT_EQ(m_host.progress_text, "Opening " + (m_dir / "p.txt"));
    EXPECT_EQ(m_host.progress_range, ProgDocCore::kOpenProgressRange);
    // One position is reported for each of the three lines, starting at 1.
    EXPECT_EQ(m_host.progress_positions, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FALSE(m_host.progress_shown);
}

TEST(OpenProgress, CountsLinesAndRestartsAtAThousandAfterTheRange)
{
    const std::pair<std::uint64_t, std::int64_t> cases[] = {
        {1, 1},        {9999, 9999},   {10000, 10000}, {10001, 1000},
        {10002, 1001}, {19001, 10000}, {19002, 1000},  // every turn after the first covers
                                                       // 1000..10000
    };
    for (const auto &[line, position] : cases)
        EXPECT_EQ(ProgDocCore::OpenProgressPosition(line), position) << line;
}

TEST_F(ProgDocCoreTest, TabsExpandToTheNextStop)
{
    // With the tab size 8 given to Open, the tab after "a" at column 0 fills columns 1 to 7, seven
    // blanks, and "b" lands on column 8.
    write_bytes(m_dir / "t.txt", "a\tb\r\n");
    ProgDocCore doc(m_host);
    ASSERT_TRUE(doc.Open(m_dir / "t.txt", CfgFileMode_Auto, 8));
    EXPECT_EQ(PlainLines(doc.Text()).front(), "a       b");
    EXPECT_EQ(doc.FileMode(), CfgFileMode_Text_CRLF);
}

TEST_F(ProgDocCoreTest, TwoBadLinesGiveTwoLinkedErrorsAndNoSave)
{
    ProgDocCore doc(m_host);
    // The second and third lines fail while the first and last are good, which shows that
    // compiling goes on after an error.
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"A=1", "GOTO 10", "B=", "PRINT A"});
    EXPECT_FALSE(doc.Compile(false));
    ASSERT_GE(m_host.build.size(), 4u);
    EXPECT_EQ(m_host.build[1].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(m_host.build[2].rfind("line 3: ", 0), 0u);
    // Links run parallel to the build lines: entry i holds the identity of the text line that
    // build line i leads to.
    EXPECT_EQ(m_host.links[1], doc.Text().Line(1)->Ident());
    EXPECT_EQ(m_host.links[2], doc.Text().Line(2)->Ident());
    EXPECT_TRUE(doc.Text().Line(1)->TestFlag(TextLine_ERROR));
    EXPECT_EQ(m_host.build.back(), "4 lines, 2 errors, 0 warnings.");
    EXPECT_FALSE(doc.Save(m_dir / "p.prog"));
    // Save compiles a program document again, and on an error it adds this message and leaves no
    // file behind.
    EXPECT_EQ(m_host.build.back(), "\nUnable to save file.");
    EXPECT_FALSE(file_exists(m_dir / "p.prog"));
}

// The Build tab names an untitled program as its window does, so that its errors lead back.
TEST_F(ProgDocCoreTest, AnUntitledProgramCompilesUnderItsTitle)
{
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"B="});
    EXPECT_FALSE(doc.Compile(false));
    ASSERT_FALSE(m_host.build.empty());
    EXPECT_EQ(m_host.build.front(), "Compiling Prog1");
}

TEST_F(ProgDocCoreTest, EmptyProgramIsAnError)
{
    ProgDocCore doc(m_host);
    doc.New(CfgFileMode_BinaryPROGv6);
    EXPECT_FALSE(doc.Compile(false));
    // Searched for rather than read from a fixed place, so other build lines may stand before or
    // after the error.
    EXPECT_NE(std::find(m_host.build.begin(), m_host.build.end(), "Error: Program is empty."),
              m_host.build.end());
}

TEST_F(ProgDocCoreTest, CompileRelistsLinesAndNumbersThem)
{
    ProgDocCore doc(m_host);
    doc.settings.space_depend = true;
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"print a", "", "b = 2"});
    EXPECT_TRUE(doc.Compile(false)) << m_host.build.back();
    EXPECT_EQ(PlainLines(doc.Text())[0], "PRINT A");
    EXPECT_EQ(doc.Text().Line(0)->prog_line, 10);
    // The empty line in between uses up a step of the numbering, so the third line gets 30 and not
    // 20.
    EXPECT_EQ(doc.Text().Line(2)->prog_line, 30);
}

TEST_F(ProgDocCoreTest, LeavingALowerCaseLineRelistsItAndUndoRestoresIt)
{
    ProgDocCore doc(m_host);
    doc.settings.space_depend = true;
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"print a"});
    TextLine *line = doc.Text().FirstLine();
    // The result tells that the line was changed. Here the statement is valid, but its listing
    // differs from what was typed.
    EXPECT_TRUE(doc.EndLineEdit(line));
    EXPECT_EQ(PlainLines(doc.Text())[0], "PRINT A");
    EXPECT_NE(std::string(line->Data()), "PRINT A") << "listed in colour";
    std::uint32_t line_idx = 0;
    std::uint32_t col_idx = 0;
    // The relisting is an undo step of its own, so a single undo brings back the typed words.
    doc.Text().Undo(line_idx, col_idx);
    EXPECT_EQ(PlainLines(doc.Text())[0], "print a");
}

// A program saved as text becomes a text: its lines lose their colour codes, marks and
// segments, not their words, and the document stays as modified as it was.
TEST_F(ProgDocCoreTest, AProgramThatBecomesATextDropsItsColourCodes)
{
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"PRINT \"a\"", "DIM A(10)"});
    ASSERT_TRUE(doc.Compile(false));
    ASSERT_FALSE(doc.Segments().empty());
    // Cleared because compiling may have set it; the check in the loop then shows that the mode
    // change itself leaves the flag alone.
    doc.Text().ClearFlag(TextObj_MODIFIED);
    ASSERT_NE(std::string(doc.Text().Line(0)->Data()), "PRINT \"a\"") << "listed in colour";
    for (const int mode : {CfgFileMode_Text_CRLF, CfgFileMode_Text_LF, CfgFileMode_Text_CR}) {
        doc.SetFileMode(mode);
        EXPECT_EQ(std::string(doc.Text().Line(0)->Data()), "PRINT \"a\"");
        EXPECT_EQ(std::string(doc.Text().Line(1)->Data()), "DIM A(10)");
        EXPECT_EQ(doc.Text().Line(1)->stmt_flags, 0);
        EXPECT_TRUE(doc.Segments().empty());
        EXPECT_FALSE(doc.Text().TestFlag(TextObj_MODIFIED));
        EXPECT_FALSE(doc.Text().CanUndo()) << "an undo would bring the codes back";
        // Going back to a program and compiling puts codes, marks and segments in again, so that
        // the next text mode has something to remove.
        doc.SetFileMode(CfgFileMode_BinaryPROGv6);
        ASSERT_TRUE(doc.Compile(false));
        doc.Text().ClearFlag(TextObj_MODIFIED);
    }
}

// A coloured line about to be edited loses its codes in one undoable step; a plain one is left.
TEST_F(ProgDocCoreTest, BeginningALineEditRemovesItsColourCodes)
{
    ProgDocCore doc(m_host);
    // The first line is given its two code bytes by hand, so the test does not depend on what the
    // compiler would list.
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"\x1b\x09LOOP", "PRINT 1"});
    doc.Text().ClearFlag(TextObj_MODIFIED);
    TextLine *coloured = doc.Text().Line(0);
    EXPECT_TRUE(doc.BeginLineEdit(coloured));
    // Compared by data and size, so that a code byte left over at either end would count as a
    // difference.
    EXPECT_EQ(std::string(coloured->Data(), coloured->DataSize()), "LOOP");
    EXPECT_FALSE(doc.BeginLineEdit(coloured)) << "nothing left to remove";
    EXPECT_FALSE(doc.BeginLineEdit(doc.Text().Line(1)));
    std::uint32_t line_idx = 0;
    std::uint32_t col_idx = 0;
    doc.Text().Undo(line_idx, col_idx);
    const TextLine *restored = doc.Text().Line(0);
    EXPECT_EQ(std::string(restored->Data(), restored->DataSize()), "\x1b\x09LOOP");
}

TEST_F(ProgDocCoreTest, LeavingABadLineMarksItAndShowsTheError)
{
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"A=1", "B="});
    TextLine *bad = doc.Text().Line(1);
    // True means that something about the line changed, not that it is valid. Here it is the new
    // error mark.
    EXPECT_TRUE(doc.EndLineEdit(bad));
    EXPECT_TRUE(bad->TestFlag(TextLine_ERROR));
    ASSERT_FALSE(m_host.errors.empty()) << "shown in the error colours";
    EXPECT_EQ(m_host.errors.back().rfind("line 2: ", 0), 0u);
    // The correction is made with undo recording off, so it stands in for typing without adding a
    // step.
    doc.Text().SetFlag(TextObj_NO_UNDO);
    bad->InsertNative(2, "2", 0);
    doc.Text().ClearFlag(TextObj_NO_UNDO);
    // The line now reads B=2 and compiles, so the mark is removed and the error in the status line
    // gives way to the usual help text.
    EXPECT_TRUE(doc.EndLineEdit(bad)) << "the mark goes";
    EXPECT_FALSE(bad->TestFlag(TextLine_ERROR));
    EXPECT_EQ(m_host.status.back(), "For Help, press F1");
}

// A Latin-1 character that Roman-8 lacks would turn into a blank: the line is an error.
TEST_F(ProgDocCoreTest, IsoCharacterWithoutRoman8CodeIsALineError)
{
    std::string lacking;
    // Tries each code from CHARSET_TABLE_FIRST to 255 and stops at the first that no entry of the
    // Roman-8 table maps to. The text stays empty if every code is reached, and the test is then
    // skipped.
    for (int iso = CHARSET_TABLE_FIRST; iso < 256 && lacking.empty(); ++iso) {
        bool found = false;
        for (unsigned char mapped : charset_roman8_to_iso_table)
            found = found || mapped == iso;
        if (!found)
            lacking = std::string(1, char(iso));
    }
    if (lacking.empty())
        GTEST_SKIP() << "every Latin-1 character has a Roman-8 code";
    ProgDocCore doc(m_host);
    // Set before the lines are compiled, because the codepage decides whether the character has to
    // be converted to Roman-8.
    doc.SetCodepage(CfgCodepage_ISO8859_1);
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"A$=\"" + lacking + "\""});
    EXPECT_FALSE(doc.Compile(false));
    EXPECT_TRUE(doc.Text().FirstLine()->TestFlag(TextLine_ERROR));
    // The character must still be in the line, since a failed conversion may not write its result
    // back to the document.
    EXPECT_EQ(PlainLines(doc.Text())[0], "A$=\"" + lacking + "\"") << "nothing lost";
}

TEST_F(ProgDocCoreTest, AutoSaveCopyIsPrivateAndGoesWithTheSave)
{
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_Text_LF, {"one", "two"});
    const std::string copy = m_dir / "NewFile.1A.AutoSave";
    ASSERT_TRUE(doc.AutoSave(copy));
    // The copy has CR LF separators although the document itself is in LF mode.
    EXPECT_EQ(read_bytes(copy), "one\r\ntwo\r\n");
    // Read and write for the owner and nothing for others, because the copy holds the contents of
    // a document that may itself be restricted.
    EXPECT_EQ(file_mode(copy), 0600u);
    EXPECT_TRUE(doc.Text().TestFlag(TextObj_AUTOSAVED));
    const std::string second = m_dir / "NewFile.1B.AutoSave";
    // A new name replaces the old copy, so a document leaves no more than one behind. Saving then
    // deletes that one and clears its name.
    ASSERT_TRUE(doc.AutoSave(second));
    EXPECT_FALSE(file_exists(copy)) << "the earlier copy is deleted";
    ASSERT_TRUE(doc.Save(m_dir / "t.txt"));
    EXPECT_FALSE(file_exists(second));
    EXPECT_TRUE(doc.AutoSaveName().empty());
}

// At the end of the session the copy is brought up to date (or kept when current) and
// outlives the document, whose closing deletes its copy otherwise.
TEST_F(ProgDocCoreTest, AtSessionEndTheCopyOutlivesTheDocument)
{
    // The two cases reach KeepAutoSaveCopy with and without an existing copy; both must end with
    // the same file contents.
    for (const bool saved_before : {false, true}) {
        SCOPED_TRACE(saved_before ? "copy current" : "no copy yet");
        const std::string copy = m_dir / (saved_before ? "a.1A.AutoSave" : "b.1B.AutoSave");
        ProgDocCore doc(m_host);
        SetLines(doc, CfgFileMode_Text_LF, {"one"});
        if (saved_before) {
            ASSERT_TRUE(doc.AutoSave(copy));
        }
        ASSERT_TRUE(doc.KeepAutoSaveCopy(copy));
        // Without the call before it, this would delete the copy, as closing a document does.
        doc.DeleteAutosaveFile();  // as the closing does
        EXPECT_EQ(read_bytes(copy), "one\r\n");
    }
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_Text_LF, {"one"});
    EXPECT_FALSE(doc.KeepAutoSaveCopy("")) << "no auto-save location";
}

TEST_F(ProgDocCoreTest, BreakpointBecomesARecordAndReturnsOnReopening)
{
    const std::string path = m_dir / "b.prog";
    ProgDocCore doc(m_host);
    SetLines(doc, CfgFileMode_BinaryPROGv6,
             {"A=1", "CALL Calc", "SUB Calc", "", "B=1", "C=2", "SUBEND"});
    // Saving compiles the lines and gives the document a path. Both are needed for a breakpoint
    // record, which names the file and counts program lines.
    ASSERT_TRUE(doc.Save(path)) << m_host.build.back();
    TextLine *third = doc.Text().Line(5);  // SUB, B=1, then C=2 (the empty line has no number)
    third->SetFlag(TextLine_BREAKPOINT);
    doc.Text().Line(3)->SetFlag(TextLine_BREAKPOINT);  // no program line: dropped
    CfgBreakpoints list;
    doc.CollectBreakpoints(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items().front().Segment(), 2);
    EXPECT_EQ(list.Items().front().Line(), 2);
    EXPECT_EQ(list.Items().front().SegmentName(), std::optional<std::string>("SUB Calc"));
    // Collecting also clears the mark in the text, so the document does not show a breakpoint that
    // has no record.
    EXPECT_FALSE(doc.Text().Line(3)->TestFlag(TextLine_BREAKPOINT));

    ProgDocCore reopened(m_host);
    ASSERT_TRUE(reopened.Open(path, CfgFileMode_Auto, 8));
    // The new document starts from the file, which holds no marks. The record's segment and line
    // within it lead back to the statement.
    reopened.ApplyBreakpoints(list);
    std::vector<std::string> marked;
    for (TextLine *line = reopened.Text().FirstLine(); line != nullptr; line = line->Next()) {
        if (line->TestFlag(TextLine_BREAKPOINT))
            marked.push_back(PlainLineText(*line));
    }
    EXPECT_EQ(marked, (LineList{"C=2"}));
}

// A program with segments, saved, its lines marked: the records the marks give.
class BreakpointStoreTest : public ProgDocCoreTest {
protected:
    void SetUp() override
    {
        SetLines(m_doc, CfgFileMode_BinaryPROGv6,
                 {"A=1", "CALL Calc", "SUB Calc", "", "B=1", "C=2", "SUBEND"});
        ASSERT_TRUE(m_doc.Save(m_path)) << m_host.build.back();
        m_doc.Text().Line(5)->SetFlag(TextLine_BREAKPOINT);  // C=2: segment 2, ordinal 2
        // This first store puts the record in the list, and clearing the resend state afterwards
        // lets a test see whether its own store asks for a new transfer.
        m_doc.StoreBreakpoints(m_list, false);
        m_list.ClearResend();
    }
    // Gives one text per record, in list order: path, segment name, then segment and line in
    // hexadecimal. The runtime's path follows, or "-" if none is set.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> texts;
        for (const CfgBreakpoint &record : m_list.Items())
            texts.push_back(record.ToText() + " " + record.ResolvedPath().value_or("-"));
        return texts;
    }

    // m_host and m_dir belong to the base class, so they exist before the initialisers here use
    // them.
    ProgDocCore m_doc{m_host};
    std::string m_path = m_dir / "s.prog";
    CfgBreakpoints m_list;
};

TEST_F(BreakpointStoreTest, UnchangedMarksNeedNoResendAndKeepTheRuntimeName)
{
    // Stands for the path under which the runtime knows the file. Storing the same marks again
    // must not lose it.
    m_list.Items().front().SetResolvedPath("/srv/s.prog");
    m_doc.StoreBreakpoints(m_list, false);
    EXPECT_FALSE(m_list.NeedsResend()) << "the same records are not sent again";
    EXPECT_EQ(Records(), (LineList{m_path + ";SUB Calc;0x2,0x2 /srv/s.prog"}));

    m_doc.Text().Line(4)->SetFlag(TextLine_BREAKPOINT);
    m_doc.StoreBreakpoints(m_list, false);
    EXPECT_TRUE(m_list.NeedsResend());
    EXPECT_EQ(Records(), (LineList{m_path + ";SUB Calc;0x2,0x1 /srv/s.prog",
                                   m_path + ";SUB Calc;0x2,0x2 /srv/s.prog"}));
}

TEST_F(BreakpointStoreTest, TemporaryStopIsSentOnceThenLeavesTheList)
{
    // A record of another file, which both stores below have to leave in place.
    m_list.Add("other.prog", 1, 0);
    m_doc.Text().Line(1)->SetFlag(TextLine_TEMPSTOP);  // CALL Calc
    // With true as the second argument the temporary stop goes into the list as a record, and its
    // mark is taken off the line at once.
    EXPECT_TRUE(m_doc.StoreBreakpoints(m_list, true));
    EXPECT_FALSE(m_doc.Text().Line(1)->TestFlag(TextLine_TEMPSTOP));
    EXPECT_EQ(Records(), (LineList{m_path + ";main;0x1,0x1 -", m_path + ";SUB Calc;0x2,0x2 -",
                                   "other.prog;0x1,0x0 -"}));

    m_list.ClearResend();
    // The records of this file are built anew from the marks. The temporary stop has none any
    // more, so its record drops out and the list has changed.
    m_doc.StoreBreakpoints(m_list, false);
    EXPECT_EQ(Records(), (LineList{m_path + ";SUB Calc;0x2,0x2 -", "other.prog;0x1,0x0 -"}));
    EXPECT_TRUE(m_list.NeedsResend()) << "the runtime still holds the temporary stop";
}

TEST_F(ProgDocCoreTest, DebugCopyOpensReadOnlyWithoutAPath)
{
    ProgDocCore saved(m_host);
    SetLines(saved, CfgFileMode_BinaryPROGv6, {"A=1", "PRINT A"});
    ASSERT_TRUE(saved.Save(m_dir / "d.prog"));
    // Presents bytes in memory as a file, so that a debug copy can be opened without a path.
    class BytesReader : public FileReader {
    public:
        explicit BytesReader(std::string bytes) : m_bytes(std::move(bytes))
        {
            // The length leaves out the zero byte that callers append, so the string must hold at
            // least that byte.
            Attach(reinterpret_cast<unsigned char *>(m_bytes.data()),
                   std::uint32_t(m_bytes.size() - 1));
        }

    private:
        std::string m_bytes;
    };
    BytesReader reader(read_bytes(m_dir / "d.prog") + '\0');
    ProgDocCore copy(m_host);
    ASSERT_TRUE(copy.OpenDebugCopy(reader));
    // Opening adds an empty line after the last statement, which is why two lines come back as
    // three.
    EXPECT_EQ(PlainLines(copy.Text()), (LineList{"A=1", "PRINT A", ""}));
    EXPECT_TRUE(copy.Text().TestFlag(TextObj_READONLY));
    EXPECT_TRUE(copy.Path().empty());
    EXPECT_EQ(copy.FileMode(), CfgFileMode_BinaryPROGv6);

    // The explicit length 11 is needed because the bytes contain a zero, at which a plain C string
    // would end. The data stops right after the start of the file.
    BytesReader damaged(std::string("KS.PROG\0\r\n\x05", 11) + '\0');
    ProgDocCore bad(m_host);
    // Emptied so that a box found below comes from the damaged data and not from an earlier step.
    m_host.boxes.clear();
    EXPECT_FALSE(bad.OpenDebugCopy(damaged));
    EXPECT_FALSE(m_host.boxes.empty());
}

// A text document under a ".PROG" name is saved only when the user says Yes.
TEST_F(ProgDocCoreTest, TextUnderAProgNameAsksFirst)
{
    for (bool yes : {false, true}) {
        // Each answer has its own file name, so a file written in one pass cannot affect the
        // other. The two spellings also cover the extension in mixed and upper case.
        const std::string path = m_dir / (yes ? "yes.Prog" : "no.PROG");
        ProgDocCore doc(m_host);
        SetLines(doc, CfgFileMode_Text_LF, {"plain"});
        m_host.questions.clear();
        m_host.confirm = yes;
        EXPECT_EQ(doc.Save(path), yes);
        EXPECT_EQ(file_exists(path), yes);
        ASSERT_EQ(m_host.questions.size(), 1u);
        EXPECT_EQ(m_host.questions[0], "Are you sure you want to save a text file\n"
                                       "with a file name having a .PROG extension?");
    }
    // For a program the extension fits, so Save goes ahead without a question.
    ProgDocCore program(m_host);
    SetLines(program, CfgFileMode_BinaryPROGv6, {"A=1"});
    m_host.questions.clear();
    EXPECT_TRUE(program.Save(m_dir / "p.PROG"));
    EXPECT_TRUE(m_host.questions.empty());
}

class PasswordTest : public ProgDocCoreTest {
protected:
    // The file is written by a document that ends with this method, so a test can get at the
    // program just through the file and its password.
    void SetUp() override
    {
        ProgDocCore doc(m_host);
        SetLines(doc, CfgFileMode_BinaryPROGv6, {"A=1"});
        doc.SetDigest(GetPswdMD5("secret"));
        ASSERT_TRUE(doc.Save(m_path));
    }
    std::string m_path = m_dir / "p.prog";
};

TEST_F(PasswordTest, SavedDigestOpensSilently)
{
    // The digests are tried in turn; the first does not match and the second does, so no password
    // is asked for.
    m_host.saved_digests = {GetPswdMD5("other"), GetPswdMD5("secret")};
    ProgDocCore doc(m_host);
    ASSERT_TRUE(doc.Open(m_path, CfgFileMode_Auto, 8));
    EXPECT_EQ(m_host.asked, 0);
    EXPECT_EQ(PlainLines(doc.Text()), (LineList{"A=1", ""}));
    EXPECT_EQ(doc.FileMode(), CfgFileMode_BinaryPROGv6);
    EXPECT_EQ(doc.Digest(), GetPswdMD5("secret"));
}

TEST_F(PasswordTest, ThreeWrongPasswordsFail)
{
    // The right password is fourth in the list and is not reached, because Open gives up after
    // three answers.
    m_host.answers = {"a", "b", "c", "secret"};
    ProgDocCore doc(m_host);
    EXPECT_FALSE(doc.Open(m_path, CfgFileMode_Auto, 8));
    EXPECT_EQ(m_host.asked, 3);
    EXPECT_EQ(m_host.boxes.back(), "The password could not be verified.");
}

TEST_F(PasswordTest, RightPasswordOnTheSecondTry)
{
    m_host.answers = {"a", "secret"};
    ProgDocCore doc(m_host);
    EXPECT_TRUE(doc.Open(m_path, CfgFileMode_Auto, 8));
    EXPECT_EQ(m_host.asked, 2);
    // Only a typed password is offered for the password list.
    EXPECT_EQ(m_host.accepted, std::vector<std::string>{GetPswdMD5("secret")});
}

TEST_F(ProgDocCoreTest, DamagedProgramFailsWithTheReadersBox)
{
    // The same 11 bytes as in the debug copy test, this time read from disk under a program name.
    write_bytes(m_dir / "bad.prog", std::string("KS.PROG\0\r\n\x05", 11));
    ProgDocCore doc(m_host);
    EXPECT_FALSE(doc.Open(m_dir / "bad.prog", CfgFileMode_Auto, 8));
    EXPECT_FALSE(m_host.boxes.empty());
    // Besides the box, the status line names the file with its full path in quotes.
    EXPECT_EQ(m_host.status.back(), "\"" + (m_dir / "bad.prog") + "\" could not be opened.");
    EXPECT_FALSE(m_host.progress_shown) << "the progress ends before the error shows";
}

}  // namespace
