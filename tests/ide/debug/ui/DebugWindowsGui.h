// What the debug windows' gui tests share, in the IDE started by the test program: a stored
// program opened from the File menu's recent files, the debug sessions on the fakes, and
// the Call Stack and Variables windows read back as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/dataview.h>
#include <wx/uiaction.h>

#include "FakeLocalSession.h"
#include "FakeRuntime.h"
#include "FakeServerSession.h"
#include "IdeInProcess.h"
#include "debug/Callstack.h"
#include "debug/Variables.h"
#include "debug/VariablesHost.h"
#include "debug/ui/CVariableView.h"
#include "editor/EditorViewModel.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CProgDoc.h"
#include "run_tool.h"
#include "shell/Config.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace debug_gui {

// Stores the lines as the program <dir>/<name>.PROG and opens it from the recent-file list
// as the File menu does; null when it did not open.
inline CProgDoc *OpenStoredProgram(const std::filesystem::path &dir, const std::string &name,
                                   const std::string &lines)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (name + ".src")) << lines;
    const ToolRun stored = run_tool("store", {name + ".src"}, dir.string());
    EXPECT_EQ(stored.exit_code, 0) << stored.err;
    const std::string path = (dir / (name + ".PROG")).string();
    Workbench::Get().AddRecentFile(path);
    ide_gui::Command(ID_RECENT_FIRST);
    CProgDoc *doc = nullptr;
    EXPECT_TRUE(ide_gui::RunUntil([&] { return (doc = CProgDoc::FindByName(path)) != nullptr; }))
        << path << " did not open";
    return doc;
}

// Clicks into the program's window, goes to the line with Ctrl+Home and Down, presses F9
// and goes back to the top, so that a stop has to bring the caret.
inline void BreakpointWithF9(CProgDoc &doc, std::uint32_t line)
{
    auto *view = dynamic_cast<CEditorView *>(doc.GetFirstView());
    ASSERT_NE(view, nullptr);
    wxWindow *window = view->Window();
    ASSERT_TRUE(ide_gui::RunUntil([&] { return window->IsShownOnScreen(); }));
    ide_gui::ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return window->HasFocus(); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_HOME, wxMOD_CONTROL);
    for (std::uint32_t i = 0; i < line; ++i)
        keys.Char(WXK_DOWN);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return view->Model().Caret().line == line; }));
    keys.Char(WXK_F9);
    ASSERT_TRUE(ide_gui::RunUntil([&] {
        return doc.GetTextObj().Line(line)->TestFlag(TextLine_BREAKPOINT);
    })) << "F9 set no breakpoint";
    keys.Char(WXK_HOME, wxMOD_CONTROL);
}

// The session settings as the properties sheet leaves them once the session was chosen: the
// running IDE took its settings at the start.
inline void ChooseFirstSession()
{
    Workbench::Get().MasterConfig().debug.currentSession = 0;
}

inline void UseFakeServer(const FakeRuntime &fake)
{
    WriteFakeServerSession(fake.Port());
    ChooseFirstSession();
}

// A local session whose runtime program is the fake local runtime with that script; its
// request log is <core_dir>/log.
inline void UseFakeLocalRuntime(const std::filesystem::path &core_dir, const std::string &script)
{
    WriteFakeLocalSession(core_dir, script);
    ChooseFirstSession();
}

inline std::string ReadLog(const std::filesystem::path &file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool DebuggerIdle()
{
    return DebugWindow_Host().DebuggerIdle();
}

// The Call Stack window's lines, joined by '|'.
inline std::string CallstackLines()
{
    std::string lines;
    for (TextLine *line = Callstack_Text().FirstLine(); line; line = line->Next())
        lines += (lines.empty() ? "" : "|") + std::string(line->Data(), line->DataSize());
    return lines;
}

// The Variables window's rows joined by '|': name=value, '*' after a changed value, [+] or
// [-] after a closed or open container, a '.' before the name per level.
inline std::string VariableRows()
{
    std::string rows;
    for (Variable *var : Variables_Tree().Rows()) {
        rows += (rows.empty() ? "" : "|") + std::string(var->Depth(), '.') + var->Name() + "=" +
                var->ValueText() + (var->TestFlag(Variable_CHANGED) ? "*" : "");
        if (var->IsContainer())
            rows += var->TestFlag(Variable_EXPANDED) ? "[-]" : "[+]";
    }
    return rows;
}

inline wxDataViewCtrl *VariablesControl()
{
    return CVariableView::Get() ? CVariableView::Get()->Control() : nullptr;
}

// Puts the keyboard's cursor on the Variables window's row as a user does: a click into the
// list, then Home and Down.
inline void GoToVariableRow(std::size_t row)
{
    wxDataViewCtrl *control = VariablesControl();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return control->IsShownOnScreen(); }));
    const wxSize size = control->GetClientSize();
    ide_gui::ClickAt(control, size.x / 2, size.y - 4);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return control->HasFocus(); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_HOME);
    for (std::size_t i = 0; i < row; ++i)
        keys.Char(WXK_DOWN);
    ASSERT_TRUE(ide_gui::RunUntil([&] {
        return control->GetSelection() == wxDataViewItem(Variables_Tree().Rows().at(row));
    }));
}

}  // namespace debug_gui
