// The status bar's caret fields as a user meets them: they show while a program is the active
// window and go when another kind of window becomes active; Ctrl+G reaches the line field
// with its text selected, so that a typed number replaces it.
#include <gtest/gtest.h>

#include <wx/docview.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/COutputFrame.h"
#include "explore/ui/CExploreFrame.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

wxTextCtrl *LineField()
{
    return dynamic_cast<wxTextCtrl *>(Frame()->GetStatusBar()->FindWindow(ID_INDICATOR_LINE));
}

// A new program holding the lines 10 to 90, the caret on the last one.
CEditorView *ProgramOfNineLines()
{
    CEditorView *view = ide_gui::NewProgram();
    if (!view)
        return nullptr;
    wxUIActionSimulator keys;
    for (int line = 1; line <= 9; ++line) {
        keys.Text(wxString::Format("%d REM %d", line * 10, line).c_str());
        if (line < 9)
            keys.Char(WXK_RETURN);
    }
    RunUntil([&] { return view->Model().Caret().line == 8; });
    return view;
}

bool FieldShows(const char *text)
{
    wxTextCtrl *field = LineField();
    return field && field->IsShownOnScreen() && field->GetValue() == text;
}

class StatusPanesGui : public ide_gui::IdeTest {};

TEST_F(StatusPanesGui, CtrlGThenANumberGoesToThatLine)
{
    CEditorView *view = ProgramOfNineLines();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([] { return FieldShows("9"); }));
    wxUIActionSimulator keys;
    keys.Char('g', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([] { return wxWindow::FindFocus() == LineField(); }))
        << "Ctrl+G left the focus elsewhere";
    keys.Text("2");
    ASSERT_TRUE(RunUntil([] { return LineField()->GetValue() == "2"; }))
        << "the typed digit did not replace the field's text: " << LineField()->GetValue();
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }))
        << "the caret went to line " << view->Model().Caret().line + 1;
    EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == view->Window(); }))
        << "the program did not get the focus back";
}

TEST_F(StatusPanesGui, CaretFieldsGoWhenAnotherKindOfWindowIsActive)
{
    CEditorView *view = ProgramOfNineLines();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([] { return FieldShows("9"); })) << "a program shows no line field";

    struct Case {
        const char *what;
        int command;
    };
    for (const Case &c :
         {Case{"an explorer", ID_EXPLORE_NEW}, Case{"the Output", ID_VIEW_OUTPUT}}) {
        wxWindow *before = Frame()->GetActiveChild();
        Command(c.command);
        ASSERT_TRUE(RunUntil([&] { return Frame()->GetActiveChild() != before; })) << c.what;
        EXPECT_TRUE(RunUntil([] { return !LineField()->IsShown(); }))
            << c.what << " is active and the line field still reads " << LineField()->GetValue();

        ide_gui::ClickTab(view->GetFrame());
        EXPECT_TRUE(RunUntil([] { return FieldShows("9"); })) << "back from " << c.what;
    }
}

}  // namespace
