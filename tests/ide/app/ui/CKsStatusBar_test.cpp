// One start of kestide over a long program: the status probe drives the status bar, the find
// box and the in-place editors and writes what it saw.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "KestideRun.h"

namespace {

using kestide_gui::ReadKeyValues;
namespace fs = std::filesystem;

// Written as one PRINT statement per line, so the opened file has exactly this many lines.
constexpr int kProgramLines = 5000;

// One run of the program serves the whole suite: its exit status and the probe's key and value
// pairs are stored once, checked before each test, and then only compared as strings.
class StatusBarGui : public kestide_gui::RunSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("status-bar"))
            return;
        const fs::path program = run->report / "big.txt";
        std::ofstream text(program);
        for (int line = 1; line <= kProgramLines; ++line)
            text << "PRINT \"line " << line << "\"\n";
        // Closing flushes the buffered lines to disk before the program opens the file; the
        // destructor would do so only after the run.
        text.close();
        run->extra_env.push_back("KESTIDE_STATUS_PROBE=" + run->report.string());
        status = run->Run({program.string()});
        // If a key is written twice, the later value wins.
        for (auto &[key, value] : ReadKeyValues(run->report / "out.txt"))
            out[key] = std::move(value);
    }
    void SetUp() override
    {
        RunSuite::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // assertions below would still run.
        if (IsSkipped())
            return;
        ASSERT_EQ(status, 0);
        // A probe that stops early fails here even if the exit status is 0.
        ASSERT_EQ(Out("end"), "1") << "the probe did not finish";
    }
    static std::string Out(const std::string &key)
    {
        const auto it = out.find(key);
        // An unwritten key yields a readable mismatch, and find adds no entry to the map as
        // operator[] would.
        return it == out.end() ? "(missing)" : it->second;
    }

    static inline std::map<std::string, std::string> out;
};

TEST_F(StatusBarGui, TheCaretFieldsShowWithTheEditor)
{
    EXPECT_EQ(Out("line_panes"), "1");
    EXPECT_EQ(Out("line_field"), "1");
    EXPECT_EQ(Out("col_field"), "1");
    EXPECT_TRUE(fs::exists(run->report / "status_fields.png"));
}

TEST_F(StatusBarGui, AnEmptyMessageAfterAnErrorIsAPlainBlank)
{
    EXPECT_EQ(Out("after_error"), "x|3");
    EXPECT_EQ(Out("error_coloured"), "1");
    EXPECT_TRUE(fs::exists(run->report / "error_message.png"));
    EXPECT_EQ(Out("after_empty"), " |0");
    EXPECT_EQ(Out("empty_coloured"), "0");
}

TEST_F(StatusBarGui, ProgressHidesTheErrorAndItsEndShowsItPlain)
{
    EXPECT_EQ(Out("during_progress"), " |0");
    // The comparison is exact: repeated values and the trailing blank count.
    EXPECT_EQ(Out("percents"), "0 0 1 1 50 ");
    EXPECT_EQ(Out("progress_end"), "100");
    // The error text returns, but with 0 behind the bar where the coloured error had 3.
    EXPECT_EQ(Out("after_progress"), "no such file|0");
    EXPECT_EQ(Out("progress_after"), "-1");
    EXPECT_TRUE(fs::exists(run->report / "progress.png"));
}

TEST_F(StatusBarGui, GoToLineFocusesTheLineFieldWhereZeroMovesNothing)
{
    EXPECT_EQ(Out("goto_focus"), "1");
    EXPECT_EQ(Out("line_zero_moved"), "0");
    EXPECT_EQ(Out("escape_focus"), "1");
}

TEST_F(StatusBarGui, MinusOnlyReplacesTheWholeXText)
{
    EXPECT_EQ(Out("minus_behind_12_refused"), "1");
    // Here 0 means the minus was accepted.
    EXPECT_EQ(Out("minus_over_all_refused"), "0");
}

TEST_F(StatusBarGui, EditBarOnASideShowsTheFindButton)
{
    EXPECT_EQ(Out("edit_bar_left"), "button|hidden");
    EXPECT_EQ(Out("edit_bar_floating"), "box|shown");
}

TEST_F(StatusBarGui, EnterInTheFindBoxKeepsTheTextOnceInTheHistory)
{
    EXPECT_EQ(Out("find_history"), "abc|1");
    EXPECT_EQ(Out("find_box_rows"), "1");
}

TEST_F(StatusBarGui, ASecondInPlaceEditorEndsTheFirst)
{
    // An end event sent twice would fail this too.
    EXPECT_EQ(Out("inplace_end_events"), "1");
    EXPECT_EQ(Out("inplace_edit_left"), "0");
    EXPECT_EQ(Out("inplace_cb"), "1|two|1");
    EXPECT_EQ(Out("inplace_after_parent"), "0");
}

}  // namespace
