// Geometry, mouse, line-edit protocol and a random run of the editor view model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FakeEditorDoc.h"

namespace {

// Collects the line identities in text order. Comparing two such lists shows whether lines were
// kept or merely recreated with the same bytes.
std::vector<std::uint32_t> Idents(TextObj &text)
{
    std::vector<std::uint32_t> idents;
    for (TextLine *line = text.FirstLine(); line; line = line->Next())
        idents.push_back(line->Ident());
    return idents;
}

// 21 visible columns: wrap width 20.
struct WrapFixture : ViewFixture {
    // Two lines of 45 columns with a short one between them. At width 20 the long ones take rows
    // of 20, 20 and 5 columns.
    WrapFixture() : ViewFixture({std::string(45, 'x'), "abc", std::string(45, 'y')}, 21, 10)
    {
        view.SetLineWrap(true);
    }
};

TEST(EditorViewGeometry, WrapTakesRowsAndMarksContinuations)
{
    WrapFixture f;
    EXPECT_EQ(f.view.WrapWidth(), 20u);
    // 3 + 1 + 3 rows. Rows 0 and 1 continue, row 2 ends the first line and row 3 holds "abc".
    EXPECT_EQ(f.view.RowCount(), 7u);
    EXPECT_TRUE(f.view.RowContinues(0));
    EXPECT_TRUE(f.view.RowContinues(1));
    EXPECT_FALSE(f.view.RowContinues(2));
    EXPECT_FALSE(f.view.RowContinues(3));
    // Column 20 is on the wrap edge and belongs to the end of row 0, not to the start of row 1;
    // column 21 is the first shown in row 1, at cell 1. Column 45 of the last line is in its third
    // row: 4 + 2 = 6, and 45 - 40 = 5.
    EXPECT_EQ(f.view.LineToRow({0, 20}), (EditorCell{0, 20}));
    EXPECT_EQ(f.view.LineToRow({0, 21}), (EditorCell{1, 1}));
    EXPECT_EQ(f.view.LineToRow({2, 45}), (EditorCell{6, 5}));
}

TEST(EditorViewGeometry, RowToLineRoundTrips)
{
    for (bool wrap : {false, true}) {
        WrapFixture f;
        f.view.SetLineWrap(wrap);
        // The columns run up to and including the line's length, because the caret may stand
        // behind the last character.
        for (std::uint32_t line = 0; line < 3; ++line)
            for (std::uint32_t col = 0; col <= f.doc.text.Line(line)->Columns(); ++col)
                EXPECT_EQ(f.view.RowToLine(f.view.LineToRow({line, col})), (EditorPos{line, col}))
                    << "wrap " << wrap << " line " << line << " col " << col;
    }
}

TEST(EditorViewGeometry, GoalColumnUnderWrap)
{
    WrapFixture f;
    // Column 25 shows at cell 5 of row 1, and 5 is the goal for the whole walk. The short line
    // holds the caret at 3, but the next step returns to cell 5, so the goal must outlive such a
    // stop. Going back up gives the same positions in reverse.
    f.At(0, 25);
    const std::vector<std::pair<EditorKey, EditorPos>> steps = {
        {EditorKey::Down, {0, 45}}, {EditorKey::Down, {1, 3}}, {EditorKey::Down, {2, 5}},
        {EditorKey::Up, {1, 3}},    {EditorKey::Up, {0, 45}},  {EditorKey::Up, {0, 25}},
    };
    for (const auto &[key, expected] : steps) {
        f.view.KeyDown(key, false, false);
        EXPECT_EQ(f.view.Caret(), expected);
    }
    f.At(0, 0);
    f.view.KeyDown(EditorKey::Down, false, false);
    EXPECT_EQ(f.view.Caret(), (EditorPos{0, 21})) << "goal 0 stands in the continuation row";
}

TEST(EditorViewMouse, GutterClickSelectsWholeLine)
{
    ViewFixture f({"one", "two", "three"});
    // An x of 3 lies in the gutter, left of the text. The selection ends at the start of the next
    // line and so includes the line end; the last line has no next one, so there it ends at column
    // 5.
    f.view.LeftDown(3, f.Y(1), false);
    f.view.LeftUp();
    EXPECT_EQ(f.view.SelStart(), (EditorPos{1, 0}));
    EXPECT_EQ(f.view.SelEnd(), (EditorPos{2, 0}));
    f.view.LeftDown(3, f.Y(2), false);
    EXPECT_EQ(f.view.SelStart(), (EditorPos{2, 0}));
    EXPECT_EQ(f.view.SelEnd(), (EditorPos{2, 5}));
}

// The breakpoint command's line: the registered caret line, or in a read-only text a
// selection on one line or over one whole line.
TEST(EditorViewSingleLine, RegisteredLineElseASelectionOnOneLine)
{
    ViewFixture f({"one", "two", "three"});
    // A value no line here has, so an output that was never written cannot pass for a result.
    std::uint32_t line = 99;
    f.view.LeftDown(f.X(1), f.Y(1), false);
    f.view.LeftUp();
    ASSERT_TRUE(f.view.SingleLine(line));
    EXPECT_EQ(line, 1u);

    ViewFixture ro({"one", "two", "three"});
    ro.doc.text.SetFlag(TextObj_READONLY);
    ro.doc.text.ClearFlag(TextObj_EDIT_PENDING);  // read-only from the start: none registered
    EXPECT_FALSE(ro.view.SingleLine(line)) << "no registration, no selection";
    const struct {
        std::uint32_t row;
        std::uint32_t line;
    } whole_lines[] = {{1, 1}, {2, 2}};  // up to the next line's start; the last to its end
    for (const auto &c : whole_lines) {
        ro.view.LeftDown(3, ro.Y(c.row), false);
        ro.view.LeftUp();
        // Stops on failure, because the line number has a meaning only when SingleLine returns
        // true.
        ASSERT_TRUE(ro.view.SingleLine(line)) << c.row;
        EXPECT_EQ(line, c.line);
    }
    ro.view.LeftDown(ro.X(1), ro.Y(0), false);
    ro.view.MouseMove(ro.X(2), ro.Y(2));
    ro.view.LeftUp();
    EXPECT_FALSE(ro.view.SingleLine(line)) << "a selection over three lines";
}

TEST(EditorViewMouse, ClickRoundsToNearerCellEdge)
{
    ViewFixture f({"abcdef"});
    // Three pixels into the cell still count to its left edge, five already to the right one.
    f.view.LeftDown(f.X(2) + 3, f.Y(0), false);
    EXPECT_EQ(f.view.Caret(), (EditorPos{0, 2}));
    f.view.LeftDown(f.X(2) + 5, f.Y(0), false);
    EXPECT_EQ(f.view.Caret(), (EditorPos{0, 3}));
    // The button has not been released, so the mouse stays captured, but a press alone selects
    // nothing.
    EXPECT_TRUE(f.view.Captured());
    EXPECT_FALSE(f.view.SelectionActive());
}

TEST(EditorViewMouse, DragOutsideTicksByDistance)
{
    std::vector<std::string> lines(100, "text");
    ViewFixture f(lines, 80, 10);
    f.view.LeftDown(f.X(1), f.Y(2), false);
    // The ten rows of 16 pixels end at 160. Five pixels below that the interval is 50, fifty below
    // it is 1: the farther out the pointer, the faster the scrolling.
    f.view.MouseMove(f.X(1), 10 * 16 + 5);
    EXPECT_EQ(f.view.DragInterval(), 50);
    f.view.MouseMove(f.X(1), 10 * 16 + 50);
    EXPECT_EQ(f.view.DragInterval(), 1);
    EXPECT_TRUE(f.view.DragTick());
    EXPECT_EQ(f.view.TopRow(), 1u);
    EXPECT_EQ(f.view.SelEnd().line, 10u);
    f.view.MouseMove(f.X(1), f.Y(3));
    // Back inside the view the interval is 0, which means no ticking. After the release a tick
    // must do nothing and say so.
    EXPECT_EQ(f.view.DragInterval(), 0);
    f.view.LeftUp();
    EXPECT_FALSE(f.view.DragTick());
}

TEST(EditorViewMouse, SmallMovesAreIgnored)
{
    ViewFixture f({"abcdef"});
    f.view.LeftDown(f.X(1), f.Y(0), false);
    // One pixel across and three down is too little to begin a drag. Once the pointer goes
    // farther, the selection starts from the pressed column 1, not from where the drag was
    // noticed.
    f.view.MouseMove(f.X(1) + 1, f.Y(0) + 3);
    EXPECT_FALSE(f.view.SelectionActive());
    f.view.MouseMove(f.X(3), f.Y(0));
    EXPECT_EQ(f.view.SelStart(), (EditorPos{0, 1}));
    EXPECT_EQ(f.view.SelEnd(), (EditorPos{0, 3}));
}

TEST(EditorViewMouse, DoubleClickSelectsWordOrAsksDocument)
{
    ViewFixture f({"let total = 1", "x"});
    f.view.DoubleClick(f.X(6), f.Y(0));
    EXPECT_EQ(f.view.SelStart(), (EditorPos{0, 4}));
    EXPECT_EQ(f.view.SelEnd(), (EditorPos{0, 9}));
    // The fake document now claims the double-click. If it also jumps, the view selects the whole
    // line and shows the jump marker; if it handles the click without a jump, the view beeps and
    // selects nothing.
    f.doc.dblclk_handled = f.doc.dblclk_jumps = true;
    f.view.DoubleClick(f.X(1), f.Y(0));
    EXPECT_EQ(f.view.SelEnd(), (EditorPos{1, 0}));
    EXPECT_TRUE(f.view.JumpShown());
    f.doc.dblclk_jumps = false;
    f.view.DoubleClick(f.X(1), f.Y(1));
    EXPECT_FALSE(f.view.SelectionActive());
    EXPECT_EQ(f.doc.beeps, 1);
}

TEST(EditorViewProtocol, LeavingLineHidesMarkerThenChecksThenRegisters)
{
    ViewFixture f({"a", "b", "c", "d"});
    f.view.GoToLine(2);
    EXPECT_TRUE(f.view.JumpShown());
    // Proves that the callback ran; without it, the checks inside would pass unnoticed if the view
    // never called it.
    bool checked = false;
    f.doc.on_end_edit = [&](TextLine *line) {
        checked = true;
        EXPECT_EQ(line->Index(), 2u);
        EXPECT_FALSE(f.view.JumpShown()) << "the marker goes first";
        EXPECT_EQ(f.doc.text.edit_line, 2u) << "the new line is registered afterwards";
    };
    f.doc.log.clear();
    f.view.KeyDown(EditorKey::Down, false, false);
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.doc.log, (std::vector<std::string>{"end 2"}));
    EXPECT_TRUE(f.doc.text.TestFlag(TextObj_EDIT_PENDING));
    EXPECT_EQ(f.doc.text.edit_line, 3u);
}

