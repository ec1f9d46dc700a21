// Starts kestide on the display with private settings directories and reads the state
// report and screenshot it writes before it closes itself.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KestideRun.h"
#include "WindowManager.h"
#include "platform/SettingsStore.h"
#include "shell/CfgRegistry.h"
#include "temp_dir.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

using kestide_gui::EnvOr;
using kestide_gui::KestideRun;
using kestide_gui::WindowManager;

const std::string kWindowPositions = std::string(Cfg_ProfileRoot) + "\\WindowPositions";

class KestideStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (EnvOr("DISPLAY", "").empty())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

const char *const kToolBars[] = {"File", "Edit", "Attributes", "View", "Program", "Window"};

TEST_F(KestideStartTest, StartsWithItsBarsAndSavesTheWindowPositionAtExit)
{
    KestideRun run("bare");
    ASSERT_EQ(run.Run({}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "title"), "Kestrel IDE");
    EXPECT_EQ(KestideRun::Get(state, "splash"), "shown");
    EXPECT_EQ(KestideRun::Get(state, "on_screen"), "whole");
    for (const char *bar : kToolBars)
        EXPECT_EQ(KestideRun::Get(state, std::string("pane.") + bar), "shown") << bar;
    EXPECT_EQ(KestideRun::Get(state, "pane.Browse"), "shown");
    // The Browse bar opens on the documents; its Help tab holds the manual's contents.
    EXPECT_EQ(KestideRun::Get(state, "browse_tab"), "Files");
    EXPECT_GT(std::stoi(KestideRun::Get(state, "help_items")), 10);
    // A top-level book closed and open, and a page.
    EXPECT_EQ(KestideRun::Get(state, "help_images"), "0/1/4");
    EXPECT_EQ(state.count("document"), 0u);
    EXPECT_EQ(KestideRun::Get(state, "recent"), "Recent File (disabled)");
    EXPECT_EQ(KestideRun::Get(state, "remove_breakpoints"), "enabled");
    EXPECT_EQ(KestideRun::Get(state, "icons"), "7");
    // Every tool-bar button has a picture; the frame shows its own menus and help topic.
    EXPECT_EQ(KestideRun::Get(state, "tool_pictures"), "40/40");
    EXPECT_EQ(KestideRun::Get(state, "menus"), "&File,&View,&Program,&Window,&Help");
    EXPECT_EQ(KestideRun::Get(state, "help_resource"), "168");
    EXPECT_EQ(KestideRun::Get(state, "ctrl_n"), "File New");
    EXPECT_EQ(KestideRun::Get(state, "splash_margin_ink"), "0");
    EXPECT_EQ(KestideRun::Get(state, "run_pane"), "");
    // The frame shows RUN at idle while a debug session exists, wide enough for its text (the
    // size grip takes a square of the last field), and blanks it after.
    EXPECT_EQ(KestideRun::Get(state, "run_pane_session"), "RUN|RUN|");
    // A right-click on a tool bar opens its menu at the mouse: the first item lies next to it.
    EXPECT_EQ(KestideRun::Get(state, "tool_bar_menu_first"), "File");
    EXPECT_EQ(state.count("box"), 0u);
    EXPECT_TRUE(fs::exists(run.report / "mainframe.png"));
    EXPECT_GT(fs::file_size(run.report / "mainframe.png"), 1000u);

    SettingsStore store = run.UserStore();
    EXPECT_EQ(store.GetString(kWindowPositions, "BrowseBarVisible").value_or(""), "True");
    const std::string stored = store.GetString(kWindowPositions, "MainFrame").value_or("");
    std::string_view text = stored;
    CfgPlacement placement;
    ASSERT_TRUE(Cfg_ParsePlacement(text, placement)) << stored;
    EXPECT_GT(placement.normalPosition.right - placement.normalPosition.left, 100);
    EXPECT_GT(placement.normalPosition.bottom - placement.normalPosition.top, 100);
}

// The help contents come through the file layer, which names a file it cannot read.
TEST_F(KestideStartTest, AnUnreadableHelpFileIsReported)
{
    KestideRun run("help-missing");
    const std::string missing = (run.home / "nowhere" / "kshelp.cfg").string();
    {
        SettingsStore store = run.UserStore();
        ASSERT_EQ(store.SetString("SOFTWARE\\Vandrell\\Kestrel\\Manuals", "ConfigFile", missing),
                  SettingsStatus::Ok);
    }
    ASSERT_EQ(run.Run({}), 0);
    const auto state = run.State();
    EXPECT_NE(KestideRun::Get(state, "box").find("File \"" + missing + "\" could not be opened"),
              std::string::npos)
        << KestideRun::Get(state, "box");
    EXPECT_EQ(KestideRun::Get(state, "help_items"), "0");
}

