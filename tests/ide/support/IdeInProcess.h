// The IDE started inside the test program as kestide starts it, with private settings and
// state directories: a gui test drives its main window with a user's events (menu commands
// sent to the frame, keys and clicks through the display) and reads what it shows.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class CEditorView;
class CExploreFrame;
class CMainFrame;
class wxMenuEvent;
class wxTextCtrl;
class wxWindow;

namespace ide_gui {

// Has 'prepare' run in the private home before the IDE starts, for what a test program needs
// from the start (plug-in directories, recent files); call it from a static initialiser.
bool BeforeStart(std::function<void(const std::filesystem::path &home)> prepare);
// Makes the in-tree test plug-in the IDE's dialog plug-in; for a preparation of BeforeStart.
void UseTestPlugin(const std::filesystem::path &home);
// The main window; null before the start and after the end.
CMainFrame *Frame();
// The private home of the run (settings below config/, state below state/).
const std::filesystem::path &Home();
// Sends the command to the main window as its menu does.
void Command(int id);
// Sends the command to another window (an explorer, a list) as its menu or tool bar does.
void Command(wxWindow &target, int id);
// Starts what may run a loop of its own (a modal dialog, a Save As explorer) and carries out
// 'meanwhile' inside that loop; returns once both have ended.
void WhileRunning(const std::function<void()> &start, const std::function<void()> &meanwhile);
// A file below the build tree's test output: pictures a test leaves to be looked at.
std::filesystem::path OutputFile(const std::string &name);
// Whether the frame's update of the command's menu row enables it.
bool Enabled(int id);
// The text on the clipboard; empty when it holds none.
std::string ClipboardText();
// Lets the toolkit work until 'done' holds; false when the bound passed first.
bool RunUntil(const std::function<bool()> &done,
              std::chrono::milliseconds bound = std::chrono::seconds(30));
// Clicks the window's point (client coordinates) with the display's own mouse.
void ClickAt(wxWindow *window, int x, int y);
// Clicks the middle of the window, as a user does to type there, and waits for its focus.
void ClickInto(wxWindow *window);
// The view of the document manager's active document, when it is an editor view.
CEditorView *ActiveEditor();
// File > New, the new program shown with the keyboard in it, as a user starts to type there;
// null when no new program became active.
CEditorView *NewProgram();
// The view's text, each line ended by a newline.
std::string AllText(CEditorView &view);
// File > Open, the file's whole path typed into the explorer's name field, and OK, as a user
// opens a file; true once a document of the file's name is open.
bool OpenFile(const std::filesystem::path &file);
// The explorer made last (the Save As one while it runs); null when none is open.
CExploreFrame *LastExplorer();
// Closes every document and window of the run, its changes dropped; the next test starts
// with none.
void CloseAllDocuments();
// Clicks the notebook tab of the main window's child window.
void ClickTab(wxWindow *child);
// Clicks the close button on the tab of the main window's child window, once the tab shows it.
void ClickCloseButton(wxWindow *child);
// The window the user works in: the tool pane that has the focus, else the active document
// window.
wxWindow *WorkWindow();

// Presses the keys from the menu's own loop once the first menu of the main window has opened,
// as a user picks the row the keys lead to.
class MenuKeys final {
public:
    explicit MenuKeys(std::vector<int> keys);
    ~MenuKeys();
    MenuKeys(const MenuKeys &) = delete;
    MenuKeys &operator=(const MenuKeys &) = delete;

    bool pressed = false;

private:
    void OnOpen(wxMenuEvent &event);

    std::vector<int> m_keys;
    bool m_opened = false;
};

// A test that drives the IDE: skipped without a display; it starts with no document open and
// the documents it opened are closed after it.
class IdeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
// Clicks into the field, replaces its text by typing and leaves the focus there.
void TypeInto(wxTextCtrl *field, const std::string &text);

}  // namespace ide_gui
