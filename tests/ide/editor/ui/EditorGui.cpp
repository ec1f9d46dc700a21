/*
 * Drives the IDE inside the test process with simulated clicks and keys, then polls with RunUntil
 * until the model, the focus or the active view shows the effect. StoredProgramTest stores its
 * source and opens it before each test; MoveCaret and Type then act on that view, and Painted
 * turns it into an image to compare.
 */
#include "EditorGui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "editor/EditorViewModel.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CProgDoc.h"
#include "run_tool.h"

namespace editor_gui {

namespace fs = std::filesystem;

using ide_gui::ActiveEditor;
using ide_gui::RunUntil;

// An existing .PROG is returned before the source is looked at, so tests that need different
// sources must use different names.
fs::path StoredProgram(const std::string &name, const std::string &source)
{
    // Stored once for the run: the tests that open it again find it as it was stored.
    const fs::path dir = ide_gui::Home() / "programs";
    const fs::path program = dir / (name + ".PROG");
    if (fs::exists(program))
        return program;
    fs::create_directories(dir);
    std::ofstream(dir / (name + ".src")) << source;
    const ToolRun stored = run_tool("store", {"-f", "10", "-i", "10", name + ".src"}, dir.string());
    if (stored.exit_code != 0) {
        ADD_FAILURE() << "store: " << stored.err;
        return {};
    }
    return program;
}

CEditorView *OpenProgram(const fs::path &file)
{
    if (!CProgDoc::OpenByPath(file.c_str(), true))
        return nullptr;
    // Only the file name is compared, so an active document of the same name in another directory
    // also matches.
    const auto shows_file = [&] {
        CEditorView *view = ActiveEditor();
        return view && fs::path(view->GetDocument()->GetFilename().utf8_string()).filename() ==
                           file.filename();
    };
    if (!RunUntil(shows_file))
        return nullptr;
    CEditorView *view = ActiveEditor();
    RunUntil([&] { return view->Window()->IsShownOnScreen(); });
    return view;
}

void ClickInto(wxWindow *window)
{
    ASSERT_TRUE(RunUntil([&] { return window->IsShownOnScreen(); }));
    ide_gui::ClickAt(window, window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    // IsDescendant also accepts the window itself, and gives false while nothing has the focus.
    ASSERT_TRUE(RunUntil([&] { return window->IsDescendant(wxWindow::FindFocus()); }))
        << "the click gave no focus";
}

// Returns without waiting for the keys to take effect; the caller has to poll for the result.
void Press(int key, int modifiers, int times)
{
    wxUIActionSimulator keys;
    for (int i = 0; i < times; ++i)
        keys.Char(key, modifiers);
}

bool MoveCaret(CEditorView &view, unsigned line, unsigned col)
{
    const EditorViewModel &model = view.Model();
    const Cells cells(view);
    ide_gui::ClickAt(view.Window(), cells.X(col - model.LeftCol()) + cells.width / 4,
                     cells.Middle(line - model.TopRow()));
    return RunUntil([&] {
        const EditorPos caret = model.Caret();
        return caret.line == line && caret.col == col;
    });
}

// Expects one column per byte on the same line: "AB" typed at column 3 must end at column 5, so
// text with a line break reports false.
bool Type(CEditorView &view, const std::string &text)
{
    const EditorPos from = view.Model().Caret();
    wxUIActionSimulator().Text(text.c_str());
    return RunUntil([&] {
        const EditorPos caret = view.Model().Caret();
        return caret.line == from.line && caret.col == from.col + text.size();
    });
}

wxImage Painted(CEditorView &view)
{
    CEditorWnd *window = view.Window();
    window->Sync();
    wxBitmap bitmap(window->GetClientSize());
    {
        // The inner block destroys the DC first, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        window->PaintVisible(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage &image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool Differ(const wxImage &a, const wxImage &b)
{
    // Equal sizes keep memcmp within both buffers, which hold three bytes per pixel.
    if (a.GetSize() != b.GetSize())
        return true;
    const std::size_t bytes = std::size_t(a.GetWidth()) * a.GetHeight() * 3;
    return std::memcmp(a.GetData(), b.GetData(), bytes) != 0;
}

Cells::Cells(CEditorView &view)
    : width(int(view.Model().CharWidth())), height(int(view.Model().LineHeight()))
{
}

int Cells::X(unsigned col) const
{
    return EditorViewModel::kGutter + int(col) * width;
}

// A failed ASSERT leaves only this function, so an overriding SetUp must check HasFatalFailure
// before it uses view.
void StoredProgramTest::SetUp()
{
    ide_gui::IdeTest::SetUp();
    if (IsSkipped())
        return;
    const fs::path file = StoredProgram(m_name, m_source);
    ASSERT_FALSE(file.empty());
    view = OpenProgram(file);
    ASSERT_NE(view, nullptr);
}

}  // namespace editor_gui
