/*
 * Checks which session calls each debugger command turns into, and in what order, without a real
 * session. Tests set the flags of FakeSession, issue commands through DebugDispatch and compare
 * the recorded calls. Continue in the fake runs a callback while the queue is busy, which lets a
 * test issue further commands from inside a running one, as a user can during the modal wait. The
 * menu states from the Update methods are checked both during that wait and after it.
 */
#include "debug/DebugDispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A debug session that records the calls the dispatcher makes.
struct FakeSession : DebugBackend {
    // Start, check and end change exists; Continue raises busy for its own duration. The _ok flags
    // are the results to return, and check_keeps set to false makes the next check end the
    // session.
    bool exists = false;
    bool busy = false;
    bool cont_ok = true;
    bool break_ok = true;
    bool check_keeps = true;
    std::vector<std::string> calls;
    std::function<void()> while_waiting;  // runs inside Continue, as the modal wait does

    bool SessionExists() const override { return exists; }
    bool QueueBusy() const override { return busy; }
    void StartSession(bool step) override
    {
        calls.push_back(step ? "start(step)" : "start");
        exists = true;
    }
    bool Continue(int mode) override
    {
        calls.push_back("cont(" + std::to_string(mode) + ")");
        busy = true;
        // Called with busy still true, so a command issued from the callback meets both a busy
        // queue and an unfinished command.
        if (while_waiting)
            while_waiting();
        busy = false;
        return cont_ok;
    }
    bool Break() override
    {
        calls.push_back("break");
        return break_ok;
    }
    bool CheckSession() override
    {
        calls.push_back("check");
        // A check can end a session but never brings one back.
        exists = exists && check_keeps;
        return exists;
    }
    void EndSession() override
    {
        calls.push_back("end");
        exists = false;
    }
    void CancelQueue() override { calls.push_back("cancel"); }
};

using Calls = std::vector<std::string>;

// The session is declared first because members are constructed in that order and the dispatcher
// is built on it.
struct DispatchFixture : ::testing::Test {
    FakeSession session;
    DebugDispatch dispatch{session};
};

TEST_F(DispatchFixture, CommandsWithAndWithoutASession)
{
    // The number in cont(n) is the DebugMode value: 0 run, 1 into, 2 over, 3 out. Stepping without
    // a session sends no cont, since a start with step true stops by itself.
    struct Case {
        const char *what;
        bool exists;
        std::function<void(DebugDispatch &)> command;
        Calls calls;
    } cases[] = {
        {"F5 starts a session and continues",
         false,
         [](auto &d) { d.Run(); },
         {"start", "cont(0)"}},
        {"F5 continues a session", true, [](auto &d) { d.Run(); }, {"cont(0)"}},
        {"F11 starts a session that stops by itself",
         false,
         [](auto &d) { d.Step(DebugMode_StepInto); },
         {"start(step)"}},
        {"F11 steps into", true, [](auto &d) { d.Step(DebugMode_StepInto); }, {"cont(1)"}},
        {"F10 steps over", true, [](auto &d) { d.Step(DebugMode_StepOver); }, {"cont(2)"}},
        {"Shift+F11 steps out", true, [](auto &d) { d.Step(DebugMode_StepOut); }, {"cont(3)"}},
        {"Stop ends the session", true, [](auto &d) { d.Stop(); }, {"end"}},
        {"Halt without a session", false, [](auto &d) { d.Halt(); }, {}},
        {"Halt breaks", true, [](auto &d) { d.Halt(); }, {"break"}},
        {"Cancel on an idle queue", true, [](auto &d) { d.Cancel(); }, {}},
    };
    for (auto &c : cases) {
        // A new session and dispatcher for each case keep recorded calls and state from leaking
        // into the next one.
        FakeSession s;
        s.exists = c.exists;
        DebugDispatch d{s};
        c.command(d);
        EXPECT_EQ(s.calls, c.calls) << c.what;
        EXPECT_FALSE(d.IsIssuing()) << c.what;
    }
}

TEST_F(DispatchFixture, AStartThatFailsSendsNoContinue)
{
    // This start leaves exists false, which is how the dispatcher learns that it failed.
    struct NoStart : FakeSession {
        void StartSession(bool) override { calls.push_back("start"); }
    } s;
    DebugDispatch d{s};
    d.Run();
    EXPECT_EQ(s.calls, (Calls{"start"}));
}

