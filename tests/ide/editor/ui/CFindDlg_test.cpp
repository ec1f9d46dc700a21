// The Find and Replace dialogs in kestide on the display: a second Ctrl+F fronts the open
// dialog, F3 in it searches and Shift+F3 does not, Replace All goes through the whole text
// whatever the direction; the program commands are off in a text document.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EditorProbeSuite.h"
#include "shell/ui/KsIds.h"

namespace {

namespace fs = std::filesystem;

const char *const kFindSteps = R"(findbox abc
caret 0 0
search-dialog 0
dialog-shot 0 find
search-dialog 0
dialogs-out count.txt
caret 0 0
dialog-key 0 shift-F3
selection-out shift.txt
dialog-key 0 F3
selection-out f3.txt
status-out found.txt
)";

const char *const kReplaceSteps = R"(search-dialog 1
dialog-shot 1 replace
dialog-set 1 1025 abc
dialog-set 1 1012 Q
dialog-check 1 1021 1
caret 1 3
dialog-click 1 1018
status-out replaced.txt
line 0 line0.txt
line 1 line1.txt
dialogs-out count-both.txt
unmodified
)";

std::string Steps()
{
    std::ostringstream steps;
    steps << "enabled-out " << ID_DEBUG_TOGGLE_BREAKPOINT << " f9.txt\n"
          << "enabled-out " << ID_DEBUG_RUN_TO_CURSOR << " runto.txt\n"
          << kFindSteps << "dialog-click 0 " << wxID_CANCEL << "\n"
          << kReplaceSteps;
    return steps.str();
}

std::string ReadLine(const fs::path &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

class SearchDialogsGuiTest : public kestide_gui::EditorProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        Start("search_dialogs", "find.txt", "abc x abc\nabc\n", Steps());
    }
    std::string Report(const char *name) const { return ReadLine(run->report / name); }
};

TEST_F(SearchDialogsGuiTest, SecondCtrlFFrontsTheOpenDialog)
{
    EXPECT_EQ(Report("count.txt"), "1 0");
    EXPECT_EQ(Report("count-both.txt"), "0 1") << "Cancel closed the Find dialog";
    EXPECT_TRUE(fs::exists(run->report / "find.png"));
    EXPECT_TRUE(fs::exists(run->report / "replace.png"));
}

// Each line: selection active, start line and column, end line and column.
TEST_F(SearchDialogsGuiTest, F3SearchesAndShiftF3DoesNot)
{
    EXPECT_EQ(Report("shift.txt").substr(0, 1), "0");
    EXPECT_EQ(Report("f3.txt"), "1 0 0 0 3");
    EXPECT_EQ(Report("found.txt"), "Find the next occurrence of the specified text");
}

TEST_F(SearchDialogsGuiTest, ReplaceAllIgnoresTheDirection)
{
    EXPECT_EQ(Report("replaced.txt"), "Replaced \"abc\" 3 times with \"Q\".");
    EXPECT_EQ(Report("line0.txt"), "51207820"
                                   "51");  // "Q x Q"
    EXPECT_EQ(Report("line1.txt"), "51");
}

// A text document has no program lines to stop at.
TEST_F(SearchDialogsGuiTest, BreakpointAndRunToCursorDisabledInAText)
{
    EXPECT_EQ(Report("f9.txt"), "0");
    EXPECT_EQ(Report("runto.txt"), "0");
}

}  // namespace
