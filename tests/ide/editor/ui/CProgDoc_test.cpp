// A program document in kestide on the display: a stored program opened, a line spoilt, F7
// gives a Build error whose double click jumps back to the line; the Output window's Line
// wrap, Auto-Scroll and Clear Output Window commands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StoredProgramSuite.h"
#include "shell/CfgRegistry.h"
#include "shell/ui/KsIds.h"

namespace {

namespace fs = std::filesystem;

const char *const kSource = "PRINT \"START\"\n"
                            "LOOP\n"
                            "A=A+1\n"
                            "IF A>3 THEN GOTO Done\n"
                            "END LOOP\n"
                            "Done: CALL Show(A)\n"
                            "SUB Show(X)\n"
                            "PRINT X\n"
                            "SUBEND\n";

std::string Steps()
{
    std::ostringstream steps;
    steps << "caret 2 0\n"
          << "type 2A2A2A20\n"  // "*** " makes the line an error
          << "compile\n"
          << "build-out build.txt\n"
          << "caret 6 0\n"
          << "output-click 1\n"
          << "caret-out jumped.txt\n"
          << "output-paint output\n"
          << "output-command " << ID_VIEW_LINE_WRAP << " wrap.txt\n"
          << "output-command " << ID_VIEW_AUTO_SCROLL << " scroll.txt\n"
          << "output-command " << ID_VIEW_CLEAR_OUTPUT << " clear.txt\n"
          << "accel-out " << ID_DEBUG_TOGGLE_BREAKPOINT << " accel.txt\n"
          << "caret 0 0\n"
          << "toggle-break\n"
          << "breaks-out set.txt\n"
          << "toggle-break\n"
          << "breaks-out cleared.txt\n"
          << "caret 9 0\n"  // the empty line after the program
          << "toggle-break\n"
          << "breaks-out unnumbered.txt\n"
          << "unmodified\n";
    return steps.str();
}

class ProgDocGuiTest : public kestide_gui::StoredProgramSuite {
protected:
    static void SetUpTestSuite() { Start("prog_doc", "fix", kSource, Steps()); }
};

TEST_F(ProgDocGuiTest, F7GivesALinkedBuildErrorWhoseDoubleClickJumpsBack)
{
    const std::string build = Report("build.txt");
    EXPECT_EQ(build.rfind("Compiling ", 0), 0u) << build;
    EXPECT_NE(build.find("\nline 3: "), std::string::npos) << build;
    EXPECT_NE(build.find("1 error, 0 warnings."), std::string::npos) << build;
    EXPECT_EQ(Report("jumped.txt"), "2 0\n") << "the caret went back to the spoilt line";
    EXPECT_TRUE(fs::exists(run->report / "output.png"));
    EXPECT_TRUE(fs::exists(run->report / "mainframe.png")) << "screenshot";
}

// Each line: line wrap, auto-scroll, line count, tab empty.
TEST_F(ProgDocGuiTest, OutputCommandsSwitchWrapAndScrollAndClear)
{
    EXPECT_EQ(Report("wrap.txt").substr(0, 4), "1 1 ");
    EXPECT_EQ(Report("scroll.txt").substr(0, 4), "1 0 ");
    std::istringstream clear(Report("clear.txt"));
    int wrap = 0, scroll = 0, lines = 0, empty = 0;
    clear >> wrap >> scroll >> lines >> empty;
    EXPECT_EQ(lines, 1) << "one empty line left";
    EXPECT_EQ(scroll, 0) << "clearing keeps the user's auto-scroll choice";
    EXPECT_EQ(empty, 1) << "the tab's record is cleared with its text";
}

TEST_F(ProgDocGuiTest, TheOutputWindowLeavesItsPlaceInTheProfile)
{
    const std::string stored =
        run->UserStore()
            .GetString(std::string(Cfg_ProfileRoot) + "\\WindowPositions", "DockedWindows")
            .value_or("");
    EXPECT_NE(stored.find("name=OutputWindow;"), std::string::npos)
        << "the window was open when kestide closed: " << stored;
}

TEST_F(ProgDocGuiTest, F9TogglesABreakpointOnANumberedLineOnly)
{
    EXPECT_EQ(Report("accel.txt"), "F9\n");
    EXPECT_EQ(Report("set.txt"), "0 \n");
    EXPECT_EQ(Report("cleared.txt"), "\n");
    EXPECT_EQ(Report("unnumbered.txt"), "\n");
}

// A stored program opened and closed at once is not modified: closing it asks nothing.
class ProgDocUntouchedGuiTest : public kestide_gui::StoredProgramSuite {
protected:
    static void SetUpTestSuite() { Start("prog_doc_untouched", "calm", kSource, ""); }
};

TEST_F(ProgDocUntouchedGuiTest, ClosingAnUntouchedProgramAsksNothing)
{
    const auto state = run->State();
    EXPECT_EQ(kestide_gui::KestideRun::Get(state, "title"), "Kestrel IDE - calm.PROG");
    EXPECT_EQ(state.count("box"), 0u) << kestide_gui::KestideRun::Get(state, "box");
}

// A new program never saved: F7 names it by its title in the Build tab, and a double click
// on its error finds the document instead of looking for a file.
std::string UntitledSteps()
{
    std::ostringstream steps;
    steps << "frame-command " << ID_NEW_FIRST << "\n"  // File > New > Program
          << "view 1\n"
          << "type 423D\n"  // "B=", a line error
          << "compile\n"
          << "build-out build.txt\n"
          << "output-click 1\n"
          << "unmodified\nview 0\nunmodified\n";
    return steps.str();
}

class ProgDocUntitledGuiTest : public kestide_gui::StoredProgramSuite {
protected:
    static void SetUpTestSuite() { Start("prog_doc_untitled", "first", kSource, UntitledSteps()); }
};

TEST_F(ProgDocUntitledGuiTest, AnUntitledProgramsBuildErrorLeadsBackToIt)
{
    const std::string build = Report("build.txt");
    EXPECT_EQ(build.rfind("Compiling Prog1\n", 0), 0u) << build;
    const auto state = run->State();
    EXPECT_EQ(state.count("box"), 0u) << kestide_gui::KestideRun::Get(state, "box");
}

}  // namespace
