// What the editor's in-process gui tests do as a user does: a program stored from a source
// with `store` and opened from the File menu's recent files, a new text document typed in,
// a click that gives a window the focus, and a command's state as its menu row shows it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "run_tool.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace editor_gui {

// <dir>/<name>.src stored as <dir>/<name>.PROG with the extra arguments; empty on failure.
inline std::filesystem::path StoreProgram(const std::filesystem::path &dir, const std::string &name,
                                          const std::string &source,
                                          std::vector<std::string> args = {})
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (name + ".src"), std::ios::binary) << source;
    args.push_back(name + ".src");
    const ToolRun stored = run_tool("store", args, dir.string());
    EXPECT_EQ(stored.exit_code, 0) << stored.err;
    return stored.exit_code == 0 ? dir / (name + ".PROG") : std::filesystem::path();
}

// A point of the window that no other window covers: its middle, else a quarter point.
inline wxPoint UncoveredPoint(wxWindow *window)
{
    const wxSize size = window->GetClientSize();
    for (const wxPoint point :
         {wxPoint(size.x / 2, size.y / 2), wxPoint(size.x / 4, size.y / 4),
          wxPoint(size.x / 4, size.y * 3 / 4), wxPoint(size.x * 3 / 4, size.y * 3 / 4)}) {
        wxWindow *under = wxFindWindowAtPoint(window->ClientToScreen(point));
        if (under == window || window->IsDescendant(under))
            return point;
    }
    return {size.x / 2, size.y / 2};
}

// Clicks the window where it shows and waits until it has the focus.
inline void ClickInto(wxWindow *window)
{
    ASSERT_TRUE(ide_gui::RunUntil([&] { return window->IsShownOnScreen(); }));
    const wxPoint point = UncoveredPoint(window);
    ide_gui::ClickAt(window, point.x, point.y);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return window->IsDescendant(wxWindow::FindFocus()); }))
        << "the click gave no focus";
}

// The file as the File menu's first recent file offers it; its view once active, else null.
inline CEditorView *OpenRecent(const std::filesystem::path &path)
{
    if (path.empty())
        return nullptr;
    Workbench::Get().AddRecentFile(path.string());
    CEditorView *before = ide_gui::ActiveEditor();
    ide_gui::Command(ID_RECENT_FIRST);
    if (!ide_gui::RunUntil([&] { return ide_gui::ActiveEditor() != before; }))
        return nullptr;
    return ide_gui::ActiveEditor();
}

// File > New's text document with the lines typed in; null when none became active.
inline CEditorView *NewText(const std::vector<std::string> &lines)
{
    constexpr int kNewText = ID_NEW_FIRST + 3;
    CEditorView *before = ide_gui::ActiveEditor();
    ide_gui::Command(kNewText);
    if (!ide_gui::RunUntil(
            [&] { return ide_gui::ActiveEditor() && ide_gui::ActiveEditor() != before; }))
        return nullptr;
    CEditorView *view = ide_gui::ActiveEditor();
    if (!ide_gui::RunUntil([&] { return view->Window()->HasFocus() && view->Model().HasFocus(); }))
        return nullptr;
    wxUIActionSimulator keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            keys.Char(WXK_RETURN);
        keys.Text(lines[i].c_str());
    }
    ide_gui::RunUntil(
        [&] { return ide_gui::AllText(*view).find(lines.back()) != std::string::npos; });
    return view;
}

// Whether the frame's update of the command's menu row enables it.
inline bool Enabled(int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(ide_gui::Frame());
    return ide_gui::Frame()->ProcessWindowEvent(update) &&
           (!update.GetSetEnabled() || update.GetEnabled());
}

}  // namespace editor_gui
