// The commands of a running session against the fake runtime server: breakpoint lookups,
// halting a run, stops in files found nowhere, variables and damaged replies.
#include <gtest/gtest.h>

#include <functional>

#include "DebugFixture.h"
#include "platform/Diag.h"

namespace {

// The breakpoint list accepted.
const std::string kBreakpointsOk = "on 11\nreply i16 0\n";

// A stop at that place, the lookup of its file, and the top level of the variables: I, and
// the container R whose one child F has that value.
std::string StopAt(const std::string &file, int segment, int line, bool lookup)
{
    // A stop answers op 2, and its leading i16 0 is the reply code that marks success. Pass lookup
    // as false when an open document already carries this runtime name: the file is then found by
    // that name and op 63 is never asked.
    return "on 2\nreply i16 0 " + LocationItems(file, segment, line) + "\n" +
           (lookup ? "on 63\nreply i16 0 str usr/" + file + "\n" : "");
}
std::string TopLevel(int value)
{
    // After the reply code come the root handle (7), the element count (2), and for each element
    // its index, name, type byte and value. R has index 1, which is why reading its children is
    // logged as "op 8 root=7 path=1".
    return "on 8\nreply i16 0 i32 7 i16 2 i16 0 str I i8 0x49 str " + std::to_string(value) +
           " i16 1 str R i8 0x54 str \"\"\n";
}
std::string ChildOfR(const std::string &value)
{
    // Same layout with a count of 1. It answers the op 8 for R's children, so in a script it must
    // follow the TopLevel reply it belongs to.
    return "on 8\nreply i16 0 i32 7 i16 1 i16 0 str F i8 0x58 str " + value + "\n";
}

// Adds to DebugTest what these tests share: remote paths in the form the host's documents use, and
// a session start that checks its own result.
class DebugCommandsTest : public DebugTest {
protected:
    // A remote path on the fake server (whose entry name is the host).
    static std::string Remote(const std::string &path) { return std::string(kHost) + "://" + path; }

    // Starts a remote run session whose first stop is not shown.
    void Start(const std::string &script)
    {
        // The script has to cover the whole test, because the fake server gets it here, before the
        // session exists. Its entries are used up in order, so they must follow the order in which
        // the session sends its requests.
        RemoteSession(script);
        ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    }
};

TEST_F(DebugCommandsTest, BreakpointsOfTwoFilesCostOneLookupEach)
{
    for (int line : {3, 4, 9})
        m_host->breakpoints.Add(Remote("usr/a.prog"), 0, static_cast<std::uint16_t>(line));
    m_host->breakpoints.Add(Remote("usr/b.prog"), 1, 2);
    Start(kStartInRProg + "on 64\nreply i16 0 str ra\non 64\nreply i16 0 str rb\n" +
          kBreakpointsOk);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "op 64 path="), 2) << log;
    EXPECT_NE(log.find("op 64 path=usr/a.prog\n"), std::string::npos);
    EXPECT_NE(log.find("op 11 n=4 ra:0:3 ra:0:4 ra:0:9 rb:1:2\n"), std::string::npos) << log;
}

// A lookup answered with code 1 drops that file's breakpoints from the list without failing the
// start: two breakpoints are set and n=1 is sent.
TEST_F(DebugCommandsTest, UnknownFileIsLeftOutAndRetriedAtTheNextSend)
{
    m_host->breakpoints.Add(Remote("usr/a.prog"), 0, 3);
    m_host->breakpoints.Add(Remote("usr/gone.prog"), 0, 4);
    Start(kStartInRProg + "on 64\nreply i16 0 str ra\non 64\nreply i16 1 str unknown\n" +
          kBreakpointsOk + "on 64\nreply i16 0 str rg\n" + kBreakpointsOk);
    EXPECT_NE(Log().find("op 11 n=1 ra:0:3\n"), std::string::npos) << Log();

    // Marks the list as changed so that the update sends it again. The name ra is remembered from
    // the start, so the count of op 64 goes from 2 to 3, not 4.
    m_host->breakpoints.SetModified(true);
    ASSERT_TRUE(Debug_UpdateBreakpoints()) << Captions(m_boxes);
    EXPECT_EQ(Count(Log(), "op 64 path="), 3) << "only the unknown file is looked up again";
    EXPECT_NE(Log().find("op 11 n=2 ra:0:3 rg:0:4\n"), std::string::npos) << Log();
}

