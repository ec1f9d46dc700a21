// The Edit bar of the IDE started by the test program: docked on a side of the main window it
// offers a Find button in place of its find box, and the box comes back when the bar floats;
// the box keeps a word searched twice once in its list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/MainToolBars.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/HistoryList.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::Frame;
using ide_gui::RunUntil;

wxAuiToolBar *EditBar()
{
    return CMainFrame::GetEditBar();
}

wxAuiPaneInfo &EditPane()
{
    return Frame()->Panes().GetPane(EditBar());
}

// Places the bar as a layout restored from the settings places it: the test display has no
// window manager, and a bar dragged by its gripper floats but never docks on a side there.
void PlaceBar(const std::function<void(wxAuiPaneInfo &)> &place)
{
    place(EditPane());
    Frame()->Panes().Update();
}

// What the bar offers once it has settled: "button" or "box", and whether the box shows.
std::string Offered()
{
    wxWindow *box = EditBar()->FindWindow(ID_EDIT_FIND_BOX);
    return std::string(MainToolBar_ShowsFindButton(EditBar()) ? "button" : "box") +
           (box && box->IsShown() ? "|shown" : "|hidden");
}

TEST(EditBarGui, OnASideTheBarOffersTheFindButtonAndFloatingTheBox)
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const wxString layout = Frame()->Panes().SavePerspective();
    PlaceBar([](wxAuiPaneInfo &pane) { pane.Left().Layer(1); });
    EXPECT_TRUE(RunUntil([] { return Offered() == "button|hidden"; })) << Offered();
    PlaceBar([](wxAuiPaneInfo &pane) { pane.Float(); });
    EXPECT_TRUE(RunUntil([] { return Offered() == "box|shown"; })) << Offered();
    // The tests after this one find the bar where it was.
    Frame()->Panes().LoadPerspective(layout);
    RunUntil([] { return Offered() == "box|shown"; });
}

TEST(EditBarGui, AWordSearchedTwiceIsOnceInTheFindBoxList)
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    CEditorView *view = ide_gui::NewProgram();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator keys;
    keys.Text("10 REM abc");
    auto *box = dynamic_cast<wxComboBox *>(Frame()->FindWindow(ID_EDIT_FIND_BOX));
    ASSERT_NE(box, nullptr);
    const HistoryList &history = wxGetApp().FindHistory();
    std::vector<int> counts;
    std::vector<unsigned> rows;
    for (int time = 0; time < 2; ++time) {
        ide_gui::ClickAt(box, box->GetClientSize().x / 2, box->GetClientSize().y / 2);
        ASSERT_TRUE(RunUntil([&] { return box->IsDescendant(wxWindow::FindFocus()); }))
            << "the box took no click";
        keys.Char('A', wxMOD_CONTROL);
        keys.Text("abc");
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(RunUntil([&] {
            return !history.Texts().empty() && history.Texts().front() == "abc" &&
                   box->GetCount() > 0 && box->GetString(0) == "abc";
        }));
        counts.push_back(history.Count());
        rows.push_back(box->GetCount());
    }
    EXPECT_EQ(counts[1], counts[0]) << "the word is in the history twice";
    EXPECT_EQ(rows[1], rows[0]) << "the word is in the list twice";
    // Back in the program: the click comes after the last search's keys, which would
    // otherwise still be on their way into the next test's program.
    wxWindow *window = view->Window();
    ide_gui::ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    EXPECT_TRUE(RunUntil([&] { return window->HasFocus(); }));
    ide_gui::CloseAllDocuments();
}

}  // namespace
