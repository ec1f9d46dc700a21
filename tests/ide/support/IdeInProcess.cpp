/*
 * Runs the whole IDE inside the test process and drives it as a user would. A global test
 * environment starts wxWidgets and the application once, in a temporary home, and ends them after
 * the last test. The functions in between send commands or simulate mouse and keys, then wait with
 * a bound for the effect, because simulated input only comes back through the display. All tests
 * share this one IDE, so IdeTest closes the documents before and after each test. With no display
 * nothing is started and the tests are skipped.
 */
#include "IdeInProcess.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "WaitUntil.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "editor/EditorViewModel.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "platform/SettingsStore.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace ide_gui {

namespace fs = std::filesystem;

namespace {

fs::path g_home;
// The display's longest pause between the clicks of a double click, with a margin.
constexpr int kDoubleClickMilliseconds = 600;

// Answers every question with No while it lives.
class AnswerNo final : public wxModalDialogHook {
public:
    AnswerNo() { Register(); }
    ~AnswerNo() override { Unregister(); }

protected:
    // A result other than wxID_NONE keeps wxWidgets from showing the dialog and becomes what
    // ShowModal returns.
    int Enter(wxDialog *) override { return wxID_NO; }
    void Exit(wxDialog *) override {}
};

// A static inside the function is built on first use, so BeforeStart works from static
// initialisers of other source files, whatever order they run in.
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
        // These must be set before the preparations and the application run, so that settings and
        // state land in the temporary home and the user's own stay untouched.
        setenv("HOME", g_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (g_home / "etc").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_home / "state").c_str(), 1);
        for (const auto &prepare : Preparations())
            prepare(g_home);
        static char name[] = "kestide";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        // wxEntryStart takes an application object that is already set instead of creating one.
        wxApp::SetInstance(new CKsApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        ASSERT_TRUE(RunUntil([] { return Frame() && Frame()->IsShown(); }));
        // What a window manager does for the new main window; the test display has none.
        Frame()->Raise();
        Frame()->SetFocus();
        // The result is dropped on purpose: a missing focus is no failure of the start.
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
        // Exit destroys the window only later, from the event loop, so the loop has to run before
        // the application is taken down.
        EXPECT_TRUE(RunUntil([] { return !Frame(); })) << "Exit left the main window";
        wxTheApp->OnExit();
        wxEntryCleanup();
        // Comes last, as the IDE may still write to its home while it ends.
        fs::remove_all(g_home);
    }
};

// Registers during static initialisation, before the tests run; the test framework owns and
// deletes the environment.
[[maybe_unused]] const auto *const g_environment =
    ::testing::AddGlobalTestEnvironment(new IdeEnvironment);

}  // namespace

// The result lets a call initialise a variable at namespace scope. What is added after SetUp has
// run is not called.
bool BeforeStart(std::function<void(const fs::path &home)> prepare)
{
    Preparations().push_back(std::move(prepare));
    return true;
}

// Fits BeforeStart: it writes below home/config, which SetUp has made the configuration directory.
void UseTestPlugin(const fs::path &home)
{
    SettingsStore user((home / "config" / "kestrel").string(), SettingsStore::Access::ReadWrite);
    const char *binary_dir = getenv("KEST_BINARY_DIR");
    user.SetValue(
        "SOFTWARE\\Vandrell\\Kestrel\\Directories", "lib",
        SettingsValue::String(std::string(binary_dir ? binary_dir : ".") + "/tests/dialog-lib"));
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
    Command(*Frame(), id);
}

// Handlers run before this returns, and an event that target does not handle goes on to its
// parents. Whether the command is enabled is not asked.
void Command(wxWindow &target, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&target);
    target.ProcessWindowEvent(command);
}

// A command nobody answers for counts as disabled. One whose handler sets, say, only a check mark
// counts as enabled.
bool Enabled(int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(Frame());
    return Frame()->ProcessWindowEvent(update) && (!update.GetSetEnabled() || update.GetEnabled());
}

// Gives an empty string too when the clipboard cannot be opened or holds no text.
std::string ClipboardText()
{
    wxClipboardLocker lock;
    wxTextDataObject data;
    return !!lock && wxTheClipboard->GetData(data) ? data.GetText().utf8_string() : std::string();
}

// For a start that blocks in a loop of its own, such as a menu: meanwhile then runs from inside
// that loop. If start returns at once, the final wait lets the timer fire while the captured
// locals still exist.
void WhileRunning(const std::function<void()> &start, const std::function<void()> &meanwhile)
{
    // A timer, not a queued call: a loop of the IDE's own may dispatch only the display's
    // events.
    bool done = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        meanwhile();
        done = true;
    });
    timer.StartOnce(1);
    start();
    EXPECT_TRUE(RunUntil([&] { return done; })) << "what ran meanwhile never ended";
}

