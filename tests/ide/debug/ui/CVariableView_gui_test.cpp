// The Call Stack and Variables windows after two stops of the fake runtime server, reached
// with Step Into and Step Over: the stack's lines, a TYPE and an array opened with the
// Space key, and the values that changed at the second stop marked.
#include <gtest/gtest.h>

#include <string>

#include <wx/uiaction.h>

#include "DebugWindowsGui.h"
#include "FakeRuntime.h"
#include "IdeInProcess.h"
#include "MsgBoxCapture.h"
#include "Screenshot.h"
#include "app/ui/CMainFrame.h"

namespace {

using debug_gui::DebuggerIdle;
using debug_gui::VariableRows;
using ide_gui::Command;
using ide_gui::RunUntil;

// A stop in r.prog, a file neither the IDE nor the server can show, so that the Call Stack
// window shows the stop.
std::string Stop(int line)
{
    return "str r.prog i16 0 i16 " + std::to_string(line) + " str MAIN str \"\" str r";
}

const std::string kStack = "on 5\nreply i16 0 i16 2 str r.prog i16 1 i16 4 str SUB1 str \"a, b\" "
                           "str CALC " +
                           Stop(7) + "\n";

// The top level: I, X$, the TYPE R and the array A.
std::string Top(const char *x)
{
    return "on 8\nreply i16 0 i32 7 i16 4 i16 0 str I i8 73 str 1 i16 1 str X$ i8 88 str " +
           std::string(x) + " i16 2 str R i8 84 str \"\" i16 3 str A i8 201 str \"[2]\"\n";
}

const std::string kRecord = "on 8\nreply i16 0 i32 7 i16 2 i16 0 str F$ i8 88 str abc i16 1 "
                            "str N i8 68 str 42\n";

std::string Array(const char *second)
{
    return "on 8\nreply i16 0 i32 7 i16 2 i16 0 str A(1) i8 73 str 5 i16 1 str A(2) i8 73 str " +
           std::string(second) + "\n";
}

// Opens the container on the row with the Space key, once its members are there.
void OpenWithSpace(std::size_t row, const std::string &first_member)
{
    ASSERT_NO_FATAL_FAILURE(debug_gui::GoToVariableRow(row));
    wxUIActionSimulator().Char(' ');
    ASSERT_TRUE(RunUntil([&] {
        return DebuggerIdle() && VariableRows().find(first_member) != std::string::npos;
    })) << VariableRows();
}

class DebugWindowsGui : public ide_gui::IdeTest {};

TEST_F(DebugWindowsGui, StopsFillTheCallStackAndVariablesWindows)
{
    MsgBoxCapture boxes;
    FakeRuntime fake((ide_gui::Home() / "fake-windows").string(),
                     debug_gui::FakeLoginScript() + "on 51\nreply i16 0 " + Stop(3) +
                         "\non 63\nreply i16 1 str unknown\non 6\nreply i16 0 obj \"10 PRINT\"\n" +
                         kStack + "on 11\nreply i16 0\n" + Top("old") + kRecord + Array("6") +
                         "on 2\nreply i16 0 " + Stop(4) + "\n" + kStack + Top("new") + kRecord +
                         Array("9"));
    debug_gui::UseFakeServer(fake);
    Command(ID_DEBUG_STEP_INTO);
    ASSERT_TRUE(RunUntil(DebuggerIdle)) << fake.Log();
    if (!Variables_IsVisible())
        Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return VariableRows().starts_with("I=1|"); })) << fake.Log();
    ASSERT_NO_FATAL_FAILURE(OpenWithSpace(2, ".F$"));
    ASSERT_NO_FATAL_FAILURE(OpenWithSpace(5, ".A(1)"));
    EXPECT_EQ(VariableRows(), "I=1|X$=old|R=[-]|.F$=abc|.N=42|A=[2][-]|.A(1)=5|.A(2)=6")
        << fake.Log();

    Command(ID_DEBUG_STEP_OVER);
    EXPECT_TRUE(RunUntil([] {
        return DebuggerIdle() && VariableRows().find("X$=new") != std::string::npos;
    })) << fake.Log();
    EXPECT_EQ(VariableRows(), "I=1|X$=new*|R=[-]|.F$=abc|.N=42|A=[2][-]|.A(1)=5|.A(2)=9*");
    Screenshot_Save(ide_gui::Frame(),
                    wxString::FromUTF8(ide_gui::OutputFile("debug-variables.png").string()));

    if (!Callstack_IsVisible())
        Command(ID_VIEW_CALLSTACK);
    EXPECT_TRUE(RunUntil([] { return debug_gui::CallstackLines() == "CALC (a, b): SUB1|r: MAIN"; }))
        << debug_gui::CallstackLines();

    Command(ID_DEBUG_STOP);
    EXPECT_TRUE(RunUntil([] { return !DebuggerIdle(); }));
    Command(ID_VIEW_VARIABLES);
    Command(ID_VIEW_CALLSTACK);
}

}  // namespace
