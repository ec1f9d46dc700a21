// The Edit bar's find box in the IDE started by the test program: a user clicks it, types a
// word and presses Enter; the program's caret moves to the match and its text stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::ActiveEditor;
using ide_gui::AllText;
using ide_gui::ClickAt;
using ide_gui::ClickInto;
using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

// A new program with the lines typed into it, the caret back on its first line.
CEditorView *NewProgramWithLines(const std::vector<std::string> &lines)
{
    CEditorView *before = ActiveEditor();
    Command(ID_NEW_FIRST);
    if (!RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; }))
        return nullptr;
    CEditorView *view = ActiveEditor();
    if (!RunUntil([&] { return view->Window()->HasFocus() && view->Model().HasFocus(); }))
        return nullptr;
    wxUIActionSimulator keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            keys.Char(WXK_RETURN);
        keys.Text(lines[i].c_str());
    }
    EXPECT_TRUE(RunUntil([&] { return AllText(*view).find(lines.back()) != std::string::npos; }));
    keys.Char(WXK_HOME, wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([&] { return view->Model().Caret().line == 0; }));
    return view;
}

TEST(FindBoxGui, EnterInTheFindBoxMovesTheCaretToTheNextMatch)
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    CEditorView *view = NewProgramWithLines({"10 REM ONE", "20 REM TWO"});
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator keys;
    const std::string text = AllText(*view);

    wxWindow *find_box = Frame()->FindWindow(ID_EDIT_FIND_BOX);
    ASSERT_NE(find_box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return find_box->IsEnabled(); })) << "the find box stays grey";
    ClickInto(find_box);
    keys.Text("TWO");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }))
        << "the caret stayed on line " << view->Model().Caret().line;
    EXPECT_EQ(AllText(*view), text);
}

// Ctrl+D puts the keyboard into the find box from the program being edited: the word typed
// then is searched with Enter.
TEST(FindBoxGui, CtrlDTakesTheKeyboardToTheFindBox)
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    wxWindow *find_box = Frame()->FindWindow(ID_EDIT_FIND_BOX);
    ASSERT_NE(find_box, nullptr);
    const auto focus_in_box = [&] {
        return find_box->IsDescendant(wxWindow::FindFocus()) || wxWindow::FindFocus() == find_box;
    };
    wxUIActionSimulator keys;
    CEditorView *view = NewProgramWithLines({"10 REM ONE", "20 REM TWO"});
    ASSERT_NE(view, nullptr);
    keys.Char('d', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil(focus_in_box)) << "from the program";
    keys.Char('A', wxMOD_CONTROL);
    keys.Text("TWO");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }))
        << "the caret stayed on line " << view->Model().Caret().line;
    ide_gui::CloseAllDocuments();
}

// The words searched for before are offered again by the box's drop-down list: picking one
// there and pressing Enter searches for it.
TEST(FindBoxGui, TheDropDownOffersTheWordsSearchedForBefore)
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    CEditorView *view = NewProgramWithLines({"10 REM ALPHA", "20 REM BETA", "30 REM ALPHA"});
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator keys;

    auto *find_box = dynamic_cast<wxComboBox *>(Frame()->FindWindow(ID_EDIT_FIND_BOX));
    ASSERT_NE(find_box, nullptr);
    for (const char *word : {"ALPHA", "BETA"}) {
        ClickInto(find_box);
        keys.Char('A', wxMOD_CONTROL);  // the box shows the last word
        keys.Text(word);
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(RunUntil([&] { return view->Window()->HasFocus(); })) << word;
    }
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }));
    ASSERT_GE(find_box->GetCount(), 2u);
    EXPECT_EQ(find_box->GetString(0), "BETA");
    EXPECT_EQ(find_box->GetString(1), "ALPHA");

    ClickInto(find_box);
    keys.Char(WXK_DOWN, wxMOD_ALT);
    keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return find_box->GetValue() == "ALPHA"; }, std::chrono::seconds(5)))
        << "the box shows \"" << find_box->GetValue() << "\"";
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return view->Model().Caret().line == 2; }))
        << "the caret stayed on line " << view->Model().Caret().line;
}

}  // namespace