fs::path OutputFile(const std::string &name)
{
    const char *build = getenv("KEST_BINARY_DIR");
    // Shards of one program run at once: each writes into a folder of its own.
    const char *shard = getenv("GTEST_SHARD_INDEX");
    // Shard 2 writes to test-output/ide_gui.2, an unsharded run to test-output/ide_gui.
    const std::string folder = std::string("ide_gui") + (shard ? std::string(".") + shard : "");
    const fs::path file = fs::path(build ? build : ".") / "test-output" / folder / name;
    fs::create_directories(file.parent_path());
    return file;
}

bool RunUntil(const std::function<bool()> &done, std::chrono::milliseconds bound)
{
    return WaitUntil(done, bound);
}

void ClickAt(wxWindow *window, int x, int y)
{
    // A click that would land on another window (a splash, a bar's drop-down button) could
    // open a menu whose loop nobody ends: it is refused instead.
    const wxPoint at = window->ClientToScreen(wxPoint(x, y));
    // A child of the window counts as a hit, since the search gives the innermost window.
    const auto on_target = [&] {
        wxWindow *under = wxFindWindowAtPoint(at);
        return under && (under == window || window->IsDescendant(under));
    };
    if (!RunUntil(on_target, std::chrono::seconds(10))) {
        ADD_FAILURE() << "another window covers the point to click";
        return;
    }
    // Two clicks on one point in quick succession would be a double click.
    static wxPoint last_point;
    static auto last_time = std::chrono::steady_clock::time_point();
    // With the last click at 0 ms, a second one on the same point at 200 ms waits until 600 ms
    // have passed; a click elsewhere goes ahead at once.
    const auto apart = last_time + std::chrono::milliseconds(kDoubleClickMilliseconds);
    if (at == last_point)
        RunUntil([&] { return std::chrono::steady_clock::now() > apart; });
    // The display has the windows where the program put them.
    EXPECT_TRUE(WaitUntilQuiet()) << "the display never came to rest";
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    mouse.MouseClick();
    last_point = at;
    last_time = std::chrono::steady_clock::now();
}

void ClickInto(wxWindow *window)
{
    ASSERT_TRUE(RunUntil([&] { return window->IsShownOnScreen(); }));
    ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    // The focus may go to a child of the window, as in a composite control.
    ASSERT_TRUE(RunUntil([&] { return window->IsDescendant(wxWindow::FindFocus()); }))
        << "the click gave no focus";
}

void TypeInto(wxTextCtrl *field, const std::string &text)
{
    ClickAt(field, 4, field->GetClientSize().y / 2);
    if (!RunUntil([&] { return field->HasFocus(); }, std::chrono::seconds(2)))
        field->SetFocus();
    wxUIActionSimulator keys;
    // Selects the old content, so that the typed text replaces it.
    keys.Char('A', wxMOD_CONTROL);
    keys.Text(text.c_str());
    RunUntil([&] { return field->GetValue().utf8_string() == text; }, std::chrono::seconds(5));
}

CEditorView *ActiveEditor()
{
    return dynamic_cast<CEditorView *>(wxDocManager::GetDocumentManager()->GetCurrentView());
}

// Gives null if no new view appears. A view without the keyboard is reported as a failure but
// still returned.
CEditorView *NewProgram()
{
    CEditorView *before = ActiveEditor();
    Command(ID_NEW_FIRST);
    if (!RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; }))
        return nullptr;
    // The new program has the keyboard as it opens: the user types at once. The view's own
    // focus event tells that the display has moved the keyboard there.
    CEditorView *view = ActiveEditor();
    if (!RunUntil(
            [&] { return wxWindow::FindFocus() == view->Window() && view->Model().HasFocus(); }))
        ADD_FAILURE() << "the new program did not take the keyboard";
    return view;
}

// Every line gets a line feed, the last one too: the lines "a" and "" give "a\n\n".
std::string AllText(CEditorView &view)
{
    std::string text;
    for (TextLine *line = view.GetEditorDoc()->GetTextObj().FirstLine(); line; line = line->Next())
        text += std::string(line->Data() ? line->Data() : "") + "\n";
    return text;
}

CExploreFrame *LastExplorer()
{
    CExploreFrame *last = nullptr;
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto *explore = dynamic_cast<CExploreDoc *>(doc))
            last = explore->GetFrame();
    return last;
}

