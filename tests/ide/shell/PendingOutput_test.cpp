/*
 * Checks the buffer that gathers output lines, and a request to show a tab, until they are taken.
 * Take hands out the joined text and resets the line count.
 */
#include "shell/PendingOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(PendingOutputTest, LinesAreJoinedAndTakenInOnePiece)
{
    PendingOutput out;
    EXPECT_FALSE(out.HasText());
    for (int i = 0; i < 150; ++i)
        out.QueueLine("line " + std::to_string(i));
    EXPECT_EQ(out.LineCount(), 150);
    EXPECT_GE(out.LineCount(), PendingOutput::kBusyLines);
    const std::string text = out.Take();
    // Searching backwards from position 0 makes this a test of the text's beginning.
    EXPECT_EQ(text.rfind("line 0\nline 1\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 9), "\nline 149");
    EXPECT_FALSE(out.HasText());
    EXPECT_EQ(out.LineCount(), 0);
}

TEST(PendingOutputTest, EmptyLinesAreKept)
{
    PendingOutput out;
    // One empty line joins to an empty string, so the length of the text cannot tell whether a
    // line is waiting.
    out.QueueLine("");
    EXPECT_TRUE(out.HasText());
    out.QueueLine("");
    out.QueueLine("x");
    EXPECT_EQ(out.LineCount(), 3);
    EXPECT_EQ(out.Take(), "\n\nx");
}

TEST(PendingOutputTest, ShowTabIsTakenOnce)
{
    PendingOutput out;
    EXPECT_EQ(out.TakeShowTab(), -1);
    out.ShowTabOnIdle(1);
    EXPECT_EQ(out.TakeShowTab(), 1);
    EXPECT_EQ(out.TakeShowTab(), -1);
}

}  // namespace
