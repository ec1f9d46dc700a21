// The Breakpoints dialog over breakpoints of an open program and of closed files: the
// columns, Go To refusing anything but one row, and Remove clearing the editor's mark.
#include "DebugGuiFixture.h"

namespace {

using debug_gui::DebugGui;
namespace fs = std::filesystem;

TEST_F(DebugGui, BreakpointsDialogListsGoesToAndRemoves)
{
    const fs::path open = m_run->home / "open.txt";
    std::ofstream(open) << "PRINT 1\nPRINT 2\n";
    const std::string long_dir =
        (m_run->home / std::string(60, 'd') / std::string(60, 'e')).string();
    const auto out = Run("open " + open.string() +
                         "\n"
                         "filemode 3\n"
                         "compile\n"
                         "mark 1\n"
                         "bp " +
                         long_dir +
                         "/closed.prog 2 5\n"
                         "bp " +
                         m_run->home.string() +
                         "/calc.prog 3 7 CALC\n"
                         "dialog\n"
                         "rows\n"
                         "shot breakpoints\n"
                         "select\n"
                         "goto\n"
                         "select closed.prog calc.prog\n"
                         "goto\n"
                         "select open.txt\n"
                         "remove\n"
                         // The program, shown beside the Output pane, is marked modified by
                         // its file mode change: the end must not ask to save it.
                         "unmodified\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"});
    ASSERT_EQ(Values(out, "opened"), std::vector<std::string>{"1"});
    ASSERT_EQ(Values(out, "marked"), std::vector<std::string>{"1"});
    const auto rows = Values(out, "rows");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_NE(rows[0].find("calc.prog;CALC;7"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("/closed.prog;#2;5"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("..."), std::string::npos) << "the long path is shortened: " << rows[0];
    EXPECT_NE(rows[0].find("open.txt;"), std::string::npos) << rows[0];
    EXPECT_EQ(Values(out, "dialog"), (std::vector<std::string>{"shown", "shown"}));
    EXPECT_EQ(rows[1].find("open.txt"), std::string::npos) << rows[1];
    EXPECT_EQ(Values(out, "marks"), std::vector<std::string>{"0"}) << "the mark is gone at once";
    EXPECT_EQ(Values(out, "resend"), std::vector<std::string>{"1"}) << "the next run resends";
    EXPECT_TRUE(fs::exists(m_probe / "breakpoints.png"));
}

}  // namespace