// The script gives op 2 no reply of its own, so the run stays open until op 7 arrives. The stop
// sent in answer to op 7 is what completes the run command.
TEST_F(DebugCommandsTest, HaltDuringARunCompletesTheRun)
{
    m_host->openable = {Remote("usr/r.prog")};
    Start(kStartInRProg + kBreakpointsOk + "on 2\non 7\nreply i16 0 " +
          LocationItems("r.prog", 0, 8) + "\non 63\nreply i16 0 str usr/r.prog\n");
    bool halted = false;
    // The timer must be set before the run command, which does not return until the stop arrives.
    // It fires in the event loop that the command waits in, so the halt is sent from inside that
    // wait.
    SrvConn::Events().StartTimer(100, false, [&] { halted = Debug_Cmd_BREAK(); });
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_Run)) << Captions(m_boxes);
    EXPECT_TRUE(halted);
    ASSERT_EQ(m_host->docs.size(), 1u);
    EXPECT_EQ(m_host->docs[0]->path, Remote("usr/r.prog"));
    EXPECT_EQ(m_host->docs[0]->exec_line, "0:8");
    // The order in the log proves that the halt went out while op 2 was still unanswered.
    EXPECT_NE(Log().find("op 2 mode=0 trace=0\nscripted op 2\nop 7\nscripted op 7\n"),
              std::string::npos)
        << Log();
}

// The runtime's file name goes back as the stop report gave it, whatever its bytes.
TEST_F(DebugCommandsTest, StopInAFileFoundNowhereOpensTheRuntimeCopy)
{
    // Two steps lead to the copy: op 63 answers that no path is known for the name, then op 6
    // delivers the text itself, which reaches the host's OpenDebugCopy through a FileReader.
    Start(kStartInRProg + kBreakpointsOk + "on 2\nreply i16 0 " +
          LocationItems("x\xC5.prog", 0, 3) +
          "\non 63\nreply i16 1 str unknown\non 6\nreply i16 0 obj \"10 PRINT 1\"\n");
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
    ASSERT_EQ(m_host->docs.size(), 1u);
    EXPECT_EQ(m_host->docs[0]->text, "10 PRINT 1");
    EXPECT_EQ(m_host->docs[0]->debug_name, "x\xC5.prog");
    EXPECT_EQ(m_host->docs[0]->exec_line, "0:3");
    // The byte 0xC5 is the same in the document's debug name and in the request, so no character
    // conversion touched it in either direction.
    EXPECT_NE(Log().find("op 6 name=x\xC5.prog\n"), std::string::npos) << Log();
}

// With neither a path (op 63) nor a copy (op 6) to be had, the stop still counts as a success: the
// command returns true and the call stack is read with op 5 and shown instead.
TEST_F(DebugCommandsTest, WhenEvenTheCopyFailsTheCallStackShowsTheStopAndNoLookupRepeats)
{
    const std::string stack =
        "on 5\nreply i16 0 i16 1 " + LocationItems("x.prog", 0, 3, "SUB", "", "x") + "\n";
    Start(kStartInRProg + kBreakpointsOk + "on 2\nreply i16 0 " + LocationItems("x.prog", 0, 3) +
          "\non 63\nreply i16 1 str unknown\non 6\nreply i16 1 str gone\n" + stack +
          "on 2\nreply i16 0 " + LocationItems("x.prog", 0, 4) + "\n" + stack);
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
    // One box for the first stop. The text checked below is built from the location record, its
    // third text before its first: "x" and "SUB" give "x: SUB".
    EXPECT_EQ(Captions(m_boxes), "Open File [5];");
    EXPECT_TRUE(m_host->docs.empty());
    EXPECT_TRUE(Callstack_IsVisible());
    EXPECT_EQ(CallstackText(), "x: SUB");

    // After this second stop op 63 and op 6 still count 1 each, while op 5 counts 2: the stack is
    // read afresh at each stop.
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepOver)) << Captions(m_boxes);
    EXPECT_EQ(Count(Log(), "op 63 name="), 1) << Log();
    EXPECT_EQ(Count(Log(), "op 6 name="), 1) << Log();
    EXPECT_EQ(Count(Log(), "\nop 5\n"), 2) << Log();
}

