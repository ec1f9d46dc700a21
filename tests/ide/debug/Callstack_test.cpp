// The call stack against the fake runtime server: when it is read, cleared and followed.
#include <gtest/gtest.h>

#include "DebugFixture.h"

namespace {

// Two calls: the subroutine in segment 1 called from line 7 of segment 0.
const std::string kStack = "on 5\nreply i16 0 i16 2 " +
                           LocationItems("r.prog", 1, 3, "SUB1", "a, b", "CALC") + " " +
                           LocationItems("r.prog", 0, 7, "MAIN", "", "r") + "\n";

class CallstackTest : public DebugTest {
protected:
    void SetUp() override
    {
        DebugTest::SetUp();
        // The same path as the reply to op 63 in Start, with the host in front.
        m_host->openable = {std::string(kHost) + "://usr/r.prog"};
    }

    // The given script follows the start-up exchange, so it holds the answers for what a test does
    // after the first stop at 0:2. An empty one gives no reply to a stack request.
    void Start(const std::string &script)
    {
        RemoteSession(kStartInRProg + "on 11\nreply i16 0\n" + StopInRProg(2) +
                      "on 63\nreply i16 0 str usr/r.prog\n" + script);
        ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    }

    void Step() { ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepOver)) << Captions(m_boxes); }
};

TEST_F(CallstackTest, OpeningWhileIdleReadsTheStackOnce)
{
    Start(kStack);
    Step();
    m_windowHost.idle = true;
    Callstack_Show(true);
    // The second call finds the window open already and must not send op 5 again; the script
    // answers it once.
    Callstack_Show(true);
    EXPECT_EQ(CallstackText(), "CALC (a, b): SUB1\nr: MAIN");
    EXPECT_EQ(Count(Log(), "\nop 5\n"), 1) << Log();
    EXPECT_FALSE(m_windowHost.busy);
}

TEST_F(CallstackTest, OpeningWithoutASessionShowsTheLastTextWithoutARequest)
{
    // Put in by hand, as no session runs to supply it. The empty parameter text gives "r: MAIN",
    // without parentheses.
    Callstack_AddLine({"r.prog", 0, 7, "MAIN", "", "r"});
    m_windowHost.idle = true;
    Callstack_Show(true);
    EXPECT_TRUE(Callstack_IsVisible());
    EXPECT_EQ(CallstackText(), "r: MAIN");
}

TEST_F(CallstackTest, AStopWhileClosedClearsTheStackWithoutARequest)
{
    Start("");
    Callstack_AddLine({"r.prog", 0, 7, "MAIN", "", "r"});
    Step();
    EXPECT_EQ(CallstackText(), "");
    // A cleared text still counts as one line, an empty one.
    EXPECT_EQ(Callstack_Text().NumLines(), 1u);
    EXPECT_EQ(Count(Log(), "\nop 5\n"), 0) << Log();
}

TEST_F(CallstackTest, DoubleClickShowsTheCallsStatementWithoutTheCurrentMark)
{
    Start(kStack);
    Step();
    m_windowHost.idle = true;
    Callstack_Show(true);
    ASSERT_EQ(m_host->docs.size(), 1u);
    const TestDoc &doc = *m_host->docs[0];
    ASSERT_EQ(doc.exec_line, "0:2");

    EXPECT_TRUE(Callstack_ShowLine(0));
    EXPECT_EQ(doc.shown, "1:3");
    EXPECT_EQ(doc.exec_line, "0:2");
    EXPECT_FALSE(Callstack_ShowLine(2));  // past the last line
}

TEST_F(CallstackTest, DoubleClickOnTheEmptyStackDoesNothing)
{
    Start("");
    Step();
    EXPECT_FALSE(Callstack_ShowLine(0));
}

}  // namespace
