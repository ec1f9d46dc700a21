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

// (The main sheet's gui tests run in the test process: PropertiesSheet_gui_test.cpp.)
TEST(CAppPropertySheet, ATextDocumentsSheetFollowsItsModeAndAppliesToItsCopy)
{
    if (EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    KestideRun run("properties");
    run.extra_env.push_back("KESTIDE_PROPS_PROBE=" + run.report.string());
    ASSERT_EQ(run.Run({}), 0);
    auto pages = ReadPages(run.report / "pages.txt");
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
