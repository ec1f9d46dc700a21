// The end of the IDE by a SIGTERM (as at the end of the desktop session) with unsaved work:
// no box waits for an answer, the modified text is kept in the document's auto-save copy and
// the file itself stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KestideRun.h"

namespace {

namespace fs = std::filesystem;

const char *const kText = "10 PRINT 1\n20 END\n";

using kestide_gui::AutoSaveCopies;
using kestide_gui::ReadFile;

class KsAppSigtermGuiTest : public kestide_gui::ProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("sigterm_unsaved"))
            return;
        std::ofstream(run->report / "work.txt") << kText;
        // "XY" typed at the start of the first line, then the signal.
        Probe("caret 0 0\ntype 5859\nsigterm\n", {(run->report / "work.txt").string()});
    }
};

TEST_F(KsAppSigtermGuiTest, TheModifiedTextIsInTheAutoSaveCopyAndTheFileUntouched)
{
    const std::vector<fs::path> copies = AutoSaveCopies(run->home);
    ASSERT_EQ(copies.size(), 1u) << "one auto-save copy for the one modified document";
    // The text's closing empty line is a line of the copy too.
    EXPECT_EQ(ReadFile(copies.front()), "XY10 PRINT 1\r\n20 END\r\n\r\n");
    EXPECT_EQ(ReadFile(run->report / "work.txt"), kText) << "nothing saved without asking";
}

}  // namespace
