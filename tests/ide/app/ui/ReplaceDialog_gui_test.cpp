// The Replace dialog as a user fills it with the keyboard: it opens in "Find what", Tab goes
// from there to "Replace with", and Replace All puts the typed replacement in.
#include <gtest/gtest.h>

#include <string>

#include <wx/combobox.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CReplaceDlg.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::AllText;
using ide_gui::Command;
using ide_gui::RunUntil;

// The control holding the focus lies in the window (a combo box's entry lies in the box).
bool FocusIn(wxWindow *window)
{
    wxWindow *focus = wxWindow::FindFocus();
    return window && focus && (focus == window || window->IsDescendant(focus));
}

class ReplaceDialogGui : public ide_gui::IdeTest {};

TEST_F(ReplaceDialogGui, TypedReplacementReachesReplaceAll)
{
    CEditorView *view = ide_gui::NewProgram();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator keys;
    keys.Text("10 LET AB=1");
    keys.Char(WXK_RETURN);
    keys.Text("20 LET AB=2");
    ASSERT_TRUE(RunUntil([&] { return AllText(*view).find("AB=2") != std::string::npos; }));

    Command(ID_EDIT_REPLACE);
    wxWindow *find = nullptr;
    wxWindow *replace = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        find = wxWindow::FindWindowById(IDC_FIND_WHAT);
        replace = wxWindow::FindWindowById(IDC_REPLACE_WITH);
        return find && replace && find->IsShownOnScreen();
    }));
    ASSERT_TRUE(RunUntil([&] { return FocusIn(find); })) << "the dialog opened elsewhere";
    // The test display has no window manager to give the new window the keyboard.
    ide_gui::ClickAt(find, find->GetClientSize().x / 4, find->GetClientSize().y / 2);
    keys.Char('a', wxMOD_CONTROL);  // over a word an earlier search left there
    keys.Text("AB");
    keys.Char(WXK_TAB);
    ASSERT_TRUE(RunUntil([&] { return FocusIn(replace); }))
        << "Tab went from \"Find what\" to "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : "no control");
    keys.Text("XY");
    ASSERT_TRUE(RunUntil([&] { return static_cast<wxComboBox *>(replace)->GetValue() == "XY"; }));
    wxWindow *replace_all = wxWindow::FindWindowById(IDC_REPLACE_ALL);
    ASSERT_NE(replace_all, nullptr);
    ide_gui::ClickAt(replace_all, replace_all->GetClientSize().x / 2,
                     replace_all->GetClientSize().y / 2);
    EXPECT_TRUE(RunUntil([&] { return AllText(*view).find("AB") == std::string::npos; }))
        << AllText(*view);
    EXPECT_NE(AllText(*view).find("XY=2"), std::string::npos) << AllText(*view);
    if (wxWindow *dialog = wxGetTopLevelParent(find))
        dialog->Close();
}

}  // namespace
