/*
 * Runs the flowreport program on small SFA files and compares its exit code and its out and err
 * text with what is expected, mostly character by character. The fixture writes a set of sound
 * files to a temporary directory before each test, tests add damaged or oddly named ones, and
 * report then starts the program in that directory. The tests go from the three full reports
 * through selection bounds and histogram rounding to unreadable files, operand names and the
 * command line. Exit code 0 stands for a report, 1 for files or bounds that gave trouble, 2 for a
 * usage error.
 */
#include "run_tool.h"
#include "sfa_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace {

// The heading of each segment's table in the line report.
const std::string line_table = R"(
LINE                                 EXECUTION
NO    HISTOGRAM                      SECONDS   % RATE COUNT  AVG
----- ------------------------------ --------- ------ ------ -------
)";

const SegmentSpec prog_main = {"main", 1, {{10, 5, 150}, {20, 0, 0}, {30, 2, 50}}};
const SegmentSpec prog_sub = {"SUB Calc", 3, {{100, 3, 300}, {110, 1, 0}}};

// SFA files with filled counters, in a directory of their own that the program runs in.
class FlowReportCli : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so the files are written afresh and a
    // test can add its own without affecting another.
    void SetUp() override
    {
        write_bytes(m_dir / "prog.SFA", sfa_image({prog_main, prog_sub}));
        write_bytes(m_dir / "other.SFA", sfa_image({{"main", 1, {{10, 1, 100}}}}));
        // One line takes the whole time of its file.
        write_bytes(m_dir / "single.SFA", sfa_image({{"main", 1, {{10, 1, 400}, {20, 0, 0}}}}));
        // With all counts and times zero, both the total and the largest time are zero, the two
        // values that shares and bars are divided by.
        write_bytes(m_dir / "zero.SFA",
                    sfa_image({{"main", 0, {{10, 0, 0}, {20, 0, 0}}}, {"SUB Z", 0, {{30, 0, 0}}}}));
    }

    // Operands are relative names that resolve because the program runs in m_dir. Messages and
    // headers then show these short names and not the temporary path, which lets the tests compare
    // exact text.
    ToolRun report(const std::vector<std::string> &args)
    {
        return run_tool("flowreport", args, m_dir.path());
    }

    // Expected on err even with -n, which drops the report header from out but not this banner.
    const std::string m_banner = tool_banner("FLOWREPORT");
    TempDir m_dir;
};

// ---- The three reports ---------------------------------------------------------------------

