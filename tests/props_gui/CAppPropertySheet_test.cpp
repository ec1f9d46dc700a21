/*
 * Runs the application with a probe variable naming a report directory, then checks what was left
 * there. The run must end with code 0 before pages.txt is read. ReadPages turns its key=value
 * lines into a multimap, and Values picks out one key's values for comparison with the expected
 * pages.
 */
#include "KestideRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kestide_gui::EnvOr;
using kestide_gui::KestideRun;

std::vector<std::string> Values(const std::multimap<std::string, std::string> &lines,
                                const std::string &key)
{
    std::vector<std::string> values;
    // A multimap keeps equal keys in insertion order, so the values come out in file order.
    auto [first, last] = lines.equal_range(key);
    for (auto it = first; it != last; ++it)
        values.push_back(it->second);
    return values;
}

std::multimap<std::string, std::string> ReadPages(const fs::path &file)
{
    std::multimap<std::string, std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so a value may contain more of them; lines without one
        // are skipped.
        auto eq = line.find('=');
        if (eq != std::string::npos)
            lines.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return lines;
}

TEST(CAppPropertySheet, MainPropertiesShowTheirPagesAndReopenOnTheLastSeen)
{
    if (EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    KestideRun run("properties");
    run.extra_env.push_back("KESTIDE_PROPS_PROBE=" + run.report.string());
    ASSERT_EQ(run.Run({}), 0);
    auto pages = ReadPages(run.report / "pages.txt");
    EXPECT_EQ(Values(pages, "run1.open"), (std::vector<std::string>{"General"}));
    EXPECT_EQ(Values(pages, "run1.page"),
              (std::vector<std::string>{"General", "Edit", "Program", "Debug", "Environment",
                                        "Colors", "Plug-In", "Help"}));
    EXPECT_EQ(Values(pages, "run2.open"), (std::vector<std::string>{"Colors"}));
    size_t shots = 0;
    for (const auto &entry : fs::directory_iterator(run.report))
        shots += entry.path().filename().string().rfind("page-", 0) == 0;
    EXPECT_EQ(shots, 8u);
    EXPECT_TRUE(fs::exists(run.report / "help-tab.png"));
}

}  // namespace
