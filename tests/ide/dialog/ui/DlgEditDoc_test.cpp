// File New of the test plug-in's type in kestide: a new dialog document Dialog1 made from
// the plug-in's template, its frame titled with the document title and the dialog's root
// object, and a screenshot of it.
#include <gtest/gtest.h>

#include "KestideRun.h"
#include "shell/CfgRegistry.h"
#include "temp_dir.h"

namespace {

using kestide_gui::EnvOr;
using kestide_gui::KestideRun;
namespace fs = std::filesystem;

// The root object's name, Main, is what the frame title expected below shows in brackets.
constexpr const char *kTemplate = "# new dialog\n"
                                  "dialog Main Dialog\n"
                                  "  width = 200\n"
                                  "  height = 120\n"
                                  "  child Ok Button\n"
                                  "    caption = \"OK\"\n"
                                  "  end\n"
                                  "end\n";

// The IDE runs to its end in a prepared home directory, and the test then judges it only by its
// exit code, its recorded state and the files left in the report directory.
TEST(DialogGui, FileNewShowsDialog1InItsFrame)
{
    if (EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    KestideRun run("dialog_new");
    const fs::path etc = run.home / "etc-dir";
    fs::create_directories(etc);
    // The temporary stream is destroyed at the end of the statement, so the template is closed on
    // disk before the run starts.
    std::ofstream(etc / "dlp-test.tdlg") << kTemplate;
    std::ofstream(run.report / "plugin.txt") << "dlp-test\n";
    {
        // The settings have to be stored before Run; the block also ends this store's lifetime by
        // then.
        SettingsStore user = run.UserStore();
        // The product directories' key, apart from the profile.
        const std::string dirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
        const std::string lib = EnvOr("KEST_BINARY_DIR", ".") + "/tests/dialog-lib";
        ASSERT_EQ(user.SetValue(dirs, "lib", SettingsValue::String(lib)), SettingsStatus::Ok);
        ASSERT_EQ(user.SetValue(dirs, "etc", SettingsValue::String(etc.string())),
                  SettingsStatus::Ok);
        const std::string diagnostics = std::string(Cfg_ProfileRoot) + "\\Diagnostics";
        ASSERT_EQ(user.SetValue(diagnostics, "LogFlags", SettingsValue::String("P1")),
                  SettingsStatus::Ok);
        ASSERT_EQ(user.SetValue(diagnostics, "LogFile",
                                SettingsValue::String((run.report / "kestide.log").string())),
                  SettingsStatus::Ok);
    }
    run.extra_env.push_back("KESTIDE_DLGEDIT_PROBE=" + run.report.string());
    ASSERT_EQ(run.Run({}), 0);
    std::ifstream opened(run.report / "opened.txt");
    std::string answer;
    // If opened.txt is missing or empty, the answer stays empty: the test does not skip, and the
    // check below fails with the log as its message.
    opened >> answer;
    if (answer == "nolayer")
        GTEST_SKIP() << "the file layer has no local half yet";
    EXPECT_EQ(answer, "yes") << read_bytes(run.report / "kestide.log");
    std::ifstream frames(run.report / "frames.txt");
    std::string line;
    // The order of lines in frames.txt matters: the frame title comes first, the clipboard format
    // second.
    std::getline(frames, line);
    EXPECT_EQ(line, "frame=Dialog1 [Main]");
    std::getline(frames, line);
    EXPECT_EQ(line, "clipformat=KS.DLGOBJ.LOCAL");
    // For a missing screenshot file_size throws, which fails the test before the box check is
    // reached.
    EXPECT_GT(fs::file_size(run.report / "dialog.png"), 1000u);
    const auto state = run.State();
    EXPECT_EQ(state.count("box"), 0u) << KestideRun::Get(state, "box");
}

}  // namespace
