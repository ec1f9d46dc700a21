// The File menu's recent files while the user works: two files open, each saved in turn, the
// Output window and an explorer brought up between, and the File menu looked at each time.
// Every menu bar shown keeps one row per recent file, however often it comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KestideRun.h"
#include "shell/ui/KsIds.h"

namespace {

namespace fs = std::filesystem;

// The user's steps, each followed by a look at the File menu named after it.
struct Step {
    std::string action;
    const char *look;
};

std::vector<Step> Scenario()
{
    const auto command = [](int id) { return "frame-command " + std::to_string(id) + "\n"; };
    const std::string save = "type 58\n" + command(ID_FILE_SAVE);
    const std::string to_a = "view 0\nactivate\n";
    const std::string to_b = "view 1\nactivate\n";
    return {{to_a, "opened"},       {save, "saved_a"},       {command(ID_VIEW_OUTPUT), "output"},
            {to_b, "back_to_b"},    {save, "saved_b"},       {command(ID_EXPLORE_NEW), "explorer"},
            {to_a, "back_to_a"},    {save, "saved_a_again"}, {to_b, "to_b"},
            {save, "saved_b_again"}};
}

std::string Steps()
{
    std::string steps;
    for (const Step &step : Scenario())
        steps += step.action + "idle\nrecent-out " + step.look + ".txt\n";
    return steps;
}

std::vector<std::string> Lines(const fs::path &file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RecentFilesGuiTest : public kestide_gui::ProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("recent_files"))
            return;
        for (const char *name : {"a.txt", "b.txt"})
            std::ofstream(run->home / name) << "10 PRINT 1\n";
        Probe(Steps(), {(run->home / "a.txt").string(), (run->home / "b.txt").string()});
    }
};

TEST_F(RecentFilesGuiTest, EachShownMenuHasOneRowPerRecentFile)
{
    for (const Step &step : Scenario()) {
        SCOPED_TRACE(step.look);
        const std::vector<std::string> rows =
            Lines(run->report / (std::string(step.look) + ".txt"));
        std::string shown;
        for (const std::string &row : rows)
            shown += row + "; ";
        ASSERT_EQ(rows.size(), 2u) << shown;
        EXPECT_NE(rows[0], rows[1]) << shown;
    }
}

}  // namespace
