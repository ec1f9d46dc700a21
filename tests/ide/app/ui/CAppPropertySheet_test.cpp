#include "KestideRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kestide_gui::EnvOr;
using kestide_gui::KestideRun;
using kestide_gui::ReadKeyValues;

std::vector<std::string> Values(const std::multimap<std::string, std::string> &lines,
                                const std::string &key)
{
    std::vector<std::string> values;
    auto [first, last] = lines.equal_range(key);
    for (auto it = first; it != last; ++it)
        values.push_back(it->second);
    return values;
}

std::multimap<std::string, std::string> ReadPages(const fs::path &file)
{
    const auto pairs = ReadKeyValues(file);
    return {pairs.begin(), pairs.end()};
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
    const std::vector<std::string> order = {"General", "Server",    "Edit",        "Program",
                                            "Debug",   "Passwords", "Environment", "Colors",
                                            "Plug-In", "Help"};
    EXPECT_EQ(Values(pages, "run1.page"), order);
    EXPECT_EQ(Values(pages, "run2.open"), (std::vector<std::string>{"Colors"}));
    // Each page's screenshot shows that page: no two are alike.
    std::set<std::string> shots;
    for (size_t i = 0; i < order.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "page-%02zu-%s.png", i, order[i].c_str());
        ASSERT_TRUE(fs::exists(run.report / name)) << name;
        shots.insert(read_bytes((run.report / name).string()));
    }
    EXPECT_EQ(shots.size(), order.size());
    EXPECT_TRUE(fs::exists(run.report / "help-tab.png"));

    // A text document: File and Edit, the Edit page fixed on text files; a program mode adds
    // the Program page and a text mode removes it again; Apply reaches the document's copy
    // and leaves the settings file as it was.
    EXPECT_EQ(Values(pages, "doc.pages"), (std::vector<std::string>{"File,Edit"}));
    EXPECT_EQ(Values(pages, "doc.edit_category"),
              (std::vector<std::string>{"Text Files (disabled)"}));
    EXPECT_EQ(Values(pages, "doc.program_mode.pages"),
              (std::vector<std::string>{"File,Edit,Program"}));
    EXPECT_EQ(Values(pages, "doc.text_mode.pages"), (std::vector<std::string>{"File,Edit"}));
    EXPECT_EQ(Values(pages, "doc.applied_tab_size"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(Values(pages, "doc.store_unchanged"), (std::vector<std::string>{"yes"}));
}

}  // namespace
