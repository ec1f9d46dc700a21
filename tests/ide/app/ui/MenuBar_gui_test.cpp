// The main window's one menu bar shows the menus of the window the user works in, whichever
// way it came to be worked in, and the window's own menus once no document is left; the bar
// itself stays in the window throughout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "DockedGui.h"
#include "IdeInProcess.h"
#include "MsgBoxCapture.h"
#include "app/ui/CMainFrame.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CEditorView.h"
#include "shell/ui/KsIds.h"

namespace {

using docked_gui::MenuRows;
using docked_gui::MenuRowsOf;
using ide_gui::Frame;
using ide_gui::RunUntil;

class MenuBarGui : public ide_gui::IdeTest {};

TEST_F(MenuBarGui, TheWindowsBarShowsTheMenusOfTheWindowWorkedIn)
{
    const wxMenuBar *bar = Frame()->GetMenuBar();
    CEditorView *program = ide_gui::NewProgram();
    ASSERT_NE(program, nullptr);
    CDlgEditView *dialog = docked_gui::NewDialog();
    ASSERT_NE(dialog, nullptr) << "no dialog plug-in in the build tree's lib directory";
    wxWindow *canvas = dialog->Canvas();
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdNo;  // the new documents go unsaved
    const struct {
        const char *way;
        std::function<void()> go;
        MenuKind menus;
    } steps[] = {
        {"the program's tab clicked", [&] { ide_gui::ClickTab(program->GetFrame()); },
         MenuKind::ProgramEditor},
        {"the dialog's tab clicked", [&] { ide_gui::ClickTab(dialog->GetFrame()); },
         MenuKind::DialogEditor},
        {"Edit > Object Palette", [] { ide_gui::Command(ID_EDIT_OBJECT_PALETTE); },
         MenuKind::DialogPalette},
        {"a click into the dialog",
         [&] { ide_gui::ClickAt(canvas, canvas->GetClientSize().x - 4, 4); },
         MenuKind::DialogEditor},
        {"the dialog's tab closed", [&] { ide_gui::ClickCloseButton(dialog->GetFrame()); },
         MenuKind::ProgramEditor},
        {"the program's tab closed", [&] { ide_gui::ClickCloseButton(program->GetFrame()); },
         MenuKind::MainFrame},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.way);
        const std::vector<std::string> rows = MenuRowsOf(step.menus);
        step.go();
        EXPECT_TRUE(RunUntil([&] { return MenuRows(*Frame()->GetMenuBar()) == rows; }));
        EXPECT_EQ(Frame()->GetMenuBar(), bar) << "the window changed its bar";
    }
}

}  // namespace
