// Times loading and saving generated dialog files of 500 and of 10,000 objects in the ASCII
// and the IDM format, through the plug-ins the host loads from this build tree and the
// editor's own load context and save walk, and checks that the time per object stays flat
// and that a load costs at most five saves.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "DialogFiles.h"
#include "DlgDocHost.h"
#include "platform/SettingsStore.h"
#include "shell/PluginID.h"

namespace {

constexpr int runs = 9;
constexpr int small = 500;
constexpr int large = 10000;

struct Format {
    const char *ident;
    std::string (*generate)(int objects);
};

const Format formats[] = {{"dlp-ascii", DialogFiles_Ascii}, {"dlp-idm", DialogFiles_Idm}};

struct Times {
    double load;
    double save;
};

// Each run opens the file into a fresh document and then saves it, so loads and saves
// alternate and share the machine's state; the medians are compared. Making the empty
// document before the load and closing it after the save are no part of either.
Times Measure(PluginID &plugin, const std::string &bytes)
{
    std::vector<double> loads;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        DlgDocHost host(plugin, 0);
        host.AddFile("/bench/input", bytes);
        bool opened = false;
        loads.push_back(BenchTiming_Seconds([&] { opened = host.Open("/bench/input"); }));
        if (!opened) {
            const auto messages = host.Messages();
            std::fprintf(stderr, "load failed: %s\n", messages.empty() ? "" : messages[0].c_str());
            std::exit(1);
        }
        saves.push_back(BenchTiming_Seconds([&] { host.Save(); }));
    }
    return {BenchTiming_Median(loads), BenchTiming_Median(saves)};
}

// One format; false when a goal is missed.
bool Run(const Format &format)
{
    PluginID &plugin = *PluginID::Find(format.ident);
    const Times few = Measure(plugin, format.generate(small));
    const Times many = Measure(plugin, format.generate(large));
    const double growth = (many.load / large) / (few.load / small);
    const double load_to_save = many.load / many.save;
    std::printf("%s: load %d objects %.4f s, %d objects %.4f s, per-object ratio %.2f (goal <= "
                "1.5); load/save at %d %.2f (goal <= 5)\n",
                format.ident, small, few.load, large, many.load, growth, large, load_to_save);
    return growth <= 1.5 && load_to_save <= 5;
}

}  // namespace

int main()
{
    char pattern[] = "/tmp/dlpbench.XXXXXX";
    const char *root = mkdtemp(pattern);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", root, 1);
    SettingsStore::ReopenHives();
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    PluginID::Initialize((exe.parent_path().parent_path() / "lib").c_str());
    bool met = true;
    for (const Format &format : formats) {
        if (!PluginID::Find(format.ident)) {
            std::fprintf(stderr, "%s is not loaded\n", format.ident);
            return 1;
        }
        met = Run(format) && met;
    }
    PluginID::UnloadAll();
    std::filesystem::remove_all(root);
    return met ? 0 : 1;
}
