// The program window's frame and the Browse bar in the IDE started by the test program: a
// stored program with a SUB and an FN$ lists its segments in the browse tree; a second window
// numbers both captions, typing marks them, the tree's node and the main caption; Split shows
// a lower view with a line wrap of its own; opening a program brings the Files tab forward;
// File > Save As to a text mode shows the text as saved and takes the segments away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "EditorGui.h"
#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/Explore.h"
#include "explore/ui/FileCombos.h"
#include "shell/ui/KsIds.h"

namespace {

using editor_gui::Type;
using ide_gui::Command;
using ide_gui::RunUntil;

const char *const kSource = "CALL Calc\n"
                            "PRINT FNX$\n"
                            "STOP\n"
                            "SUB Calc\n"
                            "PRINT 1\n"
                            "SUBEND\n"
                            "DEF FNX$\n"
                            "RETURN \"x\"\n"
                            "FNEND\n";

// Each item of the browse tree as "<depth blanks><text>|<image>", in tree order.
void AddItems(std::string &out, const wxTreeCtrl &tree, const wxTreeItemId &parent, int depth)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        out += std::string(depth, ' ') + tree.GetItemText(item).utf8_string() + '|' +
               std::to_string(tree.GetItemImage(item)) + '\n';
        AddItems(out, tree, item, depth + 1);
    }
}

std::string BrowseTree()
{
    std::string items;
    const wxTreeCtrl &tree = *CXrefWnd::Get()->Tree();
    AddItems(items, tree, tree.GetRootItem(), 0);
    return items;
}

class ChildFrameGui : public editor_gui::StoredProgramTest {
protected:
    ChildFrameGui() : StoredProgramTest("calc", kSource) {}
    void SetUp() override
    {
        StoredProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame = dynamic_cast<CChildFrame *>(view->GetFrame());
        ASSERT_NE(frame, nullptr);
    }

    CChildFrame *frame = nullptr;
};

// Split from the Window menu; the lower view's line wrap from the View menu while the lower
// view has the focus; Split again takes the lower view away. The program's first test: after
// the segments test below, a split's lower pane was never drawn on the test display.
TEST_F(ChildFrameGui, SplitShowsALowerViewWithItsOwnWrap)
{
    Command(ID_WINDOW_SPLIT);
    ASSERT_TRUE(frame->IsSplit() && frame->PaneView(1));
    EXPECT_EQ(view->GetDocument()->GetViewsVector().size(), 2u);
    CEditorView *lower = frame->PaneView(1);
    // Until the display has laid the panes out anew, the upper view still covers the lower.
    auto painted = std::make_shared<bool>(false);
    lower->Window()->Bind(wxEVT_PAINT, [painted](wxPaintEvent &event) {
        *painted = true;
        event.Skip();
    });
    ASSERT_TRUE(RunUntil([&] { return *painted; })) << "the lower view never showed";
    editor_gui::ClickInto(lower->Window());
    Command(ID_VIEW_LINE_WRAP);
    ASSERT_TRUE(RunUntil([&] { return lower->Model().LineWrap(); })) << "the lower view";
    EXPECT_FALSE(frame->PaneView(0)->Model().LineWrap()) << "the upper view";

    Command(ID_WINDOW_SPLIT);
    ASSERT_TRUE(RunUntil([&] { return !frame->IsSplit(); }));
    EXPECT_EQ(view->GetDocument()->GetViewsVector().size(), 1u) << "the lower view is gone";
    EXPECT_EQ(frame->PaneView(0), view) << "the upper view is kept";
    EXPECT_FALSE(view->Model().LineWrap());
}

TEST_F(ChildFrameGui, OpenedProgramListsItsSegmentsUnderItsNode)
{
    ASSERT_NE(CXrefWnd::Get(), nullptr);
    EXPECT_EQ(BrowseTree(), "calc.PROG|1\n main|2\n Calc|3\n X|5\n");
    ASSERT_TRUE(editor_gui::MoveCaret(*view, 0, 0));
    ASSERT_TRUE(Type(*view, "A"));
    EXPECT_TRUE(RunUntil([] { return BrowseTree().starts_with("calc.PROG *|1\n"); }))
        << BrowseTree();
}

TEST_F(ChildFrameGui, SecondWindowNumbersBothCaptionsAndTypingMarksThem)
{
    Command(ID_WINDOW_NEW);
    ASSERT_TRUE(RunUntil([&] { return view->GetDocument()->GetViewsVector().size() == 2; }));
    CEditorView *second = ide_gui::ActiveEditor();
    ASSERT_TRUE(editor_gui::MoveCaret(*second, 0, 0));
    ASSERT_TRUE(Type(*second, "A"));
    const auto captions = [&] {
        std::vector<std::string> shown;
        for (wxView *each : view->GetDocument()->GetViewsVector())
            shown.push_back(each->GetFrame()->GetLabel().utf8_string());
        return shown;
    };
    const std::vector<std::string> numbered = {"calc.PROG:1 *", "calc.PROG:2 *"};
    EXPECT_TRUE(RunUntil([&] { return captions() == numbered; }))
        << captions().front() << " | " << captions().back();
    EXPECT_TRUE(RunUntil([] {
        return ide_gui::Frame()->GetTitle().utf8_string().ends_with(" - calc.PROG *");
    })) << ide_gui::Frame()->GetTitle();
}

