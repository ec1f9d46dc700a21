// The docked tool panes as a user leaves and handles them: going back from a pane to the
// program hands the program the focus, the menus and the commands again, Edit > Object Palette
// closes an open palette, and the pane's caption floats the pane (a double click, a drag away) and
// closes the window (its button) with the mouse; a double click on the floating caption docks
// the pane again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/aui/aui.h>
#include <wx/aui/floatpane.h>
#include <wx/docview.h>
#include <wx/uiaction.h>

#include "DockedGui.h"
#include "IdeInProcess.h"
#include "WaitUntil.h"
#include "app/ui/CMainFrame.h"
#include "debug/Variables.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace {

using docked_gui::MenuRows;
using docked_gui::MenuRowsOf;
using docked_gui::PaneNamed;
using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

bool PaneShown(const char *name)
{
    CToolPane *pane = PaneNamed(name);
    return pane && pane->IsShownOnScreen();
}

// The display's mouse goes by pixels and the windows by points: at another scale the clicks
// would miss.
class PaneGesturesGui : public ide_gui::IdeTest {
protected:
    void SetUp() override
    {
        ide_gui::IdeTest::SetUp();
        if (Frame() && Frame()->GetContentScaleFactor() != 1)
            GTEST_SKIP() << "the mouse is driven at display scale 1 only";
    }
};

struct WayBack {
    const char *what;
    std::function<void(CEditorView &)> go;
};

// After a pane had the focus, the way back to the program gives the program the keyboard
// focus and its menus, and a command sent through the frame acts on the program. The menus
// change in the frame's one bar.
TEST_F(PaneGesturesGui, GoingBackFromAPaneHandsTheProgramTheFocusAndTheCommands)
{
    CEditorView *view = ide_gui::NewProgram();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator().Text("10 REM ONE");
    ASSERT_TRUE(RunUntil([&] { return ide_gui::AllText(*view).find("ONE") != std::string::npos; }));
    wxWindow *program = view->GetFrame();
    const wxMenuBar *frame_bar = Frame()->GetMenuBar();

    const WayBack ways[] = {
        {"a click on its tab, shown already",
         [](CEditorView &v) { ide_gui::ClickTab(v.GetFrame()); }},
        {"a click into the program",
         [](CEditorView &v) {
             ide_gui::ClickAt(v.Window(), v.Window()->GetClientSize().x / 2, 4);
         }},
    };
    const struct {
        const char *pane;
        int command;
        const ToolPanePlace &place;
        MenuKind menus;
    } panes[] = {{"the Output", ID_VIEW_OUTPUT, kOutputPane, MenuKind::Output},
                 {"the Call Stack", ID_VIEW_CALLSTACK, kCallstackPane, MenuKind::CallStack}};
    for (const auto &p : panes) {
        for (const WayBack &way : ways) {
            SCOPED_TRACE(std::string(p.pane) + ", back by " + way.what);
            // The program's selection would show that the command went to it.
            wxUIActionSimulator().Char(WXK_HOME);
            if (CToolPane *open = PaneShown(p.place.name) ? PaneNamed(p.place.name) : nullptr)
                ide_gui::ClickAt(open, open->GetClientSize().x / 2, open->GetClientSize().y / 2);
            else
                Command(p.command);
            ASSERT_TRUE(RunUntil([&] { return CToolPane::Focused() == PaneNamed(p.place.name); }))
                << "the pane did not take the focus";
            ASSERT_EQ(Frame()->ShownMenus(), CToolPane::Focused()->GetMenuBar());
            EXPECT_EQ(Frame()->GetMenuBar(), frame_bar);
            EXPECT_EQ(MenuRows(*frame_bar), MenuRowsOf(p.menus));

            way.go(*view);
            EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == view->Window(); }))
                << "the program did not get the focus";
            EXPECT_EQ(CToolPane::Focused(), nullptr);
            EXPECT_EQ(wxDocManager::GetDocumentManager()->GetCurrentView(), view);
            auto *child = dynamic_cast<wxAuiMDIChildFrame *>(program);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(Frame()->ShownMenus(), child->GetMenuBar());
            EXPECT_EQ(Frame()->GetMenuBar(), frame_bar);
            EXPECT_EQ(MenuRows(*frame_bar), MenuRowsOf(MenuKind::ProgramEditor));
            Command(ID_EDIT_SELECT_ALL);
            EXPECT_TRUE(RunUntil([&] { return view->Model().SelectionActive(); }))
                << "Select All did not reach the program";
        }
        Command(p.command);
        ASSERT_TRUE(RunUntil([&] { return !PaneNamed(p.place.name); }));
    }
}

// With the work in the dialog, Edit > Object Palette opens the palette and, open, closes it.
TEST_F(PaneGesturesGui, EditObjectPaletteClosesTheOpenPalette)
{
    CDlgEditView *view = docked_gui::NewDialog();
    ASSERT_NE(view, nullptr) << "no dialog plug-in in the build tree's lib directory";
    wxWindow *canvas = view->Canvas();
    ASSERT_TRUE(RunUntil([&] { return canvas->IsShownOnScreen(); }));
    for (bool open : {true, false, true, false}) {
        SCOPED_TRACE(open ? "opening" : "closing");
        ide_gui::ClickAt(canvas, canvas->GetClientSize().x - 4, canvas->GetClientSize().y - 4);
        ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == canvas; }));
        Command(ID_EDIT_OBJECT_PALETTE);
        EXPECT_TRUE(RunUntil([&] { return PaneShown(kPalettePane.name) == open; }));
        EXPECT_EQ(PaneNamed(kPalettePane.name) != nullptr, open) << "a closed palette is kept";
    }
    view->GetDocument()->Modify(false);
    view->GetDocument()->GetDocumentManager()->CloseDocument(view->GetDocument(), true);
}