TEST_F(FlowReportCli, LineReport)
{
    const ToolRun run = report({"prog"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, m_banner);
    EXPECT_EQ(run.out, R"(------------------------------------------------------------------------

   STATEMENT FLOW ANALYZER - LINE REPORT

   File name            : prog
   Ignored less than    :   0.00 % execution time
   Ignored greater than : 100.00 % execution time
   Beginning line number: 0
   End line number      : 32767

   Total execution time : 5.00 Seconds
   Number of lines      : 5
   Executed lines       : 80.00 %

------------------------------------------------------------------------


------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 1
Execution time : 2.00 sec (40.00%)
Number lines   : 3
Executed lines : 2

LINE                                 EXECUTION
NO    HISTOGRAM                      SECONDS   % RATE COUNT  AVG
----- ------------------------------ --------- ------ ------ -------
   10 ***************                     1.50  30.00      5    0.30
   20                                     0.00   0.00      0    0.00
   30 ****                                0.50  10.00      2    0.25

------------------------------------------------------------------------
Segment        : #2, SUB Calc
Times loaded   : 3
Execution time : 3.00 sec (60.00%)
Number lines   : 2
Executed lines : 2

LINE                                 EXECUTION
NO    HISTOGRAM                      SECONDS   % RATE COUNT  AVG
----- ------------------------------ --------- ------ ------ -------
  100 ******************************      3.00  60.00      3    1.00
  110                                     0.00   0.00      1    0.00
)");
}

TEST_F(FlowReportCli, SegmentReport)
{
    // The totals run over both files: 600 hundredths, with 5 of 6 lines executed. Bars are 20 wide
    // here and scaled to the largest segment, SUB Calc with 300, so main of prog gets 20 x 200 /
    // 300 = 13.3, cut to 13. The last column is relative to the segment's own lines, 2 of 3 for
    // that main.
    const ToolRun run = report({"-s", "prog", "other"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, m_banner);
    EXPECT_EQ(run.out, R"(------------------------------------------------------------------------

   STATEMENT FLOW ANALYZER - SEGMENT REPORT

   Ignored less than    :   0.00 % execution time
   Ignored greater than : 100.00 % execution time

   Number of files      : 2
   Number of segments   : 3
   Total execution time : 6.00 Seconds
   Number of lines      : 6
   Executed lines       : 83.33 %

------------------------------------------------------------------------

FILE/SEGMENT                              EXECUTION        LINES
NAME                 HISTOGRAM            SECONDS   % RATE EXEC  % RATE
-------------------- -------------------- --------- ------ ----- ------

prog
main                 *************             2.00  33.33     2  66.67
SUB Calc             ********************      3.00  50.00     2 100.00

other
main                 ******                    1.00  16.67     1 100.00
)");
}

TEST_F(FlowReportCli, FileReport)
{
    // This operand shows how the name column is filled: directory and suffix are dropped and the
    // rest is cut to 8 columns, which leaves longfile.
    ASSERT_EQ(mkdir((m_dir / "sub").c_str(), 0700), 0);
    write_bytes(m_dir / "sub/longfilename.SFA", sfa_image({{"main", 1, {{10, 1, 100}}}}));
    // Bars are scaled to the largest file, prog with 500, so the 100 of the second file gives 30 x
    // 100 / 500 = 6 stars.
    const ToolRun run = report({"--file", "prog", "sub/longfilename.SFA"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, m_banner);
    EXPECT_EQ(run.out, R"(------------------------------------------------------------------------

   STATEMENT FLOW ANALYZER - FILE REPORT

   Ignored less than    :   0.00 % execution time
   Ignored greater than : 100.00 % execution time

   Number of files      : 2
   Total execution time : 6.00 Seconds
   Number of lines      : 6
   Executed lines       : 83.33 %

------------------------------------------------------------------------

FILE                                    EXECUTION        LINES
NAME     HISTOGRAM                      SECONDS   % RATE EXEC  % RATE
-------- ------------------------------ --------- ------ ----- ------
prog     ******************************      5.00  83.33     4  80.00
longfile ******                              1.00  16.67     1 100.00
)");
}

// Only lines 20 to 100 take part: their time is the total, and the shares are of it.
TEST_F(FlowReportCli, LineNumberRange)
{
    const ToolRun run = report({"-b", "20", "--end", "100", "prog"});
    EXPECT_EQ(run.exit_code, 0);
    // line_table begins with a newline, which makes the blank line between a segment's summary and
    // its table.
    EXPECT_EQ(run.out, R"(------------------------------------------------------------------------

   STATEMENT FLOW ANALYZER - LINE REPORT

   File name            : prog
   Ignored less than    :   0.00 % execution time
   Ignored greater than : 100.00 % execution time
   Beginning line number: 20
   End line number      : 100

   Total execution time : 3.50 Seconds
   Number of lines      : 5
   Executed lines       : 80.00 %

------------------------------------------------------------------------


------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 1
Execution time : 2.00 sec (57.14%)
Number lines   : 3
Executed lines : 2
)" + line_table + R"(   20                                     0.00   0.00      0    0.00
   30 ****                                0.50  14.29      2    0.25

------------------------------------------------------------------------
Segment        : #2, SUB Calc
Times loaded   : 3
Execution time : 3.00 sec (85.71%)
Number lines   : 2
Executed lines : 2
)" + line_table + R"(  100 ******************************      3.00  85.71      3    1.00
)");
}

// Files that print are parted by a form feed; a file with nothing selected prints nothing.
TEST_F(FlowReportCli, LineReportOfSeveralFiles)
{
    const ToolRun run = report({"-n", "-l", "50", "-g", "101", "zero", "prog", "other"});
    EXPECT_EQ(run.exit_code, 0);
    // The form feed stands in an ordinary literal because a raw literal does not process escapes.
    // It comes between prog and other, with none for zero, whose shares are below 50 %.
    EXPECT_EQ(run.out, R"(
------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 1
Execution time : 2.00 sec (66.67%)
Number lines   : 3
Executed lines : 2

------------------------------------------------------------------------
Segment        : #2, SUB Calc
Times loaded   : 3
Execution time : 3.00 sec (100.00%)
Number lines   : 2
Executed lines : 2
)" + line_table +
                           R"(  100 ******************************      3.00 100.00      3    1.00
)"
                           "\n\f"
                           R"(
------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 1
Execution time : 1.00 sec (100.00%)
Number lines   : 1
Executed lines : 1
)" + line_table + R"(   10 ******************************      1.00 100.00      1    1.00
)");
}

// ---- Selection bounds ----------------------------------------------------------------------

// A line with the whole time of its file is below the line report's upper bound of 100 %,
// while a segment or file with the whole time is within the bounds of the other reports.
TEST_F(FlowReportCli, BoundsAtZeroAndHundredPercent)
{
    // The first raw literal ends right after an opening parenthesis and the second starts with the
    // closing one, so share lands between them.
    const auto segment = [](const char *share) {
        return std::string(R"(
------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 1
Execution time : 4.00 sec ()") +
               share + R"()
Number lines   : 2
Executed lines : 1
)" + line_table;
    };
    const std::string row_10 =
        "   10 ******************************      4.00 100.00      1    4.00\n";
    const std::string row_20 =
        "   20                                     0.00   0.00      0    0.00\n";
    const std::string segment_row =
        R"(FILE/SEGMENT                              EXECUTION        LINES
NAME                 HISTOGRAM            SECONDS   % RATE EXEC  % RATE
-------------------- -------------------- --------- ------ ----- ------

single
main                 ********************      4.00 100.00     1  50.00
)";
    const std::string file_row = R"(FILE                                    EXECUTION        LINES
NAME     HISTOGRAM                      SECONDS   % RATE EXEC  % RATE
-------- ------------------------------ --------- ------ ----- ------
single   ******************************      4.00 100.00     1  50.00
)";
    // Goes to err with exit code 1, and out stays empty, when the bounds leave nothing to report.
    const std::string nothing = "flowreport: parameters prohibit any output\n";
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"-n", "single"}, 0, segment("0.00%") + row_20, ""},
        {{"-n", "-g", "100.01", "single"}, 0, segment("100.00%") + row_10 + row_20, ""},
        {{"-n", "-l", "100", "-g", "100.01", "single"}, 0, segment("100.00%") + row_10, ""},
        {{"-n", "-l", "100", "single"}, 1, "", nothing},
        {{"-n", "-g", "0", "single"}, 1, "", nothing},
        {{"-n", "-s", "single"}, 0, segment_row, ""},
        {{"-n", "-s", "-l", "100", "single"}, 0, segment_row, ""},
        {{"-n", "-s", "-g", "99.99", "single"}, 1, "", nothing},
        {{"-n", "-f", "--lt=100", "--gt=100", "single"}, 0, file_row, ""},
        {{"-n", "-f", "-l", "100.01", "single"}, 1, "", nothing},
    };
    for (const Case &c : cases) {
        const ToolRun run = report(c.args);
        // Added to each check because all cases share the same expectation lines, and a failure
        // would not tell which arguments caused it.
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << what;
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_EQ(run.err, m_banner + c.err) << what;
    }
}

