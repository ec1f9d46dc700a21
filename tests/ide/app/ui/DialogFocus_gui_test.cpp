// The IDE's dialogs open with the keyboard in their first text field: typed as soon as the
// dialog shows, a word lands there, not on a button, a tab or a check box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::RunUntil;

constexpr const char *kTyped = "qz";

wxDialog *ShownDialog()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dialog = dynamic_cast<wxDialog *>(window); dialog && dialog->IsShownOnScreen())
            return dialog;
    return nullptr;
}

// The fields a user can type into on what the dialog shows (the page in front of a book), in
// the order they were made.
void CollectFields(wxWindow *window, std::vector<wxTextEntry *> &fields)
{
    if (auto *book = dynamic_cast<wxBookCtrlBase *>(window)) {
        if (book->GetCurrentPage())
            CollectFields(book->GetCurrentPage(), fields);
        return;
    }
    for (wxWindow *child : window->GetChildren()) {
        auto *entry = dynamic_cast<wxTextEntry *>(child);
        if (entry && entry->IsEditable() && child->IsEnabled())
            fields.push_back(entry);
        else
            CollectFields(child, fields);
    }
}

// Types into the dialog as soon as it shows, with the pointer over the dialog (the test
// display has no window manager: the keyboard goes to the window under the pointer); the
// fields that got the word, by their place among the dialog's fields.
std::vector<int> FieldsTypedInto()
{
    wxDialog *dialog = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (dialog = ShownDialog()) != nullptr; }));
    if (!dialog)
        return {-1};
    wxUIActionSimulator user;
    user.MouseMove(dialog->ClientToScreen(wxPoint(2, 2)));
    std::vector<wxTextEntry *> fields;
    CollectFields(dialog, fields);
    user.Text(kTyped);
    std::vector<int> typed_into;
    RunUntil(
        [&] {
            typed_into.clear();
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i]->GetValue().Contains(kTyped))
                    typed_into.push_back(static_cast<int>(i));
            return !typed_into.empty();
        },
        std::chrono::seconds(3));
    return typed_into;
}

class DialogFocusGui : public ide_gui::IdeTest {};

TEST_F(DialogFocusGui, ModalDialogsTakeTheTypingInTheirFirstField)
{
    struct Case {
        const char *dialog;
        int command;
    };
    const Case cases[] = {
        {"Page Setup", ID_FILE_PAGE_SETUP},
        {"application Properties", ID_APP_PROPERTIES},
    };
    for (const Case &c : cases) {
        std::vector<int> typed_into;
        ide_gui::WhileRunning([&] { ide_gui::Command(c.command); },
                              [&] {
                                  typed_into = FieldsTypedInto();
                                  if (wxDialog *dialog = ShownDialog())
                                      dialog->EndModal(wxID_CANCEL);
                              });
        EXPECT_EQ(typed_into, std::vector<int>{0}) << c.dialog;
    }
}

TEST_F(DialogFocusGui, SearchWindowsTakeTheTypingInTheTextToFind)
{
    ASSERT_NE(ide_gui::NewProgram(), nullptr);
    for (int command : {ID_EDIT_FIND, ID_EDIT_REPLACE}) {
        ide_gui::Command(command);
        EXPECT_EQ(FieldsTypedInto(), std::vector<int>{0}) << command;
        if (wxDialog *dialog = ShownDialog())
            dialog->Close();
        EXPECT_TRUE(RunUntil([] { return !ShownDialog(); }));
    }
}

}  // namespace
