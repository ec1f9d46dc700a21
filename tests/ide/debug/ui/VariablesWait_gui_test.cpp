// The Variables window against the fake runtime server. Closed while the server has not yet
// answered a request the window asked for with the mouse and the keys (a first expansion, an
// edited value), the IDE goes on soundly, the answer lands in the parked tree and the reopened
// window shows it. At a stop without variables the window says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "VariablesSession.h"
#include "debug/VariablesHost.h"
#include "debug/ui/CVariableDoc.h"
#include "shell/ui/KsIds.h"

namespace {

using debug_gui::AnswerBoxes;
using debug_gui::Control;
using debug_gui::DebuggerIdle;
using debug_gui::FirstStop;
using debug_gui::GoToRow;
using debug_gui::Row;
using debug_gui::UseFakeServer;
using ide_gui::Command;
using ide_gui::RunUntil;

// Long enough for the window to be closed while the IDE waits.
constexpr const char *kSlowAnswer = "delay 1500\n";

// The first stop with the variables I and R; the members of R and the edit of I are
// answered slowly.
std::string SlowMembersScript()
{
    return FirstStop() +
           "on 8\nreply i16 0 i32 7 i16 2 i16 0 str I i8 73 str 1 i16 1 str R i8 84 str \"\"\n"
           "on 8\n" +
           kSlowAnswer +
           "reply i16 0 i32 7 i16 1 i16 0 str F$ i8 88 str abc\n"
           "on 9\n" +
           kSlowAnswer + "reply i16 0\n";
}

// Closes the window as View > Variables does as soon as the fake has the request: the IDE
// is then waiting for the answer.
class CloseWhenRequested final : public wxTimer {
public:
    CloseWhenRequested(const FakeRuntime &fake, std::string request)
        : m_fake(fake), m_request(std::move(request))
    {
        Start(10);
    }

    bool ClosedMidWait() const { return m_closedMidWait; }

private:
    void Notify() override
    {
        if (m_fake.Log().find(m_request + "\n") == std::string::npos)
            return;
        Stop();
        m_closedMidWait = !DebuggerIdle() && Variables_IsVisible();
        Command(ID_VIEW_VARIABLES);
    }

    const FakeRuntime &m_fake;
    std::string m_request;
    bool m_closedMidWait = false;
};

TEST(VariablesWait, ClosingTheWindowWhileTheServerIsSlowKeepsTheAnswer)
{
    AnswerBoxes boxes;
    boxes.Register();
    FakeRuntime fake((ide_gui::Home() / "fake").string(), SlowMembersScript());
    UseFakeServer(fake);
    Command(ID_DEBUG_STEP_INTO);
    ASSERT_TRUE(RunUntil(DebuggerIdle)) << fake.Log();
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return Control() && Row("R"); })) << fake.Log();

    {
        CloseWhenRequested close(fake, "op 8 root=7 path=1");
        GoToRow(1);
        wxUIActionSimulator().Char(' ');
        ASSERT_TRUE(RunUntil([&] { return close.ClosedMidWait() && DebuggerIdle(); }))
            << fake.Log();
    }
    EXPECT_FALSE(Variables_IsVisible());
    ASSERT_NE(Row("F$"), nullptr) << fake.Log();

    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return Control() != nullptr; }));
    EXPECT_TRUE(Control()->IsExpanded(wxDataViewItem(Row("R"))));

    {
        CloseWhenRequested close(fake, "op 9 root=7 path=0 value=5");
        GoToRow(0);
        wxUIActionSimulator().Char(WXK_RETURN);
        ASSERT_TRUE(RunUntil([] { return Row("I")->TestFlag(Variable_EDITING); }));
        wxUIActionSimulator keys;
        keys.Text("5");
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(RunUntil([&] { return close.ClosedMidWait() && DebuggerIdle(); }))
            << fake.Log();
    }
    EXPECT_EQ(Row("I")->ValueText(), "5");
    // Reopening showed the parked tree without reading the top level again.
    const std::string log = fake.Log();
    EXPECT_EQ(log.find("op 8 root=0 path=\n"), log.rfind("op 8 root=0 path=\n")) << log;

    Command(ID_DEBUG_STOP);
    EXPECT_TRUE(RunUntil([] { return !DebuggerIdle(); }));
    boxes.Unregister();
    // Only the stop's file, which nobody could open, was reported.
    EXPECT_EQ(boxes.titles, std::vector<std::string>{"Open File [5]"});
}

// The text the Variables window shows beside its Refresh button.
std::string NoteShown()
{
    CVariableDoc *doc = CVariableDoc::Get();
    wxWindowList pending = doc && doc->Frame() ? doc->Frame()->GetChildren() : wxWindowList();
    while (!pending.empty()) {
        wxWindow *window = pending.front();
        pending.pop_front();
        if (auto *text = dynamic_cast<wxStaticText *>(window))
            return text->GetLabel().utf8_string();
        for (wxWindow *child : window->GetChildren())
            pending.push_back(child);
    }
    return "(no note)";
}

TEST(VariablesNote, AStopWithoutVariablesSaysSoInTheWindow)
{
    AnswerBoxes boxes;
    boxes.Register();
    FakeRuntime fake((ide_gui::Home() / "fake-note").string(),
                     FirstStop() + "on 8\nreply i16 0 i32 7 i16 0\n");
    UseFakeServer(fake);
    Command(ID_DEBUG_STEP_INTO);
    ASSERT_TRUE(RunUntil(DebuggerIdle)) << fake.Log();
    if (!Variables_IsVisible())
        Command(ID_VIEW_VARIABLES);
    EXPECT_TRUE(RunUntil([] { return NoteShown() == "No variables at this stop"; }))
        << NoteShown() << "\n"
        << fake.Log();
    Command(ID_VIEW_VARIABLES);
    Command(ID_DEBUG_STOP);
    EXPECT_TRUE(RunUntil([] { return !DebuggerIdle(); }));
    boxes.Unregister();
}

}  // namespace
