/*
 * Keeps the last drawn rows of an editor window in one off-screen bitmap, each row at its slot
 * times the line height. Fit must follow SetMetrics before rows are updated; Update then draws a
 * slot only if its picture differs from the one kept, and CopyTo copies a range of rows to the
 * window. A row is painted in layers: white ground, gutter marks, text pieces, then whatever
 * stands past the last character.
 */
#include "editor/ui/EditorRowCache.h"

#include <algorithm>
#include <iterator>

#include "editor/EditorViewModel.h"
#include "editor/ui/LineDrawDC.h"

#include <wx/graphics.h>

namespace {

constexpr int kGutter = EditorViewModel::kGutter;

const wxColour kExecArrow(255, 255, 0);
const wxColour kJumpArrow(0, 0, 128);
const wxColour kBreakpoint(255, 0, 0);
const wxColour kReturnMark(128, 0, 0);

wxColour ToColour(CfgColorRef colour)
{
    return wxColour(Cfg_Red(colour), Cfg_Green(colour), Cfg_Blue(colour));
}

void FillCell(wxDC &dc, const wxColour &colour, int x, int y, int width, int height)
{
    // Without an outline the rectangle covers exactly width by height, so neighbouring cells
    // neither overlap nor leave gaps.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

// The memory DC's own text drawing measures every string afterwards for a bounding box that
// the cache never asks for: where the DC has a graphics context, the text goes straight to it.
void DrawTextRun(wxDC &dc, const wxString &text, int x, int y, const wxFont &font,
                 const wxColour &fg)
{
    if (wxGraphicsContext *gc = dc.GetGraphicsContext()) {
        gc->SetFont(font, fg);
        gc->DrawText(text, x, y);
        return;
    }
    dc.SetTextForeground(fg);
    dc.DrawText(text, x, y);
}

void Polygon(wxDC &dc, const wxColour &fill, const wxColour &outline, const wxPoint *points,
             int count)
{
    dc.SetPen(wxPen(outline));
    dc.SetBrush(wxBrush(fill));
    dc.DrawPolygon(count, points);
}

// The marks are bits and can be combined. They are drawn in a fixed order, so the diamond, at x 1
// to 9, lies over the arrows where they overlap. cy is the middle of the row.
void DrawMarks(wxDC &dc, unsigned marks, int cy)
{
    if (marks & RowMark_EXEC) {
        const wxPoint arrow[] = {{5, cy - 3},  {10, cy - 3}, {10, cy - 6}, {15, cy},
                                 {10, cy + 6}, {10, cy + 3}, {5, cy + 3}};
        Polygon(dc, kExecArrow, *wxBLACK, arrow, int(std::size(arrow)));
    }
    if (marks & RowMark_JUMP) {
        const wxPoint arrow[] = {{2, cy - 2}, {7, cy - 2}, {7, cy - 5}, {12, cy},
                                 {7, cy + 5}, {7, cy + 2}, {2, cy + 2}};
        Polygon(dc, kJumpArrow, kJumpArrow, arrow, int(std::size(arrow)));
    }
    if (marks & RowMark_BREAKPOINT) {
        const wxPoint diamond[] = {{5, cy - 4}, {9, cy}, {5, cy + 4}, {1, cy}};
        Polygon(dc, kBreakpoint, *wxBLACK, diamond, int(std::size(diamond)));
    }
}

// A run is drawn as one string when the font's advance is exactly the cell width, else
// character by character, so that every character stands in its column.
void DrawPiece(wxDC &dc, const RowPiece &piece, const RowMetrics &metrics, int y)
{
    const int cw = metrics.char_width;
    const int lh = metrics.line_height;
    // Columns start at the right edge of the gutter: with cells 8 pixels wide, column 3 begins at
    // kGutter + 24.
    const int x = kGutter + piece.col * cw;
    const wxColour fg = ToColour(piece.fg);
    // Only the first byte is drawn, so such a piece stands for a single cell. LineDraw_DrawText
    // gets the background too, and the early return means the piece gets no underline.
    if (piece.line_draw) {
        const auto *code = reinterpret_cast<const unsigned char *>(piece.bytes.data());
        LineDraw_DrawText(dc, code, 1, wxRect(x, y, cw, lh), fg, ToColour(piece.bg), true);
        return;
    }
    // This encoding turns each byte into one character, so the text's length is also its number of
    // columns.
    const wxString text(piece.bytes.data(), wxConvISO8859_1, piece.bytes.size());
    const int width = int(text.length()) * cw;
    FillCell(dc, ToColour(piece.bg), x, y, width, lh);
    if (metrics.exact_cells) {
        DrawTextRun(dc, text, x, y, metrics.font, fg);
    } else {
        for (std::size_t i = 0; i < text.length(); ++i)
            DrawTextRun(dc, wxString(text[i]), x + int(i) * cw, y, metrics.font, fg);
    }
    if (piece.underline) {
        dc.SetPen(wxPen(fg));
        dc.DrawLine(x, y + metrics.underline_offset, x + width, y + metrics.underline_offset);
    }
}

void DrawEnd(wxDC &dc, const RowPicture &picture, const RowMetrics &metrics, int y)
{
    const int cw = metrics.char_width;
    const int lh = metrics.line_height;
    const int end_x = kGutter + picture.end_col * cw;
    if (picture.end == RowEnd::Return) {
        const int cy = y + lh / 2;
        // The mark is a hooked arrow inside one cell. With cw = 8 the stem runs down at end_x + 6
        // to the middle of the row, then left to the tip at end_x + 1.
        dc.SetPen(wxPen(kReturnMark));
        dc.DrawLine(end_x + cw - 2, y + 2, end_x + cw - 2, cy);
        dc.DrawLine(end_x + cw - 2, cy, end_x + 1, cy);
        dc.DrawLine(end_x + 1, cy, end_x + 4, cy - 3);
        dc.DrawLine(end_x + 1, cy, end_x + 4, cy + 3);
    } else if (picture.end == RowEnd::Selected) {
        FillCell(dc, ToColour(picture.end_colour), end_x, y, cw, lh);
    }
}

void DrawRow(wxDC &dc, const RowPicture &picture, const RowMetrics &metrics, int y, int width)
{
    dc.SetFont(metrics.font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The white ground wipes the whole width first, because the pieces cover only their own cells
    // and the previous row's text would show beyond them.
    FillCell(dc, *wxWHITE, 0, y, width, metrics.line_height);
    DrawMarks(dc, picture.marks, y + metrics.line_height / 2);
    for (const RowPiece &piece : picture.pieces)
        DrawPiece(dc, piece, metrics, y);
    DrawEnd(dc, picture, metrics, y);
}

}  // namespace

void EditorRowCache::SetMetrics(const RowMetrics &metrics)
{
    m_metrics = metrics;
    // The emptied size no longer matches that of a window with any area, so the next Fit builds
    // the bitmap and rows anew for the new line height.
    m_size = wxSize();
}

// One row more than fits whole, for the part row at the bottom; the bitmap is at least a
// gutter wide, as a row's white ground is.
void EditorRowCache::Fit(const wxSize &size)
{
    if (size == m_size && m_bitmap.IsOk())
        return;
    m_size = size;
    const int lh = std::max(m_metrics.line_height, 1);
    // A height of 100 with rows of 16 gives 100 / 16 + 2 = 8 slots and a bitmap 128 pixels high. A
    // negative height counts as 0, and a line height below 1 as 1, so the division is defined.
    m_rows.assign(std::size_t(std::max(size.y, 0) / lh + 2), Row());
    // A bitmap must not be recreated while a memory DC has it selected, so it is taken out first
    // and selected again afterwards.
    m_dc.SelectObject(wxNullBitmap);
    m_bitmap.Create(std::max(size.x, kGutter), int(m_rows.size()) * lh);
    m_dc.SelectObject(m_bitmap);
}

void EditorRowCache::Clear()
{
    // The old pictures stay, but a row not marked as drawn is drawn again even if its new picture
    // is equal.
    for (Row &row : m_rows)
        row.drawn = false;
}

void EditorRowCache::Update(int slot, RowPicture &&picture)
{
    if (slot < 0 || slot >= Rows())
        return;
    Row &row = m_rows[std::size_t(slot)];
    if (row.drawn && row.picture == picture)
        return;
    row.picture = std::move(picture);
    row.drawn = true;
    // The row is drawn from the stored picture, as the argument has been moved from by now.
    DrawRow(m_dc, row.picture, m_metrics, slot * m_metrics.line_height, m_bitmap.GetWidth());
}

void EditorRowCache::CopyTo(wxDC &dc, int first, int last)
{
    // The range is cut to the rows held: with 8 rows, -1 to 20 becomes 0 to 7. Source and target
    // positions are the same, so dc must have its origin at the window's top left corner.
    first = std::max(first, 0);
    last = std::min(last, Rows() - 1);
    if (first > last)
        return;
    const int lh = m_metrics.line_height;
    dc.Blit(0, first * lh, m_bitmap.GetWidth(), (last - first + 1) * lh, &m_dc, 0, first * lh);
}
