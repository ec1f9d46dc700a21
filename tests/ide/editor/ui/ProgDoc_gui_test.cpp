// A program document in the IDE started by the test program: F7 on a spoilt line gives a
// Build error whose double click leads back to the line, also for a program never saved; the
// Output window's Line wrap, Auto-Scroll and Clear Output Window commands and the place it
// leaves when closed; F9 on numbered lines only; an untouched program closes without a question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "EditorGui.h"
#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/COutputDoc.h"
#include "editor/ui/COutputFrame.h"
#include "editor/ui/Output.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace {

using editor_gui::MoveCaret;
using editor_gui::Press;
using editor_gui::Type;
using ide_gui::Command;
using ide_gui::RunUntil;

const char *const kLoopAndSubSource = "PRINT \"START\"\n"
                                      "LOOP\n"
                                      "A=A+1\n"
                                      "IF A>3 THEN GOTO Done\n"
                                      "END LOOP\n"
                                      "Done: CALL Show(A)\n"
                                      "SUB Show(X)\n"
                                      "PRINT X\n"
                                      "SUBEND\n";
constexpr int kBuildTab = 0;

std::string BuildText()
{
    return Output_GetTabText(kBuildTab);
}

// The Output window's view of the Build tab; null while the window is closed.
CEditorView *BuildView()
{
    COutputFrame *frame = COutputDoc::Get() ? COutputDoc::Get()->Frame() : nullptr;
    return frame ? frame->ViewOf(kBuildTab) : nullptr;
}

// F7 in the program; true once the Build tab shows the compiler's summary.
bool Compile()
{
    Press(WXK_F7);
    return RunUntil([] {
        return BuildText().find(" warnings.") != std::string::npos && BuildView() &&
               BuildView()->Window()->IsShownOnScreen();
    });
}

// Double-clicks the Build tab's line with the display's mouse.
void DoubleClickBuildLine(unsigned line)
{
    CEditorWnd *window = BuildView()->Window();
    const EditorViewModel &model = BuildView()->Model();
    const int y = int(line - model.TopRow()) * model.LineHeight() + model.LineHeight() / 2;
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(wxPoint(EditorViewModel::kGutter + 5, y)));
    mouse.MouseDblClick();
}

std::vector<unsigned> Breakpoints(CEditorView &view)
{
    std::vector<unsigned> lines;
    for (TextLine *line = view.GetTextObj().FirstLine(); line; line = line->Next())
        if (line->TestFlag(TextLine_BREAKPOINT))
            lines.push_back(line->Index());
    return lines;
}

// Any dialog the test did not expect is a failure, and is cancelled.
std::function<void(wxDialog &)> Unexpected(std::vector<std::string> &titles)
{
    return [&titles](wxDialog &dialog) {
        titles.push_back(dialog.GetTitle().utf8_string());
        ide_gui::Escape(dialog);
    };
}

class ProgDocGui : public ide_gui::IdeTest {
protected:
    CEditorView *Open(const std::string &name)
    {
        const auto file = editor_gui::StoredProgram(name, kLoopAndSubSource);
        return file.empty() ? nullptr : editor_gui::OpenProgram(file);
    }
};

TEST_F(ProgDocGui, F7GivesALinkedBuildErrorWhoseDoubleClickJumpsBack)
{
    CEditorView *view = Open("fix");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(MoveCaret(*view, 2, 0));
    ASSERT_TRUE(Type(*view, "*** "));  // makes the line an error
    ASSERT_TRUE(Compile()) << BuildText();
    const std::string build = BuildText();
    EXPECT_TRUE(build.starts_with("Compiling ")) << build;
    EXPECT_NE(build.find("\nline 3: "), std::string::npos) << build;
    EXPECT_NE(build.find("1 error, 0 warnings."), std::string::npos) << build;

    ASSERT_TRUE(MoveCaret(*view, 6, 0));
    DoubleClickBuildLine(1);
    EXPECT_TRUE(RunUntil([&] {
        return ide_gui::ActiveEditor() == view && view->Model().Caret().line == 2 &&
               view->Model().Caret().col == 0;
    })) << "the caret stayed at line "
        << view->Model().Caret().line;
}

