// What the editor's gui tests share: a stored program opened in the IDE of the test program,
// keys pressed on the display, the caret moved there as a user moves it, and the picture the
// view paints of its visible rows.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include <wx/colour.h>
#include <wx/image.h>

#include "IdeInProcess.h"

class CEditorView;
class wxWindow;

namespace editor_gui {

// Stores the source as <name>.PROG in the run's home, its lines numbered from 10 by 10, the
// first time the name is asked for; empty after a failure.
std::filesystem::path StoredProgram(const std::string &name, const std::string &source);
// Opens the file as the command line does; null when it did not become the active view. The
// user's first click (MoveCaret, ClickInto) gives its window the focus.
CEditorView *OpenProgram(const std::filesystem::path &file);
// Clicks the middle of the window and waits for the focus there.
void ClickInto(wxWindow *window);
// Presses the key 'times' times on the display's keyboard.
void Press(int key, int modifiers = 0, int times = 1);
// Clicks the visible cell of the line and column, as a user puts the caret there; false when
// the caret did not get there.
bool MoveCaret(CEditorView &view, unsigned line, unsigned col);
// Types the text and waits until the caret has moved past it.
bool Type(CEditorView &view, const std::string &text);
// The view's visible rows and caret as it paints them, brought up to date first.
wxImage Painted(CEditorView &view);
wxColour At(const wxImage &image, int x, int y);
// Whether the two pictures differ in any pixel.
bool Differ(const wxImage &a, const wxImage &b);

// Where a cell of the view is painted: x of its left edge, y of its row's middle.
struct Cells {
    explicit Cells(CEditorView &view);
    int X(unsigned col) const;
    int Middle(unsigned row) const { return int(row) * height + height / 2; }
    int width;
    int height;
};

// A test on a program stored from its source and opened in the IDE before each test.
class StoredProgramTest : public ide_gui::IdeTest {
protected:
    StoredProgramTest(std::string name, std::string source)
        : m_name(std::move(name)), m_source(std::move(source))
    {
    }
    void SetUp() override;

    CEditorView *view = nullptr;

private:
    std::string m_name;
    std::string m_source;
};

}  // namespace editor_gui
