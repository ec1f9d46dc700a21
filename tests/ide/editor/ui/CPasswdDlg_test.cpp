// Program passwords in kestide on the display: a program stored with a password asks with
// the password dialog, opens with the right password and "Add to password list", and opens
// without asking the next time; pictures of the password dialogs.
#include <gtest/gtest.h>

#include <fstream>

#include "KestideRun.h"
#include "run_tool.h"

namespace {

namespace fs = std::filesystem;

const char *const kSteps = R"(answer-password secret 1 mykey ask
open prot.PROG
asked-out first.txt
close-others
open prot.PROG
asked-out second.txt
close-others
password-shots pw
answers-off
unmodified
)";

std::string ReadLine(const fs::path &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

class PasswordGuiTest : public kestide_gui::ProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("program_passwords"))
            return;
        std::ofstream(run->report / "prot.src") << "PRINT 1\n";
        std::ofstream(run->report / "start.txt") << "start\n";
        stored = run_tool("store", {"-r", "2", "-p", "secret", "prot.src"}, run->report.string());
        Probe(kSteps, {(run->report / "start.txt").string()});
    }
    void SetUp() override
    {
        ProbeSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(stored.exit_code, 0) << stored.err;
    }
    std::string Report(const char *name) const { return ReadLine(run->report / name); }

    static inline ToolRun stored;
};

// Each line: password prompts so far, open documents.
TEST_F(PasswordGuiTest, AskedOnceThenOpenedFromThePasswordList)
{
    EXPECT_EQ(Report("first.txt"), "1 2");
    EXPECT_EQ(Report("second.txt"), "1 2") << "the saved digest opened it";
}

TEST_F(PasswordGuiTest, DialogPictures)
{
    for (const char *name : {"ask.png", "pw-change.png", "pw-setup.png"})
        EXPECT_TRUE(fs::exists(run->report / name)) << name;
}

}  // namespace
