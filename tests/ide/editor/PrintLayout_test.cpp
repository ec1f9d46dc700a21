/*
 * Checks the arithmetic that turns paper, margins and font size into printed pages. Most layout
 * tests start from one A4 setup, change a few fields and compare the rectangles and counts that
 * come back. Separate tests cover how lines are cut into rows and rows into pages, which lines a
 * selection covers, which font face is chosen and what an error box says. Lengths are whole tenths
 * of a millimetre, so divisions drop their remainder.
 */
#include "editor/PrintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A4 in tenths of a millimetre, a 10 pt font of 2.1 by 4.2 mm.
PrintSetup A4(int left = 200, int right = 200)
{
    // Paper and printable area are the same here, so margins count from 0. The defaults leave 2100
    // - 400 = 1700 across and 2970 - 500 = 2470 down.
    PrintSetup setup;
    setup.paper = setup.page = {0, 0, 2100, 2970};
    setup.left_margin = left;
    setup.right_margin = right;
    setup.top_margin = 250;
    setup.bottom_margin = 250;
    setup.char_width = 21;
    setup.line_height = 42;
    return setup;
}

TEST(PrintLayout, FontSizeIsClampedToSixToTwentyFourPoints)
{
    // Sizes come in as tenths of a point, so 105 is 10.5, while 300 and 40 fall outside the range
    // and are pulled to its ends.
    EXPECT_EQ(Print_FontPoints(300), 24.0);
    EXPECT_EQ(Print_FontPoints(40), 6.0);
    EXPECT_EQ(Print_FontPoints(105), 10.5);
    EXPECT_EQ(Print_UnderlineWidth(6, false), 1);
    EXPECT_EQ(Print_UnderlineWidth(12, false), 2);
    EXPECT_EQ(Print_UnderlineWidth(24, true), 8);
}

TEST(PrintLayout, AreaMustExceedTenByTenCentimetres)
{
    // The limit itself is refused: 2100 - 1100 = 1000 fails, and one tenth more, 2100 - 1099 =
    // 1001, passes.
    EXPECT_EQ(Print_Layout(A4(600, 600)).error, PrintError::Margins);  // 9 cm wide
    EXPECT_EQ(Print_Layout(A4(550, 550)).error, PrintError::Margins);  // just 10 cm
    EXPECT_EQ(Print_Layout(A4(549, 550)).error, PrintError::None);
    PrintSetup tall = A4();
    tall.top_margin = 900;
    tall.bottom_margin = 1000;  // 10.7 cm high, too little once header and footer take room
    EXPECT_EQ(Print_Layout(tall).error, PrintError::None);
    // Header and footer take 105 each, which brings the height from 1070 down to 860.
    tall.header = tall.footer = true;
    EXPECT_EQ(Print_Layout(tall).error, PrintError::Margins);
}

TEST(PrintLayout, HeaderAndFooterTakeTwoAndAHalfLines)
{
    PrintSetup setup = A4();
    setup.header = setup.footer = true;
    const PrintLayout layout = Print_Layout(setup);
    ASSERT_EQ(layout.error, PrintError::None);
    EXPECT_EQ(layout.header.top, 250);
    EXPECT_EQ(layout.header.bottom, 250 + 105);
    EXPECT_EQ(layout.footer.bottom, 2720);
    EXPECT_EQ(layout.footer.top, 2720 - 105);
    // 2260 high: 53 lines of 42 leave 34, split 17 above and below.
    EXPECT_EQ(layout.lines_per_page, 53);
    EXPECT_EQ(layout.text.top, 355 + 17);
    EXPECT_EQ(layout.text.bottom, 2615 - 17);
    // 1700 / 21 is a little under 81, and the part column is dropped, leaving 80.
    EXPECT_EQ(layout.columns_per_line, 1700 / 21);
    EXPECT_EQ(layout.text_left, 200);
}

