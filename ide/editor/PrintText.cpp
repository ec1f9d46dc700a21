/*
 * Turns a text into printable rows and pieces. PrintText_Rows cuts the lines by their column
 * counts, and PrintText_Row then fetches the characters of one such row; both must get the same
 * columns_per_line, or characters would be printed twice or left out.
 */
#include "editor/PrintText.h"

#include <algorithm>

#include "editor/TextAttr.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "shell/CfgParts.h"

namespace {

bool SameLook(const PrintPiece &piece, bool line_draw, const TextLook &look)
{
    return piece.line_draw == line_draw && piece.inverse == look.inverted_cell &&
           piece.underline == look.underline;
}

// Appends one character to the row, opening a new piece when its look changes.
void AddChar(std::vector<PrintPiece> &pieces, std::uint32_t col, char ch, bool line_draw,
             const TextLook &look)
{
    if (pieces.empty() || !SameLook(pieces.back(), line_draw, look))
        pieces.push_back({col, std::string(), line_draw, look.inverted_cell, look.underline});
    pieces.back().bytes += ch;
}

}  // namespace

PrintLines PrintText_AllLines(const TextObj &text)
{
    // An empty text gives 0 to 0, for which PrintText_Rows finds no line and returns no rows.
    return {0, text.NumLines() == 0 ? 0 : text.NumLines() - 1};
}

std::vector<PrintRow> PrintText_Rows(TextObj &text, PrintLines lines, int columns_per_line)
{
    std::vector<std::uint32_t> columns;
    const std::uint32_t last = std::min(lines.last + 1, text.NumLines());
    columns.reserve(last);
    // Print_Rows looks lines up by their index in the text, so those before the selection need a
    // place, but their columns are not asked for.
    for (std::uint32_t i = 0; i < last; ++i)
        columns.push_back(i < lines.first ? 0 : text.Line(i)->Columns());
    return Print_Rows(columns, lines.first, lines.last, columns_per_line);
}

PrintRowText PrintText_Row(TextObj &text, const CfgFile &file, const PrintRow &row,
                           int columns_per_line, bool line_numbers)
{
    PrintRowText result;
    TextLine *line = text.Line(row.line);
    if (!line)
        return result;
    if (line_numbers && row.first_col == 0 && line->prog_line != 0)
        result.number = Print_LineNumber(line->prog_line);
    const std::uint32_t end = row.first_col + std::uint32_t(std::max(columns_per_line, 1));
    TextAttr attr(&text);
    std::uint32_t col = 0;
    std::uint32_t count = 0;
    // The runs are read from the line's start even for a later row, since the codes before a
    // column decide its look. With 80 columns, the row from 80 skips columns 0 to 79 and takes 80
    // to 159.
    for (const char *run = attr.NextRun(line->Data(), &count); run && col < end;
         run = attr.NextRun(run + count, &count)) {
        const bool line_draw = attr.Charset() == 1;
        const TextLook look = attr.PrintLook();
        for (std::uint32_t k = 0; k < count && col < end; ++k, ++col) {
            if (col < row.first_col)
                continue;
            char ch = run[k];
            // Line-draw codes pick drawings, not letters, and stay unconverted.
            if (!line_draw)
                file.ToDisplayCharset(&ch, &ch, 1);
            AddChar(result.pieces, col - row.first_col, ch, line_draw, look);
        }
    }
    return result;
}