TEST(EditorViewProtocol, FirstChangeAnnouncesOnce)
{
    ViewFixture f({"abc"});
    // The error mark is set beforehand to show that the first change clears it.
    f.doc.text.Line(0)->SetFlag(TextLine_ERROR);
    f.At(0, 3);
    f.view.Char('x');
    f.view.Char('y');
    // Two characters were typed, yet "begin 0" appears once: the line is announced on its first
    // change and is already marked as edited at the second.
    EXPECT_EQ(f.doc.log, (std::vector<std::string>{"hint 3", "begin 0", "hint 3"}));
    EXPECT_TRUE(f.doc.text.Line(0)->TestFlag(TextLine_EDITED));
    EXPECT_FALSE(f.doc.text.Line(0)->TestFlag(TextLine_ERROR));
}

TEST(EditorViewProtocol, JumpsAndUndoSkipTheCheck)
{
    ViewFixture f({"10 a", "20 b", "30 c"});
    f.doc.text.Line(2)->prog_line = 30;
    // Entries from setting up the fixture are dropped, as the loop at the end looks through the
    // whole log.
    f.doc.log.clear();
    // With true as the last argument the line becomes the execution line, and the jump marker
    // stays hidden; the jump by identity below does show it.
    EXPECT_TRUE(f.view.GoToProgLine(30, 0, true));
    EXPECT_EQ(f.doc.exec_line, 30);
    EXPECT_FALSE(f.view.JumpShown());
    EXPECT_EQ(f.view.Caret(), (EditorPos{2, 0}));
    EXPECT_TRUE(f.view.GoToIdent(f.doc.text.Line(1)->Ident()));
    EXPECT_TRUE(f.view.JumpShown());
    f.view.Char('x');
    f.view.Undo();
    // The caret has left lines by jumping, and a change was undone, yet no entry may begin with
    // "end". The registered line still follows to 1, the target of the last jump.
    for (const std::string &entry : f.doc.log)
        EXPECT_NE(entry.rfind("end", 0), 0u) << entry;
    EXPECT_EQ(f.doc.text.edit_line, 1u);
}

