// kestide loads both dialog plug-ins from the build tree: no box stops its start and its
// trace names both (in the order found); File New offers their file kinds in list order. A
// plug-in configuration that is no regular file is refused at once, by name.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "shell/CfgRegistry.h"
#include "shell/FileNewMenu.h"
#include "shell/PluginID.h"
#include "temp_dir.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string BinaryDir()
{
    const char *dir = std::getenv("KEST_BINARY_DIR");
    return dir ? dir : ".";
}

// Runs kestide with private settings; the exit status, -2 when it did not end in time.
int RunKestide(const TempDir &home, const fs::path &report)
{
    std::string exe = BinaryDir() + "/bin/kestide-testbed";
    const char *display = std::getenv("DISPLAY");
    std::vector<std::string> env_text = {
        "XDG_CONFIG_HOME=" + home / "config",
        "XDG_CONFIG_DIRS=" + home / "etc",
        "XDG_STATE_HOME=" + home / "state",
        "HOME=" + home.path(),
        "KESTIDE_STATE_REPORT=" + report.string(),
        "ASAN_OPTIONS=detect_leaks=0",
        std::string("DISPLAY=") + (display ? display : ""),
        "PATH=/usr/bin:/bin",
    };
    if (const char *xauth = std::getenv("XAUTHORITY"))
        env_text.push_back(std::string("XAUTHORITY=") + xauth);
    std::vector<char *> argv = {exe.data(), nullptr};
    std::vector<char *> envp;
    for (std::string &text : env_text)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// An empty report directory of that name under the build tree's test output.
fs::path FreshReport(const std::string &name)
{
    const fs::path report = fs::path(BinaryDir()) / "test-output" / name;
    fs::remove_all(report);
    fs::create_directories(report);
    return report;
}

// Writes a string value into the user settings of the runs in home.
void SetUserValue(const TempDir &home, const std::string &key, const char *name,
                  const std::string &value)
{
    SettingsStore user(home / "config/kestrel", SettingsStore::Access::ReadWrite);
    ASSERT_EQ(user.SetValue(key, name, SettingsValue::String(value)), SettingsStatus::Ok);
}

TEST(PluginGui, KestideLoadsBothPluginsAndFileNewListsThemInOrder)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir home;
    const fs::path report = FreshReport("plugin_gui");
    const std::string log = home / "kestide.log";
    const std::string diagnostics = std::string(Cfg_ProfileRoot) + "\\Diagnostics";
    SetUserValue(home, diagnostics, "LogFlags", "P1");
    SetUserValue(home, diagnostics, "LogFile", log);
    // A box about a plug-in would hold the start until the time-out.
    ASSERT_EQ(RunKestide(home, report), 0);
    EXPECT_GT(fs::file_size(report / "mainframe.png"), 1000u);
    const std::string trace = read_bytes(log);
    EXPECT_NE(trace.find("ident=[dlp-idm]"), std::string::npos) << trace;
    EXPECT_NE(trace.find("ident=[dlp-ascii]"), std::string::npos) << trace;

    // The File New entries the main frame builds from the same list.
    PluginID::Initialize((BinaryDir() + "/lib").c_str());
    std::vector<std::string> types;
    for (PluginID *id = PluginID::First(); id; id = id->next)
        types.emplace_back(id->TypeName());
    PluginID::UnloadAll();
    const MenuEntries entries = FileNew_BuildMenu(FileNewModes[0].mode, types);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_NE(entries[entries.size() - 2].text.find("IDM Dialog File"), std::string::npos);
    EXPECT_NE(entries.back().text.find("ASCII DLG File"), std::string::npos);
}

// A plug-in configuration that is a FIFO nobody writes, or a link to an endless device, in
// the etc directory the settings name: kestide starts at once all the same, and the boxes
// name each refused file.
TEST(PluginGui, KestideStartsPastAFifoOrEndlessPluginConfiguration)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir home;
    const fs::path report = FreshReport("plugin_gui_refused_cfg");
    const std::string etc = home / "product-etc";
    ASSERT_EQ(mkdir(etc.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((etc + "/dlp-ascii.cfg").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (etc + "/dlp-idm.cfg").c_str()), 0);
    SetUserValue(home, "SOFTWARE\\Vandrell\\Kestrel\\Directories", "etc", etc);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunKestide(home, report), 0);
    // The run includes the probe's own settling; a blocked start never ends at all.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    const std::string state = read_bytes(report / "state.txt");
    for (const char *name : {"dlp-ascii.cfg", "dlp-idm.cfg"}) {
        const std::string box =
            "Plug-In configuration file refused (not a regular file): " + etc + "/" + name;
        EXPECT_NE(state.find(box), std::string::npos) << name << "\n" << state;
    }
}

}  // namespace
