// The Line Draw Characters palette in the IDE started by the test program: Ctrl+L in a
// program opens it, a click on its first cell inserts that glyph at the caret, a click in the
// gap beside the cell inserts nothing.
#include <gtest/gtest.h>

#include <string>

#include <wx/uiaction.h>

#include "EditorDialogGui.h"
#include "IdeInProcess.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CLineDrawDlg.h"

namespace {

using ide_gui::RunUntil;

class LineDrawGui : public ide_gui::IdeTest {
protected:
    void TearDown() override
    {
        CModelessDlg::CloseAll();
        ide_gui::IdeTest::TearDown();
    }
};

std::string LineBytes(CEditorView &view, std::uint32_t line)
{
    const char *data = view.GetTextObj().Line(line)->Data();
    return data ? data : "";
}

TEST_F(LineDrawGui, FirstCellInsertsItsGlyphAndAGapNothing)
{
    const auto program =
        editor_gui::StoreProgram(ide_gui::Home() / "linedraw", "draw", "10 REM A\n20 REM B\n");
    CEditorView *view = editor_gui::OpenRecent(program);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return view->Window()->HasFocus() && view->Model().HasFocus(); }))
        << "the program opened elsewhere";
    wxUIActionSimulator keys;
    keys.Char(WXK_HOME, wxMOD_CONTROL);
    keys.Char(WXK_DOWN);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }));

    keys.Char('L', wxMOD_CONTROL);
    CLineDrawDlg *palette = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        palette = dynamic_cast<CLineDrawDlg *>(CModelessDlg::OpenIn(CfgWindow_LinedrawDialog));
        return palette && palette->Grid()->IsShownOnScreen();
    })) << "Ctrl+L opened no palette";
    const GlyphRect first = palette->Grid()->CellRect(0, 0);
    const int middle = (first.top + first.bottom) / 2;
    ide_gui::ClickAt(palette->Grid(), (first.left + first.right) / 2, middle);
    // The glyph sits between the character-set switches, before the line's text.
    const std::string glyph = "\x93\xA0\x94";
    EXPECT_TRUE(RunUntil([&] { return LineBytes(*view, 1).rfind(glyph, 0) == 0; }))
        << LineBytes(*view, 1);
    const std::string after_cell = LineBytes(*view, 1);
    EXPECT_NE(after_cell.find("REM B"), std::string::npos) << after_cell;
    ide_gui::ClickAt(palette->Grid(), first.right + 1, middle);
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(LineBytes(*view, 1), after_cell) << "the gap inserted something";
}

}  // namespace
