// The tool windows as docked panes of the main window: each opens and closes by its menu
// command or key beside the documents, a debug stop shows the program, the Call Stack and the
// Variables pane side by side, and a pane's place comes back after the settings' round trip
// of a restart. With KEST_SHOT_DIR set, pictures of the docked layout go there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/uiaction.h>

#include "DockedGui.h"
#include "FakeLocalSession.h"
#include "IdeInProcess.h"
#include "Screenshot.h"
#include "app/ui/CMainFrame.h"
#include "debug/Callstack.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "debug/ui/CCallstackDoc.h"
#include "debug/ui/CCallstackFrame.h"
#include "debug/ui/CVariableDoc.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/RecordLists.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/Output.h"
#include "shell/CfgRegistry.h"
#include "shell/Config.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"
#include "shell/ui/Workbench.h"

namespace {

namespace fs = std::filesystem;
using docked_gui::PaneNamed;
using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

bool ShownOnScreen(wxWindow *window)
{
    return window && window->IsShownOnScreen() && !window->GetScreenRect().IsEmpty();
}

void Shoot(const char *name)
{
    if (const char *dir = std::getenv("KEST_SHOT_DIR")) {
        fs::create_directories(dir);
        Screenshot_Save(Frame(), wxString::FromUTF8((fs::path(dir) / name).string()));
    }
}

class DockedPanesGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

struct PaneToggle {
    const char *what;
    int command;
    int alt_key;  // the key that goes with Alt; 0: none
    const ToolPanePlace &place;
    std::function<bool()> open;
};

TEST_F(DockedPanesGui, ViewCommandsAndKeysToggleEachPaneBesideTheDocuments)
{
    const PaneToggle toggles[] = {
        {"Output", ID_VIEW_OUTPUT, '2', kOutputPane, Output_IsVisible},
        {"Variables", ID_VIEW_VARIABLES, '4', kVariablesPane, Variables_IsVisible},
        {"Call Stack", ID_VIEW_CALLSTACK, '5', kCallstackPane, Callstack_IsVisible},
    };
    wxWindow *documents = Frame()->GetClientWindow();
    for (const PaneToggle &t : toggles) {
        Command(t.command);
        ASSERT_TRUE(RunUntil([&] { return t.open() && ShownOnScreen(PaneNamed(t.place.name)); }))
            << t.what;
        const wxAuiPaneInfo &info = Frame()->Panes().GetPane(t.place.name);
        EXPECT_TRUE(info.IsDocked()) << t.what;
        EXPECT_EQ(info.dock_direction, t.place.direction) << t.what;
        EXPECT_TRUE(ShownOnScreen(documents)) << t.what;
        EXPECT_FALSE(
            PaneNamed(t.place.name)->GetScreenRect().Intersects(documents->GetScreenRect()))
            << t.what;
        // The key closes it again, as the menu item would.
        Frame()->SetFocus();
        wxUIActionSimulator keys;
        keys.Char(t.alt_key, wxMOD_ALT);
        ASSERT_TRUE(RunUntil([&] { return !t.open() && !PaneNamed(t.place.name); })) << t.what;
    }
    // The widths the panes open at beside the documents.
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return ShownOnScreen(PaneNamed(kVariablesPane.name)); }));
    EXPECT_NEAR(PaneNamed(kVariablesPane.name)->GetSize().x, 476, 8);
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

