// The Server page in a plain dialog (until the properties sheet holds it) and the Server
// Setup dialog: filling, New with its checks, Edit, Remove, Cancel, Apply, screenshots.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "../../ide/MsgBoxCapture.h"
#include "../../ide/cfgtestprofile.h"
#include "editor/PswdCipher.h"
#include "server/ServerInfo.h"
#include "server/ui/CServerList.h"
#include "server/ui/CServerPage.h"
#include "server/ui/CServerSetupDlg.h"
#include "shell/CfgRegistry.h"

// Both functions are defined in wx_environment.cpp and declared here by hand, so the signatures
// must be kept the same in both places.
void Gui_Settle();
void Gui_Screenshot(wxWindow *window, const std::string &name);

namespace {

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";

// The password is filled in twice, the second time as its confirmation, so the two agree.
ServerSetupFields Fields(const std::string &name, const std::string &password = "pw")
{
    return ServerSetupFields{"Host " + name, name, "7000", "alice", password, password};
}

class ServerPageTest : public CfgProfileTest {
protected:
    void SetUp() override
    {
        CfgProfileTest::SetUp();
        Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
        // The servers are stored before the page is created, so that it finds them when it loads.
        ServerList_Save(
            {ServerSetup_Record(Fields("server1")), ServerSetup_Record(Fields("build-host"))});
        dialog_ = new wxDialog(nullptr, wxID_ANY, "Server", wxDefaultPosition, wxSize(460, 260));
        page_ = new CServerPage(dialog_);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page_, 1, wxEXPAND);
        dialog_->SetSizer(sizer);
        dialog_->Layout();
        dialog_->Show();
        ASSERT_TRUE(page_->OnActivate());
        // Each run of the dialog takes the next answer; OK with those fields, or Cancel.
        page_->SetDialogRunner([this](CServerSetupDlg &dialog) {
            shown_fields_.push_back(dialog.GetFields());
            // Cancel when the answers run out also ends a loop that keeps reopening the dialog
            // after a refused entry.
            if (next_ >= answers_.size())
                return static_cast<int>(wxID_CANCEL);
            dialog.SetFields(answers_[next_++]);
            return static_cast<int>(wxID_OK);
        });
    }

    void TearDown() override
    {
        // Destroying a top-level window is put off until events are handled, so Gui_Settle must
        // run before the profile is taken down. The page goes with the dialog, its parent.
        dialog_->Destroy();
        Gui_Settle();
        CfgProfileTest::TearDown();
    }

    void Select(int row)
    {
        // The second flag is the mask: only the selected state changes.
        page_->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    wxDialog *dialog_ = nullptr;
    CServerPage *page_ = nullptr;
    std::vector<ServerSetupFields> answers_;
    std::vector<ServerSetupFields> shown_fields_;
    std::size_t next_ = 0;
    MsgBoxCapture boxes_;
};

TEST_F(ServerPageTest, ShowsTheConfiguredServers)
{
    CServerList *list = page_->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "server1");
    EXPECT_EQ(list->GetItemText(1, 0), "build-host");
    EXPECT_EQ(list->GetItemText(1, 1), "Host build-host");
    Select(0);
    Gui_Screenshot(dialog_, "server_page");
}

TEST_F(ServerPageTest, NewServerIsCheckedUntilAcceptedAndStoredOnApply)
{
    // SERVER1 differs from the stored server1 only in case and is refused as a duplicate; server3
    // is then accepted. One OnNew call therefore shows two dialogs.
    answers_ = {Fields("SERVER1"), Fields("server3")};
    page_->OnNew();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].caption, "Duplicate Server Name");
    ASSERT_EQ(shown_fields_.size(), 2u);
    EXPECT_EQ(shown_fields_[0].service, "kestsd");
    EXPECT_EQ(shown_fields_[1].name, "SERVER1") << "the dialog opens again with what was typed";
    EXPECT_TRUE(page_->IsModified());
    // The new server is in the page's list only; the store gets it with Apply.
    EXPECT_EQ(Cfg_FindListItemKey("Server", "server3"), "");
    page_->Apply();
    std::string key = Cfg_FindListItemKey("Server", "server3");
    ASSERT_NE(key, "");
    EXPECT_EQ(PswdDecrypt(Cfg_GetString(key, "SecurePswd"), "server3"), "pw");
}

TEST_F(ServerPageTest, EditRenamesAndReEnciphers)
{
    Select(0);
    answers_ = {Fields("server2", "pw")};
    page_->OnEdit();
    ASSERT_EQ(shown_fields_.size(), 1u);
    EXPECT_EQ(shown_fields_[0].password, "pw") << "the stored password is deciphered";
    page_->Apply();
    EXPECT_EQ(Cfg_FindListItemKey("Server", "server1"), "");
    std::string key = Cfg_FindListItemKey("Server", "server2");
    ASSERT_NE(key, "");
    // The server name takes part in the cipher, so after the rename the same password must be
    // enciphered again under server2.
    EXPECT_EQ(PswdDecrypt(Cfg_GetString(key, "SecurePswd"), "server2"), "pw");
}

TEST_F(ServerPageTest, CancelAndUnappliedRemovalKeepTheStore)
{
    page_->OnNew();  // no answers: Cancel
    EXPECT_FALSE(page_->IsModified());
    Select(1);
    // The answer must be set before OnRemove, which asks within the call.
    boxes_.answer = MsgBox_IdYes;
    page_->OnRemove();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "Are you sure you want to remove the server named \"build-host\"?");
    EXPECT_EQ(page_->GetList()->GetItemCount(), 1);
    EXPECT_NE(Cfg_FindListItemKey("Server", "build-host"), "") << "nothing before Apply";
}

TEST_F(ServerPageTest, SetupDialogMasksThePasswords)
{
    // Screenshots copy the screen itself, so the other dialog is moved out of the way.
    dialog_->Hide();
    // Lives on the stack and is shown without a modal loop, so the test goes on at once; it is
    // hidden at the end, not destroyed.
    CServerSetupDlg setup(nullptr, Fields("server1"));
    setup.CentreOnScreen();
    setup.Show();
    Gui_Settle();
    // The cast gives null when the control is missing or is no text field, which the assertion
    // below catches.
    auto *password = dynamic_cast<wxTextCtrl *>(setup.FindWindow(1008));
    auto *confirm = dynamic_cast<wxTextCtrl *>(setup.FindWindow(1014));
    ASSERT_TRUE(password && confirm);
    EXPECT_TRUE(password->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(confirm->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(setup.GetFields().name, "server1");
    Gui_Screenshot(&setup, "server_setup");
    setup.Hide();
}

}  // namespace
