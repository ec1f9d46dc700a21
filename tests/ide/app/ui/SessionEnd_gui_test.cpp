// The end of the desktop session (a SIGTERM sent to kestide) wherever the user is: with a
// modified program open and each kind of loop the IDE runs inside its main one (a held drag and
// a wait for the server among them), kestide ends soon with status 0, the sanitizers silent,
// and the change in the auto-save copy. At the next start, opening the program or the dialog
// file offers the copy back.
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

#include "FakeRuntime.h"
#include "FakeServerSettings.h"
#include "KestideRun.h"
#include "platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using kestide_gui::AutoSaveCopies;
using kestide_gui::KestideRun;
using kestide_gui::ReadFile;

const char *const kProgramText = "10 PRINT 1\n20 END\n";
// A dialog file of the ASCII plug-in.
const char *const kDialog = "Dialog Form {\n .w = 40\n .h = 12\n .text = \"Form\"\n}\n";
// The user clicks into the text and types at its start.
const char *const kWork = "click-text\ntype XY\nmodified\n";
// The user clicks into the dialog, opens the Object Palette and places a Button from it.
const char *const kDialogWork = "click-dialog\nkey alt+e\nmenu\nkey l\npalette\n"
                                "palette-place Button\ndialog-modified\n";
// The user opens the program of the server "localhost" from the explorer.
const char *const kOpenServed = "key ctrl+o\nfile-name localhost://usr/prog/work.txt\nkey return\n";
// More than the IDE needs to end on a loaded machine, far less than a loop that never ends.
constexpr auto kEndBound = std::chrono::seconds(30);

// What the sanitizers write when they find a fault.
bool SanitizerReport(const std::string &errors)
{
    return errors.find("ERROR: AddressSanitizer") != std::string::npos ||
           errors.find("runtime error:") != std::string::npos;
}

