// The Server page in a plain dialog (until the properties sheet holds it) and the Server
// Setup dialog: filling, New with its checks, Edit, Remove, Cancel, Apply, screenshots.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "MsgBoxCapture.h"
#include "cfgtestprofile.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "server/ui/CServerList.h"
#include "server/ui/CServerPage.h"
#include "server/ui/CServerSetupDlg.h"
#include "shell/CfgRegistry.h"

void Gui_Settle();
void Gui_Screenshot(wxWindow *window, const std::string &name);

namespace {

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";

// The password goes in twice, as the password and as its confirmation, so these fields agree with
// each other when the dialog's input is checked.
ServerSetupFields Fields(const std::string &name, const std::string &password = "pw")
{
    return ServerSetupFields{"Host " + name, name, "7000", "alice", password, password};
}

// Runs the page without a user. The profile starts with two servers, a test queues the fields to
// "type" in m_answers, and m_shown_fields keeps what each dialog had when it opened.
class ServerPageTest : public CfgProfileTest {
protected:
    void SetUp() override
    {
        CfgProfileTest::SetUp();
        // Comes before the records are made, so that their passwords and the later PswdDecrypt
        // calls work with the same key table.
        Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
        ServerList_Save(
            {ServerSetup_Record(Fields("server1")), ServerSetup_Record(Fields("build-host"))});
        m_dialog = new wxDialog(nullptr, wxID_ANY, "Server", wxDefaultPosition, wxSize(460, 260));
        m_page = new CServerPage(m_dialog);
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_page, 1, wxEXPAND);
        m_dialog->SetSizer(sizer);
        m_dialog->Layout();
        m_dialog->Show();
        // The servers are saved before this call, because the tests expect the list to be filled
        // from the store once the page is active.
        ASSERT_TRUE(m_page->OnActivate());
        // Each run of the dialog takes the next answer; OK with those fields, or Cancel.
        m_page->SetDialogRunner([this](CServerSetupDlg &dialog) {
            // Taken before the answer overwrites the fields, so a test sees what the page itself
            // put into the dialog.
            m_shown_fields.push_back(dialog.GetFields());
            // The page opens the dialog again after refused input. Cancel when the answers run out
            // ends that loop instead of repeating it forever.
            if (m_next >= m_answers.size())
                return static_cast<int>(wxID_CANCEL);
            dialog.SetFields(m_answers[m_next++]);
            return static_cast<int>(wxID_OK);
        });
    }

    void TearDown() override
    {
        // A top-level window is not deleted at once but queued for it, so events are settled
        // before the profile is taken down. The page goes with the dialog, its parent.
        m_dialog->Destroy();
        Gui_Settle();
        CfgProfileTest::TearDown();
    }

    void Select(int row)
    {
        m_page->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    wxDialog *m_dialog = nullptr;
    CServerPage *m_page = nullptr;
    std::vector<ServerSetupFields> m_answers;
    std::vector<ServerSetupFields> m_shown_fields;
    std::size_t m_next = 0;
    // As a member it exists before SetUp and until after TearDown, so boxes shown at any point of
    // a test are captured.
    MsgBoxCapture m_boxes;
};

TEST_F(ServerPageTest, ShowsTheConfiguredServers)
{
    CServerList *list = m_page->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "server1");
    EXPECT_EQ(list->GetItemText(1, 0), "build-host");
    EXPECT_EQ(list->GetItemText(1, 1), "Host build-host");
    Select(0);
    Gui_Screenshot(m_dialog, "server_page");
}

