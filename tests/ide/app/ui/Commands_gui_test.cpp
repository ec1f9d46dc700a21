// Every command that a window kind's menus carry is handled there: with a window of the kind
// active, the frame's update of the command's menu row reaches a handler. The commands kept
// disabled on purpose (no window handles them; the document manager greys them) are listed
// per situation, and the test says when one of them becomes answered.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <wx/docview.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/COutputFrame.h"
#include "explore/ui/CExploreFrame.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace {

using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

wxView *ActiveView()
{
    return wxDocManager::GetDocumentManager()->GetCurrentView();
}

// Whether a handler answers the command's menu row as the frame updates it. The document
// manager disables a document view's command that reaches it: no view answered it.
bool Answered(const CommandDef &command)
{
    bool reached_manager = false;
    const auto reach = [&](wxUpdateUIEvent &event) {
        reached_manager = true;
        event.Skip();
    };
    wxDocManager *manager = wxDocManager::GetDocumentManager();
    manager->Bind(wxEVT_UPDATE_UI, reach, command.id);
    wxUpdateUIEvent update(command.id);
    update.SetEventObject(Frame());
    const bool handled = Frame()->ProcessWindowEvent(update);
    manager->Unbind(wxEVT_UPDATE_UI, reach, command.id);
    return handled && !(command.view && ActiveView() && reached_manager);
}

// The carried commands whose menu row no handler answers while a window of the kind is active.
std::set<int> Unanswered(MenuKind kind)
{
    std::set<int> unanswered;
    for (const CommandDef &command : Commands_All())
        if ((command.kinds & MenuKindBit(kind)) && (command.text || command.tip) &&
            !Answered(command))
            unanswered.insert(command.id);
    return unanswered;
}

struct Situation {
    const char *what;
    MenuKind kind;
    int opens;  // the command that makes a window of the kind active; 0: none
    std::function<bool()> active;
    std::set<int> known_gaps;
};

// The window the user works in: the tool pane that has the focus, else the active document
// window.
wxWindow *WorkWindow()
{
    if (CToolPane *pane = CToolPane::Focused())
        return pane;
    return Frame()->GetActiveChild();
}

// Runs the command that opens a window and clicks into the window that became the one worked
// in, as a user starts to work there.
void Open(int command)
{
    wxWindow *before = WorkWindow();
    Command(command);
    ASSERT_TRUE(RunUntil([&] {
        wxWindow *child = WorkWindow();
        return child && child != before && child->IsShownOnScreen();
    }));
    wxWindow *child = WorkWindow();
    const wxSize size = child->GetClientSize();
    ide_gui::ClickAt(child, size.x / 2, size.y / 2);
    RunUntil([&] { return child->IsDescendant(wxWindow::FindFocus()); }, std::chrono::seconds(3));
}

template <typename Frame>
bool ActiveChildIs()
{
    return dynamic_cast<Frame *>(WorkWindow()) != nullptr;
}

class CommandsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

TEST_F(CommandsGui, EveryCarriedCommandIsAnswered)
{
    // Kept disabled: nothing in the IDE keeps bookmarks or finds in files.
    const std::set<int> text_gaps = {ID_EDIT_FIND_IN_FILES,   ID_EDIT_BOOKMARK,
                                     ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_NEXT_BOOKMARK,
                                     ID_EDIT_PREV_BOOKMARK,   ID_EDIT_CLEAR_BOOKMARKS};
    const Situation situations[] = {
        {"no document", MenuKind::MainFrame, 0, [] { return true; }, {}},
        {"a new program", MenuKind::ProgramEditor, ID_NEW_FIRST,
         [] { return dynamic_cast<CEditorView *>(ActiveView()) != nullptr; }, text_gaps},
        {"the Output window", MenuKind::Output, ID_VIEW_OUTPUT, ActiveChildIs<COutputFrame>,
         text_gaps},
        {"an explorer", MenuKind::Explorer, ID_EXPLORE_NEW, ActiveChildIs<CExploreFrame>, {}},
    };
    for (const Situation &s : situations) {
        if (s.opens)
            Open(s.opens);
        ASSERT_TRUE(RunUntil(s.active)) << s.what;
        const std::set<int> unanswered = Unanswered(s.kind);
        for (int id : s.known_gaps)
            EXPECT_TRUE(unanswered.count(id)) << s.what << ": " << id << " is answered now";
        std::string names;
        for (int id : unanswered)
            if (!s.known_gaps.count(id)) {
                const CommandDef *def = Commands_Find(id, s.kind);
                names += std::string(" ") +
                         (def && def->text ? def->text
                          : def            ? def->tip
                                           : "?") +
                         " (" + std::to_string(id) + ")";
            }
        EXPECT_EQ(names, "") << s.what << ": carried, answered by nobody"
                             << " DBG "
                             << (ActiveView() ? ActiveView()->GetClassInfo()->GetClassName()
                                              : L"none")
                             << " pane " << (void *)CToolPane::Focused() << " child "
                             << (Frame()->GetActiveChild()
                                     ? Frame()->GetActiveChild()->GetClassInfo()->GetClassName()
                                     : L"none");
    }
}

}  // namespace
