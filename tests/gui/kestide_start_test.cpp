// Starts kestide on the display with private settings directories and reads the state
// report and screenshot it writes before it closes itself.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KestideRun.h"
#include "platform/SettingsStore.h"
#include "shell/CfgRegistry.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

using kestide_gui::EnvOr;
using kestide_gui::KestideRun;

const std::string kWindowPositions = std::string(Cfg_ProfileRoot) + "\\WindowPositions";

// Skipping in SetUp keeps the test body from running, so a machine without a display reports
// skipped tests instead of failed ones.
class KestideStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (EnvOr("DISPLAY", "").empty())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

// Each name completes a "pane." key of the state report. The browse bar is left out because its
// state differs between the tests.
const char *const kToolBars[] = {"File", "Edit", "Attributes", "View", "Program", "Window"};

TEST_F(KestideStartTest, StartsWithItsBarsAndSavesTheWindowPositionAtExit)
{
    KestideRun run("bare");
    ASSERT_EQ(run.Run({}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "title"), "Kestrel IDE");
    EXPECT_EQ(KestideRun::Get(state, "splash"), "shown");
    for (const char *bar : kToolBars)
        EXPECT_EQ(KestideRun::Get(state, std::string("pane.") + bar), "shown") << bar;
    EXPECT_EQ(KestideRun::Get(state, "pane.Browse"), "shown");
    EXPECT_EQ(state.count("document"), 0u);
    EXPECT_EQ(KestideRun::Get(state, "recent"), "Recent File (disabled)");
    EXPECT_TRUE(fs::exists(run.report / "mainframe.png"));
    // The size check catches a screenshot that was created but holds next to nothing.
    EXPECT_GT(fs::file_size(run.report / "mainframe.png"), 1000u);

    // Opened only after Run has returned, because the window position is written when the program
    // exits.
    SettingsStore store = run.UserStore();
    EXPECT_EQ(store.GetString(kWindowPositions, "BrowseBarVisible").value_or(""), "True");
    const std::string stored = store.GetString(kWindowPositions, "MainFrame").value_or("");
    // A view into stored, which therefore has to outlive the parsing.
    std::string_view text = stored;
    CfgPlacement placement;
    ASSERT_TRUE(Cfg_ParsePlacement(text, placement)) << stored;
    // Differences are checked, not positions, since the place on the screen may vary; a collapsed
    // or inverted rectangle fails.
    EXPECT_GT(placement.normalPosition.right - placement.normalPosition.left, 100);
    EXPECT_GT(placement.normalPosition.bottom - placement.normalPosition.top, 100);
}

TEST_F(KestideStartTest, TheStoredBrowseBarStateHidesTheBar)
{
    KestideRun run("browse-hidden");
    ASSERT_EQ(run.Run({}), 0);  // a first start writes a current profile
    {
        // The block ends the store's life before the program starts again, so the test does not
        // hold the settings open during the second run.
        SettingsStore store = run.UserStore();
        ASSERT_EQ(store.SetString(kWindowPositions, "BrowseBarVisible", "False"),
                  SettingsStatus::Ok);
    }
    ASSERT_EQ(run.Run({}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "pane.Browse"), "hidden");
    for (const char *bar : kToolBars)
        EXPECT_EQ(KestideRun::Get(state, std::string("pane.") + bar), "shown") << bar;
    SettingsStore store = run.UserStore();
    // The second exit saves the state again, and the bar that stayed hidden must not come back as
    // "True".
    EXPECT_EQ(store.GetString(kWindowPositions, "BrowseBarVisible").value_or(""), "False");
}

TEST_F(KestideStartTest, AFileNamedOnTheCommandLineOpensWithoutSplash)
{
    KestideRun run("with-file");
    const fs::path file = run.home / "hello.prog";
    std::ofstream(file) << "10 PRINT \"HELLO\"\n";
    ASSERT_EQ(run.Run({file.string()}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "splash"), "none");
    EXPECT_EQ(KestideRun::Get(state, "document"), file.string());
    // The title stays the bare program name even with a document open.
    EXPECT_EQ(KestideRun::Get(state, "title"), "Kestrel IDE");

    // The opened file is kept in the recent-file list and offered at the next start.
    ASSERT_EQ(run.Run({}), 0);
    const auto next = run.State();
    EXPECT_EQ(next.count("document"), 0u);
    const std::string recent = KestideRun::Get(next, "recent");
    // rfind with position 0 can match only at the start, so this asks whether the entry begins
    // with "&1 ", the first place in the list.
    EXPECT_EQ(recent.rfind("&1 ", 0), 0u) << recent;
    EXPECT_NE(recent.find("hello.prog"), std::string::npos) << recent;
}

}  // namespace
