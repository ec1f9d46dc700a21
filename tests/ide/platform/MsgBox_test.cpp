/*
 * Checks how a message box request travels to the installed sink and how the answer comes back.
 * While a MsgBoxCapture exists it receives the requests and supplies the answer, keeping those
 * from the test's own thread apart from those of other threads. Without one, the text goes to
 * standard error and the style's default button is the result.
 */
#include "platform/MsgBox.h"

#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "MsgBoxCapture.h"

namespace {

TEST(MsgBox, MissingCaptionBecomesTheFrameworkCaption)
{
    MsgBoxCapture boxes;
    MsgBox_Show("a", nullptr, MsgBox_Ok);
    MsgBox_Show("b", "", MsgBox_Ok);
    MsgBox_Show("c", "Save File [2]", MsgBox_Ok);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].caption, "Kestrel IDE");
    EXPECT_EQ(boxes.shown[1].caption, "Kestrel IDE");
    EXPECT_EQ(boxes.shown[2].caption, "Save File [2]");
}

TEST(MsgBox, ResultComesFromTheSink)
{
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdNo;
    EXPECT_EQ(MsgBox_Show("Save?", "X", MsgBox_YesNoCancel | MsgBox_IconQuestion), MsgBox_IdNo);
    EXPECT_EQ(boxes.shown.at(0).style, MsgBox_YesNoCancel | MsgBox_IconQuestion);
}

TEST(MsgBox, OtherThreadsWaitForTheUiThreadsAnswer)
{
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdCancel;
    int result = 0;
    std::thread worker(
        [&] { result = MsgBox_Show("lost", "Local Debug Session [3]", MsgBox_YesNo); });
    worker.join();
    // The worker's request must arrive by the route for other threads, so it shows up in posted
    // and not in shown. Joining first makes it valid to read result without a lock.
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(boxes.posted.size(), 1u);
    EXPECT_EQ(boxes.posted[0].text, "lost");
    EXPECT_EQ(result, MsgBox_IdCancel);
}

TEST(MsgBox, DefaultResultIsTheDefaultButton)
{
    // The second button depends on the set: Cancel for OK/Cancel, but No for Yes/No/Cancel. Icon
    // bits must not influence the choice.
    const std::pair<long, int> cases[] = {
        {MsgBox_Ok | MsgBox_IconError, MsgBox_IdOk},
        {MsgBox_OkCancel, MsgBox_IdOk},
        {MsgBox_YesNo, MsgBox_IdYes},
        {MsgBox_YesNoCancel, MsgBox_IdYes},
        {MsgBox_OkCancel | MsgBox_DefButton2, MsgBox_IdCancel},
        {MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2, MsgBox_IdNo},
        {MsgBox_YesNoCancel | MsgBox_DefButton2, MsgBox_IdNo},
        {MsgBox_RetryCancel, MsgBox_IdRetry},
        {MsgBox_RetryCancel | MsgBox_DefButton2, MsgBox_IdCancel},
    };
    for (const auto &[style, result] : cases)
        EXPECT_EQ(MsgBox_DefaultResult(style), result) << std::hex << style;
}

TEST(MsgBox, DefaultSinkWritesToStandardError)
{
    ::testing::internal::CaptureStderr();
    // No capture exists in this test, so the default sink answers, and OK is the first button of
    // the set.
    EXPECT_EQ(MsgBox_Show("text", "Cap", MsgBox_OkCancel), MsgBox_IdOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Cap] text\n");
}

}  // namespace