// The user looks at the Help tab; a program opened brings its Files tab forward.
TEST_F(ChildFrameGui, OpeningAProgramShowsTheFilesTab)
{
    if (!ide_gui::Frame()->Panes().GetPane("Browse").IsShown())
        Command(ID_VIEW_BROWSE);
    auto *tabs = dynamic_cast<wxNotebook *>(CXrefWnd::Get()->GetParent());
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tabs->IsShownOnScreen(); }));
    const wxSize size = tabs->GetClientSize();
    bool clicked = false;
    for (int y = size.y - 2; y > size.y / 2 && !clicked; y -= 4)
        for (int x = 2; x < size.x && !clicked; x += 4)
            if (tabs->HitTest(wxPoint(x, y)) == 1) {
                ide_gui::ClickAt(tabs, x, y);
                clicked = true;
            }
    ASSERT_TRUE(clicked) << "no Help tab to click";
    ASSERT_TRUE(RunUntil([&] { return tabs->GetSelection() == 1; }));

    const auto other = editor_gui::StoredProgram("other", "PRINT 2\n");
    ASSERT_NE(editor_gui::OpenProgram(other), nullptr);
    EXPECT_TRUE(RunUntil([&] { return tabs->GetSelection() == 0; }));
}

// Carries out 'meanwhile' inside the Save As explorer's own loop once the explorer shows:
// the loop runs inside the menu command that started it, so only a timer reaches it.
class InSaveAsExplorer final {
public:
    explicit InSaveAsExplorer(std::function<void(CExploreFrame &)> meanwhile)
        : m_meanwhile(std::move(meanwhile))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
            CExploreFrame *explorer = ide_gui::LastExplorer();
            if (!explorer || explorer->Mode() != ExploreMode_SaveAs || !explorer->IsShownOnScreen())
                return;
            m_timer.Stop();
            m_meanwhile(*explorer);
            done = true;
        });
        m_timer.Start(50);
    }

    bool done = false;

private:
    std::function<void(CExploreFrame &)> m_meanwhile;
    wxTimer m_timer;
};

// The explorer's "Save as:" choice moved to the row with a click on it and Down, one row at a
// time: a chosen row hands the keyboard on to the file list.
void ChooseSaveAsRow(CExploreFrame &explorer, int row)
{
    CFileSaveAsCB *choice = explorer.TopBar()->SaveAs();
    for (int step = 0; step < 10 && choice->GetSelection() < row; ++step) {
        ide_gui::ClickAt(choice, choice->GetClientSize().x / 2, choice->GetClientSize().y / 2);
        ASSERT_TRUE(RunUntil([&] { return choice->HasFocus(); })) << "the click gave no focus";
        const int before = choice->GetSelection();
        wxUIActionSimulator().Char(WXK_DOWN);
        ASSERT_TRUE(RunUntil([&] { return choice->GetSelection() != before; }))
            << "Down left row " << before;
    }
    ASSERT_EQ(choice->GetSelection(), row);
}

std::string FileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The view's lines as the text file holds them, each ended by CR-LF.
std::string CrLfLines(CEditorView &view)
{
    std::string lines;
    for (TextLine *line = view.GetTextObj().FirstLine(); line && line->Next(); line = line->Next())
        lines += std::string(line->Data(), line->DataSize()) + "\r\n";
    return lines;
}

// File > Save As with the keys, the first text mode chosen in the explorer, the file's name
// typed and OK clicked: the view shows each line as the file holds it, without colour codes,
// and the document's node keeps no segments.
TEST_F(ChildFrameGui, SaveAsTextShowsTheTextAsSavedAndDropsTheSegments)
{
    ASSERT_TRUE(RunUntil([] { return BrowseTree().starts_with("calc.PROG|1\n main|2\n"); }))
        << BrowseTree();
    const std::filesystem::path saved = ide_gui::Home() / "programs" / "calc-as-text.txt";
    constexpr int kTextCrLfRow = 3;
    InSaveAsExplorer in_explorer([&](CExploreFrame &explorer) {
        ChooseSaveAsRow(explorer, kTextCrLfRow);
        ide_gui::TypeInto(explorer.BottomBar()->GetWndFileName(), saved.string());
        wxButton *ok = explorer.BottomBar()->GetWndOkBN();
        ASSERT_TRUE(RunUntil([&] { return ok->IsEnabled(); })) << "OK stays grey";
        ide_gui::ClickAt(ok, ok->GetClientSize().x / 2, ok->GetClientSize().y / 2);
    });
    {
        ide_gui::MenuKeys keys({'a'});
        wxUIActionSimulator().Char('f', wxMOD_ALT);
        ASSERT_TRUE(RunUntil([&] { return in_explorer.done; })) << "no Save As explorer";
    }
    ASSERT_TRUE(RunUntil([] { return !ide_gui::LastExplorer(); })) << "the explorer stayed";
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string text = FileBytes(saved);
    EXPECT_NE(text.find("RETURN \"x\"\r\n"), std::string::npos) << text;
    EXPECT_EQ(CrLfLines(*view), text) << "the view shows other bytes than the file holds";
    EXPECT_TRUE(RunUntil([] { return BrowseTree() == "calc-as-text.txt|0\n"; })) << BrowseTree();
}

}  // namespace
