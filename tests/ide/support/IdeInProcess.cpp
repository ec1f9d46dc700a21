#include "IdeInProcess.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace ide_gui {

namespace fs = std::filesystem;

namespace {

fs::path g_home;

// Answers every question with No while it lives.
class AnswerNo final : public wxModalDialogHook {
public:
    AnswerNo() { Register(); }
    ~AnswerNo() override { Unregister(); }

protected:
    int Enter(wxDialog *) override { return wxID_NO; }
    void Exit(wxDialog *) override {}
};

std::vector<std::function<void(const fs::path &)>> &Preparations()
{
    static std::vector<std::function<void(const fs::path &)>> preparations;
    return preparations;
}

// Starts the IDE once for the test program and ends it as the user's Exit does.
class IdeEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!getenv("DISPLAY"))
            return;
        char tmpl[] = "/tmp/kestide-ide-XXXXXX";
        g_home = mkdtemp(tmpl);
        setenv("HOME", g_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (g_home / "etc").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_home / "state").c_str(), 1);
        for (const auto &prepare : Preparations())
            prepare(g_home);
        static char name[] = "kestide";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new CKsApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        ASSERT_TRUE(RunUntil([] { return Frame() && Frame()->IsShown(); }));
        // What a window manager does for the new main window; the test display has none.
        Frame()->Raise();
        Frame()->SetFocus();
        RunUntil([] { return wxWindow::FindFocus() != nullptr; }, std::chrono::seconds(5));
    }

    void TearDown() override
    {
        if (!wxTheApp)
            return;
        // The documents the tests typed into are dropped: Exit's questions get No.
        const AnswerNo answer_no;
        if (Frame())
            Command(ID_APP_EXIT);
        EXPECT_TRUE(RunUntil([] { return !Frame(); })) << "Exit left the main window";
        wxTheApp->OnExit();
        wxEntryCleanup();
        fs::remove_all(g_home);
    }
};

[[maybe_unused]] const auto *const g_environment =
    ::testing::AddGlobalTestEnvironment(new IdeEnvironment);

}  // namespace

bool BeforeStart(std::function<void(const fs::path &home)> prepare)
{
    Preparations().push_back(std::move(prepare));
    return true;
}

CMainFrame *Frame()
{
    return CMainFrame::Get();
}

const fs::path &Home()
{
    return g_home;
}

void Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(command);
}

bool RunUntil(const std::function<bool()> &done, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

void ClickAt(wxWindow *window, int x, int y)
{
    // A click that would land on another window (a splash, a bar's drop-down button) could
    // open a menu whose loop nobody ends: it is refused instead.
    const wxPoint at = window->ClientToScreen(wxPoint(x, y));
    const auto on_target = [&] {
        wxWindow *under = wxFindWindowAtPoint(at);
        return under && (under == window || window->IsDescendant(under));
    };
    if (!RunUntil(on_target, std::chrono::seconds(10))) {
        ADD_FAILURE() << "another window covers the point to click";
        return;
    }
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    mouse.MouseClick();
}

CEditorView *ActiveEditor()
{
    return dynamic_cast<CEditorView *>(wxDocManager::GetDocumentManager()->GetCurrentView());
}

CEditorView *NewProgram()
{
    CEditorView *before = ActiveEditor();
    Command(ID_NEW_FIRST);
    if (!RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; }))
        return nullptr;
    wxWindow *window = ActiveEditor()->Window();
    RunUntil([&] { return window->IsShownOnScreen(); });
    ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    RunUntil([&] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(5));
    return ActiveEditor();
}

std::string AllText(CEditorView &view)
{
    std::string text;
    for (TextLine *line = view.GetEditorDoc()->GetTextObj().FirstLine(); line; line = line->Next())
        text += std::string(line->Data() ? line->Data() : "") + "\n";
    return text;
}

void CloseAllDocuments()
{
    const AnswerNo answer_no;
    wxDocManager::GetDocumentManager()->CloseDocuments(true);
    RunUntil([] { return wxDocManager::GetDocumentManager()->GetDocumentsVector().empty(); },
             std::chrono::seconds(5));
}

void ClickTab(wxWindow *child)
{
    wxAuiTabCtrl *tabs = nullptr;
    int index = 0;
    if (!Frame()->GetNotebook()->FindTab(child, &tabs, &index)) {
        ADD_FAILURE() << "the window has no tab";
        return;
    }
    tabs->MakeTabVisible(index, tabs);  // as the bar's scroll buttons do
    RunUntil([] { return false; }, std::chrono::milliseconds(200));
    const int y = tabs->GetClientSize().y / 2;
    for (int x = 0; x < tabs->GetClientSize().x; x += 4) {
        wxWindow *hit = nullptr;
        if (tabs->TabHitTest(x + 8, y, &hit) && hit == child) {
            ClickAt(tabs, x + 8, y);
            return;
        }
    }
    ADD_FAILURE() << "the window's tab is out of sight";
}

void IdeTest::SetUp()
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
}

void IdeTest::TearDown()
{
    if (Frame())
        CloseAllDocuments();
}

}  // namespace ide_gui
