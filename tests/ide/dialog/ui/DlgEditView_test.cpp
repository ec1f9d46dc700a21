// The dialog editor view in kestide, driven by the view probe with synthetic mouse and key
// events on a new document of the test plug-in: buttons A and B side by side and a panel P
// with a raster of 8, in a dialog of 300 by 200 (rectangles are left,top,right,bottom
// relative to the parent).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DlgPluginRun.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The children carry no positions or sizes in this text, yet the tables below count on A starting
// at 20,20 with 60 by 24, B at 84,20 and P at 20,80 with 200 by 100. A change to that starting
// scene shifts most of the expected rectangles.
constexpr const char *kTemplate = "dialog Main Dialog\n"
                                  "  width = 300\n"
                                  "  height = 200\n"
                                  "  child A Button\n"
                                  "  end\n"
                                  "  child B Button\n"
                                  "  end\n"
                                  "  child P Panel\n"
                                  "  end\n"
                                  "end\n"
                                  "template Tpl Dialog\n"
                                  "  width = 40\n"
                                  "  height = 30\n"
                                  "end\n";

class DialogViewGui : public kestide_gui::DialogProbeSuite {
protected:
    // The suite makes one run of the scenario and its tests just read the stored results, so they
    // do not depend on each other's order.
    static void SetUpTestSuite()
    {
        // Without a prepared run there is no report directory to write to, so the suite stops here
        // and leaves the verdict to SetUp.
        if (!Prepare("dialog_view", kTemplate))
            return;
        // The temporary stream closes at the end of this statement, so the scenario is on disk
        // before Start.
        std::ofstream(run->report / "view-scenario") << "all\n";
        Start("view-results.txt");
    }
    void SetUp() override
    {
        DialogProbeSuite::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so both
        // are checked here. A run that did not reach its end then fails with the scene it stopped
        // in, and the test body is not entered.
        if (!IsSkipped() && !HasFatalFailure()) {
            ASSERT_EQ(results["done"], "yes") << "scene: " << results["scene"];
        }
    }

    // A key the probe did not write reads as an empty string, which matches no row of the tables,
    // so a missing step fails its row.
    static std::string R(const char *key) { return results[key]; }
};

// One row: what is printed on failure, key selects the probe's result, and expected is compared as
// exact text, spaces and commas included.
struct Outcome {
    const char *what;
    const char *key;
    const char *expected;
};

// What the probe saw after each step of the scenario.
const Outcome kOutcomes[] = {
    {"2 pixels do nothing", "move2", "20,20,80,44"},
    {"2 pixels record nothing", "move2_undo", "same"},
    {"3 pixels drag", "move3", "23,20,83,44"},
    {"a drag stops at the dialog's left edge", "leftedge", "0,20,60,44"},
    {"release at the start leaves the place", "atstart", "20,20,80,44"},
    {"release at the start records nothing", "atstart_records", "0"},
    {"a drop into the panel re-parents", "into_parent", "P"},
    {"13 by 7 inside the panel snaps to 16 by 8 (raster 8)", "into_rect", "16,8,76,32"},
    {"undo takes it back out", "undo_parent", "Main"},
    {"undo restores the place", "undo_rect", "20,20,80,44"},
    {"the fields count a position in the panel's raster units", "into_fields", "2 1 60 24"},
    {"the bottom-right handle resizes by 13 by 9", "resize", "20,80,233,189"},
    {"the fields follow a resize", "resize_fields", "20 80 213 109"},
    {"undo restores the size", "resize_undo", "20,80,220,180"},
    {"a drop from another document is refused", "drop_foreign", "refused"},
    {"a palette drop places Untitled1", "drop", "Untitled1 in Main"},
    {"undo removes the dropped object", "drop_undo", "gone"},
    {"width -1 is refused", "negwidth", "refused"},
    {"width -1 changes nothing", "negwidth_rect", "20,20,80,44"},
    {"width -1 says why", "negwidth_status", "Unable to set negative object dimension."},
    {"Select All takes the children, not the root", "selectall", "A B P"},
    {"Delete without a selection deletes nothing", "delete_empty", "kept"},
    {"Delete removes the selected object", "delete_b", "gone"},
    {"undo brings it back", "delete_undo", "back"},
    {"two overlapping trackers dragged: A moved", "across_a", "56,32,116,56"},
    {"two overlapping trackers dragged: B moved", "across_b", "120,32,180,56"},
    {"the display's own input drags", "simulated", "moved"},
};

// The status bar's X, Y, Width and Height fields ("hidden" while they do not show).
const Outcome kStatusOutcomes[] = {
    {"no selection, no fields", "fields_none", "hidden"},
    {"a selected object's place and size", "fields_a", "20 20 60 24"},
    {"the fields follow a drag", "fields_moved", "23 20 60 24"},
    {"X typed with Enter moves the object", "typed_rect", "40,20,100,44"},
    {"the fields show the typed place", "typed_fields", "40 20 60 24"},
    {"the change is reported", "typed_status", "Main.A: X set to 40."},
    {"a negative width cannot be typed", "typed_negative", "40,20,100,44"},
    {"undo restores the typed change", "typed_undo_rect", "23,20,83,44"},
    {"the fields follow undo", "typed_undo_fields", "23 20 60 24"},
    {"the newest selected object shows", "fields_newest", "84 20 60 24"},
    {"Deselect All hides the fields", "fields_deselected", "hidden"},
    {"a deactivated view gives the fields up", "deactivated_target", "none"},
    {"and they hide", "deactivated_fields", "hidden"},
    {"typing then moves nothing", "deactivated_typed", "20,20,80,44"},
    {"an open property window shows the selected object", "property_window_shows", "B"},
};

