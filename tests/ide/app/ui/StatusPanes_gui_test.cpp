// The status bar's caret fields as a user meets them: they show while a program is the active
// window and go when another kind of window becomes active; Ctrl+G reaches the line field
// with its text selected, so that a typed number replaces it. The lock keys show while on.
#include <gtest/gtest.h>

#include <wx/docview.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/COutputDoc.h"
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
        // The docked pane already open, which the user clicks into (its command would close
        // it); null when none is.
        wxWindow *(*open_pane)();
    };
    const auto no_pane = []() -> wxWindow * { return nullptr; };
    const auto output_pane = []() -> wxWindow * {
        return COutputDoc::Get() ? COutputDoc::Get()->Frame() : nullptr;
    };
    for (const Case &c : {Case{"an explorer", ID_EXPLORE_NEW, no_pane},
                          Case{"the Output", ID_VIEW_OUTPUT, output_pane}}) {
        wxWindow *before = ide_gui::WorkWindow();
        if (wxWindow *pane = c.open_pane())
            ide_gui::ClickAt(pane, pane->GetClientSize().x / 2, pane->GetClientSize().y / 2);
        else
            Command(c.command);
        ASSERT_TRUE(RunUntil([&] { return ide_gui::WorkWindow() != before; })) << c.what;
        EXPECT_TRUE(RunUntil([] { return !LineField()->IsShown(); }))
            << c.what << " is active and the line field still reads " << LineField()->GetValue();

        ide_gui::ClickTab(view->GetFrame());
        EXPECT_TRUE(RunUntil([] { return FieldShows("9"); })) << "back from " << c.what;
    }
}

// The browse-tree node below the parent whose text starts with the given one (a changed
// document's node is marked).
wxTreeItemId NodeStarting(wxTreeCtrl &tree, wxTreeItemId parent, const wxString &text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(item).StartsWith(text))
            return item;
    return {};
}

// A program brought forward from elsewhere (the browse tree here; a debug stop goes the same
// way) takes the focus, and the line field follows its caret.
TEST_F(StatusPanesGui, AProgramBroughtForwardShowsItsOwnLine)
{
    CEditorView *target = ide_gui::NewProgram();
    ASSERT_NE(target, nullptr);
    wxUIActionSimulator keys;
    keys.Text("10 PRINT 1");
    ASSERT_TRUE(
        RunUntil([&] { return ide_gui::AllText(*target).find("PRINT") != std::string::npos; }));
    Command(ID_PROG_COMPILE);
    CEditorView *other = ProgramOfNineLines();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(RunUntil([] { return FieldShows("9"); }));

    wxTreeCtrl &tree = *CXrefWnd::Get()->Tree();
    const wxTreeItemId doc =
        NodeStarting(tree, tree.GetRootItem(), target->GetDocument()->GetTitle());
    ASSERT_TRUE(doc.IsOk());
    wxTreeItemIdValue cookie;
    const wxTreeItemId segment = tree.GetFirstChild(doc, cookie);
    ASSERT_TRUE(segment.IsOk()) << "the compiled program has no segment node";
    wxRect rect;
    ASSERT_TRUE(RunUntil([&] { return tree.GetBoundingRect(segment, rect, true); }));
    ide_gui::ClickAt(&tree, rect.x + rect.width / 2, rect.y + rect.height / 2);
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return Frame()->GetActiveChild() == target->GetFrame(); }))
        << "the program's tab did not come forward";
    EXPECT_TRUE(RunUntil([] { return FieldShows("1"); }))
        << "the caret is on line " << target->Model().Caret().line + 1 << ", the line field reads "
        << LineField()->GetValue();
}

// Whether a field of the status bar reads the text.
bool StatusShows(const char *text)
{
    const wxStatusBar *bar = Frame()->GetStatusBar();
    for (int field = 0; field < bar->GetFieldsCount(); ++field)
        if (bar->GetStatusText(field) == text)
            return true;
    return false;
}

TEST_F(StatusPanesGui, TheLockKeysShowWhileOn)
{
    struct Case {
        int key;
        const char *shows;
    };
    wxUIActionSimulator keys;
    for (const Case &c : {Case{WXK_CAPITAL, "CAP"}, Case{WXK_NUMLOCK, "NUM"}}) {
        ASSERT_TRUE(RunUntil([&] { return !StatusShows(c.shows); })) << c.shows << " at start";
        keys.Char(c.key);
        EXPECT_TRUE(RunUntil([&] { return StatusShows(c.shows); })) << c.shows << " after a press";
        keys.Char(c.key);
        EXPECT_TRUE(RunUntil([&] { return !StatusShows(c.shows); }))
            << c.shows << " after a second press";
    }
}

}  // namespace
