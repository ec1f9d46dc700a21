// The IDE started inside the test program as kestide starts it, with private settings and
// state directories: a gui test drives its main window with a user's events (menu commands
// sent to the frame, keys and clicks through the display) and reads what it shows.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class CMainFrame;
class wxTextCtrl;
class wxWindow;

namespace ide_gui {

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
// Closes every document and its windows, their changes dropped, as a test ends.
void CloseDocuments();
// A file below the build tree's test output: pictures a test leaves to be looked at.
std::filesystem::path OutputFile(const std::string &name);
// Lets the toolkit work until 'done' holds; false when the bound passed first.
bool RunUntil(const std::function<bool()> &done,
              std::chrono::milliseconds bound = std::chrono::seconds(30));
// Clicks the window's point (client coordinates) with the display's own mouse.
void ClickAt(wxWindow *window, int x, int y);
// Clicks into the field, replaces its text by typing and leaves the focus there.
void TypeInto(wxTextCtrl *field, const std::string &text);

}  // namespace ide_gui
