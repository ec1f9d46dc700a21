// Program passwords in the IDE started by the test program: a program stored with a password
// asks for it when opened from the File menu, opens with the right one and "Add to password
// list", and opens without asking the next time.
#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "EditorDialogGui.h"
#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "app/ui/CAppPropertySheet.h"
#include "editor/ui/CPasswdDlg.h"

namespace {

const char *const kAskCaption = "Program is password-protected, please enter password";

class PasswordGui : public ide_gui::IdeTest {};

bool Masked(wxDialog &dialog, int id)
{
    auto *field = dynamic_cast<wxTextCtrl *>(dialog.FindWindow(id));
    return field && field->HasFlag(wxTE_PASSWORD);
}

// The password prompt is answered with the password and the list check, the description
// dialog after it with a description; any other dialog is a failure.
struct Answers {
    int asked = 0;
    bool masked = false;

    void Answer(wxDialog &dialog)
    {
        if (dialog.GetTitle() == kAskCaption) {
            ++asked;
            auto *password = dynamic_cast<wxTextCtrl *>(dialog.FindWindow(IDC_PASSWD_PASSWORD));
            auto *add = dynamic_cast<wxCheckBox *>(dialog.FindWindow(IDC_PASSWD_ADD_TO_LIST));
            ASSERT_TRUE(password && add);
            masked = Masked(dialog, IDC_PASSWD_PASSWORD);
            ide_gui::TypeInto(password, "secret");
            ide_gui::ClickAt(add, 8, add->GetClientSize().y / 2);
            EXPECT_TRUE(ide_gui::RunUntil([&] { return add->GetValue(); }));
            ide_gui::ClickAndEnd(dialog, wxID_OK);
        } else if (dialog.GetTitle() == "Add to password list") {
            auto *description =
                dynamic_cast<wxTextCtrl *>(dialog.FindWindow(IDC_PASSWD_DESCRIPTION));
            ASSERT_NE(description, nullptr);
            ide_gui::TypeInto(description, "mykey");
            ide_gui::ClickAndEnd(dialog, wxID_OK);
        } else {
            ADD_FAILURE() << "unexpected dialog " << dialog.GetTitle().utf8_string();
            dialog.EndModal(wxID_CANCEL);
        }
    }
};

TEST_F(PasswordGui, AskedOnceThenOpenedFromThePasswordList)
{
    const auto program = editor_gui::StoreProgram(ide_gui::Home() / "passwords", "prot",
                                                  "10 PRINT 1\n", {"-r", "2", "-p", "secret"});
    ASSERT_FALSE(program.empty());
    Answers answers;
    const ide_gui::DialogActor actor([&](wxDialog &dialog) { answers.Answer(dialog); });
    for (const char *time : {"first", "second"}) {
        CEditorView *view = editor_gui::OpenRecent(program);
        ASSERT_NE(view, nullptr) << "the " << time << " open failed";
        EXPECT_NE(ide_gui::AllText(*view).find("PRINT"), std::string::npos) << time;
        EXPECT_EQ(answers.asked, 1) << "after the " << time << " open";
        ide_gui::CloseAllDocuments();
    }
    EXPECT_TRUE(answers.masked) << "the password field shows what is typed";
}

wxButton *ButtonLabelled(wxWindow &parent, const wxString &label)
{
    for (wxWindow *child : parent.GetChildren()) {
        if (auto *button = dynamic_cast<wxButton *>(child); button && button->GetLabel() == label)
            return button;
        if (wxButton *inner = ButtonLabelled(*child, label))
            return inner;
    }
    return nullptr;
}

// The Passwords page's New Password opens the Password Setup dialog, whose password fields
// hide what is typed; Cancel leaves the list as it was.
TEST_F(PasswordGui, NewPasswordOfThePasswordsPageShowsMaskedFields)
{
    bool shown = false;
    {
        const ide_gui::DialogActor actor([&](wxDialog &dialog) {
            if (auto *sheet = dynamic_cast<CAppPropertySheet *>(&dialog)) {
                ide_gui::ChooseTab(*sheet, "Passwords");
                wxButton *add = ButtonLabelled(*sheet, "&New Password...");
                if (add)
                    ide_gui::ClickAt(add, add->GetClientSize().x / 2, add->GetClientSize().y / 2);
                EXPECT_TRUE(add && ide_gui::RunUntil([&] { return shown; }))
                    << "New Password showed no dialog";
                ide_gui::Escape(*sheet);
                return;
            }
            EXPECT_EQ(dialog.GetTitle(), "Password Setup");
            EXPECT_FALSE(Masked(dialog, IDC_PASSWD_DESCRIPTION));
            EXPECT_TRUE(Masked(dialog, IDC_PASSWD_PASSWORD));
            EXPECT_TRUE(Masked(dialog, IDC_PASSWD_CONFIRM));
            ide_gui::Escape(dialog);
            shown = true;
        });
        ide_gui::Command(ID_APP_PROPERTIES);
    }
    EXPECT_TRUE(shown);
}

}  // namespace
