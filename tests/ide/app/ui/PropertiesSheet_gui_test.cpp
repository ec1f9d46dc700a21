// The main Properties sheet in the IDE started by the test program: opened from the frame's
// command, its tabs clicked and its fields typed into with the display's own mouse and keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "Screenshot.h"
#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CMainFrame.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::ChooseTab;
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

}  // namespace
