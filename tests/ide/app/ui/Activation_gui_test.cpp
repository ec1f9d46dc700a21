// Which window the IDE treats as active, as a user meets it: a program made by File > New is
// the active view at once, even behind other tabs, and its edits are tracked; the browse tree
// follows the active document.
#include <gtest/gtest.h>

#include <string>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "debug/Variables.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/Output.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::NewProgram;
using ide_gui::RunUntil;
using ide_gui::WorkWindow;

// The state the frame gives the command's menu row and tool-bar button.
bool FrameEnables(int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

// Counts the questions asked and answers each with Cancel.
class CancelQuestions final : public wxModalDialogHook {
public:
    CancelQuestions() { Register(); }
    ~CancelQuestions() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog *) override
    {
        ++asked;
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}
};

// The tab's close button, as the notebook reports a click on it.
void CloseTab(wxWindow *child)
{
    wxAuiNotebook *book = Frame()->GetNotebook();
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
    close.SetSelection(book->GetPageIndex(child));
    close.SetEventObject(book);
    book->GetEventHandler()->ProcessEvent(close);
}

class ActivationGui : public ide_gui::IdeTest {};

TEST_F(ActivationGui, EachNewProgramIsActiveAndTracksItsEdits)
{
    // The Output opens as a docked pane with the focus, an explorer as a document tab.
    for (int other : {ID_VIEW_OUTPUT, ID_EXPLORE_NEW}) {
        wxWindow *before = WorkWindow();
        Command(other);
        ASSERT_TRUE(RunUntil([&] { return WorkWindow() != before; })) << other;
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("File > New number " + std::to_string(run));
        CEditorView *view = NewProgram();
        ASSERT_NE(view, nullptr);
        CEditorDoc *doc = view->GetEditorDoc();
        EXPECT_EQ(WorkWindow(), view->GetFrame());
        const wxString name = doc->GetTitle();
        EXPECT_TRUE(RunUntil([&] { return Frame()->GetTitle().Contains(name); }))
            << "caption: " << Frame()->GetTitle();

        wxUIActionSimulator keys;
        keys.Text("10 PRINT 1");
        EXPECT_TRUE(RunUntil([&] { return doc->IsModified(); })) << "the typing was not seen";
        auto *tab = static_cast<wxAuiMDIChildFrame *>(view->GetFrame());
        EXPECT_TRUE(RunUntil([&] { return tab->GetTitle().EndsWith(" *"); }))
            << "tab: " << tab->GetTitle();
        EXPECT_TRUE(RunUntil([] { return FrameEnables(ID_EDIT_UNDO); })) << "Undo stays off";

        CancelQuestions questions;
        CloseTab(view->GetFrame());
        RunUntil([&] { return questions.asked > 0; }, std::chrono::seconds(3));
        EXPECT_EQ(questions.asked, 1) << "closing the changed program asked nothing";
        const auto &docs = wxDocManager::GetDocumentManager()->GetDocumentsVector();
        EXPECT_NE(std::find(docs.begin(), docs.end(), doc), docs.end())
            << "Cancel did not keep the program";
    }
}

// The caption names the window in front: a tool window by its own caption, an explorer
// without a modified mark, whatever the program behind it holds.
TEST_F(ActivationGui, TheCaptionNamesTheWindowInFront)
{
    CEditorView *view = NewProgram();
    ASSERT_NE(view, nullptr);
    wxUIActionSimulator().Text("10 PRINT 1");
    ASSERT_TRUE(RunUntil([&] { return view->GetDocument()->IsModified(); }));
    const struct {
        int command;
        bool (*open)();
        const char *caption;
    } cases[] = {
        {ID_VIEW_OUTPUT, Output_IsVisible, "Kestrel IDE - Output"},
        {ID_VIEW_VARIABLES, Variables_IsVisible, "Kestrel IDE - Variables"},
        {ID_FILE_OPEN, nullptr, "Kestrel IDE - Open"},
    };
    for (const auto &c : cases) {
        // A tool window open already is closed by its command: opened again, it comes forward.
        if (c.open && c.open()) {
            Command(c.command);
            ASSERT_TRUE(RunUntil([&] { return !c.open(); })) << c.caption;
        }
        Command(c.command);
        EXPECT_TRUE(RunUntil([&] {
            const wxString caption = Frame()->GetTitle();
            return caption.StartsWith(c.caption) && !caption.EndsWith("*");
        })) << "expected "
            << c.caption << ", the caption reads " << Frame()->GetTitle();
    }
}

// The text of the browse tree's selected node.
wxString BrowseSelection()
{
    CXrefTree *tree = CXrefWnd::Get()->Tree();
    const wxTreeItemId selected = tree->GetSelection();
    return selected.IsOk() ? tree->GetItemText(selected) : wxString();
}

TEST_F(ActivationGui, TheBrowseTreeFollowsTheActiveProgram)
{
    ASSERT_NE(CXrefWnd::Get(), nullptr);
    CEditorView *first = NewProgram();
    ASSERT_NE(first, nullptr);
    CEditorView *second = NewProgram();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(RunUntil([&] { return BrowseSelection() == second->GetDocument()->GetTitle(); }))
        << "selected: " << BrowseSelection();
    for (CEditorView *view : {first, second}) {
        ide_gui::ClickTab(view->GetFrame());
        EXPECT_TRUE(RunUntil([&] { return BrowseSelection() == view->GetDocument()->GetTitle(); }))
            << view->GetDocument()->GetTitle() << " is active, the tree shows "
            << BrowseSelection();
    }
}

}  // namespace
