// A new program takes the keyboard as it opens, whichever way the user asked for it from the
// program open before: the File menu opened with the mouse or with Alt+F, the File bar's New
// button, or Ctrl+N. The user types at once, with no click into the new window. Ctrl+N works
// too once the last document has been closed with its tab's close button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "editor/ProgDocCore.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::ActiveEditor;
using ide_gui::AllText;
using ide_gui::Frame;
using ide_gui::MenuKeys;
using ide_gui::RunUntil;

std::string FirstLine(CEditorView &view)
{
    return PlainLineText(*view.GetEditorDoc()->GetTextObj().FirstLine());
}

std::string FocusedClass()
{
    wxWindow *focus = wxWindow::FindFocus();
    return focus ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() : "no window";
}

// The active program has the keyboard: "Y=3" and Return typed at once make its first line.
void TypeIntoNewProgram()
{
    CEditorView *view = ActiveEditor();
    ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == view->Window(); }))
        << "the keyboard is in " << FocusedClass();
    wxUIActionSimulator keys;
    keys.Text("Y=3");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] {
        return FirstLine(*view) == "Y=3" && view->GetEditorDoc()->GetTextObj().NumLines() == 2;
    })) << AllText(*view);
}

// The menu bar's first title; the bar's titles are no windows of their own to aim at.
void ClickFileMenu()
{
    wxMenuBar *bar = Frame()->GetMenuBar();
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(wxPoint(15, bar->GetClientSize().y / 2)));
    mouse.MouseClick();
}

void ClickNewButton()
{
    auto *bar = dynamic_cast<wxAuiToolBar *>(Frame()->FindWindow(ID_TOOLBAR_FILE));
    ASSERT_NE(bar, nullptr);
    const wxRect button = bar->GetToolRect(ID_FILE_NEW);
    ide_gui::ClickAt(bar, button.x + button.width / 2, button.y + button.height / 2);
}

struct WayIn {
    const char *name;
    std::function<void()> ask;   // what the user does to ask for a new document
    std::vector<int> menu_keys;  // then the keys that pick its first kind in the menu shown
};

class NewDocumentGui : public ide_gui::IdeTest {};

TEST_F(NewDocumentGui, TypingGoesIntoTheNewProgramWhateverOpenedIt)
{
    const WayIn ways[] = {
        {"File menu clicked", ClickFileMenu, {WXK_DOWN, WXK_RIGHT, WXK_RETURN}},
        {"Alt+F", [] { wxUIActionSimulator().Char('f', wxMOD_ALT); }, {'n', WXK_RETURN}},
        {"New button", ClickNewButton, {WXK_DOWN, WXK_RETURN}},
        {"Ctrl+N", [] { wxUIActionSimulator().Char('n', wxMOD_CONTROL); }, {WXK_DOWN, WXK_RETURN}},
    };
    for (const WayIn &way : ways) {
        SCOPED_TRACE(way.name);
        CEditorView *before = ActiveEditor();
        {
            MenuKeys keys(way.menu_keys);
            way.ask();
            ASSERT_TRUE(RunUntil([&] { return keys.pressed; })) << "no menu opened";
            ASSERT_TRUE(RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; }))
                << "no new program";
        }
        TypeIntoNewProgram();
    }
}

TEST_F(NewDocumentGui, CtrlNWorksOnceTheLastDocumentIsClosed)
{
    CEditorView *last = ide_gui::NewProgram();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(wxDocManager::GetDocumentManager()->GetDocumentsVector().size(), 1u);
    ide_gui::ClickCloseButton(last->GetFrame());
    ASSERT_TRUE(RunUntil([] {
        return wxDocManager::GetDocumentManager()->GetDocumentsVector().empty();
    })) << "the close button left the program open";
    {
        MenuKeys keys({WXK_DOWN, WXK_RETURN});
        wxUIActionSimulator().Char('n', wxMOD_CONTROL);
        ASSERT_TRUE(RunUntil([&] { return keys.pressed; }, std::chrono::seconds(10)))
            << "Ctrl+N showed no menu; the keyboard is in " << FocusedClass();
        ASSERT_TRUE(RunUntil([] { return ActiveEditor() != nullptr; })) << "no new program";
    }
    TypeIntoNewProgram();
}

}  // namespace