TEST_F(KestideStartTest, TheStoredBrowseBarStateHidesTheBar)
{
    KestideRun run("browse-hidden");
    ASSERT_EQ(run.Run({}), 0);  // a first start writes a current profile
    {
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
    EXPECT_EQ(store.GetString(kWindowPositions, "BrowseBarVisible").value_or(""), "False");
}

TEST_F(KestideStartTest, AFileNamedOnTheCommandLineOpensWithoutSplash)
{
    KestideRun run("with-file");
    const fs::path file = run.home / "hello.txt";
    std::ofstream(file) << "10 PRINT \"HELLO\"\n";
    ASSERT_EQ(run.Run({file.string()}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "splash"), "none");
    EXPECT_EQ(KestideRun::Get(state, "document"), file.string());
    EXPECT_EQ(KestideRun::Get(state, "title"), "Kestrel IDE - hello.txt");
    // The editor's window brings its menus, with their Edit menu, and its help topic.
    EXPECT_EQ(KestideRun::Get(state, "menus"), "&File,&Edit,&View,&Program,&Window,&Help");
    EXPECT_EQ(KestideRun::Get(state, "help_resource"), "169");

    // The opened file is kept in the recent-file list and offered at the next start.
    ASSERT_EQ(run.Run({}), 0);
    const auto next = run.State();
    EXPECT_EQ(next.count("document"), 0u);
    const std::string recent = KestideRun::Get(next, "recent");
    EXPECT_EQ(recent.rfind("&1 ", 0), 0u) << recent;
    EXPECT_NE(recent.find("hello.txt"), std::string::npos) << recent;
}

// A file named on the command line that cannot be opened gives the file layer's box.
TEST_F(KestideStartTest, AMissingFileGivesTheOpenFileBox)
{
    KestideRun run("missing-file");
    ASSERT_EQ(run.Run({(run.home / "missing.prog").string()}), 0);
    const auto state = run.State();
    const auto [first, last] = state.equal_range("box");
    ASSERT_NE(first, last) << "no box for a missing file";
    EXPECT_EQ(first->second.rfind("Open File [1]|", 0), 0u) << first->second;
}

// A SIGTERM ends the program through its event loop with everything saved that Exit saves.
TEST_F(KestideStartTest, SigtermKeepsRecentFilesAndWindowState)
{
    KestideRun run("sigterm");
    const fs::path file = run.home / "kept.txt";
    std::ofstream(file) << "10 PRINT 1\n";
    std::ofstream(run.report / "close-by-sigterm").put('\n');
    ASSERT_EQ(run.Run({file.string()}), 0);
    SettingsStore store = run.UserStore();
    EXPECT_EQ(store.GetString(kWindowPositions, "BrowseBarVisible").value_or(""), "True");
    EXPECT_NE(store.GetString(kWindowPositions, "MainFrame").value_or(""), "");
    const std::string recent = std::string(Cfg_ProfileRoot) + "\\Recent File List";
    EXPECT_EQ(store.GetString(recent, "1").value_or(""), file.string());
}

// Started maximised and closed, the window keeps the normal rectangle it had before.
TEST_F(KestideStartTest, MaximisedStartKeepsTheNormalRectangle)
{
    KestideRun run("maximised");
    ASSERT_EQ(run.Run({}), 0);  // a first start writes a current profile, which keeps placements
    CfgPlacement placement;
    placement.showCmd = CfgPlacement::ShowMaximized;
    placement.normalPosition = {60, 40, 860, 640};
    {
        SettingsStore store = run.UserStore();
        ASSERT_EQ(store.SetString(kWindowPositions, "MainFrame", Cfg_FormatPlacement(placement)),
                  SettingsStatus::Ok);
    }
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(run.Run({}), 0);
        SettingsStore store = run.UserStore();
        const std::string stored = store.GetString(kWindowPositions, "MainFrame").value_or("");
        std::string_view text = stored;
        CfgPlacement kept;
        ASSERT_TRUE(Cfg_ParsePlacement(text, kept)) << stored;
        EXPECT_EQ(kept.normalPosition.right - kept.normalPosition.left, 800) << stored;
        EXPECT_EQ(kept.normalPosition.bottom - kept.normalPosition.top, 600) << stored;
    }
}