// A new dialog of the first dialog plug-in of the build tree and its palette.
TEST_F(DockedPanesGui, DialogEditorShowsThePaletteBesideTheCanvas)
{
    CDlgEditView *view = docked_gui::NewDialog();
    ASSERT_NE(view, nullptr) << "no dialog plug-in in the build tree's lib directory";
    wxWindow *canvas = view->GetFrame();
    ASSERT_TRUE(RunUntil([&] { return ShownOnScreen(canvas); }));

    Command(ID_EDIT_OBJECT_PALETTE);
    ASSERT_TRUE(RunUntil([] { return ShownOnScreen(PaneNamed(kPalettePane.name)); }));
    const wxRect palette = PaneNamed(kPalettePane.name)->GetScreenRect();
    EXPECT_FALSE(palette.Intersects(canvas->GetScreenRect()));
    EXPECT_GT(palette.GetLeft(), canvas->GetScreenRect().GetLeft()) << "the palette is right";
    EXPECT_NEAR(palette.GetWidth(), 192, 8);
    Shoot("dialog-editor.png");

    view->GetDocument()->Modify(false);
    view->GetDocument()->GetDocumentManager()->CloseDocument(view->GetDocument(), true);
}

// View > ToolBars > Status Bar, picked with the keys as a user does.
bool ToggleStatusBarFromTheMenu()
{
    ide_gui::MenuKeys keys({'t', 's'});
    wxUIActionSimulator().Char('v', wxMOD_ALT);
    return RunUntil([&] { return keys.pressed; });
}

// The documents take the room the status bar leaves and give it back; a dialog, whose window
// brings a menu bar of its own, moves neither the documents nor the tool bars.
TEST_F(DockedPanesGui, TheDocumentsTakeTheRoomTheStatusBarLeaves)
{
    wxWindow *documents = Frame()->GetClientWindow();
    wxWindow *status = Frame()->GetStatusBar();
    wxWindow *file_bar = Frame()->FindWindow(ID_TOOLBAR_FILE);
    ASSERT_NE(file_bar, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ShownOnScreen(documents) && ShownOnScreen(status); }));
    const int height = documents->GetSize().y;
    const int room = status->GetSize().y;

    ASSERT_TRUE(ToggleStatusBarFromTheMenu()) << "no menu opened";
    ASSERT_TRUE(RunUntil([&] { return !status->IsShown(); })) << "the status bar stays";
    EXPECT_TRUE(RunUntil([&] { return documents->GetSize().y >= height + room; }))
        << "the documents keep " << documents->GetSize().y << " of " << height + room;
    ASSERT_TRUE(ToggleStatusBarFromTheMenu()) << "no menu opened";
    ASSERT_TRUE(RunUntil([&] { return status->IsShown(); })) << "the status bar stays hidden";
    EXPECT_TRUE(RunUntil([&] { return documents->GetSize().y == height; }))
        << "the documents keep " << documents->GetSize().y << " of " << height;

    const wxRect docs = documents->GetScreenRect();
    const wxRect bar = file_bar->GetScreenRect();
    CDlgEditView *view = docked_gui::NewDialog();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ShownOnScreen(view->GetFrame()); }));
    EXPECT_EQ(documents->GetScreenRect(), docs);
    EXPECT_EQ(file_bar->GetScreenRect(), bar);
    view->GetDocument()->Modify(false);
    view->GetDocument()->GetDocumentManager()->CloseDocument(view->GetDocument(), true);
    EXPECT_TRUE(RunUntil([&] { return documents->GetScreenRect() == docs; }));
}

// Where a call stack line of the fake runtime stands: the program's file, its one segment,
// the line and the three texts.
std::string Location(const std::string &file, int line, const std::string &routine)
{
    return "str \"" + file + "\" i16 1 i16 " + std::to_string(line) + " str " + routine +
           " str \"\" str MAIN";
}

void LocalSession(const fs::path &core_dir, const std::string &script)
{
    WriteFakeLocalSession(core_dir, script);
    // As the properties sheet leaves it after the session was chosen there.
    Workbench::Get().MasterConfig().debug.currentSession = 0;
}

