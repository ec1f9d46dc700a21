// The layout of a printed text: the font size, the printable area within the margins, the
// header and footer room, lines and columns per page, and which text row starts each page.
// Lengths are tenths of a millimetre, y growing downward.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct PrintSetup {
    PrintRect paper;      // the sheet, in the printable area's coordinates; empty: unknown
    PrintRect page;       // the printable area; the drawing origin is its corner
    int left_margin = 0;  // from the sheet's edges, in hundredths of a cm (tenths of a mm)
    int right_margin = 0;
    int top_margin = 0;
    int bottom_margin = 0;
    int char_width = 0;   // the font's average character width
    int line_height = 0;  // height plus external leading
    bool header = false;  // a header line is printed
    bool footer = false;
    bool line_numbers = false;
};

enum class PrintError { None, Margins, Font };

// The message box that ends a print job.
struct PrintErrorBox {
    const char *text;
    const char *caption;
};
PrintErrorBox Print_ErrorBox(PrintError error);

struct PrintLayout {
    PrintError error = PrintError::None;
    PrintRect header;  // the header's room; its line is the first of it
    PrintRect footer;  // the footer's room; its line is the last of it
    PrintRect text;    // the rows, after the spare height is split above and below
    int lines_per_page = 0;
    int columns_per_line = 0;  // text columns, without the line numbers
    int text_left = 0;         // where the text starts, right of any line numbers
};

// The smallest printable area, 10 by 10 cm, in tenths of a millimetre.
constexpr int Print_MinArea = 1000;
// The columns a line number takes with its gap.
constexpr int Print_NumberColumns = 6;

// The print font's size in points for a size in tenths of a point: 6 to 24.
double Print_FontPoints(int tenths);
// The underline pen's width for a font size in points.
int Print_UnderlineWidth(double points, bool bold);

PrintLayout Print_Layout(const PrintSetup &setup);

// The print font's face: the first installed of the faces printers are known to carry and
// the common fixed-pitch faces of this system, else the first of the other fixed-pitch faces;
// empty when there is none.
std::string Print_FontFace(const std::function<bool(const std::string &)> &installed,
                           const std::vector<std::string> &fixed_faces);

// A text row on paper: a line from a column; the first row of a line carries its number.
struct PrintRow {
    std::uint32_t line = 0;
    std::uint32_t first_col = 0;
};

// The rows of lines first to last (inclusive), each line cut at the columns per line.
std::vector<PrintRow> Print_Rows(const std::vector<std::uint32_t> &line_columns,
                                 std::uint32_t first, std::uint32_t last, int columns_per_line);
std::uint32_t Print_PageCount(std::size_t rows, int lines_per_page);
std::size_t Print_FirstRowOfPage(std::uint32_t page, int lines_per_page);

// The lines a selection prints: one ending at column 0 of a later line leaves that line out.
struct PrintLines {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};
PrintLines Print_SelectionLines(std::uint32_t start_line, std::uint32_t end_line,
                                std::uint32_t end_col);

// A program line number as printed, in five places.
std::string Print_LineNumber(std::uint32_t number);
