// File New of the test plug-in's kind: a new dialog document Dialog1 made from the plug-in's
// template, its window titled with the document title and the dialog's root object, no box
// on the way.
#include <gtest/gtest.h>

#include "MsgBoxCapture.h"
#include "Screenshot.h"
#include "TestPluginDialogs.h"

namespace {

class DialogDocGui : public ide_gui::IdeTest {};

TEST_F(DialogDocGui, FileNewShowsDialog1InItsWindow)
{
    MsgBoxCapture boxes;
    CDlgEditView *view = dialog_gui::NewTestDialog();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFrame()->GetLabel().utf8_string(), "Dialog1 [Main]");
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The objects' clipboard format stays within this IDE.
    EXPECT_EQ(CDlgEditDoc::LocalClipFormat().GetId().utf8_string(), "KS.DLGOBJ.LOCAL");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    Screenshot_Save(ide_gui::Frame(),
                    wxString::FromUTF8(ide_gui::OutputFile("dialog-new.png").string()));
}

}  // namespace
