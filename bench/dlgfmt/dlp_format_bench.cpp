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
#include <functional>
#include <string>

#include "DlgDocHost.h"
#include "platform/SettingsStore.h"
#include "shell/PluginID.h"

namespace {

constexpr int runs = 5;
constexpr int small = 500;
constexpr int large = 10000;

struct Format {
    const char *ident;
    std::string (*generate)(int objects);
};

std::string AsciiFile(int objects)
{
    std::string text = "# generated\nDialog Main {\n .w = 80\n";
    for (int i = 1; i < objects; ++i) {
        text += "\n Button B" + std::to_string(i) + " {\n  .x = " + std::to_string(i % 70) +
                "\n  .y = " + std::to_string(i % 20) + "\n  .text = \"OK\"\n }\n";
    }
    return text + "}\n";
}

std::string IdmFile(int objects)
{
    std::string text = "// generated\nwindow Main\n{\n  .w 80;\n";
    for (int i = 1; i < objects; ++i) {
        text += "  child pushbutton B" + std::to_string(i) + "\n  {\n    .x " +
                std::to_string(i % 70) + ";\n    .y " + std::to_string(i % 20) +
                ";\n    .text \"OK\";\n  }\n";
    }
    return text + "}\n";
}

const Format formats[] = {{"dlp-ascii", AsciiFile}, {"dlp-idm", IdmFile}};

template <typename Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The best of the runs of a trial that returns the seconds it timed.
double Best(const std::function<double()> &trial)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, trial());
    return best;
}

struct Times {
    double load;
    double save;
};

// A load is timed from the open to the loaded document: making the empty document before and
// closing it after are no part of it.
Times Measure(PluginID &plugin, const std::string &bytes)
{
    Times times{};
    times.load = Best([&] {
        DlgDocHost host(plugin, 0);
        host.AddFile("/bench/input", bytes);
        bool opened = false;
        const double took = Seconds([&] { opened = host.Open("/bench/input"); });
        if (!opened) {
            const auto messages = host.Messages();
            std::fprintf(stderr, "load failed: %s\n", messages.empty() ? "" : messages[0].c_str());
            std::exit(1);
        }
        return took;
    });
    DlgDocHost host(plugin, 0);
    host.AddFile("/bench/input", bytes);
    host.Open("/bench/input");
    times.save = Best([&] { return Seconds([&] { host.Save(); }); });
    return times;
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
