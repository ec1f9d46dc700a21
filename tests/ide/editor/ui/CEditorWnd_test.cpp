// The editor window's right-click menu in kestide on the display: a right-click in a program's
// text, Escape, then File > Exit must end the process with the settings written. A menu the
// toolkit could not pop up properly once left its loop running, and the IDE never ended.
#include <gtest/gtest.h>

#include <fstream>

#include "EditorProbeSuite.h"
#include "shell/CfgRegistry.h"

namespace {

class EditorWndGuiTest : public kestide_gui::EditorProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        Start("editor_wnd_context", "menu.txt", "10 PRINT 1\n20 END\n",
              "right-click-escape-exit\n");
    }
};

// The suite's set-up asserts the clean end; a run that hangs is stopped and fails there.
TEST_F(EditorWndGuiTest, RightClickEscapeExitEndsWithTheRecentFilesWritten)
{
    const std::string recent = std::string(Cfg_ProfileRoot) + "\\Recent File List";
    EXPECT_EQ(run->UserStore().GetString(recent, "1").value_or(""),
              (run->report / "menu.txt").string());
}

}  // namespace
