// The browse tree in kestide with a dialog file of the test plug-in open: its dialog and
// object nodes, an object node activated (the view selects the object), the node dragged
// onto a container's node (the model moves, undo moves it back), and a screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DlgPluginRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kFile = "# the browse tree's dialogs\n"
                              "dialog Main Dialog\n"
                              "  width = 200\n"
                              "  height = 120\n"
                              "  child Ok Button\n"
                              "  end\n"
                              "  child Box Panel\n"
                              "    child Inner Button\n"
                              "    end\n"
                              "  end\n"
                              "  child Cancel Button\n"
                              "  end\n"
                              "end\n"
                              "dialog Other Dialog\n"
                              "  child Far Text\n"
                              "  end\n"
                              "end\n";

// Each node as "<depth blanks><text>|<image>": dialogs 7, containers 9, simple objects 11.
const std::vector<std::string> kOpened = {
    "browse.tdlg|6", " Main|7",     "  Ok|11",  "  Box|9",
    "   Inner|11",   "  Cancel|11", " Other|7", "  Far|11",
};
// The move modifies the document: its node carries the mark.
const std::vector<std::string> kDropped = {
    "browse.tdlg *|6", " Main|7",     "  Box|9",  "   Ok|11",
    "   Inner|11",     "  Cancel|11", " Other|7", "  Far|11",
};

std::vector<std::string> Lines(const fs::path &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of the browse.tdlg document's node and below it.
std::vector<std::string> FileNodes(const fs::path &path)
{
    std::vector<std::string> lines;
    for (const std::string &line : Lines(path))
        if (line.rfind("browse.tdlg", 0) == 0 || (!lines.empty() && line[0] == ' '))
            lines.push_back(line);
        else if (!lines.empty())
            break;
    return lines;
}

class BrowseTreeDialogGui : public kestide_gui::DialogProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("browse_dialog", "dialog New Dialog\n"
                                      "  width = 100\n"
                                      "  height = 60\n"
                                      "end\n"))
            return;
        std::ofstream(run->report / "browse.tdlg") << kFile;
        std::ofstream(run->report / "browse-scenario") << "all\n";
        Start("browse-results.txt");
    }
    void SetUp() override
    {
        DialogProbeSuite::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            ASSERT_EQ(results["opened"], "yes");
        }
    }
};

TEST_F(BrowseTreeDialogGui, OpenedFileShowsItsDialogsAndObjects)
{
    EXPECT_EQ(FileNodes(run->report / "browse-tree.txt"), kOpened);
    EXPECT_EQ(results["first_anchor"], "Main");
}

TEST_F(BrowseTreeDialogGui, ActivatingAnObjectNodeSelectsTheObjectInItsView)
{
    EXPECT_EQ(results["activated"], "Ok");
}

TEST_F(BrowseTreeDialogGui, DroppingOnAContainerMovesTheObjectAndUndoRestoresIt)
{
    EXPECT_EQ(results["dropped_parent"], "Box");
    EXPECT_EQ(results["dropped_first"], "Ok");
    EXPECT_EQ(results["dropped_selected"], "Ok") << "the moved node is selected";
    EXPECT_EQ(FileNodes(run->report / "browse-dropped.txt"), kDropped);
    EXPECT_EQ(results["undone_parent"], "Main");
    EXPECT_EQ(FileNodes(run->report / "browse-undone.txt"), kOpened);
    EXPECT_GT(fs::file_size(run->report / "browse-tree.png"), 500u);
}

}  // namespace
