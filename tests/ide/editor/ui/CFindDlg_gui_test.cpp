// The Find and Replace dialogs in the IDE started by the test program, used with the keyboard
// and the mouse: a second Ctrl+F fronts the open dialog, F3 in it searches and Shift+F3 does
// not, Replace All goes through the whole text whatever the direction; the program commands
// are off in a text document.
#include <gtest/gtest.h>

#include <string>

#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "EditorDialogGui.h"
#include "IdeInProcess.h"
#include "editor/ui/CFindDlg.h"
#include "editor/ui/CReplaceDlg.h"
#include "shell/CfgParts.h"

namespace {

using ide_gui::RunUntil;

// The shown top-level windows with the caption.
int CountShown(const wxString &caption)
{
    int count = 0;
    for (wxWindow *window : wxTopLevelWindows)
        count += window->IsShown() && window->GetLabel() == caption;
    return count;
}

std::string StatusText()
{
    return ide_gui::Frame()->GetStatusBar()->GetStatusText(0).utf8_string();
}

// The dialog's control, once the dialog of the slot is shown.
wxWindow *Control(CfgWindowSlot slot, int id)
{
    wxWindow *dialog = nullptr;
    RunUntil([&] { return (dialog = CModelessDlg::OpenIn(slot)) && dialog->IsShownOnScreen(); });
    return dialog ? dialog->FindWindow(id) : nullptr;
}

void Click(wxWindow *control)
{
    ASSERT_NE(control, nullptr);
    ide_gui::ClickAt(control, control->GetClientSize().x / 2, control->GetClientSize().y / 2);
}

// Clicks into the text field of the combo box and replaces its text by typing.
void TypeIntoCombo(wxWindow *control, const char *text)
{
    auto *combo = dynamic_cast<wxComboBox *>(control);
    ASSERT_NE(combo, nullptr);
    ide_gui::ClickAt(combo, combo->GetClientSize().x / 4, combo->GetClientSize().y / 2);
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    keys.Text(text);
    EXPECT_TRUE(RunUntil([&] { return combo->GetValue() == text; })) << combo->GetValue();
}

// The control holding the focus lies in the window (a combo box's entry lies in the box).
bool FocusIn(wxWindow *window)
{
    wxWindow *focus = wxWindow::FindFocus();
    return window && focus && (focus == window || window->IsDescendant(focus));
}

// Back in the document: a click into it, then the key that puts the caret where wanted.
void BackToText(CEditorView &view, int key, int modifiers)
{
    editor_gui::ClickInto(view.Window());
    wxUIActionSimulator().Char(key, modifiers);
}

class SearchDialogsGui : public ide_gui::IdeTest {
protected:
    void TearDown() override
    {
        CModelessDlg::CloseAll();
        ide_gui::IdeTest::TearDown();
    }
};

// One text document, as a user searches it: Breakpoint and Run to cursor are off there (a text
// has no program lines to stop at); the Find dialog opens once, searches with F3 alone and
// goes with Cancel; Replace All then goes through the whole text although it searches upwards
// from the end.
TEST_F(SearchDialogsGui, FindKeysThenReplaceAllUpwardsFromTheEnd)
{
    CEditorView *view = editor_gui::NewText({"abc x abc", "abc"});
    ASSERT_NE(view, nullptr);
    BackToText(*view, WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line == 0; }));
    EXPECT_FALSE(editor_gui::Enabled(ID_DEBUG_TOGGLE_BREAKPOINT));
    EXPECT_FALSE(editor_gui::Enabled(ID_DEBUG_RUN_TO_CURSOR));

    wxUIActionSimulator keys;
    keys.Char('F', wxMOD_CONTROL);
    wxWindow *find_what = Control(CfgWindow_FindDialog, IDC_FIND_WHAT);
    TypeIntoCombo(find_what, "abc");
    BackToText(*view, WXK_HOME, wxMOD_CONTROL);
    keys.Char('F', wxMOD_CONTROL);
    // The open dialog takes the focus back.
    ASSERT_TRUE(RunUntil([&] { return FocusIn(wxGetTopLevelParent(find_what)); }));
    EXPECT_EQ(CountShown("Find"), 1) << "Ctrl+F opened a second Find dialog";
    ASSERT_EQ(view->Model().Caret().line, 0u);
    ASSERT_EQ(view->Model().Caret().col, 0u);

    // Had Shift+F3 searched, F3 would go on to the second match.
    ide_gui::ClickAt(find_what, find_what->GetClientSize().x / 4, find_what->GetClientSize().y / 2);
    keys.Char(WXK_F3, wxMOD_SHIFT);
    keys.Char(WXK_F3);
    ASSERT_TRUE(RunUntil([&] { return view->Model().SelectionActive(); })) << "F3 did not search";
    EXPECT_EQ(view->Model().SelStart().line, 0u);
    EXPECT_EQ(view->Model().SelStart().col, 0u) << "Shift+F3 searched";
    EXPECT_EQ(view->Model().SelEnd().line, 0u);
    EXPECT_EQ(view->Model().SelEnd().col, 3u);
    EXPECT_EQ(StatusText(), "Find the next occurrence of the specified text");
    Click(Control(CfgWindow_FindDialog, wxID_CANCEL));
    EXPECT_TRUE(RunUntil([] { return CountShown("Find") == 0; })) << "Cancel left the dialog";

    BackToText(*view, WXK_END, wxMOD_CONTROL);
    keys.Char('H', wxMOD_CONTROL);
    TypeIntoCombo(Control(CfgWindow_ReplaceDialog, IDC_REPLACE_WITH), "Q");
    auto *up = dynamic_cast<wxRadioButton *>(Control(CfgWindow_ReplaceDialog, IDC_REPLACE_UP));
    Click(up);
    ASSERT_TRUE(RunUntil([&] { return up->GetValue(); })) << "the click did not choose Up";
    Click(Control(CfgWindow_ReplaceDialog, IDC_REPLACE_ALL));
    EXPECT_TRUE(RunUntil([&] { return ide_gui::AllText(*view) == "Q x Q\nQ\n"; }))
        << ide_gui::AllText(*view);
    EXPECT_EQ(StatusText(), "Replaced \"abc\" 3 times with \"Q\".");
    EXPECT_EQ(CountShown("Find"), 0);
    EXPECT_EQ(CountShown("Replace"), 1);
}