// Each command as the Output window's right-click menu sends it; then the View menu closes
// the window.
TEST_F(ProgDocGui, OutputCommandsAndTheOutputWindowsPlace)
{
    CEditorView *view = Open("out");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(MoveCaret(*view, 0, 0));
    ASSERT_TRUE(Compile());
    CEditorView *output = BuildView();
    editor_gui::ClickInto(output->Window());
    TextObj &text = output->GetTextObj();
    const bool wrapped = output->Model().LineWrap();
    ASSERT_TRUE(text.TestFlag(TextObj_AUTOSCROLL)) << "the Output window scrolls at first";

    Command(*output->Window(), ID_VIEW_LINE_WRAP);
    EXPECT_NE(output->Model().LineWrap(), wrapped);
    Command(*output->Window(), ID_VIEW_AUTO_SCROLL);
    EXPECT_FALSE(text.TestFlag(TextObj_AUTOSCROLL));
    Command(*output->Window(), ID_VIEW_CLEAR_OUTPUT);
    EXPECT_EQ(text.NumLines(), 1u) << "one empty line left";
    EXPECT_FALSE(text.TestFlag(TextObj_AUTOSCROLL)) << "clearing keeps the user's choice";
    EXPECT_TRUE(Output_IsTabEmpty(kBuildTab)) << "the tab's record is cleared with its text";

    // The Output window outlives the test: the next one finds it as it was.
    Command(*output->Window(), ID_VIEW_LINE_WRAP);
    Command(*output->Window(), ID_VIEW_AUTO_SCROLL);

    // Closed, it leaves its place for the profile the IDE writes at its end.
    Command(ID_VIEW_OUTPUT);
    ASSERT_TRUE(RunUntil([] { return !Output_IsVisible(); }));
    const std::string layout = Workbench::Get().MasterConfig().windowPositions.docked.Value();
    EXPECT_NE(layout.find("name=OutputWindow;"), std::string::npos) << layout;
}

TEST_F(ProgDocGui, F9TogglesABreakpointOnANumberedLineOnly)
{
    const wxMenuItem *item = ide_gui::Frame()->GetMenuBar()->FindItem(ID_DEBUG_TOGGLE_BREAKPOINT);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "F9") << "the menu shows the key";

    CEditorView *view = Open("breaks");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(MoveCaret(*view, 0, 0));
    Press(WXK_F9);
    ASSERT_TRUE(RunUntil([&] { return Breakpoints(*view) == std::vector<unsigned>{0}; }));
    Press(WXK_F9);
    ASSERT_TRUE(RunUntil([&] { return Breakpoints(*view).empty(); }));

    const unsigned after_program = view->GetTextObj().NumLines() - 1;  // the empty last line
    ASSERT_TRUE(MoveCaret(*view, after_program, 0));
    Press(WXK_F9);
    Press(WXK_UP);  // a key after it: once the caret moves, F9 has been handled
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line + 1 == after_program; }));
    EXPECT_TRUE(Breakpoints(*view).empty());
}

TEST_F(ProgDocGui, ClosingAnUntouchedProgramAsksNothing)
{
    CEditorView *view = Open("calm");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(RunUntil([] { return ide_gui::Frame()->GetTitle() == "Kestrel IDE - calm.PROG"; }))
        << ide_gui::Frame()->GetTitle();
    std::vector<std::string> dialogs;
    ide_gui::DialogActor actor(Unexpected(dialogs));
    view->GetFrame()->Close();  // as the tab's close button does
    EXPECT_TRUE(RunUntil([] { return !ide_gui::ActiveEditor(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(actor.boxes.empty()) << actor.boxes.front();
    EXPECT_TRUE(dialogs.empty()) << dialogs.front();
}

// A new program never saved: F7 names it by its title in the Build tab, and a double click
// on its error finds the document instead of looking for a file.
TEST_F(ProgDocGui, AnUntitledProgramsBuildErrorLeadsBackToIt)
{
    CEditorView *view = ide_gui::NewProgram();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Type(*view, "B="));  // a line error
    ASSERT_TRUE(Compile());
    const std::string title = view->GetDocument()->GetTitle().utf8_string();
    EXPECT_TRUE(BuildText().starts_with("Compiling " + title + "\n")) << BuildText();

    std::vector<std::string> dialogs;
    ide_gui::DialogActor actor(Unexpected(dialogs));
    DoubleClickBuildLine(1);
    EXPECT_TRUE(RunUntil([&] {
        return ide_gui::ActiveEditor() == view && view->Model().Caret().col == 0;
    })) << "the caret stayed at column "
        << view->Model().Caret().col;
    EXPECT_TRUE(actor.boxes.empty()) << actor.boxes.front();
    EXPECT_TRUE(dialogs.empty()) << dialogs.front();
}

}  // namespace