// Element A is well formed and B has type byte 0x51, which the decoder does not know. The step
// then returns false although the stop itself arrived, yet the queue stays alive and the session
// can be used further.
TEST_F(DebugCommandsTest, ElementOfAnUnknownTypeFailsTheRefreshAndTheSessionGoesOn)
{
    m_host->openable = {Remote("usr/r.prog")};
    // SetUp hides the window, and tests that leave it hidden script no op 8. Once it is visible, a
    // stop is followed by a read of the top level, logged with root=0 and an empty path.
    Variables_SetVisible(true);
    Start(kStartInRProg + kBreakpointsOk + "on 2\nreply i16 0 " + LocationItems("r.prog", 0, 2) +
          "\non 63\nreply i16 0 str usr/r.prog\n" +
          "on 8\nreply i16 0 i32 7 i16 2 i16 0 str A i8 0x49 str 1 i16 1 str B i8 0x51 str 2\n");
    EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_StepInto));
    EXPECT_NE(m_boxes.shown.back().text.find("Unable to decode server message"), std::string::npos);
    EXPECT_TRUE(Debug_CheckSession());
    EXPECT_NE(DebugQueue, nullptr);
    EXPECT_NE(Log().find("op 8 root=0 path=\n"), std::string::npos) << Log();
}

TEST_F(DebugCommandsTest, VariablesAreReadAndAnExpandedContainerIsRefreshed)
{
    m_host->openable = {Remote("usr/r.prog")};
    Variables_SetVisible(true);
    const std::string stop = "on 2\nreply i16 0 " + LocationItems("r.prog", 0, 2) + "\n";
    const std::string top = "on 8\nreply i16 0 i32 7 i16 2 i16 0 str I i8 0x49 str 1 i16 1 str "
                            "R i8 0x54 str \"\"\n";
    // The order of requests is stop, file lookup, top level, then R's child when the test expands
    // it. The second stop needs no lookup, but reads the top level and the child again because R
    // is still expanded.
    Start(kStartInRProg + kBreakpointsOk + stop + "on 63\nreply i16 0 str usr/r.prog\n" + top +
          "on 8\nreply i16 0 i32 7 i16 1 i16 0 str F i8 0x58 str x\n" + stop + top +
          "on 8\nreply i16 0 i32 7 i16 1 i16 0 str F i8 0x58 str y\n");
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
    std::vector<Variable *> rows = Variables_Tree().Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->root_handle, 7);
    // The window host reports an idle debugger only if this flag is set, a queue exists and no
    // command is busy. Expanding a container sends a request of its own, so it needs that idle
    // state.
    m_windowHost.idle = true;
    ASSERT_TRUE(Variables_Toggle(rows[1]));

    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
    rows = Variables_Tree().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->Name(), "F");
    EXPECT_EQ(rows[2]->ValueText(), "y");
    // F went from "x" to "y" between the two stops, which sets the mark. The two reads counted
    // below are the one from the toggle and the one from the refresh.
    EXPECT_TRUE(rows[2]->TestFlag(Variable_CHANGED));
    EXPECT_EQ(Count(Log(), "op 8 root=7 path=1\n"), 2) << Log();
}

// Code 9 is no reply code the session accepts. The code is the first item of the reply, hence
// "offset 0" in the message. Ending the session afterwards must still work and leave no queue.
TEST_F(DebugCommandsTest, DamagedReplyGivesTheDecodeMessageAndACleanEnd)
{
    Start(kStartInRProg + kBreakpointsOk + "on 2\nreply i16 9\n");
    EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_Run));
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_NE(m_boxes.shown.back().text.find("Expected: Reply Code at offset 0"),
              std::string::npos);
    Debug_EndSession();
    EXPECT_EQ(DebugQueue, nullptr);
    EXPECT_FALSE(Debug_CheckSession());
}

// The server closes the connection where the reply to op 2 should come. The failed command leaves
// the cleanup to Debug_CheckSession, which ends the session and reports it through the host's
// warning, not a message box.
TEST_F(DebugCommandsTest, CheckSessionEndsASessionWhoseServerWentAway)
{
    Start(kStartInRProg + kBreakpointsOk + "on 2\nclose\n");
    EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_Run));
    EXPECT_FALSE(Debug_CheckSession());
    EXPECT_EQ(DebugQueue, nullptr);
    EXPECT_EQ(m_host->warnings,
              std::vector<std::string>({"The current debug session has been terminated."}));
}