TEST_F(DispatchFixture, AFailedContinueChecksTheSession)
{
    session.exists = true;
    session.cont_ok = false;
    dispatch.Step(DebugMode_StepOver);
    EXPECT_EQ(session.calls, (Calls{"cont(2)", "check"}));
}

TEST_F(DispatchFixture, CommandsWhileOneIsIssuingDoNothing)
{
    session.exists = true;
    DebugCmdState run_state, over_state;
    // Run and Step are dropped here and Stop becomes a cancel, so only "cancel" joins the calls.
    // The states are copied out because they hold only during the wait.
    session.while_waiting = [&] {
        dispatch.Run();
        dispatch.Step(DebugMode_StepOver);
        dispatch.Stop();  // cannot end a session that waits: it cancels the wait
        run_state = dispatch.UpdateCmd(DebugKind_Continue, DebugMode_Run);
        over_state = dispatch.UpdateCmd(DebugKind_Continue, DebugMode_StepOver);
    };
    dispatch.Run();
    EXPECT_EQ(session.calls, (Calls{"cont(0)", "cancel"}));
    EXPECT_FALSE(run_state.enabled);
    EXPECT_TRUE(run_state.checked);
    EXPECT_FALSE(over_state.checked);
    EXPECT_FALSE(dispatch.UpdateCmd(DebugKind_Continue, DebugMode_Run).checked);
    EXPECT_TRUE(dispatch.UpdateCmd(DebugKind_Continue, DebugMode_Run).enabled);
}

// Here the queue is busy although the dispatcher issued nothing. Run is refused all the same,
// while Cancel gets through.
TEST_F(DispatchFixture, ABusyQueueBlocksCommandsAndTheProcessEndCancelsIt)
{
    session.exists = true;
    session.busy = true;
    EXPECT_FALSE(dispatch.CanDebugCommand());
    dispatch.Run();
    dispatch.Cancel();
    EXPECT_EQ(session.calls, (Calls{"cancel"}));
}

TEST_F(DispatchFixture, HaltPendingLastsUntilTheInterruptedCommandReturned)
{
    session.exists = true;
    DebugCmdState during;
    session.while_waiting = [&] {
        dispatch.Halt();
        during = dispatch.UpdateHalt();
    };
    dispatch.Run();
    EXPECT_TRUE(during.enabled);
    EXPECT_TRUE(during.checked);
    // Still pending after Run has returned: it is the next UpdateHalt that clears it, so this
    // check has to come before that call.
    EXPECT_TRUE(dispatch.IsHaltPending());
    const DebugCmdState after = dispatch.UpdateHalt();
    EXPECT_FALSE(after.checked);
    EXPECT_FALSE(dispatch.IsHaltPending());
}

TEST_F(DispatchFixture, AFailedHaltChecksTheSessionAndClearsThePending)
{
    session.exists = true;
    session.break_ok = false;
    // The failed break leads to a check that ends the session, so Halt and Stop are both disabled
    // afterwards.
    session.check_keeps = false;
    dispatch.Halt();
    EXPECT_EQ(session.calls, (Calls{"break", "check"}));
    EXPECT_FALSE(dispatch.IsHaltPending());
    EXPECT_FALSE(dispatch.UpdateHalt().enabled);
    EXPECT_FALSE(dispatch.UpdateStop().enabled);
}

TEST_F(DispatchFixture, ClosingWithASession)
{
    session.exists = true;
    EXPECT_FALSE(dispatch.ConfirmClose(false));
    EXPECT_TRUE(session.calls.empty());

    // Starts as true so that the false expected below can only come from the callback.
    bool close_while_waiting = true;
    session.while_waiting = [&] { close_while_waiting = dispatch.ConfirmClose(true); };
    dispatch.Run();
    EXPECT_FALSE(close_while_waiting);
    EXPECT_EQ(session.calls, (Calls{"cont(0)", "cancel"}));

    // With no command waiting any more, the same confirmed close ends the session and is allowed.
    session.calls.clear();
    EXPECT_TRUE(dispatch.ConfirmClose(true));
    EXPECT_EQ(session.calls, (Calls{"end"}));
}

TEST_F(DispatchFixture, TraceToggles)
{
    EXPECT_FALSE(dispatch.Trace());
    dispatch.ToggleTrace();
    EXPECT_TRUE(dispatch.Trace());
    dispatch.ToggleTrace();
    EXPECT_FALSE(dispatch.Trace());
}

}  // namespace
