// Run to cursor over a scripted debug session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugDispatch.h"
#include "debug/RunToCursor.h"
#include "editor/TextObj.h"
#include "shell/CfgBreakpoints.h"

namespace {

// Records each call with the line's stop mark and the command shown at that moment.
struct MarkingSession : DebugBackend {
    TextLine *line = nullptr;
    DebugDispatch *dispatch = nullptr;
    bool exists = false;
    std::vector<std::string> calls;

    bool SessionExists() const override { return exists; }
    bool QueueBusy() const override { return false; }
    // Opening the session sets exists, so that RunToCursor finds a session when it goes on to the
    // continue.
    void StartSession(bool) override
    {
        calls.push_back("start");
        exists = true;
    }
    bool Continue(int mode) override
    {
        // The flags are read during the call and stored as text, because RunToCursor clears the
        // stop mark and the issuing state before it returns; a check afterwards could not see
        // them.
        calls.push_back("cont(" + std::to_string(mode) +
                        ") stop=" + std::to_string(line->TestFlag(TextLine_TEMPSTOP)) +
                        " shown=" + std::to_string(dispatch->CommandKind()) + "/" +
                        std::to_string(dispatch->CommandMode()) +
                        " issuing=" + std::to_string(dispatch->IsIssuing()));
        return true;
    }
    bool Break() override { return true; }
    bool CheckSession() override { return true; }
    void EndSession() override {}
    void CancelQueue() override {}
};

TEST(RunToCursor, StopMarkLivesWhileTheContinueIsIssued)
{
    // With a session open just the continue is expected. Without one, "start" has to come first,
    // and the same command must still run to the cursor.
    for (bool session_open : {true, false}) {
        SCOPED_TRACE(session_open);
        TextObj text;
        text.SetFlag(TextObj_NO_UNDO);
        auto *line = new TextLine(&text);
        MarkingSession session;
        DebugDispatch dispatch(session);
        session.line = line;
        session.dispatch = &dispatch;
        session.exists = session_open;
        CfgBreakpoints breakpoints;
        RunToCursor(dispatch, breakpoints, *line);
        std::vector<std::string> expected;
        if (!session_open)
            expected.push_back("start");
        // The backend gets mode 0, a plain run, while the dispatcher shows the command as 2/1001.
        // The stop mark is what makes this run end at the cursor.
        expected.push_back("cont(0) stop=1 shown=2/1001 issuing=1");
        EXPECT_EQ(session.calls, expected);
        // A mark left on the line would stop later runs there too, so it has to be gone once the
        // command is issued.
        EXPECT_FALSE(line->TestFlag(TextLine_TEMPSTOP));
        EXPECT_FALSE(dispatch.IsIssuing());
        // The list must be due for sending again even though it holds no breakpoint, since the
        // temporary stop is not one of its entries.
        EXPECT_TRUE(breakpoints.NeedsResend());
    }
}

}  // namespace
