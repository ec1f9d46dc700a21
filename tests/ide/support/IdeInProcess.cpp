#include "IdeInProcess.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"

namespace ide_gui {

namespace fs = std::filesystem;

namespace {

fs::path g_home;

std::vector<std::function<void(const fs::path &)>> &Preparations()
{
    static std::vector<std::function<void(const fs::path &)>> preparations;
    return preparations;
}

// Starts the IDE once for the test program and ends it as the user's Exit does.
class IdeEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!getenv("DISPLAY"))
            return;
        char tmpl[] = "/tmp/kestide-ide-XXXXXX";
        g_home = mkdtemp(tmpl);
        setenv("HOME", g_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (g_home / "etc").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_home / "state").c_str(), 1);
        for (const auto &prepare : Preparations())
            prepare(g_home);
        static char name[] = "kestide";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new CKsApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        ASSERT_TRUE(RunUntil([] { return Frame() && Frame()->IsShown(); }));
        // What a window manager does for the new main window; the test display has none.
        Frame()->Raise();
        Frame()->SetFocus();
        RunUntil([] { return wxWindow::FindFocus() != nullptr; }, std::chrono::seconds(5));
    }

    void TearDown() override
    {
        if (!wxTheApp)
            return;
        // The documents the tests typed into are dropped: Exit's questions get No.
        class AnswerNo final : public wxModalDialogHook {
        protected:
            int Enter(wxDialog *) override { return wxID_NO; }
            void Exit(wxDialog *) override {}
        } answer_no;
        answer_no.Register();
        if (Frame())
            Command(ID_APP_EXIT);
        EXPECT_TRUE(RunUntil([] { return !Frame(); })) << "Exit left the main window";
        answer_no.Unregister();
        wxTheApp->OnExit();
        wxEntryCleanup();
        fs::remove_all(g_home);
    }
};

[[maybe_unused]] const auto *const g_environment =
    ::testing::AddGlobalTestEnvironment(new IdeEnvironment);

}  // namespace

bool BeforeStart(std::function<void(const fs::path &home)> prepare)
{
    Preparations().push_back(std::move(prepare));
    return true;
}

CMainFrame *Frame()
{
    return CMainFrame::Get();
}

const fs::path &Home()
{
    return g_home;
}

void Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(command);
}

bool RunUntil(const std::function<bool()> &done, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

void ClickAt(wxWindow *window, int x, int y)
{
    // A click that would land on another window (a splash, a bar's drop-down button) could
    // open a menu whose loop nobody ends: it is refused instead.
    const wxPoint at = window->ClientToScreen(wxPoint(x, y));
    const auto on_target = [&] {
        wxWindow *under = wxFindWindowAtPoint(at);
        return under && (under == window || window->IsDescendant(under));
    };
    if (!RunUntil(on_target, std::chrono::seconds(10))) {
        ADD_FAILURE() << "another window covers the point to click";
        return;
    }
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    mouse.MouseClick();
}

}  // namespace ide_gui