// The printer draws from its printable area's corner; the sheet lies 5 mm left and 4 mm above
// it, and the area stops 5 mm short of the right edge and 7 mm short of the bottom.
TEST(PrintLayout, MarginsAreMeasuredFromTheSheetButStayInThePrintableArea)
{
    struct Case {
        const char *what;
        int left, top, right, bottom;  // the margins
        PrintRect expected;            // the room within them, header and footer included
        // Applies to the cases that give no paper of their own; the last one passes an empty
        // rectangle to stand for an unknown sheet.
        PrintRect paper = {-50, -40, 2050, 2930};
    };
    // In "mixed" the left margin ends at -50 + 30 = -20, outside the printable area, so 0 is used;
    // the right one ends at 2050 - 100 = 1950 and holds. With the sheet unknown, the right edge is
    // 2000 - 200 = 1800.
    const Case cases[] = {
        {"no margins: the printable area", 0, 0, 0, 0, {0, 0, 2000, 2860}},
        {"wide margins: from the sheet's edges", 200, 250, 200, 250, {150, 210, 1850, 2680}},
        {"mixed", 30, 20, 100, 90, {0, 0, 1950, 2840}},
        {"margins equal to the border", 50, 40, 50, 70, {0, 0, 2000, 2860}},
        {"sheet unknown: margins from the printable area",
         200,
         250,
         200,
         250,
         {200, 250, 1800, 2610},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintSetup setup = A4(c.left, c.right);
        setup.paper = c.paper;
        setup.page = {0, 0, 2000, 2860};
        setup.top_margin = c.top;
        setup.bottom_margin = c.bottom;
        // Both are switched on because the top of the room is read from the header and its bottom
        // from the footer.
        setup.header = setup.footer = true;
        const PrintLayout layout = Print_Layout(setup);
        ASSERT_EQ(layout.error, PrintError::None);
        EXPECT_EQ(layout.header.left, c.expected.left);
        EXPECT_EQ(layout.header.top, c.expected.top);
        EXPECT_EQ(layout.header.right, c.expected.right);
        EXPECT_EQ(layout.footer.bottom, c.expected.bottom);
        EXPECT_EQ(layout.text_left, c.expected.left);
    }
}

TEST(PrintLayout, LineNumbersTakeSixColumns)
{
    PrintSetup setup = A4();
    setup.line_numbers = true;
    const PrintLayout layout = Print_Layout(setup);
    // Leaves 80 - 6 = 74 columns and moves the text to 200 + 126 = 326. The number itself is
    // padded to five characters, one less than the space kept for it.
    EXPECT_EQ(layout.columns_per_line, 1700 / 21 - 6);
    EXPECT_EQ(layout.text_left, 200 + 6 * 21);
    EXPECT_EQ(Print_LineNumber(42), "   42");
    EXPECT_EQ(Print_LineNumber(65535), "65535");
}

TEST(PrintLayout, LinesAreCutIntoRowsAndRowsIntoPages)
{
    // These are line lengths, cut at 10 columns. An empty line still takes a row, 10 fits in one,
    // 11 needs two and 25 needs three, which makes 8 rows in all.
    const std::vector<std::uint32_t> columns = {0, 10, 11, 25, 5};
    const std::vector<PrintRow> rows = Print_Rows(columns, 0, 4, 10);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0, 0}, {1, 0}, {2, 0}, {2, 10}, {3, 0}, {3, 10}, {3, 20}, {4, 0}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].first) << i;
        EXPECT_EQ(rows[i].first_col, expected[i].second) << i;
    }
    EXPECT_EQ(Print_PageCount(rows.size(), 3), 3u);
    EXPECT_EQ(Print_PageCount(9, 3), 3u);
    EXPECT_EQ(Print_PageCount(10, 3), 4u);
    // Pages count from 1 and rows from 0, so page 3 begins after 2 * 3 = 6 rows.
    EXPECT_EQ(Print_FirstRowOfPage(3, 3), 6u);
    EXPECT_EQ(Print_Rows(columns, 3, 3, 10).size(), 3u);
}

TEST(PrintLayout, SelectionEndingAtColumnZeroLeavesItsLastLineOut)
{
    const PrintLines lines = Print_SelectionLines(3, 7, 0);
    EXPECT_EQ(lines.first, 3u);
    EXPECT_EQ(lines.last, 6u);
    EXPECT_EQ(Print_SelectionLines(3, 7, 1).last, 7u);
    // A selection within one line keeps that line even at column 0, or the last line would come
    // before the first.
    EXPECT_EQ(Print_SelectionLines(3, 3, 0).last, 3u);
}

}  // namespace

namespace {

struct FaceCase {
    std::vector<std::string> installed;
    std::vector<std::string> fixed;
    std::string chosen;
};

}  // namespace

TEST(PrintLayout, FontFallsBackToCommonThenAnyFixedPitchFace)
{
    // The cases fix the order of preference: Courier New, Courier, Liberation Mono, then the first
    // entry of the fixed-pitch list. The named faces win even when that list lacks them, and with
    // nothing installed the result is empty.
    const FaceCase cases[] = {
        {{"Courier New", "DejaVu Sans Mono"}, {"DejaVu Sans Mono"}, "Courier New"},
        {{"Courier", "Liberation Mono"}, {"Liberation Mono"}, "Courier"},
        {{"Liberation Mono", "DejaVu Sans Mono"}, {"DejaVu Sans Mono"}, "Liberation Mono"},
        {{"DejaVu Sans Mono"}, {"DejaVu Sans Mono"}, "DejaVu Sans Mono"},
        {{"Noto Sans Mono"}, {"Noto Sans Mono", "Z Mono"}, "Noto Sans Mono"},
        {{}, {}, ""},
    };
    for (const FaceCase &c : cases) {
        auto installed = [&c](const std::string &face) {
            return std::find(c.installed.begin(), c.installed.end(), face) != c.installed.end();
        };
        EXPECT_EQ(Print_FontFace(installed, c.fixed), c.chosen);
    }
}

TEST(PrintLayout, FailuresNameTheirCause)
{
    // The number in the caption tells the two causes apart, and the margins text must also state
    // the smallest area.
    EXPECT_STREQ(Print_ErrorBox(PrintError::Margins).caption, "Cannot print file [1]");
    EXPECT_STREQ(Print_ErrorBox(PrintError::Font).caption, "Cannot print file [2]");
    EXPECT_NE(std::string(Print_ErrorBox(PrintError::Margins).text).find("10 x 10 cm"),
              std::string::npos);
}
