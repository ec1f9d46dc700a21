/*
 * Computes where a printed text goes and how it breaks into rows and pages, from plain numbers and
 * without drawing. Print_Layout turns the setup into rectangles, lines per page and columns per
 * line; Print_Rows cuts the lines at those columns, and Print_PageCount and Print_FirstRowOfPage
 * divide the rows by the lines per page. Nothing is kept between calls, so the caller passes each
 * result on.
 */
#include "editor/PrintLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMinTenths = 60;
constexpr int kMaxTenths = 240;

// A header or footer takes two and a half lines.
int RoomOf(int line_height)
{
    return line_height * 5 / 2;
}

const char *const kPreferredFaces[] = {"Courier New", "Courier", "Liberation Mono",
                                       "DejaVu Sans Mono"};

bool BigEnough(const PrintRect &area)
{
    // Both sides must exceed the limit: 1000 itself is refused.
    return area.Width() > Print_MinArea && area.Height() > Print_MinArea;
}

// The room within the margins, measured from the sheet's edges; a margin narrower than the
// printer's unprintable border starts at the printable area. A context that tells no sheet
// has no border.
PrintRect WithinMargins(const PrintSetup &setup)
{
    const bool known = setup.paper.Width() > 0 && setup.paper.Height() > 0;
    const PrintRect &paper = known ? setup.paper : setup.page;
    // With paper.left -50 and page.left 0, a margin of 30 gives -20 and is raised to 0, while one
    // of 200 gives 150.
    return {std::max(paper.left + setup.left_margin, setup.page.left),
            std::max(paper.top + setup.top_margin, setup.page.top),
            std::min(paper.right - setup.right_margin, setup.page.right),
            std::min(paper.bottom - setup.bottom_margin, setup.page.bottom)};
}

}  // namespace

double Print_FontPoints(int tenths)
{
    return std::clamp(tenths, kMinTenths, kMaxTenths) / 10.0;
}

int Print_UnderlineWidth(double points, bool bold)
{
    // The cast comes before the division, so the width grows by one per full 6 points: 10 gives 1,
    // 12 gives 2, 24 gives 4, or 8 in bold.
    const int width = int(points - 6) / 6 + 1;
    return bold ? 2 * width : width;
}

PrintLayout Print_Layout(const PrintSetup &setup)
{
    PrintLayout layout;
    PrintRect area = WithinMargins(setup);
    // The font sizes are checked here because they divide below.
    if (!BigEnough(area) || setup.char_width <= 0 || setup.line_height <= 0) {
        layout.error = PrintError::Margins;
        return layout;
    }
    const int room = RoomOf(setup.line_height);
    if (setup.header) {
        layout.header = {area.left, area.top, area.right, area.top + room};
        area.top += room;
    }
    if (setup.footer) {
        layout.footer = {area.left, area.bottom - room, area.right, area.bottom};
        area.bottom -= room;
    }
    // The header and footer may have taken too much, so the area is tested again.
    if (!BigEnough(area)) {
        layout.error = PrintError::Margins;
        return layout;
    }
    layout.lines_per_page = area.Height() / setup.line_height;
    layout.columns_per_line = area.Width() / setup.char_width;
    layout.text_left = area.left;
    if (setup.line_numbers) {
        layout.columns_per_line -= Print_NumberColumns;
        layout.text_left += Print_NumberColumns * setup.char_width;
    }
    // The text height becomes a whole number of lines: 2000 with lines of 35 holds 57, and of the
    // spare 5, 2 go above and 3 below.
    const int spare = area.Height() - layout.lines_per_page * setup.line_height;
    layout.text = {area.left, area.top + spare / 2, area.right, area.bottom - (spare - spare / 2)};
    return layout;
}

PrintErrorBox Print_ErrorBox(PrintError error)
{
    if (error == PrintError::Font)
        return {"An error occurred while setting up the printer font.\nPlease verify that you "
                "have a Courier New\nor Courier printer font installed.",
                "Cannot print file [2]"};
    return {"The margin settings are invalid.\nPlease note that the minimum size\nof the "
            "printable area is 10 x 10 cm.",
            "Cannot print file [1]"};
}

std::string Print_FontFace(const std::function<bool(const std::string &)> &installed,
                           const std::vector<std::string> &fixed_faces)
{
    for (const char *face : kPreferredFaces)
        if (installed(face))
            return face;
    return fixed_faces.empty() ? std::string() : fixed_faces.front();
}

std::vector<PrintRow> Print_Rows(const std::vector<std::uint32_t> &line_columns,
                                 std::uint32_t first, std::uint32_t last, int columns_per_line)
{
    std::vector<PrintRow> rows;
    const auto width = std::uint32_t(std::max(columns_per_line, 1));
    for (std::uint32_t line = first; line <= last && line < line_columns.size(); ++line) {
        std::uint32_t col = 0;
        // A line of 0 columns still gets a row. At width 40, 80 columns give rows at 0 and 40, and
        // 81 add one at 80.
        do {
            rows.push_back({line, col});
            col += width;
        } while (col < line_columns[line]);
    }
    return rows;
}

std::uint32_t Print_PageCount(std::size_t rows, int lines_per_page)
{
    if (lines_per_page <= 0)
        return 0;
    // Rounds up: 58 rows at 57 a page need 2 pages, and no rows need none.
    return std::uint32_t((rows + std::size_t(lines_per_page) - 1) / std::size_t(lines_per_page));
}

std::size_t Print_FirstRowOfPage(std::uint32_t page, int lines_per_page)
{
    // Pages count from 1.
    return std::size_t(page - 1) * std::size_t(std::max(lines_per_page, 0));
}

PrintLines Print_SelectionLines(std::uint32_t start_line, std::uint32_t end_line,
                                std::uint32_t end_col)
{
    if (end_col == 0 && end_line > start_line)
        --end_line;
    return {start_line, end_line};
}

std::string Print_LineNumber(std::uint32_t number)
{
    char text[16];
    // A number above 99999 is printed in full and takes more than five places.
    std::snprintf(text, sizeof text, "%5u", number);
    return text;
}
