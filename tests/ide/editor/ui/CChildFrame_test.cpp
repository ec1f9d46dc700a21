// The program window's frame and the Browse bar in kestide on the display: a stored program
// with a SUB and an FN$ lists its segments in the browse tree; a second window numbers both
// captions, a modified program marks them, the tree's node and the main caption; a split
// frame shows two views with their own line wrap; the list-column fit and the Browse tabs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StoredProgramSuite.h"

namespace {

namespace fs = std::filesystem;

const char *const kSource = "CALL Calc\n"
                            "PRINT FNX$\n"
                            "STOP\n"
                            "SUB Calc\n"
                            "PRINT 1\n"
                            "SUBEND\n"
                            "DEF FNX$\n"
                            "RETURN \"x\"\n"
                            "FNEND\n";

const char *const kSteps = "xref-out opened.txt\n"
                           "tab 1 tab1.txt\n"
                           "tab 2 tab2.txt\n"
                           "tab 0 tab0.txt\n"
                           "newwindow\n"
                           "view 0\n"
                           "type 41\n"
                           "idle\n"
                           "idle\n"
                           "captions-out captions.txt\n"
                           "xref-out modified.txt\n"
                           "split\n"
                           "lower-wrap\n"
                           "split-out split.txt\n"
                           "window-shot split\n"
                           "fit-out fit.txt\n"
                           "unsplit\n"
                           "split-out unsplit.txt\n"
                           "unmodified\n";

class ChildFrameGuiTest : public kestide_gui::StoredProgramSuite {
protected:
    static void SetUpTestSuite() { Start("child_frame", "calc", kSource, kSteps); }
};

TEST_F(ChildFrameGuiTest, OpenedProgramListsItsSegmentsUnderItsNode)
{
    EXPECT_EQ(Report("opened.txt"), "calc.PROG|1\n main|2\n Calc|3\n X|5\n");
    EXPECT_EQ(Report("modified.txt").substr(0, 14), "calc.PROG *|1\n");
}

TEST_F(ChildFrameGuiTest, SecondWindowNumbersBothCaptionsAndModifiedMarksThem)
{
    std::istringstream captions(Report("captions.txt"));
    std::string first, second, main;
    std::getline(captions, first);
    std::getline(captions, second);
    std::getline(captions, main);
    EXPECT_EQ(first, "calc.PROG:1 *");
    EXPECT_EQ(second, "calc.PROG:2 *");
    EXPECT_TRUE(main.ends_with(" - calc.PROG *")) << main;
}

// split, views of the document, line wrap of the upper and the lower view.
TEST_F(ChildFrameGuiTest, SplitFrameShowsASecondViewWithItsOwnWrap)
{
    EXPECT_EQ(Report("split.txt"), "1 3 0 1\n");
    EXPECT_EQ(Report("unsplit.txt"), "0 2 0\n") << "the lower view is gone, the upper kept";
    EXPECT_TRUE(fs::exists(run->report / "split.png")) << "screenshot";
}

TEST_F(ChildFrameGuiTest, FitColumnNeverGoesBelowZero)
{
    EXPECT_EQ(Report("fit.txt"), "0\n150\n");
}

TEST_F(ChildFrameGuiTest, BrowseTabsSwitchOnlyToTabsThatExist)
{
    EXPECT_EQ(Report("tab1.txt"), "1\n");
    EXPECT_EQ(Report("tab2.txt"), "1\n") << "tab 2 does not exist";
    EXPECT_EQ(Report("tab0.txt"), "0\n");
}

}  // namespace