TEST_F(DockedPanesGui, ADebugStopShowsTheProgramCallStackAndVariablesAtOnce)
{
    const fs::path program = ide_gui::Home() / "main.txt";
    std::ofstream(program) << "PRINT 1\nPRINT 2\nPRINT 3\n";
    const std::string path = program.string();
    // Started by Run/Continue, the program stops at its second line.
    const std::string script =
        "start\nprint \"hello from the runtime\"\nreply i16 0 " + Location(path, 0, "start") +
        "\non 11\nreply i16 0\non 2\nreply i16 0 " + Location(path, 1, "main") +
        "\non 5\nreply i16 0 i16 1 " + Location(path, 1, "main") +
        "\non 8\nreply i16 0 i32 7 i16 1 i16 0 str I i8 73 str 1\n";
    LocalSession(ide_gui::Home() / "core", script);
    Command(ID_VIEW_CALLSTACK);
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return Callstack_IsVisible() && Variables_IsVisible(); }));

    Command(ID_DEBUG_RUN);
    CProgDoc *doc = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (doc = CProgDoc::FindByName(path)) != nullptr; }));
    wxWindow *shown = doc->GetFirstView()->GetFrame();
    CToolPane *stack = PaneNamed(kCallstackPane.name);
    CToolPane *variables = PaneNamed(kVariablesPane.name);
    // The Debug tab, brought up at idle with the runtime's output, leaves the program in front.
    ASSERT_TRUE(RunUntil([&] {
        return Output_IsVisible() && Frame()->GetActiveChild() == shown && ShownOnScreen(shown) &&
               ShownOnScreen(stack) && ShownOnScreen(variables);
    }));
    const wxRect rects[] = {shown->GetScreenRect(), stack->GetScreenRect(),
                            variables->GetScreenRect(),
                            PaneNamed(kOutputPane.name)->GetScreenRect()};
    for (std::size_t i = 0; i < std::size(rects); ++i)
        for (std::size_t j = i + 1; j < std::size(rects); ++j)
            EXPECT_FALSE(rects[i].Intersects(rects[j])) << i << " overlaps " << j;
    Shoot("debug-stop.png");

    Command(ID_DEBUG_STOP);
    ASSERT_TRUE(RunUntil([] { return DebugQueue == nullptr; }));
    for (int id : {ID_VIEW_CALLSTACK, ID_VIEW_VARIABLES, ID_VIEW_OUTPUT})
        Command(id);
    doc->Modify(false);
    doc->GetDocumentManager()->CloseDocument(doc, true);
}

// A floated pane opens floating at the same place after its place was stored and read back
// as a restart does.
TEST_F(DockedPanesGui, AFloatedPaneFloatsAgainAfterTheSettingsRoundTrip)
{
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return ShownOnScreen(PaneNamed(kVariablesPane.name)); }));
    // Floated as the caption's drag would leave it.
    Frame()->Panes().GetPane(kVariablesPane.name).Float().FloatingPosition(140, 120);
    Frame()->Panes().Update();
    ASSERT_TRUE(RunUntil([] {
        const wxAuiPaneInfo &info = Frame()->Panes().GetPane(kVariablesPane.name);
        return info.IsOk() && info.IsFloating() && info.frame && info.frame->IsShown();
    }));
    const wxRect floated = Frame()->Panes().GetPane(kVariablesPane.name).frame->GetScreenRect();
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));

    CfgWindowPositions &positions = Workbench::Get().MasterConfig().windowPositions;
    positions.Save();
    positions.docked = DockLayout();
    positions.Load();

    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] {
        const wxAuiPaneInfo &info = Frame()->Panes().GetPane(kVariablesPane.name);
        return info.IsOk() && info.IsFloating() && info.frame && info.frame->IsShownOnScreen();
    }));
    const wxRect again = Frame()->Panes().GetPane(kVariablesPane.name).frame->GetScreenRect();
    EXPECT_EQ(again.GetSize(), floated.GetSize());
    EXPECT_NEAR(again.GetLeft(), floated.GetLeft(), 8);
    EXPECT_NEAR(again.GetTop(), floated.GetTop(), 8);
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

}  // namespace
