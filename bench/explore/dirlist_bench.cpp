// Times the explorer's local listing of a directory of 20,000 entries, sorted as the file list
// sorts it, against a bare readdir and lstat loop over the same directory, in the same run,
// and prints the ratio of the two times.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/FileAccess.h"
#include "files/FileViewRules.h"

namespace {

constexpr int kEntries = 20000;
constexpr int kDirectories = 500;
// The two loops take turns, so that a busy machine slows both alike; the best of each counts.
constexpr int kRuns = 9;

void MakeTree(const std::string &root)
{
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = root + "/e" + std::to_string((i * 7919) % kEntries);
        if (i < kDirectories)
            std::filesystem::create_directory(name);
        else
            std::ofstream(name + ".prog") << i;
    }
}

// The baseline: every name read and its status taken, nothing else.
std::size_t BareLoop(const std::string &root)
{
    DIR *dir = opendir(root.c_str());
    if (!dir)
        return 0;
    std::size_t count = 0;
    struct stat status {};
    while (const dirent *entry = readdir(dir)) {
        const std::string path = root + "/" + entry->d_name;
        if (lstat(path.c_str(), &status) == 0)
            ++count;
    }
    closedir(dir);
    return count;
}

std::size_t ListAndSort(const std::string &root)
{
    std::unique_ptr<DirList> list = FileAccess_Disk().OpenList(root, "*", DirListMode_All);
    if (!list)
        return 0;
    std::vector<std::unique_ptr<DirEntry>> entries;
    while (std::unique_ptr<DirEntry> entry = list->Next())
        entries.push_back(std::move(entry));
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return FileView_Compare(*a, *b, FileViewColumn_Name) < 0;
    });
    return entries.size();
}

template <typename Work>
double Seconds(Work work, const std::string &root, std::size_t &count)
{
    const auto start = std::chrono::steady_clock::now();
    count = work(root);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

}  // namespace

int main()
{
    char pattern[] = "/tmp/dirlistbench.XXXXXX";
    const char *root = mkdtemp(pattern);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    MakeTree(root);
    std::size_t bare_count = 0;
    std::size_t listed_count = 0;
    double bare = 1e9;
    double listed = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        bare = std::min(bare, Seconds(BareLoop, root, bare_count));
        listed = std::min(listed, Seconds(ListAndSort, root, listed_count));
    }
    std::filesystem::remove_all(root);
    if (listed_count < kEntries) {
        std::fprintf(stderr, "listed %zu of %d entries\n", listed_count, kEntries);
        return 1;
    }
    std::printf("directory of %d entries: readdir+lstat %.4f s (%zu names), DirList_Local and "
                "sort %.4f s, ratio %.2f (aim: at most 2)\n",
                kEntries, bare, bare_count, listed, listed / bare);
    return 0;
}