// Every share is 0 % when nothing was counted: each line is listed at the default bounds.
TEST_F(FlowReportCli, AllCountersZero)
{
    // A total and a largest time of zero must come out as 0.00 and an empty bar, not as the result
    // of a division by zero. A segment that was loaded 0 times is still printed.
    ToolRun run = report({"-n", "zero"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, R"(
------------------------------------------------------------------------
Segment        : #1, main
Times loaded   : 0
Execution time : 0.00 sec (0.00%)
Number lines   : 2
Executed lines : 0
)" + line_table + R"(   10                                     0.00   0.00      0    0.00
   20                                     0.00   0.00      0    0.00

------------------------------------------------------------------------
Segment        : #2, SUB Z
Times loaded   : 0
Execution time : 0.00 sec (0.00%)
Number lines   : 1
Executed lines : 0
)" + line_table + R"(   30                                     0.00   0.00      0    0.00
)");

    // Here -s counts as a file name, and the LINE REPORT heading shows that it did not change the
    // report type.
    run = report({"zero", "-s"});  // options end at the first operand
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("LINE REPORT"), std::string::npos);

    // Placed before the operand, -s does select the segment report, in which 0 of 3 executed lines
    // must also give 0.00 %.
    run = report({"-s", "zero"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("   Executed lines       : 0.00 %\n"), std::string::npos);
    EXPECT_NE(
        run.out.find("\nmain                                           0.00   0.00     0   0.00\n"),
        std::string::npos);

    // The file loads without error, but its shares of 0 % miss the lower bound of 1, so the run
    // still ends with exit code 1.
    run = report({"-l", "1", "zero"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, m_banner + "flowreport: parameters prohibit any output\n");
}

// A histogram has floor(width x share of the largest x 0.01) stars, the share computed as
// part / largest x 100; so 50 of 300 gives 4 stars of 30, not 5.
TEST_F(FlowReportCli, HistogramWidths)
{
    // times[i] has to draw stars[i] in a bar of 30 columns. The first entry is the largest and
    // sets the scale: 299 gives 29.9 and is cut to 29, while 1 gives 0.1 and so no star, although
    // the line took time.
    const std::uint32_t times[] = {300, 150, 50, 10, 1, 299, 0};
    const int stars[] = {30, 15, 4, 1, 0, 29, 0};
    SegmentSpec seg{"main", 1, {}};
    // Line numbers count up from 1 in array order, so the printed rows can be matched to stars by
    // position.
    for (std::uint32_t n = 0; n < std::size(times); ++n)
        seg.lines.push_back({n + 1, 1, times[n]});
    write_bytes(m_dir / "bars.SFA", sfa_image({seg}));

    const ToolRun run = report({"-n", "bars"});
    ASSERT_EQ(run.exit_code, 0);
    std::istringstream lines(run.out);
    std::string line;
    std::vector<int> got;
    // A table row is 68 characters long with the line number right-aligned in columns 0 to 4, so
    // column 4 holds its last digit. The dashed rule under the heading is 68 long as well and is
    // told apart by its dash.
    while (std::getline(lines, line))
        if (line.size() == 68 && line[4] != '-' && line[4] != ' ') {
            // In the bar, columns 6 to 35, the run of stars from the left has to end at a space. A
            // full bar has neither a space nor another character, so both searches give npos and
            // still compare equal; an empty bar gives 0 twice.
            EXPECT_EQ(line.substr(6, 30).find_first_not_of('*'), line.substr(6, 30).find(' '))
                << line;
            got.push_back(int(std::count(line.begin() + 6, line.begin() + 36, '*')));
        }
    // Comparing whole vectors also checks that exactly seven rows were found.
    EXPECT_EQ(got, std::vector<int>(std::begin(stars), std::end(stars)));
}

// ---- Files that cannot be reported -----------------------------------------------------------

TEST_F(FlowReportCli, DamagedFiles)
{
    const std::string good = sfa_image({prog_main, prog_sub});
    // An image with its numbers in big-endian order, written out by hand: the 10-byte header, a
    // segment head of two 4-byte numbers and a name padded to 24 bytes, then one 12-byte line
    // record. The lengths are passed because a string built from the pointer alone would end at
    // the first zero byte.
    write_bytes(m_dir / "v1.SFA", std::string("SFA v1\0\0\x10\xE1", 10) +
                                      std::string("\0\0\0\x01\0\0\0\x01main", 12) +
                                      std::string(20, '\0') +
                                      std::string("\0\0\0\x0A\0\0\0\x01\0\0\0\x05", 12));
    // Six of the ten header bytes, so the read itself fails and the format is not judged.
    write_bytes(m_dir / "short.SFA", good.substr(0, 6));
    // With 17 bytes the text is long enough for a header, so it is refused for its content and not
    // its length.
    write_bytes(m_dir / "text.SFA", "10 PRINT \"HELLO\"\n");
    // Leaves 8 of the 12 bytes of the last line record.
    write_bytes(m_dir / "trunc.SFA", good.substr(0, good.size() - 4));
    // Two complete segments are followed by the first 20 of the 32 bytes of another segment head.
    write_bytes(m_dir / "halfseg.SFA", good + good.substr(10, 20));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A file that fails at opening or in its header is left out, and as no other file remains, the
    // second message follows. Damage after the header ends the whole run: with prog, trunc and
    // other, neither good file is reported, so no report may be written before all files have been
    // loaded. A missing file gets a message here because its operand has the suffix .SFA.
    const Case cases[] = {
        {{"v1"}, "v1.SFA: byte order does not match\nflowreport: nothing to print\n"},
        {{"short"}, "short.SFA: unable to read SFA header\nflowreport: nothing to print\n"},
        {{"text"}, "text.SFA: illegal SFA format\nflowreport: nothing to print\n"},
        {{"trunc"}, "trunc.SFA: unable to read line\n"},
        {{"prog", "trunc", "other"}, "trunc.SFA: unable to read line\n"},
        {{"halfseg"}, "halfseg.SFA: unable to read segment\n"},
        {{"missing.SFA"}, "missing.SFA: No such file or directory\nflowreport: nothing to print\n"},
    };
    for (const Case &c : cases) {
        const ToolRun run = report(c.args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exit_code, 1) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, m_banner + c.err) << what;
    }
}

// The other files are reported, and the exit code still tells of the damaged one.
TEST_F(FlowReportCli, DamagedHeaderAmongGoodFiles)
{
    // The header alone is enough, since the byte order is refused before a segment is read.
    write_bytes(m_dir / "v1.SFA", std::string("SFA v1\0\0\x10\xE1", 10));
    const ToolRun run = report({"-f", "-n", "prog", "v1", "other"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, m_banner + "v1.SFA: byte order does not match\n");
    // The leading newline and the padding to the column width tie the match to the name column of
    // a table row.
    EXPECT_NE(run.out.find("\nprog     "), std::string::npos);
    EXPECT_NE(run.out.find("\nother    "), std::string::npos);
}

// ---- Names -----------------------------------------------------------------------------------

TEST_F(FlowReportCli, OperandNames)
{
    write_bytes(m_dir / "prog.sfa.SFA", sfa_image({prog_main}));
    // Not reachable through either spelling of its name: the suffix test respects case, so
    // lower.sfa leads to lower.sfa.SFA, which does not exist.
    write_bytes(m_dir / "lower.sfa", sfa_image({prog_main}));
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char *reported;  // the file name in the header, or null
    };
    // The header of the line report cuts the suffix but keeps the directory, as in ./prog, whereas
    // the file report's name column drops both.
    const Case cases[] = {
        {{"prog"}, 0, "prog"},
        {{"prog.SFA"}, 0, "prog"},
        {{"./prog.SFA"}, 0, "./prog"},
        {{"prog.sfa"}, 0, "prog.sfa"},  // the case differs: ".SFA" is appended
        {{"lower"}, 1, nullptr},        // lower.SFA does not exist: silently ignored
        {{"lower.sfa"}, 1, nullptr},
        {{"nosuch", "prog"}, 0, "prog"},
    };
    for (const Case &c : cases) {
        const ToolRun run = report(c.args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << what;
        if (c.reported != nullptr) {
            // The newline after the name makes the check fail if a suffix is left on it.
            EXPECT_NE(run.out.find(std::string("   File name            : ") + c.reported + "\n"),
                      std::string::npos)
                << what;
            EXPECT_EQ(run.err, m_banner) << what;
        } else {
            EXPECT_EQ(run.err, m_banner + "flowreport: nothing to print\n") << what;
        }
    }
}

// ---- Command line ----------------------------------------------------------------------------

TEST_F(FlowReportCli, UsageErrors)
{
    // The empty line at the end belongs to the expected text.
    const std::string usage = R"(usage: flowreport [options] sfafile [ ... ]
options:
 -f        - file report
 -s        - segment report
 -n        - suppress report header
 -l n      - ignore less than n% execution time    (default = 0%)
 -g n      - ignore greater than n% execution time (default = 100%)
 -b line   - start line number                     (only line report)
 -e line   - end line number                       (only line report)
Default report type is line report.
Files without suffix .SFA are silently ignored.

)";
    const std::string illegal = "flowreport: Illegal arguments\n" + usage;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A number has to be used up to its last character: 5% and 1x begin with valid digits but are
    // refused for what follows. 99999999999 has only digits and is refused too, being beyond the
    // range of a 32-bit integer.
    const Case cases[] = {
        {{}, "flowreport: No inputfile specified\n" + usage},
        {{"-s"}, "flowreport: No inputfile specified\n" + usage},
        {{"-x", "prog"}, illegal},
        {{"-help"}, illegal},
        {{"--segments", "prog"}, illegal},
        {{"-l", "abc", "prog"}, illegal},
        {{"-g", "", "prog"}, illegal},
        {{"-l", "5%", "prog"}, illegal},
        {{"-b", "1x", "prog"}, illegal},
        {{"-e", "99999999999", "prog"}, illegal},
        {{"prog", "-b"}, ""},  // after the first operand everything is a file name
    };
    for (const Case &c : cases) {
        const ToolRun run = report(c.args);
        const std::string what = testing::PrintToString(c.args);
        // An empty err marks a case that has to succeed; only its exit code is checked.
        if (c.err.empty()) {
            EXPECT_EQ(run.exit_code, 0) << what;
            continue;
        }
        // Code 2 sets a wrong command line apart from code 1, which stands for files that cannot
        // be reported or bounds that select nothing.
        EXPECT_EQ(run.exit_code, 2) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, m_banner + c.err) << what;
    }
}

}  // namespace
