// The main Properties sheet in the IDE started by the test program: opened from the frame's
// command, its tabs clicked and its fields typed into with the display's own mouse and keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "Screenshot.h"
#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CMainFrame.h"
#include "editor/RecordLists.h"
#include "server/ServerInfo.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace {

using ide_gui::ChooseTab;
using ide_gui::ClickAndEnd;
using ide_gui::Command;
using ide_gui::DialogActor;
using ide_gui::Escape;
using ide_gui::OnSheet;
using ide_gui::Shown;
using ide_gui::Tabs;
using ide_gui::TypeInto;

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PropertiesSheetGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ide_gui::Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

TEST_F(PropertiesSheetGui, OpensOnItsFirstPageAndReopensOnTheLastSeen)
{
    std::string opened;
    std::vector<std::string> tabs;
    {
        DialogActor hook(OnSheet([&](CAppPropertySheet &sheet) {
            opened = Shown(sheet);
            tabs = Tabs(sheet);
            ChooseTab(sheet, "Colors");
            Escape(sheet);
        }));
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(opened, "General");
    EXPECT_EQ(tabs,
              (std::vector<std::string>{"General", "Server", "Edit", "Program", "Debug",
                                        "Passwords", "Environment", "Colors", "Plug-In", "Help"}));
    {
        DialogActor hook(OnSheet([&](CAppPropertySheet &sheet) {
            opened = Shown(sheet);
            Escape(sheet);
        }));
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(opened, "Colors");
}

// An auto-save interval out of range keeps the General page in front when the user moves to
// the next tab; one in range lets the next page show.
TEST_F(PropertiesSheetGui, AnIntervalOutOfRangeKeepsGeneralInFront)
{
    struct Case {
        const char *interval;
        const char *shown;
        size_t boxes;  // the box that says why the page stays
    };
    const Case cases[] = {{"0", "General", 1}, {"61", "General", 1}, {"60", "Server", 0}};
    for (const Case &c : cases) {
        std::string shown;
        PropSheetMemory::lastActivePage = AppPropPage_General;
        DialogActor hook(OnSheet([&](CAppPropertySheet &sheet) {
            wxWindow *general = sheet.FindPage(AppPropPage_General);
            wxTextCtrl *interval = nullptr;
            for (wxWindow *child : general->GetChildren())
                if (!interval)
                    interval = dynamic_cast<wxTextCtrl *>(child);
            ASSERT_NE(interval, nullptr);
            TypeInto(interval, c.interval);
            ChooseTab(sheet, "Server");
            shown = Shown(sheet);
            Escape(sheet);
        }));
        Command(ID_APP_PROPERTIES);
        EXPECT_EQ(shown, c.shown) << "interval " << c.interval;
        EXPECT_EQ(hook.boxes.size(), c.boxes) << "interval " << c.interval;
    }
}

// Each page shows itself: no two pictures of the pages are alike. The main window shows the
// Browse bar's Help tab once the sheet is gone.
TEST_F(PropertiesSheetGui, EveryPageShowsItsOwnForm)
{
    std::vector<std::string> tabs;
    std::set<std::string> pictures;
    PropSheetMemory::lastActivePage = AppPropPage_General;
    {
        DialogActor hook(OnSheet([&](CAppPropertySheet &sheet) {
            tabs = Tabs(sheet);
            for (const std::string &tab : tabs) {
                ChooseTab(sheet, tab);
                ASSERT_EQ(Shown(sheet), tab);
                sheet.Refresh();
                sheet.Update();
                const std::filesystem::path shot =
                    ide_gui::OutputFile("properties/page-" + tab + ".png");
                Screenshot_WriteClient(&sheet, wxString(shot.string()));
                pictures.insert(FileBytes(shot.string()));
            }
            Escape(sheet);
        }));
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(pictures.size(), tabs.size());
    const std::filesystem::path help = ide_gui::OutputFile("properties/help-tab.png");
    std::filesystem::remove(help);
    Screenshot_Save(ide_gui::Frame(), wxString(help.string()));
    EXPECT_TRUE(std::filesystem::exists(help));
}

// A button or box of the window by its label.
template <typename Control>
Control *Labelled(wxWindow &window, const std::string &label)
{
    for (wxWindow *child : window.GetChildren()) {
        if (auto *control = dynamic_cast<Control *>(child);
            control && control->GetLabel().utf8_string() == label)
            return control;
        if (Control *found = Labelled<Control>(*child, label))
            return found;
    }
    return nullptr;
}

template <typename Control>
Control *First(wxWindow &window)
{
    for (wxWindow *child : window.GetChildren())
        if (auto *control = dynamic_cast<Control *>(child))
            return control;
    return nullptr;
}

// Clicks the middle of the window.
void Click(wxWindow *window)
{
    ASSERT_NE(window, nullptr);
    ide_gui::ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
}

// The Debug page edits the session it shows current without a click on its row. The set-up
// dialog offers "Execute current window" only for the local system and wants a Command.
TEST_F(PropertiesSheetGui, DebugSessionSetupOffersWhatTheChosenServerRuns)
{
    // The later tests find the servers and sessions they found before.
    const std::vector<ServerINFO> servers_before = ServerList_Load();
    const std::vector<DebugINFO> sessions_before = Debug_LoadSessions();
    const int current_before = Workbench::Get().MasterConfig().debug.currentSession;
    ServerList_Save({ServerINFO{"Build host", "server1", "kestsd", "alice", ""}});
    DebugINFO local;
    local.title = "local";
    local.command = "prog";
    DebugINFO remote;
    remote.title = "remote";
    remote.serverIndex = 1;
    Debug_SaveSessions({local, remote});
    Workbench::Get().MasterConfig().debug.currentSession = 1;
    PropSheetMemory::lastActivePage = AppPropPage_Debug;

    struct SetupSeen {
        std::string title;
        bool current_window_offered;
    };
    std::vector<SetupSeen> setups;
    bool local_offers_it = false;
    bool ended = false;
    DialogActor hook([&](wxDialog &dialog) {
        if (auto *sheet = dynamic_cast<CAppPropertySheet *>(&dialog)) {
            ASSERT_EQ(Shown(*sheet), "Debug");
            Click(Labelled<wxButton>(*sheet->FindPage(AppPropPage_Debug), "&Edit..."));
            EXPECT_TRUE(ide_gui::RunUntil([&] { return ended; })) << "Edit opened no dialog";
            Escape(*sheet);
            return;
        }
        ASSERT_EQ(dialog.GetTitle(), "Debug Session Setup");
        wxCheckBox *current_window = Labelled<wxCheckBox>(dialog, "E&xecute current window");
        ASSERT_NE(current_window, nullptr);
        setups.push_back(
            {First<wxTextCtrl>(dialog)->GetValue().utf8_string(), current_window->IsEnabled()});
        if (setups.size() == 1) {
            ClickAndEnd(dialog, wxID_OK);  // no Command: refused, and the dialog comes again
            return;
        }
        wxChoice *server = First<wxChoice>(dialog);
        Click(server);
        wxUIActionSimulator keys;
        keys.Char(WXK_UP);
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(ide_gui::RunUntil([&] { return server->GetSelection() == 0; }))
            << "the server stayed";
        local_offers_it =
            ide_gui::RunUntil([&] { return current_window->IsEnabled(); }, std::chrono::seconds(5));
        Escape(dialog);
        ended = true;
    });
    ide_gui::Frame()->SetFocus();
    wxUIActionSimulator().Char('0', wxMOD_ALT);
    ASSERT_TRUE(ide_gui::RunUntil([&] { return ended; }));
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[0].title, "remote") << "Edit worked on the current session";
    EXPECT_FALSE(setups[0].current_window_offered);
    EXPECT_FALSE(setups[1].current_window_offered);
    EXPECT_TRUE(local_offers_it);
    EXPECT_EQ(hook.boxes,
              (std::vector<std::string>{"An entry in the field named \"Command\" is required."}));
    ServerList_Save(servers_before);
    Debug_SaveSessions(sessions_before);
    Workbench::Get().MasterConfig().debug.currentSession = current_before;
}

}  // namespace