// The server names show whole (never narrower than 80 pixels) and the descriptions take the
// rest of the width, also after the page grows or a longer name comes in.
TEST_F(ServerPageTest, ColumnsShowTheirTextsAndFillTheWidth)
{
    CServerList *list = m_page->GetList();
    const auto check = [list](const std::string &name, const std::string &title) {
        SCOPED_TRACE(name);
        // Column widths may change in answer to pending size events, so these have to run before
        // anything is measured.
        Gui_Settle();
        EXPECT_GE(list->GetColumnWidth(0), 80);
        // Strictly wider than the text, as a column of exactly that width leaves no room for the
        // cell's margins.
        EXPECT_GT(list->GetColumnWidth(0), list->GetTextExtent(name).x);
        EXPECT_GT(list->GetColumnWidth(1), list->GetTextExtent(title).x);
        EXPECT_GE(list->GetColumnWidth(0) + list->GetColumnWidth(1), list->GetClientSize().x);
    };
    check("build-host", "Host build-host");
    m_dialog->SetSize(wxSize(720, 260));
    check("build-host", "Host build-host");

    const std::string name = "a-server-whose-name-is-long.example.org";
    const std::string title = "Host " + name;
    m_answers = {Fields(name)};
    m_page->OnNew();
    ASSERT_EQ(list->GetItemCount(), 3);
    check(name, title);
}

TEST_F(ServerPageTest, NewServerIsCheckedUntilAcceptedAndStoredOnApply)
{
    // "SERVER1" differs from the stored "server1" only in case and is refused, so names are
    // compared without regard to case. The second answer is used when the dialog comes back.
    m_answers = {Fields("SERVER1"), Fields("server3")};
    m_page->OnNew();
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].caption, "Duplicate Server Name");
    ASSERT_EQ(m_shown_fields.size(), 2u);
    EXPECT_EQ(m_shown_fields[0].service, "kestsd");
    EXPECT_EQ(m_shown_fields[1].name, "SERVER1") << "the dialog opens again with what was typed";
    EXPECT_TRUE(m_page->IsModified());
    // Until Apply the new server exists in the page's list but not in the profile.
    EXPECT_EQ(Cfg_FindListItemKey("Server", "server3"), "");
    m_page->Apply();
    std::string key = Cfg_FindListItemKey("Server", "server3");
    ASSERT_NE(key, "");
    EXPECT_EQ(PswdDecrypt(Cfg_GetString(key, "SecurePswd"), "server3"), "pw");
}

TEST_F(ServerPageTest, EditRenamesAndReEnciphers)
{
    Select(0);
    m_answers = {Fields("server2", "pw")};
    m_page->OnEdit();
    ASSERT_EQ(m_shown_fields.size(), 1u);
    EXPECT_EQ(m_shown_fields[0].password, "pw") << "the stored password is deciphered";
    m_page->Apply();
    EXPECT_EQ(Cfg_FindListItemKey("Server", "server1"), "");
    std::string key = Cfg_FindListItemKey("Server", "server2");
    ASSERT_NE(key, "");
    // The server name takes part in the deciphering. A rename therefore has to encipher the
    // password anew under "server2"; the old stored text would not do.
    EXPECT_EQ(PswdDecrypt(Cfg_GetString(key, "SecurePswd"), "server2"), "pw");
}

TEST_F(ServerPageTest, CancelAndUnappliedRemovalKeepTheStore)
{
    m_page->OnNew();  // no answers: Cancel
    EXPECT_FALSE(m_page->IsModified());
    Select(1);
    // Set before OnRemove, which asks its question through a message box and goes on only with
    // this answer.
    m_boxes.answer = MsgBox_IdYes;
    m_page->OnRemove();
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text,
              "Are you sure you want to remove the server named \"build-host\"?");
    EXPECT_EQ(m_page->GetList()->GetItemCount(), 1);
    EXPECT_NE(Cfg_FindListItemKey("Server", "build-host"), "") << "nothing before Apply";
}

TEST_F(ServerPageTest, SetupDialogMasksThePasswords)
{
    m_dialog->Hide();
    // The dialog lives on the stack and is shown without a modal loop, so the test can go on to
    // inspect its controls.
    CServerSetupDlg setup(nullptr, Fields("server1"));
    setup.CentreOnScreen();
    setup.Show();
    Gui_Settle();
    auto *password = dynamic_cast<wxTextCtrl *>(setup.FindWindow(1008));
    auto *confirm = dynamic_cast<wxTextCtrl *>(setup.FindWindow(1014));
    // A control that is missing or of another type gives null from the cast, and the test stops
    // here before using it.
    ASSERT_TRUE(password && confirm);
    EXPECT_TRUE(password->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(confirm->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(setup.GetFields().name, "server1");
    Gui_Screenshot(&setup, "server_setup");
    setup.Hide();
}

}  // namespace
