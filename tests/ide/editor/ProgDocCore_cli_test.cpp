// A program made by store, opened, edited and saved in every program mode: list prints the
// same for each file, and list -n prints exactly the document's lines. The text modes write
// the lines with their separators, and store compiles the CR LF file to the same program.
#include "editor/ProgDocCore.h"

#include <gtest/gtest.h>

#include <sstream>

#include "FakeProgDocHost.h"
#include "MsgBoxCapture.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// Edit picks lines by index, counted from 0: index 1 is the Start line, 3 is A=A+1 and 4 is the
// first PRINT. A change to the order here has to be matched there.
const char FIXTURE[] = "! Round trip\n"
                       "Start: A=1\n"
                       "LOOP\n"
                       "A=A+1\n"
                       "PRINT FNTwice(A)\n"
                       "CALL Calc(A)\n"
                       "IF A>5 THEN GOTO Done\n"
                       "END LOOP\n"
                       "Done: PRINT \"done\"\n"
                       "DEF FNTwice(X)\n"
                       "RETURN X*2\n"
                       "FNEND\n"
                       "SUB Calc(Y)\n"
                       "PRINT Y\n"
                       "SUBEND\n";

// Splits at LF and drops it. A final LF gives no extra empty entry, and a CR before an LF stays in
// the entry.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RoundTripTest : public ::testing::Test {
protected:
    // Store compiles the fixture to f.PROG, which the document opens and Edit then changes, so
    // each test starts with a document that differs from the file on disk.
    void SetUp() override
    {
        write_bytes(m_dir / "f.src", FIXTURE);
        const ToolRun stored = run_tool("store", {"-f", "10", "-i", "10", "f.src"}, m_dir.path());
        ASSERT_EQ(stored.exit_code, 0) << stored.err;
        // The document numbers its lines as store does with -f 10 -i 10, so that numbered listings
        // of programs from both can be compared as they are.
        m_doc.settings.start_line = 10;
        m_doc.settings.line_increment = 10;
        ASSERT_TRUE(m_doc.Open(m_dir / "f.PROG", CfgFileMode_Auto, 8)) << m_host.boxes.size();
        ASSERT_EQ(m_doc.FileMode(), CfgFileMode_BinaryPROG);
        Edit();
    }
    // One line changed, one inserted, one deleted.
    void Edit()
    {
        TextObj &text = m_doc.Text();
        text.SetFlag(TextObj_NO_UNDO);
        TextLine *changed = text.Line(3);
        changed->DeleteNative(0, changed->DataSize());
        changed->InsertNative(0, "A=A+2", 0);
        (new TextLine(text.Line(4), TextLineInsert_AFTER))->InsertNative(0, "PRINT A", 0);
        text.AreaDelete(1, 2, 0, 0);
        text.ClearFlag(TextObj_NO_UNDO);
    }
    // Runs list in the temporary directory and returns its standard output. A nonzero exit code
    // fails the test but does not end it, and what was printed still comes back.
    std::string List(const std::string &file, bool numbers, const char *password = nullptr)
    {
        std::vector<std::string> args;
        if (!numbers)
            args.push_back("-n");
        if (password != nullptr)
            args.insert(args.end(), {"-p", password});
        args.push_back(file);
        const ToolRun listed = run_tool("list", args, m_dir.path());
        EXPECT_EQ(listed.exit_code, 0) << file << ": " << listed.err;
        return listed.out;
    }
    // The digest is set on each call, so the password of one save does not carry over to the next.
    // The name is returned so that a call can stand inside List.
    std::string Save(int mode, const std::string &name, const std::string &digest = "")
    {
        m_doc.SetFileMode(mode);
        m_doc.SetDigest(digest);
        EXPECT_TRUE(m_doc.Save(m_dir / name)) << (m_host.build.empty() ? "" : m_host.build.back());
        return name;
    }

    FakeProgDocHost m_host;
    MsgBoxCapture m_fileBoxes;
    TempDir m_dir;
    // Declared after m_host because it is built from it; members are destroyed in reverse order,
    // so the host outlives the document.
    ProgDocCore m_doc{m_host};
};

