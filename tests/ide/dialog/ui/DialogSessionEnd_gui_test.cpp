// The end of the desktop session (a SIGTERM) with a modified dialog document: no box waits
// for an answer and the change is kept in the document's auto-save copy. It ends the IDE, so
// it has a test program of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "MsgBoxCapture.h"
#include "TestPluginDialogs.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::RunUntil;

std::vector<fs::path> AutoSaveCopies()
{
    std::vector<fs::path> copies;
    const fs::path dir = ide_gui::Home() / "state" / "kestrel" / "autosave";
    if (fs::is_directory(dir))
        for (const fs::directory_entry &entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".AutoSave")
                copies.push_back(entry.path());
    return copies;
}

class DialogSessionEndGui : public ide_gui::IdeTest {};

TEST_F(DialogSessionEndGui, TheChangeIsInTheAutoSaveCopy)
{
    MsgBoxCapture boxes;
    CDlgEditView *view = dialog_gui::NewTestDialog();
    ASSERT_NE(view, nullptr);
    DlgObject *b = dialog_gui::Child(*view->Anchor()->root_obj, "B");
    ASSERT_NE(b, nullptr);
    wxWindow *canvas = view->Canvas();
    ASSERT_TRUE(RunUntil([&] { return canvas->IsShownOnScreen(); }));
    // The first click makes the window active, the second selects B.
    ide_gui::ClickAt(canvas, canvas->GetClientSize().x - 4, canvas->GetClientSize().y - 4);
    ASSERT_TRUE(RunUntil([&] { return canvas->HasFocus(); }));
    wxPoint centre;
    {
        DlgContextScope scope(*view->Anchor(), view->Origin());
        const DlgRect r = b->CanvasRect();
        centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    ide_gui::ClickAt(canvas, centre.x, centre.y);
    ASSERT_TRUE(RunUntil([&] { return b->IsSelected() && canvas->HasFocus(); }))
        << "B at " << centre.x << "," << centre.y << " in a canvas of " << canvas->GetClientSize().x
        << " by " << canvas->GetClientSize().y;
    wxUIActionSimulator().Char(WXK_DELETE);
    ASSERT_TRUE(RunUntil([&] { return view->GetDocument()->IsModified(); }))
        << "the Delete key changed nothing";

    std::raise(SIGTERM);
    ASSERT_TRUE(RunUntil([] { return ide_gui::Frame() == nullptr; })) << "the IDE did not end";
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    const std::vector<fs::path> copies = AutoSaveCopies();
    ASSERT_EQ(copies.size(), 1u) << "one auto-save copy for the one modified document";
    std::ostringstream copy;
    copy << std::ifstream(copies.front()).rdbuf();
    EXPECT_NE(copy.str().find("child A "), std::string::npos) << copy.str();
    EXPECT_EQ(copy.str().find("child B"), std::string::npos) << "B was deleted:\n" << copy.str();
}

}  // namespace
