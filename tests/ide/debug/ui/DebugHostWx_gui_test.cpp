// A local debug session on the fake local runtime, started with Debug > Run over an open
// program with a breakpoint set by F9: the stop marks the statement and puts the caret on
// it, fills the open Call Stack window and leaves the runtime's output in the Debug tab;
// Debug > Stop ends the connection. Output that reaches the open Output window loses every
// CR and keeps what follows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/uiaction.h>

#include "DebugWindowsGui.h"
#include "IdeInProcess.h"
#include "Screenshot.h"
#include "app/ui/CMainFrame.h"
#include "debug/Debugger.h"
#include "editor/EditorViewModel.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/Output.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::Command;
using ide_gui::RunUntil;

constexpr int kDebugTab = 1;

// Reply items of a location: file, the program's one segment, line and the three texts of a
// call-stack line.
std::string Location(const std::string &file, int line, const std::string &routine)
{
    return "str \"" + file + "\" i16 1 i16 " + std::to_string(line) + " str " + routine +
           " str \"\" str MAIN";
}

// The runtime's script: started, it prints and stops at the start; Run takes the
// breakpoint, prints again and stops on the program's second line, where the stack is two
// deep.
std::string StopAtSecondLine(const std::string &path)
{
    return "start\nprint \"hello from the runtime\"\nreply i16 0 " + Location(path, 0, "start") +
           "\non 11\nreply i16 0\non 2\nprint \"at the breakpoint\"\nreply i16 0 " +
           Location(path, 1, "main") + "\non 5\nreply i16 0 i16 2 " + Location(path, 1, "inner") +
           " " + Location(path, 0, "outer") + "\n";
}

// The line index of the current-statement mark, -1 for none.
long MarkedLine(CProgDoc &doc)
{
    std::uint16_t exec = 0;
    if (doc.GetExecLine(exec))
        for (TextLine *line = doc.GetTextObj().FirstLine(); line; line = line->Next())
            if (line->prog_line == exec)
                return static_cast<long>(line->Index());
    return -1;
}

long CaretLine(CProgDoc &doc)
{
    auto *view = dynamic_cast<CEditorView *>(doc.GetFirstView());
    return view ? static_cast<long>(view->Model().Caret().line) : -1;
}

class DebugRunGui : public ide_gui::IdeTest {};

TEST_F(DebugRunGui, LocalRunStopsAtTheBreakpointOfTheOpenProgram)
{
    const fs::path dir = ide_gui::Home() / "local-run";
    CProgDoc *doc = debug_gui::OpenStoredProgram(dir, "main", "PRINT 1\nPRINT 2\nPRINT 3\n");
    ASSERT_NE(doc, nullptr);
    const std::string path = doc->GetFilename().utf8_string();
    const fs::path core = dir / "core";
    debug_gui::UseFakeLocalRuntime(core, StopAtSecondLine(path));

    ASSERT_NO_FATAL_FAILURE(debug_gui::BreakpointWithF9(*doc, 1));

    if (!Callstack_IsVisible())
        Command(ID_VIEW_CALLSTACK);
    Command(ID_DEBUG_RUN);
    ASSERT_TRUE(RunUntil([&] { return MarkedLine(*doc) == 1 && debug_gui::DebuggerIdle(); }))
        << debug_gui::ReadLog(core / "log");
    EXPECT_EQ(CaretLine(*doc), 1);
    const std::string log = debug_gui::ReadLog(core / "log");
    EXPECT_NE(log.find("op 11 n=1 " + path + ":1:1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("op 2 mode=0 trace=0\n"), std::string::npos) << log;
    EXPECT_TRUE(RunUntil([] { return debug_gui::CallstackLines() == "MAIN: inner|MAIN: outer"; }))
        << debug_gui::CallstackLines();
    EXPECT_TRUE(RunUntil([] {
        return Output_GetTabText(kDebugTab) == "hello from the runtime\nat the breakpoint";
    })) << Output_GetTabText(kDebugTab);
    Screenshot_Save(ide_gui::Frame(),
                    wxString::FromUTF8(ide_gui::OutputFile("debug-run-stopped.png").string()));

    Command(ID_DEBUG_STOP);
    EXPECT_TRUE(RunUntil([] { return DebugQueue == nullptr; }));
    EXPECT_TRUE(RunUntil([&] {
        return debug_gui::ReadLog(core / "log").find("closed\n") != std::string::npos;
    })) << "Stop closes the connection";
    Command(ID_VIEW_CALLSTACK);
}

// The runtime's script: stopped at the start; Run takes the breakpoint after two lines of
// output in one message, the first "x", CR, "y".
std::string OutputWithCrThenStop(const std::string &path)
{
    return "start\nreply i16 0 " + Location(path, 0, "start") +
           "\non 11\nreply i16 0\non 2\nreply i16 1 hex 0004780D7900 i8 1 str z i8 0\n"
           "reply i16 0 " +
           Location(path, 1, "main") + "\n";
}

// The user opens the Output window with its key, then runs the program with F5.
TEST_F(DebugRunGui, TheOpenOutputWindowDropsEveryCrOfTheOutput)
{
    const fs::path dir = ide_gui::Home() / "output-cr";
    CProgDoc *doc = debug_gui::OpenStoredProgram(dir, "crs", "PRINT 1\nPRINT 2\n");
    ASSERT_NE(doc, nullptr);
    const fs::path core = dir / "core";
    debug_gui::UseFakeLocalRuntime(core, OutputWithCrThenStop(doc->GetFilename().utf8_string()));
    ASSERT_NO_FATAL_FAILURE(debug_gui::BreakpointWithF9(*doc, 1));
    ASSERT_FALSE(Callstack_IsVisible() || Variables_IsVisible()) << "they would ask the runtime";

    wxUIActionSimulator keys;
    if (!Output_IsVisible())
        keys.Char('2', wxMOD_ALT);
    ASSERT_TRUE(RunUntil([] { return Output_IsVisible(); })) << "Alt+2 opened no Output window";
    keys.Char(WXK_F5);
    ASSERT_TRUE(RunUntil([&] { return MarkedLine(*doc) == 1 && debug_gui::DebuggerIdle(); }))
        << debug_gui::ReadLog(core / "log");
    EXPECT_TRUE(RunUntil([] { return Output_GetTabText(kDebugTab).ends_with("xy\nz"); }))
        << Output_GetTabText(kDebugTab);

    Command(ID_DEBUG_STOP);
    EXPECT_TRUE(RunUntil([] { return DebugQueue == nullptr; }));
}

}  // namespace
