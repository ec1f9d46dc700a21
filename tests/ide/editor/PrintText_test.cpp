/*
 * Builds a small text in memory and checks how the printing code breaks it into rows and renders
 * them. A line range goes to PrintText_Rows, which cuts lines at the print width and yields a line
 * index and a first column for each row. PrintText_Row turns one such pair into a line number
 * string and a list of pieces, split where the look changes. Load has to run before either call,
 * since it fills m_text and sets the codepage in m_file.
 */
#include "editor/PrintText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "shell/CfgParts.h"

namespace {

// A text in attribute and colour mode; line i gets program line number 10 * (i + 1).
class PrintTextTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::string> &lines)
    {
        m_text.SetAttrMode(true);
        m_text.SetColorMode(true);
        m_text.SetFlag(TextObj_NO_UNDO);
        for (const std::string &line : lines) {
            auto *tline = new TextLine(&m_text);
            tline->InsertNative(0, line.c_str(), line.size());
            // The count already includes the line just built, so the first line gets 10 and the
            // second 20.
            tline->prog_line = std::uint16_t(10 * m_text.NumLines());
        }
        m_text.ClearFlag(TextObj_NO_UNDO);
        m_file.codepage = CfgCodepage_ISO8859_1;
    }
    PrintRowText Row(std::uint32_t line, std::uint32_t first_col, int columns, bool numbers)
    {
        return PrintText_Row(m_text, m_file, PrintRow{line, first_col}, columns, numbers);
    }

    TextObj m_text;
    CfgFile m_file;
};

TEST_F(PrintTextTest, SelectionRowsCoverItsWholeLines)
{
    Load({"zero", "one", "two", "three and more", "four", "five", "six", "seven"});
    const PrintLines lines = Print_SelectionLines(3, 7, 0);
    const std::vector<PrintRow> rows = PrintText_Rows(m_text, lines, 10);
    ASSERT_EQ(rows.size(), 5u);  // line 3 takes two rows
    EXPECT_EQ(rows.front().line, 3u);
    EXPECT_EQ(rows[1].line, 3u);
    EXPECT_EQ(rows[1].first_col, 10u);
    EXPECT_EQ(rows.back().line, 6u);
    EXPECT_EQ(PrintText_Rows(m_text, PrintText_AllLines(m_text), 10).size(), 9u);
}

TEST_F(PrintTextTest, OnlyTheFirstRowOfANumberedLineCarriesItsNumber)
{
    Load({"PRINT 1 AND A LONG TAIL"});
    EXPECT_EQ(Row(0, 0, 10, true).number, "   10");
    EXPECT_EQ(Row(0, 10, 10, true).number, "");
    EXPECT_EQ(Row(0, 0, 10, false).number, "");
    m_text.Line(0)->prog_line = 0;
    EXPECT_EQ(Row(0, 0, 10, true).number, "");
}

TEST_F(PrintTextTest, RunsSplitByLookAndCutAtThePrintWidth)
{
    // The literal is split because a hex escape would take a following c, e or f as another digit.
    // The mark bytes use no column, so "cd" starts at column 2, right after "ab".
    Load({"ab\x81"
          "cd\x80\x84"
          "e\x80\x93\xA0\xA1\x94"
          "f"});
    const PrintRowText row = Row(0, 0, 80, false);
    struct Expected {
        std::uint32_t col;
        std::string bytes;
        bool line_draw, inverse, underline;
    };
    const Expected expected[] = {
        {0, "ab", false, false, false}, {2, "cd", false, true, false},
        {4, "e", false, false, true},   {5, "\xA0\xA1", true, false, false},
        {7, "f", false, false, false},
    };
    ASSERT_EQ(row.pieces.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PrintPiece &piece = row.pieces[i];
        EXPECT_EQ(piece.col, expected[i].col) << i;
        EXPECT_EQ(piece.bytes, expected[i].bytes) << i;
        EXPECT_EQ(piece.line_draw, expected[i].line_draw) << i;
        EXPECT_EQ(piece.inverse, expected[i].inverse) << i;
        EXPECT_EQ(piece.underline, expected[i].underline) << i;
    }
    // From column 3, three columns: "d", "e" and the first glyph, placed from the row edge.
    const PrintRowText cut = Row(0, 3, 3, false);
    ASSERT_EQ(cut.pieces.size(), 3u);
    EXPECT_EQ(cut.pieces[0].col, 0u);
    EXPECT_EQ(cut.pieces[0].bytes, "d");
    EXPECT_EQ(cut.pieces[2].bytes, "\xA0");
}

TEST_F(PrintTextTest, ColourCodesDoNotShowOnPaper)
{
    Load({"PRINT \x1b\x05"
          "1"});
    const PrintRowText row = Row(0, 0, 80, false);
    ASSERT_EQ(row.pieces.size(), 1u);
    EXPECT_EQ(row.pieces[0].bytes, "PRINT 1");
}

TEST_F(PrintTextTest, TextIsConvertedForDisplayButGlyphsAreNot)
{
    // The same byte stands once as text and once between the glyph marks, so the two pieces can
    // differ by the conversion alone.
    Load({"\xC8\x93\xC8\x94"});
    m_file.codepage = CfgCodepage_Roman8;
    char shown = '\xC8';
    m_file.ToDisplayCharset(&shown, &shown, 1);
    // If the conversion left this byte as it is, the comparisons below could not tell converted
    // text from unconverted.
    ASSERT_NE(shown, '\xC8');
    const PrintRowText row = Row(0, 0, 80, false);
    ASSERT_EQ(row.pieces.size(), 2u);
    EXPECT_EQ(row.pieces[0].bytes, std::string(1, shown));
    EXPECT_EQ(row.pieces[1].bytes, "\xC8");
}

}  // namespace
