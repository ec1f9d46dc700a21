// What a printed row shows: the text lines a job prints cut into rows at the print width, and
// for each row its line number and its runs of one look on paper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/PrintLayout.h"

class CfgFile;
class TextObj;

// Characters of one look on a row.
struct PrintPiece {
    std::uint32_t col = 0;  // from the row's text edge
    std::string bytes;      // display characters, or line-draw codes
    bool line_draw = false;
    bool inverse = false;
    bool underline = false;
};

struct PrintRowText {
    std::string number;  // a numbered line's first row only
    std::vector<PrintPiece> pieces;
};

// All lines of the text, or those of a selection.
PrintLines PrintText_AllLines(const TextObj &text);
std::vector<PrintRow> PrintText_Rows(TextObj &text, PrintLines lines, int columns_per_line);
PrintRowText PrintText_Row(TextObj &text, const CfgFile &file, const PrintRow &row,
                           int columns_per_line, bool line_numbers);