TEST(EditorViewServices, AppendTextSplitsAtLineFeeds)
{
    ViewFixture f({""});
    f.doc.text.SetFlag(TextObj_AUTOSCROLL);
    EXPECT_EQ(f.view.AppendText("one\r\ntwo\nthree\n"), 1u);
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"", "one", "two", "three", ""}));
    EXPECT_EQ(f.view.Caret().line, 4u);
    f.view.ClearText();
    // A cleared text still has one empty line, so the caret has a line to stand on.
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{""}));
    EXPECT_EQ(f.view.Caret(), (EditorPos{0, 0}));
}

TEST(EditorViewServices, CentringAndHorizontalMargin)
{
    std::vector<std::string> lines(100, std::string(200, 'z'));
    ViewFixture f(lines, 40, 10);
    f.view.GoToLine(50);
    EXPECT_EQ(f.view.TopRow(), 46u);
    f.view.KeyDown(EditorKey::End, false, false);
    // The caret is at column 200 and the view is 40 wide, so it shows at cell 30 with 10 columns
    // left to its right.
    EXPECT_EQ(f.view.LeftCol(), 170u);
    f.view.KeyDown(EditorKey::Home, false, false);
    f.view.KeyDown(EditorKey::Home, false, false);
    EXPECT_EQ(f.view.LeftCol(), 0u);
}