// One Tab from a search box reaches the next field, and Shift+Tab comes back, as a user
// fills the dialogs with the keyboard: the boxes' drop-down buttons are no stops of their own.
TEST_F(SearchDialogsGui, OneTabReachesTheNextField)
{
    const struct {
        const char *name;
        int key;  // the key that opens the dialog in the text
        CfgWindowSlot slot;
        int from;
        int tab_modifiers;
        int to;
    } steps[] = {
        {"Find: Tab", 'F', CfgWindow_FindDialog, IDC_FIND_WHAT, wxMOD_NONE, IDC_WHOLE_WORD},
        {"Replace: Tab", 'H', CfgWindow_ReplaceDialog, IDC_FIND_WHAT, wxMOD_NONE, IDC_REPLACE_WITH},
        {"Replace: Tab again", 'H', CfgWindow_ReplaceDialog, IDC_REPLACE_WITH, wxMOD_NONE,
         IDC_WHOLE_WORD},
        {"Replace: Shift+Tab", 'H', CfgWindow_ReplaceDialog, IDC_REPLACE_WITH, wxMOD_SHIFT,
         IDC_FIND_WHAT},
    };
    CEditorView *view = editor_gui::NewText({"abc"});
    ASSERT_NE(view, nullptr);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        BackToText(*view, WXK_HOME, wxMOD_CONTROL);
        wxUIActionSimulator keys;
        keys.Char(step.key, wxMOD_CONTROL);
        wxWindow *from = Control(step.slot, step.from);
        wxWindow *to = Control(step.slot, step.to);
        ASSERT_TRUE(from && to);
        TypeIntoCombo(from, "abc");
        keys.Char(WXK_TAB, step.tab_modifiers);
        EXPECT_TRUE(RunUntil([&] { return FocusIn(to); }))
            << "the keyboard went to "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : "no control");
    }
}

}  // namespace
