/*
 * Runs the array member dialog modally and answers it from inside: each test queues its action on
 * a ModalDriver before ShowModal blocks, and ActLater then types an index and clicks. The checks
 * afterwards tie the button to Index(): OK returns the typed number, Cancel the one set before.
 */
#include "dialog/ui/CArrayMemberDlg.h"

#include <gtest/gtest.h>

#include "ModalDriver.h"

namespace {

class ArrayMemberDlg : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GuiToolkit::started); }
};

TEST_F(ArrayMemberDlg, ShowsTheProposalAndReturnsTheIndex)
{
    ModalDriver driver;
    driver.Add([](wxDialog *dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Create New Array Member");
        ActLater(dialog, [dialog] {
            EXPECT_EQ(GetText(dialog, CArrayMemberDlg::IDC_INDEX), "4");
            SetText(dialog, CArrayMemberDlg::IDC_INDEX, "7");
            Screenshot(dialog, "array_member");
            Click(dialog, wxID_OK);
        });
        return wxID_NONE;
    });
    CArrayMemberDlg dialog;
    EXPECT_EQ(dialog.Index(), 0);
    dialog.SetIndex(4);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Index(), 7);
}

TEST_F(ArrayMemberDlg, ANonNumberIsRefusedAndCancelKeepsTheIndex)
{
    ModalDriver driver;
    driver.Add([](wxDialog *dialog) {
        ActLater(dialog, [dialog] {
            SetText(dialog, CArrayMemberDlg::IDC_INDEX, "x1");
            Click(dialog, wxID_OK);
            // The refused OK raises the message answered through AnswerMessage and leaves the
            // dialog open, so the Cancel click is needed for ShowModal to return.
            EXPECT_TRUE(dialog->IsModal());
            Click(dialog, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    driver.AnswerMessage(wxID_OK);
    CArrayMemberDlg dialog;
    dialog.SetIndex(2);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(dialog.Index(), 2);
}

}  // namespace