// A stop in the same file and segment refreshes the tree in place (a changed value is marked,
// an expanded container is read again); a stop elsewhere empties it first, so the new top level
// arrives in an empty list.
TEST_F(DebugCommandsTest, StopInAnotherSegmentOrFileEmptiesTheVariablesBeforeTheRefresh)
{
    // The next_stop script lists exactly the requests expected after the second stop. Only the
    // kept case has an answer for R's child, and only the other file needs a lookup.
    const struct {
        const char *what;
        std::string next_stop;
        bool kept;
    } cases[] = {
        {"same file and segment", StopAt("r.prog", 0, 3, false) + TopLevel(2) + ChildOfR("y"),
         true},
        {"another segment", StopAt("r.prog", 1, 3, false) + TopLevel(2), false},
        {"another file", StopAt("s.prog", 0, 3, true) + TopLevel(2), false},
    };
    for (const auto &c : cases) {
        // All cases share one host. A document left from the previous case would still carry the
        // debug name r.prog, so the first stop would skip the op 63 that the script expects.
        m_host->docs.clear();
        m_host->openable = {Remote("usr/r.prog"), Remote("usr/s.prog")};
        Variables_SetVisible(true);
        Start(kStartInRProg + kBreakpointsOk + StopAt("r.prog", 0, 2, true) + TopLevel(1) +
              ChildOfR("x") + c.next_stop);
        ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
        m_windowHost.idle = true;
        ASSERT_TRUE(Variables_Toggle(Variables_Tree().Rows()[1])) << c.what;
        m_windowHost.idle = false;
        const std::string child_read = "op 8 root=7 path=1\n";
        // The count is taken after the toggle has made its own read, so the difference below holds
        // only what the second stop caused: 1 if the tree was kept, 0 if it was emptied.
        const int reads_before = Count(Log(), child_read);

        ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << c.what << Captions(m_boxes);
        std::vector<Variable *> rows = Variables_Tree().Rows();
        ASSERT_EQ(rows.size(), c.kept ? 3u : 2u) << c.what;
        EXPECT_EQ(rows[0]->ValueText(), "2") << c.what;
        EXPECT_EQ(rows[0]->TestFlag(Variable_CHANGED), c.kept) << c.what;
        EXPECT_EQ(rows[1]->TestFlag(Variable_EXPANDED), c.kept) << c.what;
        EXPECT_EQ(Count(Log(), child_read) - reads_before, c.kept ? 1 : 0) << c.what << Log();
        Debug_EndSession();
    }
}

// However the session ends, the variables and calls of its last stop go with it.
TEST_F(DebugCommandsTest, EndedSessionTakesTheVariablesAndTheCallStackAlong)
{
    // Each case carries the rest of the script and the action that ends the session. When the
    // server closes, it takes a failed command and then the session check to end it; the user's
    // stop does it in one call.
    const struct {
        const char *what;
        std::string after_stop;
        std::function<void()> end;
    } cases[] = {
        {"the server goes away", "on 2\nclose\n",
         [] {
             EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_Run));
             EXPECT_FALSE(Debug_CheckSession());
         }},
        {"the user stops it", "", [] { Debug_EndSession(); }},
    };
    const std::string stack =
        "on 5\nreply i16 0 i16 1 " + LocationItems("r.prog", 0, 2, "SUB", "", "r") + "\n";
    for (const auto &c : cases) {
        m_host->docs.clear();
        m_host->openable = {Remote("usr/r.prog")};
        Variables_SetVisible(true);
        // With the call stack active, a stop also asks for op 5. It comes before the op 8 of the
        // variables, so the script puts the stack ahead of TopLevel.
        Callstack_Activate();
        Start(kStartInRProg + kBreakpointsOk + StopAt("r.prog", 0, 2, true) + stack + TopLevel(1) +
              c.after_stop);
        ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << c.what << Captions(m_boxes);
        // Both windows must hold something first, or finding them empty after the end would prove
        // nothing.
        ASSERT_EQ(Variables_Tree().Rows().size(), 2u) << c.what;
        ASSERT_EQ(CallstackText(), "r: SUB") << c.what;

        c.end();
        EXPECT_EQ(DebugQueue, nullptr) << c.what;
        EXPECT_TRUE(Variables_IsEmpty()) << c.what;
        EXPECT_EQ(Variables_Note(), "") << c.what;
        EXPECT_EQ(CallstackText(), "") << c.what;
    }
}

