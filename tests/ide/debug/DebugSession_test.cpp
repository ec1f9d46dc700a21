// Starting and ending debug sessions: the start boxes, a local runtime (the fake local
// runtime started as a child process) and a remote one (the fake runtime server).
#include <gtest/gtest.h>

#include <sstream>

#include "DebugFixture.h"

namespace {

// ---- the start boxes

struct StartCase {
    const char *name;
    // Index into the saved session list; -1 stands for no current session.
    int current;
    DebugINFO session;
    DebugActiveProgram active;
    const char *caption;
};

TEST_F(DebugTest, EachRefusedStartShowsItsBox)
{
    const std::string bad_program = m_root + "/no-such-runtime";
    DebugINFO append_local;
    append_local.appendCurrentFile = true;
    DebugINFO plain_local;
    plain_local.command = "prog";
    DebugINFO remote_append;
    remote_append.serverIndex = 1;
    remote_append.command = "prog";
    remote_append.appendCurrentFile = true;
    // Copied before the two changes below, so this session differs from remote_append in both: it
    // no longer asks for the current file, and its server index of 4 lies beyond the configured
    // servers.
    DebugINFO remote_missing = remote_append;
    remote_missing.appendCurrentFile = false;
    remote_missing.serverIndex = 4;
    const StartCase cases[] = {
        {"no current session", -1, plain_local, {}, "Debug Session [1]"},
        {"index beyond the list", 3, plain_local, {}, "Debug Session [2]"},
        {"empty command", 0, DebugINFO{}, {}, "Debug Session [1]"},
        {"no foreground program", 0, append_local, {}, "Local Debug Session [10]"},
        {"remote program",
         0,
         append_local,
         {true, true, "srv://p/a.prog"},
         "Local Debug Session [12]"},
        {"no .PROG extension",
         0,
         append_local,
         {true, true, "/p/a.txt"},
         "Local Debug Session [13]"},
        {"runtime missing", 0, plain_local, {}, "Local Debug Session [15]"},
        {"remote with current file", 0, remote_append, {}, "Remote Debug Session [20]"},
        {"server beyond the list", 0, remote_missing, {}, "Remote Debug Session [21]"},
    };
    // The path does not exist, so a local start that passes the earlier checks ends at box 15. The
    // other local cases have to be refused before the program is looked for, or they would show
    // that box instead.
    Cfg_WriteString("Runtime", "LocalProgram", bad_program);
    for (const StartCase &c : cases) {
        // The captions pile up in the capture, so without this the second case would also see the
        // box of the first.
        m_boxes.shown.clear();
        DebugINFO session = c.session;
        session.title = "s";
        // The saved list holds exactly one session, which makes index 0 valid and index 3 one that
        // is beyond the list.
        Debug_SaveSessions({session});
        m_host->current_session = c.current;
        m_host->active = c.active;
        EXPECT_EQ(Debug_StartSession(this, true), nullptr) << c.name;
        // A refused start must leave no queue behind, or the next case would find a session
        // already open.
        EXPECT_EQ(DebugQueue, nullptr) << c.name;
        EXPECT_EQ(Captions(m_boxes), std::string(c.caption) + ";") << c.name;
    }
    EXPECT_FALSE(SrvConn::IsAnyActive());
}

// ---- local sessions

const std::string kFirstStop = "reply i16 0 ";

TEST_F(DebugTest, LocalStepStartStopsAtTheFirstStatementAndSendsTheBreakpoints)
{
    const std::string file = m_root + "/main.prog";
    m_host->openable = {file};
    m_host->breakpoints.Add(file, 0, 5);
    // This breakpoint carries a runtime name left from another session. The request checked below
    // must still name it by its file path, which shows that a new session does not send the stale
    // name.
    m_host->breakpoints.Add(file, 1, 2).SetResolvedPath("name-of-an-earlier-session");
    LocalSession("start\n" + kFirstStop + LocationItems(file, 0, 1) + "\n",
                 DebugINFO{"", "prog -x 'two words'", "EXTRA=1", m_root, "", 0, false, true});
    ASSERT_NE(Debug_StartSession(this, true), nullptr) << Captions(m_boxes);
    ASSERT_EQ(m_host->docs.size(), 1u);
    // A step start shows the first stop, so the document is open and marked at 0:1 before any
    // continue command is given.
    EXPECT_EQ(m_host->docs[0]->exec_line, "0:1");
    EXPECT_EQ(m_host->docs[0]->debug_name, file);
    Debug_EndSession();
    // The log comes from the child process. Waiting for its exit makes sure that the closing
    // entries, such as "stdin eof" and "closed", are written before the log is read.
    m_host->WaitForExit();

    const std::vector<std::string> args = CoreArgs();
    // The program, the option, the address and three command words make six. The assertion guards
    // the indexing below, which would otherwise run past a shorter list.
    ASSERT_EQ(args.size(), 6u) << CoreLog();
    EXPECT_EQ(args[0], std::getenv("KEST_FAKE_CORE"));
    EXPECT_EQ(args[1], "-rconnect");
    // The port can differ from run to run, so the check covers just the fixed start of the
    // address.
    EXPECT_EQ(args[2].rfind("127.0.0.1:", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(args.begin() + 3, args.end()),
              std::vector<std::string>({"prog", "-x", "two words"}));
    const std::string log = CoreLog();
    // Both breakpoints travel in a single request, n=2, in the order in which they were added.
    EXPECT_NE(log.find("op 11 n=2 " + file + ":0:5 " + file + ":1:2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("env EXTRA=1\n"), std::string::npos);
    EXPECT_NE(log.find("cwd=" + m_root + "\n"), std::string::npos);
    EXPECT_NE(log.find("stdin eof\n"), std::string::npos);
    EXPECT_NE(log.find("inherited fds none\n"), std::string::npos);
    EXPECT_NE(log.find("closed\n"), std::string::npos) << "Stop closes the connection";
    EXPECT_TRUE(m_boxes.shown.empty()) << Captions(m_boxes);
}

TEST_F(DebugTest, CurrentFileWithShellCharactersArrivesAsOneElement)
{
    const std::string path = m_root + "/my \"odd\" $name;x.prog";
    // The expected argument is the path without its .prog extension; the quotes, the blank, the
    // dollar sign and the semicolon stay as they are, since no shell takes the vector apart.
    const std::string stem = m_root + "/my \"odd\" $name;x";
    m_host->openable = {path};
    m_host->active = {true, true, path};
    LocalSession("start\n" + kFirstStop + LocationItems(path, 0, 1) + "\n",
                 DebugINFO{"", "", "", "", "", 0, true, false});
    ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    Debug_EndSession();
    m_host->WaitForExit();
    const std::vector<std::string> args = CoreArgs();
    ASSERT_EQ(args.size(), 5u) << CoreLog();
    EXPECT_EQ(args[1], "-f");
    EXPECT_EQ(args[2], "-rconnect");
    // Element 3 is the address with its varying port, so the file name is element 4. It is the
    // last one, because this session has no command words.
    EXPECT_EQ(args[4], stem);
}

TEST_F(DebugTest, OutputReachesTheDebugTabInOrderAndTheExitCodeFollows)
{
    const std::string long_line(3000, 'x');
    // The 3000 characters have to reach the tab as one line, however the reads from the child
    // divide them, and the empty print has to arrive as an empty line instead of being lost.
    LocalSession("start\nprint first\nprint \"\"\nprint " + long_line +
                     "\nout-hex 6C617374\nexit 3\n",
                 DebugINFO{"", "prog", "", "", "", 0, false, true});
    // The process ends without answering the start request, so there is no session to return. The
    // output it wrote before that must still reach the tab, followed by the exit line.
    EXPECT_EQ(Debug_StartSession(this, false), nullptr);
    EXPECT_EQ(Captions(m_boxes), "Local Debug Session [16];");
    ASSERT_TRUE(m_host->Exited());
    EXPECT_EQ(m_host->output,
              std::vector<std::string>({"first", "", long_line, "last",
                                        "\nProcess terminated with exit code 3 (0x3)."}));
}

TEST_F(DebugTest, SilentExitZeroLeavesTheTabEmptyAndEndsTheWait)
{
    LocalSession("start\nexit 0\n", DebugINFO{"", "prog", "", "", "", 0, false, true});
    // The runtime exits without a reply, so the start has to notice the end of the process instead
    // of waiting on for an answer.
    EXPECT_EQ(Debug_StartSession(this, true), nullptr);
    EXPECT_TRUE(m_host->Exited());
    EXPECT_TRUE(m_host->output.empty());
    EXPECT_NE(CoreLog().find("exit 0"), std::string::npos);
}

TEST_F(DebugTest, DeathBySignalIsReportedAs128PlusTheSignal)
{
    LocalSession("start\nkill 9\n", DebugINFO{"", "prog", "", "", "", 0, false, true});
    EXPECT_EQ(Debug_StartSession(this, true), nullptr);
    ASSERT_TRUE(m_host->Exited());
    // Signal 9 gives 128 + 9 = 137, or 0x89. Nothing was printed before, so the exit line has no
    // leading line break, unlike the one after real output.
    EXPECT_EQ(m_host->output,
              std::vector<std::string>({"Process terminated with exit code 137 (0x89)."}));
}

TEST_F(DebugTest, RelativeRuntimeProgramIsTakenInTheBinDirectory)
{
    const std::string bin = m_root + "/bin";
    std::filesystem::copy_file(std::getenv("KEST_FAKE_CORE"), bin + "/fake-core");
    LocalSession("start\nexit 0\n", DebugINFO{"", "prog", "", "", "", 0, false, true});
    // The setting is a bare file name. The first argument checked below is the full path under
    // bin, which shows that the name was joined to that directory before the start.
    Cfg_WriteString("Runtime", "LocalProgram", "fake-core");
    EXPECT_EQ(Debug_StartSession(this, true), nullptr);
    ASSERT_FALSE(CoreArgs().empty());
    EXPECT_EQ(CoreArgs()[0], bin + "/fake-core");
}

TEST_F(DebugTest, RunStartReadsOnlyTheResponseThenRunsToTheNextStop)
{
    const std::string file = m_root + "/main.prog";
    m_host->openable = {file};
    // The first reply has status 1 and carries output, the second has status 0 and a location. The
    // start reads both, but as a run start it does not show that location. The breakpoint request
    // and the continue then have their own replies, the latter with the stop at 2:7.
    LocalSession("start\nreply i16 1 str hello i8 0\nreply i16 0 " + LocationItems(file, 0, 1) +
                     "\non 11\nreply i16 0\non 2\nreply i16 0 " + LocationItems(file, 2, 7) + "\n",
                 DebugINFO{"", "prog", "", "", "", 0, false, true});
    ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    // No document may be open yet; the one found after the continue then has to come from the
    // second stop.
    EXPECT_TRUE(m_host->docs.empty()) << "a run start shows no stop";
    EXPECT_EQ(m_host->output, std::vector<std::string>({"hello"}));
    // This is the first command after the start. It sends the breakpoints (op 11) before the
    // continue (op 2), in the order the script answers them.
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_Run)) << Captions(m_boxes);
    ASSERT_EQ(m_host->docs.size(), 1u);
    EXPECT_EQ(m_host->docs[0]->exec_line, "2:7");
    EXPECT_NE(CoreLog().find("op 2 mode=0 trace=0\n"), std::string::npos) << CoreLog();
}

// ---- remote sessions

TEST_F(DebugTest, RemoteStartSendsTheWordsWithoutQuotesAndTheExpandedEnvironment)
{
    // The value holds a backslash to show that the expansion doubles it: a\b goes out as a\\b,
    // which the C++ literal below writes with four backslashes.
    setenv("KEST_DEBUG_TEST_VAR", "a\\b", 1);
    // The words use both kinds of quotes. For a remote start they are sent as separate arguments,
    // prog, a b, c d and e, with the quotes gone and the blanks inside them kept.
    RemoteSession("on 51\nreply i16 0 " + LocationItems("r.prog", 0, 1) + "\non 11\nreply i16 0\n",
                  DebugINFO{"", "prog \"a b\" 'c d' e", "P=$(KEST_DEBUG_TEST_VAR) U=$L H=$H",
                            "/start", "/dev/tty9", 1, false, true});
    ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    // $L becomes the user name alice and $H the host localhost, both taken from the connection and
    // not from the process environment.
    EXPECT_NE(Log().find("op 51 dir=/start tty=/dev/tty9 args=[prog|a b|c d|e] "
                         "env=[P=a\\\\b|U=alice|H=localhost]\n"),
              std::string::npos)
        << Log();
    Debug_EndSession();
    // The variable belongs to the whole test process, so it is removed again to keep it out of the
    // tests that follow.
    unsetenv("KEST_DEBUG_TEST_VAR");
}

TEST_F(DebugTest, RemoteStartFailureShowsItsBoxAndLeavesNoSession)
{
    RemoteSession("on 51\nreply i16 2 str \"no such program\"\n");
    EXPECT_EQ(Debug_StartSession(this, false), nullptr);
    EXPECT_EQ(DebugQueue, nullptr);
    // Two boxes appear in this order: the first for the runtime's own refusal with its text, the
    // second for the start that failed because of it.
    EXPECT_EQ(Captions(m_boxes), "Run/Continue;Remote Debug Session [22];");
}

}  // namespace