void Replace(std::string &text, const std::string &from, const std::string &to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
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
        std::ofstream(program) << kProgramText;
        dialog = run.home / "form.dlg";
        std::ofstream(dialog) << kDialog;
        opened = program;
    }

    // With open_program, the file opened is named on the command line, as the desktop opens it.
    // "{home}" in the steps stands for the run's home directory, "{dialog-work}" for the
    // change to the dialog, "{open-served}" for opening the server's program. The SIGTERM
    // waits for 'also' as well, when given.
    void Start(std::string steps, bool signal_when_ready, bool open_program = true,
               const std::function<bool()> &also = nullptr)
    {
        Replace(steps, "{home}", run.home.string());
        Replace(steps, "{dialog-work}", kDialogWork);
        Replace(steps, "{open-served}", kOpenServed);
        std::ofstream(run.report / "steps.txt") << steps;
        std::optional<std::chrono::steady_clock::time_point> signalled;
        std::vector<std::string> args;
        if (open_program)
            args.push_back(opened.string());
        status = run.Run(args, [&](pid_t pid) {
            if (!signalled && signal_when_ready && fs::exists(run.report / "ready") &&
                (!also || also())) {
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
    fs::path dialog;
    fs::path opened;  // the file named on the command line
    int status = -1;
};

// The copy whose text holds the part; empty when none does.
fs::path CopyHolding(const fs::path &home, const std::string &part)
{
    for (const fs::path &copy : AutoSaveCopies(home))
        if (ReadFile(copy).find(part) != std::string::npos)
            return copy;
    return {};
}

// Every run ended by the session: the probe's steps done, status 0 in time, no sanitizer
// report.
void ExpectEnded(const SessionRun &session)
{
    ASSERT_EQ(session.Failed(), "") << "the probe waited in vain";
    EXPECT_EQ(session.status, 0) << "-3: killed (a crash, or a hang past the bound)";
    EXPECT_FALSE(SanitizerReport(session.Errors())) << session.Errors();
}

// What a run ended in the loop shows besides: the program's copy with the typed letters (and
// one more copy for each other modified document), the file untouched.
void ExpectEndedWithWorkKept(const SessionRun &session, std::size_t copies = 1)
{
    ExpectEnded(session);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(AutoSaveCopies(session.run.home).size(), copies)
        << "one copy for each modified document";
    EXPECT_NE(CopyHolding(session.run.home, "XY10 PRINT 1\r\n"), fs::path())
        << "no copy holds the typed letters";
    EXPECT_EQ(ReadFile(session.program), kProgramText) << "nothing saved without asking";
}

struct LoopCase {
    const char *name;
    const char *steps;  // from the modified program to the loop being up
    // Text of a change to the dialog file that its copy holds; null: no dialog changed.
    const char *dialog_change = nullptr;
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
    // The dialog file opened and changed (a Button placed from the Object Palette), then an
    // Edit pressed on in the palette and held over the dialog.
    {"palette-drag",
     "key ctrl+o\nfile-name {home}/form.dlg\nkey return\n{dialog-work}"
     "palette-hold Edit\ndragging\n",
     "Button "},
};

class SessionEndInLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SessionEndInLoop, EndsAtOnceWithTheWorkKept)
{
    if (kestide_gui::EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const LoopCase &loop = GetParam();
    SessionRun session(std::string("session-end-") + loop.name);
    session.Start(std::string(kWork) + loop.steps + "ready\n", true);
    ExpectEndedWithWorkKept(session, loop.dialog_change ? 2 : 1);
    if (loop.dialog_change)
        EXPECT_NE(CopyHolding(session.run.home, loop.dialog_change), fs::path())
            << "no copy holds the dialog's change";
    EXPECT_EQ(ReadFile(session.dialog), kDialog);
}

INSTANTIATE_TEST_SUITE_P(EachLoop, SessionEndInLoop, ::testing::ValuesIn(kLoops),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// The settings of the run name the fake runtime as the server "localhost".
void WriteServerSettings(const KestideRun &run, const std::string &port)
{
    setenv("XDG_CONFIG_HOME", run.ConfigDir().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (run.home / "etc").c_str(), 1);
    SettingsStore::ReopenHives();
    fake_server::WriteServer(port);
    SettingsStore::ReopenHives();
}

// A wait for the server under way when the session ends gives up: the fake runtime takes the
// request and never answers. The save's row waits in its save: a program of the server,
// changed and saved.
struct ServerWaitCase {
    const char *name;
    const char *script;         // the request the fake holds
    const char *steps;          // to the request sent, the program changed before or after
    bool local_program = true;  // else the program is the server's
};

const ServerWaitCase kServerWaits[] = {
    {"listing", "on 61\nstall\n",
     "click-text\ntype XY\nmodified\nkey ctrl+o\nfile-name localhost://usr/prog\nkey return\n"},
    {"open", "on 70\nstall\n", "click-text\ntype XY\nmodified\n{open-served}"},
    // The text typed once the program's text has come.
    {"save", "on 71\nstall\n",
     "point-frame\n{open-served}first-line 10\nclick-text\ntype XY\nmodified\nkey ctrl+s\n", false},
};

// A run whose server "localhost" is the fake runtime, serving the program under
// /usr/prog/work.txt and holding the script's request; the SIGTERM waits for it held.
class ServerWaitRun {
public:
    ServerWaitRun(const std::string &name, const std::string &script)
        : session(name),
          fake((session.run.home / "fake").string(), fake_server::LoginScript() + script),
          served(fake.Root() + "/usr/prog/work.txt")
    {
        fs::create_directories(fake.Root() + "/usr/prog");
        std::ofstream(served) << kProgramText;
        WriteServerSettings(session.run, fake.Port());
    }

    void Start(const std::string &steps, bool open_program)
    {
        session.Start(steps + "nested\nready\n", true, open_program,
                      [&] { return fake.Log().find("stall") != std::string::npos; });
    }

    SessionRun session;
    FakeRuntime fake;
    const std::string served;
};

class SessionEndInServerWait : public ::testing::TestWithParam<ServerWaitCase> {};

TEST_P(SessionEndInServerWait, GivesUpAndEndsWithTheWorkKept)
{
    if (kestide_gui::EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const ServerWaitCase &wait = GetParam();
    ServerWaitRun server(std::string("session-end-server-") + wait.name, wait.script);
    server.Start(wait.steps, wait.local_program);
    ExpectEndedWithWorkKept(server.session);
    EXPECT_EQ(ReadFile(server.served), kProgramText) << "nothing saved on the server";
}

INSTANTIATE_TEST_SUITE_P(EachRequest, SessionEndInServerWait, ::testing::ValuesIn(kServerWaits),
                         [](const auto &info) { return std::string(info.param.name); });

// The user works in the window of a program of the server whose text has not come yet: the
// window takes the clicks and keys without harm and changes nothing; the session ends there
// with nothing to keep.
struct OpeningInputCase {
    const char *name;
    const char *steps;  // into the waiting window
};

const OpeningInputCase kOpeningInputs[] = {
    {"click-and-type", "click-text\ntype XY\n"},
    {"popup-menu", "click-text\nright-click-text\n"},
};

class SessionEndInServerOpen : public ::testing::TestWithParam<OpeningInputCase> {};

TEST_P(SessionEndInServerOpen, TheWaitingWindowTakesInputWithoutHarm)
{
    if (kestide_gui::EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const OpeningInputCase &input = GetParam();
    ServerWaitRun server(std::string("session-end-opening-") + input.name, "on 70\nstall\n");
    server.Start(std::string("point-frame\n{open-served}") + input.steps, false);
    ASSERT_NO_FATAL_FAILURE(ExpectEnded(server.session));
    EXPECT_TRUE(AutoSaveCopies(server.session.run.home).empty())
        << "the waiting window took a change";
    EXPECT_EQ(ReadFile(server.served), kProgramText) << "nothing saved on the server";
}

INSTANTIATE_TEST_SUITE_P(EachInput, SessionEndInServerOpen, ::testing::ValuesIn(kOpeningInputs),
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
    EXPECT_EQ(ReadFile(session.program), kProgramText) << "the file changes only when saved";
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

// A changed dialog file comes back the same way, whose copy its plug-in reads.
class SessionRestoreDialog : public SessionRestore, public ::testing::WithParamInterface<char> {};

TEST_P(SessionRestoreDialog, TheAnswerDecidesOnTheChangedDialog)
{
    const bool yes = GetParam() == 'y';
    SessionRun session(std::string("session-restore-dialog-") + GetParam());
    session.opened = session.dialog;
    session.Start(std::string(kDialogWork) + "ready\n", true);
    ASSERT_EQ(session.status, 0) << session.Failed();
    const fs::path copy = CopyHolding(session.run.home, "Button ");
    ASSERT_NE(copy, fs::path()) << "the placed Button is not in a copy";

    fs::remove(session.run.report / "ready");
    session.Start(std::string("point-frame\nkey ctrl+o\nfile-name {home}/form.dlg\nkey return\n"
                              "answer ") +
                      GetParam() + "\nreport-dialog\nsigterm\n",
                  false, false);
    EXPECT_EQ(session.Failed(), "") << "no question came, or it was not answered";
    EXPECT_EQ(session.status, 0);
    const auto pairs = kestide_gui::ReadKeyValues(session.run.report / "out.txt");
    const std::multimap<std::string, std::string> state(pairs.begin(), pairs.end());
    EXPECT_EQ(KestideRun::Get(state, "dialog_objects"), yes ? "Button" : "");
    EXPECT_EQ(KestideRun::Get(state, "dialog_modified"), yes ? "yes" : "no");
    if (yes)
        EXPECT_NE(CopyHolding(session.run.home, "Button "), fs::path())
            << "the restored change is kept again at this session's end";
    else
        EXPECT_TRUE(AutoSaveCopies(session.run.home).empty()) << "the declined copy stays";
    EXPECT_EQ(ReadFile(session.dialog), kDialog) << "the file changes only when saved";
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, SessionRestoreDialog, ::testing::Values('y', 'n'),
                         [](const auto &info) {
                             return std::string(info.param == 'y' ? "Yes" : "No");
                         });

}  // namespace