CfgPlacement StoredPlacement(const KestideRun &run)
{
    SettingsStore store = run.UserStore();
    const std::string stored = store.GetString(kWindowPositions, "MainFrame").value_or("");
    std::string_view text = stored;
    CfgPlacement placement;
    EXPECT_TRUE(Cfg_ParsePlacement(text, placement)) << stored;
    return placement;
}

std::string Describe(const CfgRect &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The window comes back where it was left, start after start: the screen's corner (where a
// new window stands before it is placed) as any other place. A window manager places the
// windows, as on a desktop: without one every window stands where it asks to.
TEST_F(KestideStartTest, TheStoredPlaceComesBackOnEveryStart)
{
    const WindowManager manager;
    ASSERT_TRUE(manager.Running()) << "openbox did not take the display";
    const CfgRect places[] = {{0, 0, 900, 640}, {60, 40, 860, 640}};
    for (const CfgRect &place : places) {
        SCOPED_TRACE(Describe(place));
        KestideRun run("placement");
        ASSERT_EQ(run.Run({}), 0);  // a first start writes a current profile
        CfgPlacement placement;
        placement.normalPosition = place;
        {
            SettingsStore store = run.UserStore();
            ASSERT_EQ(
                store.SetString(kWindowPositions, "MainFrame", Cfg_FormatPlacement(placement)),
                SettingsStatus::Ok);
        }
        for (int start = 0; start < 2; ++start) {
            ASSERT_EQ(run.Run({}), 0);
            EXPECT_EQ(Describe(StoredPlacement(run).normalPosition), Describe(place))
                << "start " << start;
        }
    }
}

// The tool windows open at Exit open again at the next start; those the user closed stay
// closed.
TEST_F(KestideStartTest, ToolWindowsOpenAtExitOpenAtTheNextStart)
{
    KestideRun run("tool-windows");
    std::ofstream(run.report / "open-tool-windows") << "Callstack\nOutput\n";
    ASSERT_EQ(run.Run({}), 0);
    auto state = run.State();
    ASSERT_EQ(KestideRun::Get(state, "tool.Output"), "shown");
    ASSERT_EQ(KestideRun::Get(state, "tool.Callstack"), "shown");
    // The caption names the tool window opened last, which has the focus.
    EXPECT_EQ(KestideRun::Get(state, "title"), "Kestrel IDE - Output");
    // The height the bottom windows were left at; their widths share the frame's.
    const auto height = [](const std::string &size) { return size.substr(size.find('x') + 1); };
    const std::string output_height = height(KestideRun::Get(state, "tool_size.Output"));
    ASSERT_GT(std::stoi(output_height), 100);
    fs::rename(run.report / "open-tool-windows", run.report / "await-tool-windows");
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(run.Run({}), 0);
        state = run.State();
        EXPECT_EQ(KestideRun::Get(state, "tool.Output"), "shown") << "start " << start;
        EXPECT_EQ(KestideRun::Get(state, "tool.Callstack"), "shown") << "start " << start;
        EXPECT_EQ(KestideRun::Get(state, "tool.Variables"), "hidden") << "start " << start;
        // At the size it was left at, not squeezed into the frame before it grew.
        EXPECT_EQ(height(KestideRun::Get(state, "tool_size.Output")), output_height)
            << "start " << start;
    }
}

// At 200 % the frame and its tool-bar pictures are drawn for the scale; mainframe.png keeps
// the display's pixels. The stored window size lets the whole frame fit the test display.
TEST_F(KestideStartTest, ScaleTwoDrawsEveryToolBarPicture)
{
    KestideRun run("scale2");
    run.extra_env.push_back("GDK_SCALE=2");
    ASSERT_EQ(run.Run({}), 0);  // a first start writes a current profile
    CfgPlacement placement;
    placement.normalPosition = {10, 10, 610, 490};
    {
        SettingsStore store = run.UserStore();
        ASSERT_EQ(store.SetString(kWindowPositions, "MainFrame", Cfg_FormatPlacement(placement)),
                  SettingsStatus::Ok);
    }
    ASSERT_EQ(run.Run({}), 0);
    const auto state = run.State();
    EXPECT_EQ(KestideRun::Get(state, "on_screen"), "whole");
    EXPECT_EQ(KestideRun::Get(state, "tool_pictures"), "40/40");
    EXPECT_GT(fs::file_size(run.report / "mainframe.png"), 1000u);
}

