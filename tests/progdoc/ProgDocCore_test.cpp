// The document core headless: titles, text and program files, passwords, compile errors.
#include "editor/ProgDocCore.h"

#include <gtest/gtest.h>

#include "../ide/MsgBoxCapture.h"
#include "FakeProgDocHost.h"
#include "temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

class ProgDocCoreTest : public ::testing::Test {
protected:
    FakeProgDocHost host;
    MsgBoxCapture file_boxes;
    TempDir dir;
};

TEST_F(ProgDocCoreTest, NewTitlesShareOneCounter)
{
    // The counter outlives a single document, so it is reset to make the numbers independent of
    // earlier tests. Program and text titles draw from it alike: 1, 2, 3.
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
    // A missing extension is added, a final dot is not doubled, and an existing extension keeps
    // its case.
    for (auto [name, adjusted] :
         {std::pair{"a", "a.PROG"}, {"a.", "a.PROG"}, {"a.prog", "a.prog"}}) {
        std::string path = name;
        ProgDocCore::AdjustFileName(path, CfgFileMode_BinaryPROGv6);
        EXPECT_EQ(path, adjusted);
    }
}

TEST_F(ProgDocCoreTest, LfTextOpensAsModeFiveAndSavesWithLf)
{
    // Opening strips trailing blanks and reduces the blank lines at the end to one. That last
    // empty line is not written as a line of its own, so the saved file ends after "two\n".
    write_bytes(dir / "a.txt", "one\ntwo  \n\n  \n\n");
    ProgDocCore doc(host);
    ASSERT_TRUE(doc.Open(dir / "a.txt", CfgFileMode_Auto, 8));
    EXPECT_EQ(doc.FileMode(), CfgFileMode_Text_LF);
    EXPECT_EQ(PlainLines(doc.Text()), (Lines{"one", "two", ""})) << "one empty line at the end";
    ASSERT_TRUE(doc.Save(dir / "b.txt"));
    EXPECT_EQ(read_bytes(dir / "b.txt"), "one\ntwo\n");
}

TEST_F(ProgDocCoreTest, TabsExpandToTheNextStop)
{
    write_bytes(dir / "t.txt", "a\tb\r\n");
    ProgDocCore doc(host);
    ASSERT_TRUE(doc.Open(dir / "t.txt", CfgFileMode_Auto, 8));
    // With a width of 8, the tab after column 0 fills columns 1 to 7 and b lands in column 8.
    EXPECT_EQ(PlainLines(doc.Text()).front(), "a       b");
    EXPECT_EQ(doc.FileMode(), CfgFileMode_Text_CRLF);
}

TEST_F(ProgDocCoreTest, TwoBadLinesGiveTwoLinkedErrorsAndNoSave)
{
    ProgDocCore doc(host);
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"A=1", "GOTO 10", "B=", "PRINT A"});
    EXPECT_FALSE(doc.Compile(false));
    ASSERT_GE(host.build.size(), 4u);
    EXPECT_EQ(host.build[1].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(host.build[2].rfind("line 3: ", 0), 0u);
    EXPECT_EQ(host.links[1], doc.Text().Line(1)->Ident());
    EXPECT_EQ(host.links[2], doc.Text().Line(2)->Ident());
    EXPECT_TRUE(doc.Text().Line(1)->TestFlag(TextLine_ERROR));
    EXPECT_EQ(host.build.back(), "4 lines, 2 errors, 0 warnings.");
    // Save fails on the same errors and must not leave a file behind.
    EXPECT_FALSE(doc.Save(dir / "p.prog"));
    EXPECT_EQ(host.build.back(), "\nUnable to save file.");
    EXPECT_FALSE(file_exists(dir / "p.prog"));
}

TEST_F(ProgDocCoreTest, EmptyProgramIsAnError)
{
    ProgDocCore doc(host);
    doc.New(CfgFileMode_BinaryPROGv6);
    EXPECT_FALSE(doc.Compile(false));
    EXPECT_NE(std::find(host.build.begin(), host.build.end(), "Error: Program is empty."),
              host.build.end());
}

TEST_F(ProgDocCoreTest, CompileRelistsLinesAndNumbersThem)
{
    ProgDocCore doc(host);
    doc.settings.space_depend = true;
    SetLines(doc, CfgFileMode_BinaryPROGv6, {"print a", "", "b = 2"});
    EXPECT_TRUE(doc.Compile(false)) << host.build.back();
    EXPECT_EQ(PlainLines(doc.Text())[0], "PRINT A");
    // Numbers follow the position in steps of 10, and the blank line counts too: index 0 gets 10
    // and index 2 gets 30.
    EXPECT_EQ(doc.Text().Line(0)->prog_line, 10);
    EXPECT_EQ(doc.Text().Line(2)->prog_line, 30);
}

class PasswordTest : public ProgDocCoreTest {
protected:
    void SetUp() override
    {
        // This document is gone when SetUp ends, so each test reads the protected program back
        // from disk with a new one.
        ProgDocCore doc(host);
        SetLines(doc, CfgFileMode_BinaryPROGv6, {"A=1"});
        doc.SetDigest(GetPswdMD5("secret"));
        ASSERT_TRUE(doc.Save(path));
    }
    // dir belongs to the base class and therefore exists before this initializer runs.
    std::string path = dir / "p.prog";
};

TEST_F(PasswordTest, SavedDigestOpensSilently)
{
    // The matching digest is second, so a first mismatch must not end the search or lead to a
    // question.
    host.saved_digests = {GetPswdMD5("other"), GetPswdMD5("secret")};
    ProgDocCore doc(host);
    ASSERT_TRUE(doc.Open(path, CfgFileMode_Auto, 8));
    EXPECT_EQ(host.asked, 0);
    EXPECT_EQ(PlainLines(doc.Text()), (Lines{"A=1", ""}));
    EXPECT_EQ(doc.FileMode(), CfgFileMode_BinaryPROGv6);
    EXPECT_EQ(doc.Digest(), GetPswdMD5("secret"));
}

TEST_F(PasswordTest, ThreeWrongPasswordsFail)
{
    // The fourth answer would be right, but asking stops after three.
    host.answers = {"a", "b", "c", "secret"};
    ProgDocCore doc(host);
    EXPECT_FALSE(doc.Open(path, CfgFileMode_Auto, 8));
    EXPECT_EQ(host.asked, 3);
    EXPECT_EQ(host.boxes.back(), "The password could not be verified.");
}

TEST_F(PasswordTest, RightPasswordOnTheSecondTry)
{
    host.answers = {"a", "secret"};
    ProgDocCore doc(host);
    EXPECT_TRUE(doc.Open(path, CfgFileMode_Auto, 8));
    EXPECT_EQ(host.asked, 2);
}

TEST_F(ProgDocCoreTest, DamagedProgramFailsWithTheReadersBox)
{
    // The explicit length 11 keeps the NUL and the three bytes after it, which a plain literal
    // would lose.
    write_bytes(dir / "bad.prog", std::string("KS.PROG\0\r\n\x05", 11));
    ProgDocCore doc(host);
    EXPECT_FALSE(doc.Open(dir / "bad.prog", CfgFileMode_Auto, 8));
    EXPECT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.status.back(), "\"" + (dir / "bad.prog") + "\" could not be opened.");
}

}  // namespace
