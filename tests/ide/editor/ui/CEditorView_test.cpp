// The editor view in kestide on the display: gutter marks, selection, caret, the real
// clipboard and a second window, read back from bitmaps the view paints of itself.
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/image.h>

#include "EditorProbeSuite.h"

namespace {

namespace fs = std::filesystem;

const char *const kProgram = "PRINT 1\nLOOP\nA = 1\nEND LOOP\n";

// The order matters: each paint records the state left by the steps before it. Pasting at column
// 5, the end of "A = 1", adds two bytes, which "select 2 5 2" then picks up for the copy. The
// second window is painted before and after the typing in the first.
const char *const kSteps = R"(filemode 3
progline 0 10
progline 1 20
progline 2 30
break 1
exec 30
focus 0
paint marks
filemode 4
select 3 6 4
paint sel
caret 0 2
focus 1
paint caret
focus 0
paint nofocus
focus 1
select 0 0 3
paint selfocus
focus 0
caret 2 5
clipboard-in 93AC
paste
select 2 5 2
copy
clipboard-out clip.txt
line 2 line2.txt
newwindow
view 1
paint second-before
view 0
caret 0 0
type 5A5A5A
view 1
paint second-after
unmodified
view 0
unmodified
)";

// Reads up to the first white space; a missing file gives an empty string.
std::string ReadWord(const fs::path &path)
{
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

// A painted view: its pixels and its cell size.
struct Painted {
    wxImage image;
    int cw = 0;
    int lh = 0;

    // A failed load is not reported here: the image is then not IsOk, and without the facts file
    // both cell sizes stay 0.
    Painted(const fs::path &dir, const std::string &name)
    {
        image.LoadFile(wxString((dir / (name + ".png")).string()), wxBITMAP_TYPE_PNG);
        std::ifstream facts(dir / (name + ".txt"));
        facts >> cw >> lh;
    }
    wxColour At(int x, int y) const
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // Row 0 starts at the top of the bitmap; with a line height of 16, row 2 gives 40.
    int RowMiddle(int row) const { return row * lh + lh / 2; }
    // The text starts right of the 16 pixel gutter; with cells 8 wide, column 3 gives 40. The
    // marks are therefore looked for at x below 16.
    int CellX(int col) const { return 16 + col * cw; }
};

class EditorViewGuiTest : public kestide_gui::EditorProbeSuite {
protected:
    // A text file keeps its lines as written; the probe makes it a program document for the
    // marks, and a text document again before the caret leaves a line, which would re-list it.
    static void SetUpTestSuite() { Start("editor_view", "marks.txt", kProgram, kSteps); }
    Painted Paint(const std::string &name) const { return Painted(run->report, name); }
};

TEST_F(EditorViewGuiTest, GutterIsWhiteWithMarksOnlyWhereTheyBelong)
{
    const Painted marks = Paint("marks");
    ASSERT_TRUE(marks.image.IsOk());
    EXPECT_EQ(marks.At(14, marks.RowMiddle(0)), wxColour(255, 255, 255));
    EXPECT_EQ(marks.At(5, marks.RowMiddle(0)), wxColour(255, 255, 255));
    EXPECT_EQ(marks.At(12, marks.RowMiddle(2)), wxColour(255, 255, 0)) << "exec arrow on 30";
    for (int row : {0, 1, 3})
        EXPECT_NE(marks.At(12, marks.RowMiddle(row)), wxColour(255, 255, 0)) << "row " << row;
    EXPECT_EQ(marks.At(5, marks.RowMiddle(1)), wxColour(255, 0, 0)) << "breakpoint diamond";
    // This row carries the exec arrow, so plain white is not demanded: white, black and yellow
    // have equal red and green, the red of a diamond does not.
    EXPECT_EQ(marks.At(5, marks.RowMiddle(2)).Red(), marks.At(5, marks.RowMiddle(2)).Green())
        << "no diamond without a breakpoint";
}

TEST_F(EditorViewGuiTest, SelectionTakesOneCellPastTheLineEnd)
{
    const Painted sel = Paint("sel");
    // One pixel below the top edge of row 3, to read the background rather than the strokes of the
    // letters.
    const int top = 3 * sel.lh + 1;
    const wxColour selected = sel.At(sel.CellX(6) + 1, top);
    // If the selection were not drawn, the comparison with the cell after the text would still
    // hold, white against white.
    EXPECT_NE(selected, wxColour(255, 255, 255));
    EXPECT_EQ(sel.At(sel.CellX(8) + sel.cw / 2, top), selected) << "the cell after END LOOP";
    // The steps select four columns from 6 on, so column 9 is asked for too, yet it stays white.
    EXPECT_EQ(sel.At(sel.CellX(9) + sel.cw / 2, top), wxColour(255, 255, 255));
}

TEST_F(EditorViewGuiTest, CaretOnlyWithFocusAndNoSelection)
{
    const Painted caret = Paint("caret");
    const Painted nofocus = Paint("nofocus");
    const Painted selfocus = Paint("selfocus");
    // The caret is read at the left edge of column 2, where the same spot must be white once the
    // focus is gone.
    EXPECT_EQ(caret.At(caret.CellX(2), 1), wxColour(0, 0, 0));
    EXPECT_EQ(nofocus.At(nofocus.CellX(2), 1), wxColour(255, 255, 255));
    // Column 3 is the end of the selection; its colour is not fixed here, it just must not be the
    // caret's black.
    EXPECT_NE(selfocus.At(selfocus.CellX(3), 1), wxColour(0, 0, 0));
}

TEST_F(EditorViewGuiTest, ClipboardCarriesBytesAsLatin1)
{
    EXPECT_EQ(ReadWord(run->report / "clip.txt"), "93AC");
    const std::string line = ReadWord(run->report / "line2.txt");
    // With fewer than four characters, size() - 4 would wrap round and substr would throw.
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line.substr(line.size() - 4), "93AC");
}

TEST_F(EditorViewGuiTest, SecondWindowFollowsTheFirst)
{
    const Painted before = Paint("second-before");
    const Painted after = Paint("second-after");
    ASSERT_TRUE(before.image.IsOk() && after.image.IsOk());
    bool changed = false;
    // Compares the three cells that the typed bytes fill. Both loops stop at the first difference,
    // since the next equal pixel would set the flag back to false.
    for (int x = 16; x < 16 + 3 * before.cw && !changed; ++x)
        for (int y = 0; y < before.lh && !changed; ++y)
            changed = before.At(x, y) != after.At(x, y);
    EXPECT_TRUE(changed) << "typing in the first window shows in the second";
    EXPECT_TRUE(fs::exists(run->report / "mainframe.png")) << "screenshot";
}

}  // namespace