namespace {

// Compares the title with the bare file name, so /a/x and /b/x both match a document titled x.
// Explorer documents are passed over.
bool IsOpen(const fs::path &file)
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (!dynamic_cast<CExploreDoc *>(doc) && doc->GetTitle() == file.filename().string())
            return true;
    return false;
}

}  // namespace

// Takes the user's way: the explorer opens, the path is typed, and OK is clicked once it is
// enabled. False means that one of these waits ran out.
bool OpenFile(const fs::path &file)
{
    Command(ID_FILE_OPEN);
    CExploreFrame *explorer = nullptr;
    if (!RunUntil([&] {
            explorer = LastExplorer();
            return explorer && explorer->IsShownOnScreen();
        }))
        return false;
    TypeInto(explorer->BottomBar()->GetWndFileName(), file.string());
    wxButton *ok = explorer->BottomBar()->GetWndOkBN();
    if (!RunUntil([&] { return ok->IsEnabled(); }))
        return false;
    ClickAt(ok, ok->GetClientSize().x / 2, ok->GetClientSize().y / 2);
    return RunUntil([&] { return IsOpen(file); }, std::chrono::seconds(60));
}

void CloseAllDocuments()
{
    const AnswerNo answer_no;
    wxDocManager::GetDocumentManager()->CloseDocuments(true);
    // Waits for the list to empty, so that the next test does not meet a document still closing.
    RunUntil([] { return wxDocManager::GetDocumentManager()->GetDocumentsVector().empty(); },
             std::chrono::seconds(5));
}

wxWindow *WorkWindow()
{
    if (CToolPane *pane = CToolPane::Focused())
        return pane;
    return Frame()->GetActiveChild();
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
    // The condition is never true, so this is a plain pause of 200 ms for the scrolled bar to
    // settle.
    RunUntil([] { return false; }, std::chrono::milliseconds(200));
    const int y = tabs->GetClientSize().y / 2;
    // Probes every 4 pixels from the left. For a tab from 102 to 180 the first hit is at 104, near
    // its left end and away from a close button on the right.
    for (int x = 0; x < tabs->GetClientSize().x; x += 4) {
        wxWindow *hit = nullptr;
        if (tabs->TabHitTest(x + 8, y, &hit) && hit == child) {
            ClickAt(tabs, x + 8, y);
            return;
        }
    }
    ADD_FAILURE() << "the window's tab is out of sight";
}

void ClickCloseButton(wxWindow *child)
{
    wxAuiTabCtrl *tabs = nullptr;
    int index = 0;
    ASSERT_TRUE(Frame()->GetNotebook()->FindTab(child, &tabs, &index)) << "the window has no tab";
    const auto close_button = [&]() -> std::optional<wxPoint> {
        const wxRect tab = tabs->GetPage(index).rect;
        const int y = tab.y + tab.height / 2;
        // Searches from the right edge, pixel by pixel at half height. The caller repeats the
        // search, as the button may not be there at first.
        for (int x = tab.GetRight(); x >= tab.x; --x) {
            wxAuiTabContainerButton *button = nullptr;
            if (tabs->ButtonHitTest(x, y, &button) && button->id == wxAUI_BUTTON_CLOSE)
                return wxPoint(x, y);
        }
        return std::nullopt;
    };
    std::optional<wxPoint> at;
    ASSERT_TRUE(RunUntil([&] { return (at = close_button()).has_value(); }))
        << "the tab shows no close button";
    ClickAt(tabs, at->x, at->y);
}

MenuKeys::MenuKeys(std::vector<int> keys) : m_keys(std::move(keys))
{
    Frame()->Bind(wxEVT_MENU_OPEN, &MenuKeys::OnOpen, this);
}

MenuKeys::~MenuKeys()
{
    // Without this the frame would call into a destroyed object at the next menu.
    Frame()->Unbind(wxEVT_MENU_OPEN, &MenuKeys::OnOpen, this);
}

void MenuKeys::OnOpen(wxMenuEvent &event)
{
    event.Skip();
    // Only the first menu counts: a submenu opened by the keys sends the same event and would have
    // them pressed again.
    if (std::exchange(m_opened, true))
        return;
    // Put off until the menu's own loop runs, as the menu is not up yet during this event. The
    // object must outlive the queued call; pressed says the keys were sent, not that they took
    // effect.
    wxTheApp->CallAfter([this] {
        wxUIActionSimulator keys;
        for (int key : m_keys)
            keys.Char(key);
        pressed = true;
    });
}

void IdeTest::SetUp()
{
    if (!Frame())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    // A test of another fixture may have left documents open.
    CloseAllDocuments();
}

void IdeTest::TearDown()
{
    // TearDown also runs after a skipped SetUp, when there is no frame.
    if (Frame())
        CloseAllDocuments();
}

}  // namespace ide_gui