// Palette drops: with Ctrl the next drag starts at once, without it none does.
const Outcome kDropOutcomes[] = {
    {"a Ctrl drop goes on dragging", "ctrl_drop_going", "yes"},
    {"a plain drop ends the drag", "plain_drop_going", "no"},
    {"both drops placed a copy", "ctrl_drop_made", "Untitled1 Untitled2"},
};

// Rows that follow from others must be changed together. The resize takes P from 20,80,220,180 by
// 13 and 9 to 20,80,233,189, which the fields show as 213 by 109. In the panel, 16,8 reads as 2 1
// because positions are divided by the raster of 8, while the size stays 60 24. In the double drag
// both A and B move by 36,12.
TEST_F(DialogViewGui, MouseAndKeyOutcomes)
{
    for (const Outcome &o : kOutcomes)
        EXPECT_EQ(R(o.key), o.expected) << o.what;
}

// The fields hold a place and a size, the rectangles two corners: 23 20 60 24 is 23,20,83,44.
// Undoing the typed X of 40 must return to 23, the dragged place, and not to 20, so typing is an
// undo step of its own.
TEST_F(DialogViewGui, StatusBarGeometryFields)
{
    for (const Outcome &o : kStatusOutcomes)
        EXPECT_EQ(R(o.key), o.expected) << o.what;
    // file_size throws when the picture is missing, which also fails the test. The limit just
    // rules out a nearly empty file; no pixels are compared.
    EXPECT_GT(fs::file_size(run->report / "status-geometry.png"), 500u);
}

TEST_F(DialogViewGui, CtrlDropKeepsTheDragGoing)
{
    for (const Outcome &o : kDropOutcomes)
        EXPECT_EQ(R(o.key), o.expected) << o.what;
}

TEST_F(DialogViewGui, ASecondViewRepaintsExactlyTheChangedRectangles)
{
    // Two missing results would both be empty and compare equal, so an empty one is ruled out
    // first.
    ASSERT_NE(R("second_repaints"), "");
    EXPECT_EQ(R("second_repaints"), R("second_expected"));
}

TEST_F(DialogViewGui, TwoObjectsDraggedAcrossEachOtherStayIntact)
{
    // The comparison is with the text 0, so a result that was not written fails too.
    EXPECT_EQ(R("across_differ"), "0") << "see drag-during.png and drag-after.png";
}

TEST_F(DialogViewGui, ScreenshotsAreWritten)
{
    EXPECT_GT(fs::file_size(run->report / "view.png"), 1000u);
    EXPECT_GT(fs::file_size(run->report / "view-canvas.png"), 1000u);
}

// A SIGTERM (the end of the desktop session) with a modified dialog document: no box waits
// for an answer and the changes are kept in the document's auto-save copy.
class DialogSigtermGui : public kestide_gui::DialogProbeSuite {
protected:
    static void SetUpTestSuite()
    {
        if (!Prepare("dialog_sigterm", kTemplate))
            return;
        std::ofstream(run->report / "view-scenario") << "delete-b\n";
        // Creates an empty file; its presence is the whole message, and it has to exist before
        // Start.
        std::ofstream(run->report / "close-by-sigterm");
        Start("view-results.txt");
    }
};

TEST_F(DialogSigtermGui, TheChangesAreInTheAutoSaveCopy)
{
    // This suite has no SetUp of its own, so the end of the scenario is checked here.
    ASSERT_EQ(results["done"], "yes") << "scene: " << results["scene"];
    ASSERT_EQ(results["modified"], "yes") << "the Delete key changed nothing";
    std::vector<fs::path> copies;
    const fs::path dir = run->home / "state" / "kestrel" / "autosave";
    // Iterating a missing directory would throw; with this guard it becomes a count of 0 below.
    if (fs::is_directory(dir))
        for (const fs::directory_entry &entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".AutoSave")
                copies.push_back(entry.path());
    // Fatal on purpose, since front() on an empty vector is undefined.
    ASSERT_EQ(copies.size(), 1u) << "one auto-save copy for the one modified document";
    const std::string copy = read_bytes(copies.front());
    // Finding A shows that the copy has real content, without which the absence of B would prove
    // nothing.
    EXPECT_NE(copy.find("child A "), std::string::npos) << copy;
    EXPECT_EQ(copy.find("child B"), std::string::npos) << "B was deleted:\n" << copy;
    const auto state = run->State();
    // The key must be absent altogether; its value is printed on failure to show which box came
    // up.
    EXPECT_EQ(state.count("box"), 0u) << kestide_gui::KestideRun::Get(state, "box");
}

}  // namespace
