// A debug session on the fake runtime server for the in-process tests of the Variables
// window: the session's first stop, and the window's rows and list as a test reads them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "DebugWindowsGui.h"
#include "FakeRuntime.h"
#include "FakeServerSession.h"
#include "IdeInProcess.h"
#include "debug/Variables.h"
#include "debug/VariablesHost.h"
#include "debug/ui/CVariableView.h"
#include "shell/Config.h"
#include "shell/ui/Workbench.h"

namespace debug_gui {

// A stop in r.prog, a file that neither the IDE nor the server can show: the Call Stack
// window shows the stop.
inline std::string Location(int line)
{
    return "str r.prog i16 0 i16 " + std::to_string(line) + " str MAIN str \"\" str r";
}

// The script of the session's first stop, in r.prog, up to the reading of its variables.
inline std::string FirstStop()
{
    return FakeLoginScript() + "on 51\nreply i16 0 " + Location(3) +
           "\non 63\nreply i16 1 str unknown\non 6\nreply i16 2 str gone\non 5\nreply i16 0 "
           "i16 1 " +
           Location(3) + "\non 11\nreply i16 0\n";
}

inline Variable *Row(const std::string &name)
{
    for (Variable *var : Variables_Tree().Rows())
        if (var->Name() == name)
            return var;
    return nullptr;
}

inline wxDataViewCtrl *Control()
{
    return CVariableView::Get() ? CVariableView::Get()->Control() : nullptr;
}

// Puts the keyboard's cursor on the row as a user does: a click on the first row, then Home
// and Down.
inline void GoToRow(int row)
{
    wxDataViewCtrl *control = Control();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return control->IsShownOnScreen(); }));
    wxRect first;
    ASSERT_TRUE(ide_gui::RunUntil([&] {
        first = control->GetItemRect(wxDataViewItem(Variables_Tree().Rows().at(0)));
        return !first.IsEmpty();
    }));
    ide_gui::ClickAt(control, first.x + first.width / 2, first.y + first.height / 2);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return control->HasFocus(); }, std::chrono::seconds(5)))
        << "the click on the first row gave the list no focus";
    wxUIActionSimulator keys;
    keys.Char(WXK_HOME);
    for (int i = 0; i < row; ++i)
        keys.Char(WXK_DOWN);
    ASSERT_TRUE(ide_gui::RunUntil([&] {
        return control->GetSelection() == wxDataViewItem(Variables_Tree().Rows().at(row));
    }));
}

// The boxes that open on the way, answered at once instead of waiting for a user.
class AnswerBoxes final : public wxModalDialogHook {
public:
    std::vector<std::string> titles;

protected:
    int Enter(wxDialog *dialog) override
    {
        titles.push_back(dialog->GetTitle().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

}  // namespace debug_gui