// The screen point of the pane's caption, 'from_right' pixels left of its right end.
wxPoint CaptionPoint(const char *name, int from_right)
{
    CToolPane *pane = PaneNamed(name);
    const int caption = Frame()->Panes().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const wxRect rect = pane->GetScreenRect();
    return {rect.GetRight() - from_right, rect.GetTop() - caption / 2};
}

bool VariablesFloat()
{
    const wxAuiPaneInfo &info = Frame()->Panes().GetPane(kVariablesPane.name);
    return info.IsOk() && info.IsFloating() && info.frame && info.frame->IsShownOnScreen();
}

bool VariablesDocked()
{
    return PaneShown(kVariablesPane.name) && !VariablesFloat();
}

// The docked Variables pane, its caption drawn where the mouse goes next.
void DockedVariables()
{
    if (!Variables_IsVisible())
        Command(ID_VIEW_VARIABLES);
    Frame()->Panes().GetPane(kVariablesPane.name).Dock();
    Frame()->Panes().Update();
    ASSERT_TRUE(RunUntil(VariablesDocked));
    ASSERT_TRUE(WaitUntilQuiet());
}

// Drags from the point down and to the left in steps, each step handled before the next.
void DragAway(wxUIActionSimulator &mouse, const wxPoint &from)
{
    mouse.MouseMove(from);
    mouse.MouseDown();
    for (int step = 1; step <= 10; ++step) {
        const wxPoint to = from - wxPoint(30 * step, -10 * step);
        mouse.MouseMove(to);
        ASSERT_TRUE(RunUntil([&] { return wxGetMousePosition() == to && DisplayAtRest(); }));
    }
    mouse.MouseUp();
}

struct FloatGesture {
    const char *what;
    std::function<void(wxUIActionSimulator &mouse, const wxPoint &caption)> run;
};

// A double click on a docked pane's caption floats it, and so does dragging the caption away.
TEST_F(PaneGesturesGui, TheCaptionFloatsThePaneWithTheMouse)
{
    const FloatGesture gestures[] = {
        {"a double click",
         [](wxUIActionSimulator &mouse, const wxPoint &at) {
             mouse.MouseMove(at);
             mouse.MouseDblClick();
         }},
        {"a drag away from its place", DragAway},
    };
    for (const FloatGesture &g : gestures) {
        SCOPED_TRACE(g.what);
        DockedVariables();
        wxUIActionSimulator mouse;
        g.run(mouse, CaptionPoint(kVariablesPane.name, 120));
        EXPECT_TRUE(RunUntil(VariablesFloat, std::chrono::seconds(5))) << "the pane stayed docked";
    }
    DockedVariables();
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

// The Variables pane floated by a drag of its caption, the mouse on the floating caption.
wxAuiFloatingFrame *FloatedVariables(wxUIActionSimulator &mouse)
{
    DockedVariables();
    DragAway(mouse, CaptionPoint(kVariablesPane.name, 120));
    if (!RunUntil(VariablesFloat) || !WaitUntilQuiet())
        return nullptr;
    auto *floating =
        dynamic_cast<wxAuiFloatingFrame *>(Frame()->Panes().GetPane(kVariablesPane.name).frame);
    if (floating) {
        const wxRect rect = floating->GetScreenRect();
        mouse.MouseMove(
            {rect.x + rect.width / 2, rect.y + floating->m_miniEdge + floating->m_miniTitle / 2});
    }
    return floating;
}

// A double click on the caption of a floating pane docks it again where it was, also when
// the click's last release comes after the pane docked, as a hand's comes; the floating
// window's move that the second press started holds the mouse no longer: the next click
// reaches the docked pane.
TEST_F(PaneGesturesGui, ADoubleClickOnTheFloatingCaptionDocksThePane)
{
    const struct {
        const char *what;
        std::function<void(wxUIActionSimulator &mouse)> click;
    } clicks[] = {
        {"released at once", [](wxUIActionSimulator &mouse) { mouse.MouseDblClick(); }},
        {"released once docked",
         [](wxUIActionSimulator &mouse) {
             mouse.MouseClick();
             mouse.MouseDown();
             RunUntil(VariablesDocked);
             mouse.MouseUp();
         }},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.what);
        wxUIActionSimulator mouse;
        ASSERT_NE(FloatedVariables(mouse), nullptr) << "the pane stayed docked";
        c.click(mouse);
        EXPECT_TRUE(RunUntil(VariablesDocked)) << "the pane still floats";
        ASSERT_TRUE(WaitUntilQuiet());
        CToolPane *pane = PaneNamed(kVariablesPane.name);
        ide_gui::ClickAt(pane, pane->GetClientSize().x / 2, pane->GetClientSize().y / 2);
        EXPECT_TRUE(RunUntil([&] { return CToolPane::Focused() == pane; }))
            << "the click went nowhere";
    }
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

// The caption's close button closes the window, so that the View command opens it again.
TEST_F(PaneGesturesGui, TheCaptionButtonClosesTheWindow)
{
    DockedVariables();
    wxUIActionSimulator mouse;
    mouse.MouseMove(CaptionPoint(kVariablesPane.name, 8));
    mouse.MouseClick();
    EXPECT_TRUE(RunUntil([] { return !Variables_IsVisible(); })) << "the window is still open";
    Command(ID_VIEW_VARIABLES);
    EXPECT_TRUE(RunUntil([] { return PaneShown(kVariablesPane.name); }));
    Command(ID_VIEW_VARIABLES);
    ASSERT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

}  // namespace