// A stop that cannot be shown fails the command with no box beyond what the failure itself
// showed; the trace says why.
TEST_F(DebugCommandsTest, StopThatCannotBeShownIsExplainedInTheTrace)
{
    // An empty lookup selects the case where the document is already open; otherwise the stop has
    // to ask the server for the file, and the script closes the connection at that point.
    const struct {
        const char *what;
        bool has_segments;
        std::string lookup;
        const char *captions;
        const char *reason;
    } cases[] = {
        {"segment the program does not have", false, "", "",
         "file=\"r.prog\", segment=4, line=2 not shown: the program has no such segment"},
        {"server gone during the lookup", true, "on 63\nclose\n", "General Failure;",
         "file=\"r.prog\", segment=4, line=2 not shown: its file could not be looked up on the "
         "server"},
    };
    const std::string path = m_root + "/trace.log";
    for (const auto &c : cases) {
        m_host->docs.clear();
        if (c.lookup.empty()) {
            auto doc = std::make_unique<TestDoc>(Remote("usr/r.prog"));
            // The debug name lets the host find this document without op 63. With has_segments
            // false its GoToLocation returns false, which is the refusal the first reason
            // describes.
            doc->debug_name = "r.prog";
            doc->has_segments = c.has_segments;
            m_host->docs.push_back(std::move(doc));
        }
        Start(kStartInRProg + kBreakpointsOk + StopAt("r.prog", 4, 2, false) + c.lookup);
        // Drops anything shown during the start, so that the captions compared below come from the
        // step alone.
        m_boxes.shown.clear();
        // Mode "w" empties the file, so each case reads its own trace only. The stream is handed
        // to Diag_Init, and the second call below must come before the file is read, so that
        // buffered text is on disk.
        std::FILE *trace = std::fopen(path.c_str(), "w");
        Diag_Init("Q1", trace);
        EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_StepInto)) << c.what;
        Diag_Init("", nullptr);  // closes the trace file
        EXPECT_EQ(Captions(m_boxes), c.captions) << c.what;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.reason), std::string::npos) << c.what << "\n" << text.str();
        Debug_EndSession();
    }
}

// e-acute on every way a debug session's texts travel: names, paths and messages are the
// IDE's UTF-8, in ISO 8859-1 (the set the connection declared) on the wire until the session
// has started and in QX Roman-8 (0xC5) after; the program's own texts (output, variables) are
// ISO 8859-1 in the IDE; runtime file names pass as they are.
TEST_F(DebugCommandsTest, EachTextTravelsInTheSetOfItsKind)
{
    m_host->breakpoints.Add(Remote("usr/caf\u00e9.prog"), 0, 3);
    m_host->openable = {Remote("usr/caf\u00e9.prog")};
    Variables_SetVisible(true);
    DebugINFO session;
    session.startDirectory = "/home/caf\u00e9";
    // Op 2 is answered twice: code 1 carries program output and leaves the request open, code 0
    // brings the stop. The path from op 63 comes with 0xE9, while the output, variable and failure
    // texts come with 0xC5.
    RemoteSession(kStartInRProg + "on 64\nreply i16 0 str \"rc\xE9\"\n" + kBreakpointsOk +
                      "on 2\nreply i16 1 str \"out \xC5\" i8 0\nreply i16 0 " +
                      LocationItems("rc\xE9", 0, 2) +
                      "\non 63\nreply i16 0 str \"usr/caf\xE9.prog\"\n"
                      "on 8\nreply i16 0 i32 7 i16 1 i16 0 str \"N\xC5\" i8 0x58 str \"v\xC5\"\n"
                      "on 2\nreply i16 2 str \"fail \xC5\"\n",
                  session);
    ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepInto)) << Captions(m_boxes);
    // This step gets code 2, whose text is shown in a box, and it returns false.
    EXPECT_FALSE(Debug_Cmd_CONT(DebugCont_StepInto));
    const std::vector<Variable *> rows = Variables_Tree().Rows();
    const std::string log = Log();
    // On a miss the whole log is returned instead of "logged", so the failed comparison prints
    // what was really sent.
    auto logged = [&log](const std::string &line) {
        return log.find(line) != std::string::npos ? "logged" : log;
    };
    // The observed values are gathered after both steps. An empty list gives "" instead of being
    // indexed, so a missing text shows up as a failed case and the others are still compared.
    const struct {
        const char *what;
        std::string seen;
        std::string expected;
    } cases[] = {
        {"start directory", logged("op 51 dir=/home/caf\xE9 "), "logged"},
        {"path looked up", logged("op 64 path=usr/caf\xE9.prog\n"), "logged"},
        {"runtime name", logged("op 11 n=1 rc\xE9:0:3\n"), "logged"},
        {"runtime name asked for", logged("op 63 name=rc\xE9\n"), "logged"},
        {"path found", m_host->opened.empty() ? "" : m_host->opened[0],
         Remote("usr/caf\u00e9.prog")},
        {"output", m_host->output.empty() ? "" : m_host->output[0], "out \xE9"},
        {"variable", rows.empty() ? "" : rows[0]->Name() + "=" + rows[0]->ValueText(),
         "N\xE9=v\xE9"},
        {"runtime message", m_boxes.shown.empty() ? "" : m_boxes.shown.back().text, "fail \u00e9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.seen, c.expected) << c.what;
}

}  // namespace
