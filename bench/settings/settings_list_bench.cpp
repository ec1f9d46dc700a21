// Times loading a stored breakpoint list of 400 and of 40,000 entries, each from a profile of
// its own in a temporary directory, and prints the ratio of the two times.
#include "platform/SettingsStore.h"
#include "shell/CfgBreakpoints.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRuns = 5;

// Best wall time of several loads of a list of the length given, in seconds.
double LoadSeconds(const std::string &root, int entries)
{
    std::string home = root + "/" + std::to_string(entries);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    SettingsStore::ReopenHives();
    CfgBreakpoints list;
    for (int i = 0; i < entries; ++i)
        list.Add("/p/f" + std::to_string(100 + i / 1000) + ".prog", 0,
                 static_cast<uint16_t>(i % 1000));
    list.SetModified(true);
    list.Save();
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        SettingsStore::ReopenHives();  // read the file again, as a starting IDE does
        auto start = std::chrono::steady_clock::now();
        CfgBreakpoints loaded;
        loaded.Load();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (loaded.Count() != entries) {
            std::fprintf(stderr, "loaded %d of %d entries\n", loaded.Count(), entries);
            std::exit(1);
        }
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main()
{
    char pattern[] = "/tmp/settingsbench.XXXXXX";
    const char *root = mkdtemp(pattern);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_DIRS", root, 1);
    double small = LoadSeconds(root, 400);
    double large = LoadSeconds(root, 40000);
    std::printf("breakpoint list load: 400 entries %.4f s, 40,000 entries %.4f s, ratio %.0f "
                "(linear: about 100)\n",
                small, large, large / small);
    std::filesystem::remove_all(root);
    return 0;
}
