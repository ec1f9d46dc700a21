// The Line Draw Characters palette in kestide on the display: a click on the first cell
// inserts its code at the caret, a click in the gap beside it inserts nothing.
#include <gtest/gtest.h>

#include "KestideRun.h"

namespace {

using kestide_gui::EnvOr;
using kestide_gui::KestideRun;
namespace fs = std::filesystem;

TEST(LineDrawDlgGuiTest, FirstCellInsertsItsCodeAndAGapNothing)
{
    if (EnvOr("DISPLAY", "").empty())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    KestideRun run("linedraw_dialog");
    const fs::path program = run.report / "draw.txt";
    std::ofstream(program) << "A = 1\nB = 2\n";
    std::ofstream(run.report / "steps.txt") << "modes\ncaret 1 0\nlinedraw linedraw\n"
                                               "line 1 line1.txt\nunmodified\n";
    run.extra_env.push_back("KESTIDE_EDITOR_PROBE=" + run.report.string());
    ASSERT_EQ(run.Run({program.string()}), 0);
    ASSERT_TRUE(fs::exists(run.report / "done.txt")) << "the probe did not finish";
    std::ifstream in(run.report / "line1.txt");
    std::string hex;
    in >> hex;
    // The glyph sits between the character-set switches, before the line's text.
    EXPECT_EQ(hex.rfind("93A094", 0), 0u) << hex;
    EXPECT_EQ(hex.find("A0", 4), std::string::npos) << "the gap inserted nothing";
    EXPECT_TRUE(fs::exists(run.report / "linedraw.png"));
}

}  // namespace
