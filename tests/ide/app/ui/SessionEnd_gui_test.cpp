// The end of the desktop session (a SIGTERM sent to kestide) wherever the user is: with a
// modified program open and each kind of loop the IDE runs inside its main one, kestide ends
// soon with status 0, the sanitizers silent, and the change in the auto-save copy. At the next
// start, opening the program offers the copy back.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KestideRun.h"

namespace {

namespace fs = std::filesystem;
using kestide_gui::AutoSaveCopies;
using kestide_gui::KestideRun;
using kestide_gui::ReadFile;

const char *const kText = "10 PRINT 1\n20 END\n";
// The user clicks into the text and types at its start.
const char *const kWork = "click-text\ntype XY\nmodified\n";
// More than the IDE needs to end on a loaded machine, far less than a loop that never ends.
constexpr auto kEndBound = std::chrono::seconds(30);

// What the sanitizers write when they find a fault.
bool SanitizerReport(const std::string &errors)
{
    return errors.find("ERROR: AddressSanitizer") != std::string::npos ||
           errors.find("runtime error:") != std::string::npos;
}

// One start of kestide with the program, the probe carrying out the steps; the SIGTERM goes
// to it once the probe says the loop is up.
struct SessionRun {
    explicit SessionRun(const std::string &name) : run(name)
    {
        run.state_report = false;
        run.stderr_file = run.report / "stderr.txt";
        run.extra_env.push_back("KESTIDE_SESSION_PROBE=" + run.report.string());
        program = run.home / "work.txt";
        std::ofstream(program) << kText;
    }

    // With open_program, the program is named on the command line, as the desktop opens it.
    void Start(const std::string &steps, bool signal_when_ready, bool open_program = true)
    {
        std::ofstream(run.report / "steps.txt") << steps;
        std::optional<std::chrono::steady_clock::time_point> signalled;
        std::vector<std::string> args;
        if (open_program)
            args.push_back(program.string());
        status = run.Run(args, [&](pid_t pid) {
            if (!signalled && signal_when_ready && fs::exists(run.report / "ready")) {
                signalled = std::chrono::steady_clock::now();
                kill(pid, SIGTERM);
            }
            if (signalled && std::chrono::steady_clock::now() - *signalled > kEndBound)
                kill(pid, SIGKILL);  // a hang: the status says so
            if (fs::exists(run.report / "failed"))
                kill(pid, SIGKILL);
        });
    }

    std::string Failed() const { return ReadFile(run.report / "failed"); }
    std::string Errors() const { return ReadFile(run.report / "stderr.txt"); }

    KestideRun run;
    fs::path program;
    int status = -1;
};

struct LoopCase {
    const char *name;
    const char *steps;  // from the modified program to the loop being up
};

const LoopCase kLoops[] = {
    // File > Exit asks whether to save the changes.
    {"message-box", "key alt+f\nmenu\nkey x\nnested\n"},
    {"properties-sheet", "key alt+return\nnested\n"},
    {"explorer-question", "key ctrl+o\nfile-name /nowhere/missing.txt\nkey return\nnested\n"},
    {"page-setup", "key alt+f\nmenu\nkey g\nnested\n"},
    {"find-box", "key ctrl+f\naway\n"},
    {"replace-dialog", "key ctrl+h\naway\n"},
    {"popup-menu", "right-click-text\nnested\n"},
    // The Save As explorer waits in a loop of its own for the name.
    {"save-as", "key alt+f\nmenu\nkey a\nnested\n"},
};

class SessionEndInLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SessionEndInLoop, EndsAtOnceWithTheWorkKept)
{
    if (kestide_gui::EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    SessionRun session(std::string("session-end-") + GetParam().name);
    session.Start(std::string(kWork) + GetParam().steps + "ready\n", true);
    ASSERT_EQ(session.Failed(), "") << "the probe waited in vain";
    EXPECT_EQ(session.status, 0) << "-3: killed (a crash, or a hang past the bound)";
    EXPECT_FALSE(SanitizerReport(session.Errors())) << session.Errors();
    const std::vector<fs::path> copies = AutoSaveCopies(session.run.home);
    ASSERT_EQ(copies.size(), 1u) << "one copy for the one modified program";
    EXPECT_EQ(ReadFile(copies.front()).rfind("XY10 PRINT 1\r\n", 0), 0u)
        << ReadFile(copies.front());
    EXPECT_EQ(ReadFile(session.program), kText) << "nothing saved without asking";
}

INSTANTIATE_TEST_SUITE_P(EachLoop, SessionEndInLoop, ::testing::ValuesIn(kLoops),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The typed line is kept at the session's end; at the next start the opened program offers
// it back, and the answer decides.
class SessionRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (kestide_gui::EnvOr("DISPLAY", "").empty())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }

    // The first session: the line typed (into a new program: File > New, its first kind),
    // then the SIGTERM.
    static void EndWithWork(SessionRun &session, bool new_program = false)
    {
        const std::string start =
            new_program ? "point-frame\nkey ctrl+n\nnested\nkey down\nkey return\n" : "";
        session.Start(start + kWork + "ready\n", true, !new_program);
        ASSERT_EQ(session.status, 0) << session.Failed();
        ASSERT_EQ(AutoSaveCopies(session.run.home).size(), 1u);
    }

    // The next session on the same home: the program opens (or nothing), the box is
    // answered, the editor's state reported.
    static std::multimap<std::string, std::string> Reopen(SessionRun &session, char answer,
                                                          bool open_program = true)
    {
        fs::remove(session.run.report / "ready");
        fs::remove(session.run.report / "out.txt");
        session.Start(std::string("answer ") + answer + "\nreport\nsigterm\n", false, open_program);
        EXPECT_EQ(session.Failed(), "") << "no question came, or it was not answered";
        EXPECT_EQ(session.status, 0);
        const auto pairs = kestide_gui::ReadKeyValues(session.run.report / "out.txt");
        return {pairs.begin(), pairs.end()};
    }
};

TEST_F(SessionRestore, YesShowsTheTypedLineAsAModifiedDocument)
{
    SessionRun session("session-restore-yes");
    EndWithWork(session);
    const auto state = Reopen(session, 'y');
    EXPECT_EQ(KestideRun::Get(state, "first_line"), "XY10 PRINT 1");
    EXPECT_EQ(KestideRun::Get(state, "modified"), "yes");
    EXPECT_EQ(ReadFile(session.program), kText) << "the file changes only when saved";
}

TEST_F(SessionRestore, NoKeepsTheFileAndRemovesTheCopy)
{
    SessionRun session("session-restore-no");
    EndWithWork(session);
    const fs::path copy = AutoSaveCopies(session.run.home).front();
    const auto state = Reopen(session, 'n');
    EXPECT_EQ(KestideRun::Get(state, "first_line"), "10 PRINT 1");
    EXPECT_EQ(KestideRun::Get(state, "modified"), "no");
    EXPECT_FALSE(fs::exists(copy)) << "the declined copy stays";
    EXPECT_TRUE(AutoSaveCopies(session.run.home).empty());
}

// An untitled program's copy is offered at the next start.
TEST_F(SessionRestore, AnUntitledProgramComesBackAtTheNextStart)
{
    SessionRun session("session-restore-untitled");
    EndWithWork(session, true);
    const auto state = Reopen(session, 'y', false);
    EXPECT_EQ(KestideRun::Get(state, "first_line"), "XY");
    EXPECT_EQ(KestideRun::Get(state, "modified"), "yes");
}

}  // namespace