TEST_F(RoundTripTest, EveryProgramModeListsTheSame)
{
    const std::string first = List(Save(CfgFileMode_BinaryPROG, "m1.PROG"), true);
    EXPECT_EQ(List(Save(CfgFileMode_BinaryPROGv5, "m2.PROG"), true), first);
    EXPECT_EQ(List(Save(CfgFileMode_BinaryPROGv6, "m3.PROG"), true), first);
    EXPECT_EQ(
        List(Save(CfgFileMode_BinaryPROGv6, "m3p.PROG", GetPswdMD5("secret")), true, "secret"),
        first);
    std::vector<std::string> document = PlainLines(m_doc.Text());
    // Empty lines at the end of the document do not show up in the output of list -n, so they are
    // taken off before the comparison.
    while (!document.empty() && document.back().empty())
        document.pop_back();
    EXPECT_EQ(SplitLines(List("m3.PROG", false)), document);
    EXPECT_NE(first.find("A=A+2"), std::string::npos);
    EXPECT_EQ(first.find("Start"), std::string::npos) << "the deleted line";
}

TEST_F(RoundTripTest, TextModesWriteTheirSeparatorsAndStoreCompilesThem)
{
    // Listed first, while the document is still a program; the loop below turns it into a text.
    const std::string program = List(Save(CfgFileMode_BinaryPROGv6, "m3.PROG"), true);
    std::string lines;
    for (const std::string &line : PlainLines(m_doc.Text()))
        lines += line.empty() ? "" : line + "\n";
    const struct {
        int mode;
        const char *separator;
    } text_modes[] = {
        {CfgFileMode_Text_CRLF, "\r\n"}, {CfgFileMode_Text_LF, "\n"}, {CfgFileMode_Text_CR, "\r"}};
    for (const auto &t : text_modes) {
        // The CR LF file comes out as t4.txt, the name that the store call below expects.
        const std::string name = "t" + std::to_string(t.mode) + ".txt";
        Save(t.mode, name);
        std::string expected;
        for (const std::string &line : SplitLines(lines))
            expected += line + t.separator;
        EXPECT_EQ(read_bytes(m_dir / name), expected) << name;
    }
    const ToolRun stored =
        run_tool("store", {"-f", "10", "-i", "10", "-r", "2", "-o", "s", "t4.txt"}, m_dir.path());
    ASSERT_EQ(stored.exit_code, 0) << stored.err;
    EXPECT_EQ(List("s.PROG", true), program);
}

}  // namespace

// A stored program opens as it is stored: the caret leaving any unedited line finds the
// line's own listing and changes nothing, whatever kind of statement it holds.
TEST(OpenedProgram, LeavingAnUneditedLineChangesNothing)
{
    // Each string is compiled as a one-line program, so it must be accepted by store without a
    // second line to complete it.
    const char *const statements[] = {
        "DIM A(10)",
        "DIM A$[20],B(3,4)",
        "N=1",
        "! a comment",
        "PRINT \"Total:\";A",
        "Start: A=1",
        "IF A>5 THEN A=0",
        "FOR I=1 TO 10 STEP 2",
        "LOOP",
        "CALL Calc(A)",
        "DEF FNTwice(X)",
        "SUB Calc(Y)",
        "COM A,B$",
        "READ A,B",
        "DATA 1,2,\"x\"",
        "INPUT \"Name\",N$",
        "REAL X(-5:5),Y(2)",
        "INTEGER I(3)",
        "COM N$[8]",
        "DIM X(1:2)",
        "REM old style",
        "A$=\"x\"&CHR$(65)",
        "END",
    };
    for (const char *statement : statements) {
        SCOPED_TRACE(statement);
        TempDir dir;
        write_bytes(dir / "p.src", std::string(statement) + "\n");
        const ToolRun stored = run_tool("store", {"-f", "10", "-i", "10", "p.src"}, dir.path());
        if (stored.exit_code != 0) {
            ADD_FAILURE() << "store: " << stored.err;
            // Going on instead of stopping lets one run report every statement that store rejects.
            continue;
        }
        for (const bool space_depend : {false, true}) {
            // A new host and document for each setting keep the first pass from leaving a flag or
            // an undo step for the second.
            FakeProgDocHost host;
            ProgDocCore doc(host);
            doc.settings.space_depend = space_depend;
            ASSERT_TRUE(doc.Open(dir / "p.PROG", CfgFileMode_Auto, 8));
            TextLine *first = doc.Text().FirstLine();
            // The raw bytes are kept, colour codes included, so a relisting that changed nothing
            // but colours would be noticed too.
            const std::string opened(first->Data(), first->DataSize());
            EXPECT_FALSE(doc.EndLineEdit(first)) << "space_depend " << space_depend;
            EXPECT_EQ(std::string(first->Data(), first->DataSize()), opened);
            EXPECT_FALSE(doc.Text().TestFlag(TextObj_MODIFIED));
            EXPECT_FALSE(doc.Text().CanUndo());
        }
    }
}
