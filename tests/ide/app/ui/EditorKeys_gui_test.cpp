// Keys typed into a text window run its commands only while the menus would: a key whose
// command is disabled there does nothing. Shift with the movement keys selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/COutputFrame.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::RunUntil;

// The windows a key opened: a modal one is answered with Cancel at once.
class OpenedWindows final : public wxModalDialogHook {
public:
    OpenedWindows() { Register(); }
    ~OpenedWindows() override { Unregister(); }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles = m_modal;
        for (wxWindow *window : wxTopLevelWindows)
            if (dynamic_cast<wxDialog *>(window) && window->IsShown())
                titles.push_back(window->GetLabel().utf8_string());
        return titles;
    }

    static void CloseModeless()
    {
        for (wxWindow *window : wxTopLevelWindows)
            if (dynamic_cast<wxDialog *>(window) && window->IsShown())
                window->Close();
    }

protected:
    int Enter(wxDialog *dialog) override
    {
        m_modal.push_back(dialog->GetTitle().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}

private:
    std::vector<std::string> m_modal;
};

// Opens the Output window and clicks into its text, as a user starts to work there.
wxWindow *OpenOutput()
{
    wxWindow *before = ide_gui::WorkWindow();
    ide_gui::Command(ID_VIEW_OUTPUT);
    wxWindow *pane = nullptr;
    if (!RunUntil([&] {
            pane = ide_gui::WorkWindow();
            return pane && pane != before && pane->IsShownOnScreen();
        }))
        return nullptr;
    const wxSize size = pane->GetClientSize();
    ide_gui::ClickAt(pane, size.x / 2, size.y / 2);
    RunUntil([&] { return dynamic_cast<CEditorWnd *>(wxWindow::FindFocus()) != nullptr; });
    return dynamic_cast<CEditorWnd *>(wxWindow::FindFocus());
}

class EditorKeysGui : public ide_gui::IdeTest {};

struct KeyCase {
    const char *key;
    int code;
    int modifiers;
};

TEST_F(EditorKeysGui, KeysOfCommandsTheWindowDisablesDoNothing)
{
    // The Output window's text is read-only and no document of the user's: nothing to save,
    // no properties, no line drawing.
    const KeyCase keys[] = {
        {"Ctrl+L", 'L', wxMOD_CONTROL},
        {"Ctrl+S", 'S', wxMOD_CONTROL},
        {"Alt+Enter", WXK_RETURN, wxMOD_ALT},
    };
    ASSERT_NE(OpenOutput(), nullptr);
    OpenedWindows opened;
    wxUIActionSimulator user;
    for (const KeyCase &key : keys) {
        user.Char(key.code, key.modifiers);
        RunUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(opened.Titles(), std::vector<std::string>{})
            << key.key << " in the Output window";
        OpenedWindows::CloseModeless();
    }
}

// Every key that would change the text says in the status bar why it does nothing.
TEST_F(EditorKeysGui, EditingKeysInReadOnlyTextSaySo)
{
    const KeyCase keys[] = {
        {"a letter", 'q', wxMOD_NONE},
        {"Return", WXK_RETURN, wxMOD_NONE},
        {"Backspace", WXK_BACK, wxMOD_NONE},
        {"Delete", WXK_DELETE, wxMOD_NONE},
    };
    ASSERT_NE(OpenOutput(), nullptr);
    CKsStatusBar *status = CMainFrame::GetKsStatusBar();
    wxUIActionSimulator user;
    for (const KeyCase &key : keys) {
        status->SetMessage(0, "");
        user.Char(key.code, key.modifiers);
        EXPECT_TRUE(RunUntil([&] {
            return status->PaneText(Slot_Message) == "The document is read-only.";
        })) << key.key
            << " in the Output window gave \"" << status->PaneText(Slot_Message).utf8_string()
            << '"';
    }
}

TEST_F(EditorKeysGui, KeysOfEnabledCommandsRunThem)
{
    ASSERT_NE(ide_gui::NewProgram(), nullptr);
    OpenedWindows opened;
    wxUIActionSimulator().Char('L', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([&] { return !opened.Titles().empty(); }));
    EXPECT_EQ(opened.Titles(), std::vector<std::string>{"Line Draw Characters"});
    OpenedWindows::CloseModeless();
}

TEST_F(EditorKeysGui, ShiftWithMovementKeysSelects)
{
    CEditorView *view = ide_gui::NewProgram();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator user;
    user.Text("10 REM ONE");
    ASSERT_TRUE(RunUntil([&] { return ide_gui::AllText(*view) == "10 REM ONE\n"; }));
    const KeyCase keys[] = {
        {"Shift+Home", WXK_HOME, wxMOD_SHIFT},
        {"Shift+Left", WXK_LEFT, wxMOD_SHIFT},
        {"Shift+End", WXK_END, wxMOD_SHIFT},
        {"Shift+Right", WXK_RIGHT, wxMOD_SHIFT},
    };
    for (const KeyCase &key : keys) {
        user.Char(key.code == WXK_END || key.code == WXK_RIGHT ? WXK_HOME : WXK_END);
        ASSERT_TRUE(RunUntil([&] { return !view->Model().SelectionActive(); })) << key.key;
        user.Char(key.code, key.modifiers);
        EXPECT_TRUE(RunUntil([&] { return view->Model().SelectionActive(); }))
            << key.key << " selected nothing; the text is " << ide_gui::AllText(*view);
    }
}

}  // namespace