// The lines' bytes; in attribute mode their characters, as undo may re-emit a switch that
// ends a line differently.
std::vector<std::string> Content(FakeEditorDoc &doc)
{
    std::vector<std::string> lines = doc.Lines();
    if (doc.text.AttrMode())
        for (std::string &line : lines)
            line = TextAttr(&doc.text).VisibleText(line.c_str());
    return lines;
}

// Random keys, clicks, drags, pastes, undo and redo. Caret and selection stay inside the
// text, and undoing every step of a stretch gives back its bytes and line identities.
class EditorViewRandom : public ::testing::TestWithParam<unsigned> {};

TEST_P(EditorViewRandom, StaysInsideAndUndoesAll)
{
    ViewFixture f({"Start:   LOOP", "         A = 1", "", "END LOOP", "last line of text"}, 30, 8);
    // Odd seeds run in attribute mode and even ones without it, so the four seeds cover both
    // twice.
    f.doc.text.SetAttrMode(GetParam() % 2 == 1);
    std::mt19937 rng(GetParam());
    // The remainder is used directly, since the sequence of mt19937 is fixed by the standard while
    // the library's distributions may differ. A failing seed therefore repeats the same steps
    // anywhere.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // The texts cover both kinds of line end, a switch and an escape byte, a tab, and a line wider
    // than the 30-column view.
    const std::vector<std::string> pastes = {"x",         "a\r\nb",    "\n\n",
                                             "\x85q\x1b", "tab\there", std::string(50, 'w')};
    for (int stretch = 0; stretch < 60; ++stretch) {
        // The history must start empty here, or undoing to the end would go back past the state
        // saved in before.
        f.doc.text.ClearUndo();
        const std::vector<std::string> before = Content(f.doc);
        const std::vector<std::uint32_t> idents = Idents(f.doc.text);
        for (int step = 0; step < 30; ++step) {
            switch (pick(9)) {
            case 0:
            // Keys fill two of the nine choices, so they come up twice as often as any other
            // single action.
            case 1: f.view.KeyDown(EditorKey(pick(13)), pick(3) == 0, pick(5) == 0); break;
            case 2: f.view.Char(unsigned(32 + pick(224))); break;
            case 3:
                f.view.LeftDown(pick(260), pick(140), pick(4) == 0);
                // Subtracting 20 also takes the pointer above and left of the view, so that the
                // following tick may have to scroll during the drag.
                f.view.MouseMove(pick(300) - 20, pick(180) - 20);
                f.view.DragTick();
                f.view.LeftUp();
                break;
            case 4: f.view.Paste(pastes[pick(int(pastes.size()))]); break;
            case 5:
                f.view.SetOverwrite(pick(2) == 0);
                f.view.SetLineWrap(pick(2) == 0);
                break;
            case 6:
                if (pick(2))
                    f.view.Indent();
                else
                    f.view.Outdent();
                break;
            case 7: f.view.Undo(); break;
            default: f.view.Redo(); break;
            }
            const EditorPos caret = f.view.Caret();
            // The line must be below the count, but the column may equal the line's length, which
            // is the position behind the last character. The assertion stops at the first bad
            // step, before a later one hides it.
            ASSERT_LT(caret.line, f.doc.text.NumLines());
            ASSERT_LE(caret.col, f.doc.text.Line(caret.line)->Columns());
            for (EditorPos p : {f.view.SelStart(), f.view.SelEnd()}) {
                if (!f.view.SelectionActive())
                    break;
                ASSERT_LT(p.line, f.doc.text.NumLines());
                ASSERT_LE(p.col, f.doc.text.Line(p.line)->Columns());
            }
        }
        // Closes an action that is still open, so the last typing counts as a finished step.
        // Redoing what random undos left pending then brings the text to the newest state, the one
        // that after records.
        f.doc.text.EndAction();
        while (f.doc.text.CanRedo())
            f.view.Redo();
        const std::vector<std::string> after = Content(f.doc);
        while (f.doc.text.CanUndo())
            f.view.Undo();
        ASSERT_EQ(Content(f.doc), before) << "stretch " << stretch;
        // Equal bytes are not enough: undo must also give back the same line identities, on which
        // jumps and breakpoints rely.
        ASSERT_EQ(Idents(f.doc.text), idents) << "stretch " << stretch;
        // Going forward through the whole history again checks that undoing has not damaged the
        // steps.
        while (f.doc.text.CanRedo())
            f.view.Redo();
        ASSERT_EQ(Content(f.doc), after) << "stretch " << stretch;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditorViewRandom, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