// A floated Browse bar keeps a usable size with its tabs.
TEST_F(KestideStartTest, FloatedBrowseBarHasItsContent)
{
    KestideRun run("float-browse");
    std::ofstream(run.report / "float-browse").put('\n');
    ASSERT_EQ(run.Run({}), 0);
    const std::string browse = KestideRun::Get(run.State(), "browse");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(browse.c_str(), "floating %dx%d", &width, &height), 2) << browse;
    EXPECT_GE(width, 150) << browse;
    EXPECT_GE(height, 300) << browse;
}

// 'cmake --install' into a fresh prefix gives the product tree with the dialog plug-ins and
// the manual, and the installed kestide starts from it, takes its directories from there,
// offers both dialog types in File > New, and F1 on a keyword and Help > Help Topics open
// pages of the installed manual in the desktop browser.
TEST_F(KestideStartTest, InstalledTreeStarts)
{
    KestideRun run("installed");
    const fs::path prefix = run.home / "prefix";
    const std::string binary_dir = EnvOr("KEST_BINARY_DIR", ".");
    const std::string install = std::string("'") + KEST_CMAKE_COMMAND + "' --install '" +
                                binary_dir + "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    for (const char *entry :
         {"bin/kestide", "bin/store", "bin/list", "lib/dlp-ascii.so", "lib/dlp-idm.so",
          "etc/dlp-ascii.cfg", "etc/dlp-ascii.dlg", "etc/dlp-idm.cfg", "etc/dlp-idm.idm",
          "html/kshelp.cfg", "html/kshelp.hmap", "html/kshelp-template.html",
          "share/mime/packages/kestrel-prog.xml", "share/icons/hicolor/scalable/apps/kestide.svg"})
        EXPECT_TRUE(fs::exists(prefix / entry)) << entry;
    std::ifstream desktop(prefix / "share/applications/kestide.desktop");
    std::stringstream entry;
    entry << desktop.rdbuf();
    EXPECT_NE(entry.str().find("Exec=" + (prefix / "bin/kestide").string() + " %F"),
              std::string::npos)
        << entry.str();

    // The desktop's browser starter stands in: it logs the URL and the page it was given.
    const fs::path fake_bin = run.home / "fake-bin";
    const fs::path browsed = run.home / "browsed.txt";
    fs::create_directories(fake_bin);
    std::ofstream(fake_bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << browsed.string()
        << "'\ncat \"${1#file://}\" >> '" << browsed.string() << "'\n";
    fs::permissions(fake_bin / "xdg-open", fs::perms::owner_all);
    const std::string path = EnvOr("PATH", "/usr/bin:/bin");
    setenv("PATH", (fake_bin.string() + ":" + path).c_str(), 1);
    const fs::path program = run.report / "help.txt";
    std::ofstream(program) << "10 PRINT 1\n";
    // One help call only: each call rewrites the one private page, and the starter runs apart
    // from the IDE, so a second call could overwrite the page before the first one is read.
    std::ofstream(run.report / "steps.txt") << "caret 0 4\nkey-f1\nidle\n";
    run.extra_env.push_back("KESTIDE_EDITOR_PROBE=" + run.report.string());

    // The runner starts the gui tests' kestide under KEST_BINARY_DIR: put it beside the
    // installed one, whose directories it then takes.
    fs::copy_file(fs::path(binary_dir) / "bin/kestide-testbed", prefix / "bin/kestide-testbed");
    setenv("KEST_BINARY_DIR", prefix.c_str(), 1);
    const int status = run.Run({program.string()});
    setenv("KEST_BINARY_DIR", binary_dir.c_str(), 1);
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(fs::exists(run.report / "done.txt")) << "the probe did not finish";
    // The starter's copy of the page it opened: the keyword's page, linking the contents.
    const std::string pages = read_bytes(browsed);
    const std::string manual = "file://" + (prefix / "html").lexically_normal().string();
    EXPECT_NE(pages.find(manual + "/lang/key-PRINT.html"), std::string::npos) << pages;
    EXPECT_NE(pages.find(manual + "/index.html"), std::string::npos) << pages;
    const auto state = run.State();
    const std::string bin = KestideRun::Get(state, "bindir");
    EXPECT_EQ(fs::path(bin).lexically_normal(), (prefix / "bin").lexically_normal()) << bin;
    const std::string file_new = KestideRun::Get(state, "file_new");
    for (const char *type : {"IDM Dialog File", "ASCII DLG File"})
        EXPECT_NE(file_new.find(type), std::string::npos) << file_new;
    EXPECT_EQ(state.count("box"), 0u);
}

}  // namespace
