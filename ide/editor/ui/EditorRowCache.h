// The rows of an editor window as pictures: what one row shows, described without drawing
// it, and a cache of the rows last drawn. A row whose picture is the one drawn last in its
// place is copied from the cache instead of being laid out and drawn again, so that a paint
// after a small change costs the changed rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "editor/TextAttr.h"

// A run of cells of one look from a screen column on: display bytes, or one character-set-1
// glyph.
struct RowPiece {
    int col = 0;
    std::string bytes;
    CfgColorRef fg = 0;
    CfgColorRef bg = 0;
    bool underline = false;
    bool line_draw = false;
    bool operator==(const RowPiece &) const = default;
};

enum RowMark : unsigned {
    RowMark_EXEC = 1,        // the yellow arrow of the line being executed
    RowMark_JUMP = 2,        // the arrow of a jump target
    RowMark_BREAKPOINT = 4,  // the red diamond
};

// Past the last character: nothing, the return mark of a row that goes on below, or the
// selection cell of a selection that goes on to the next line.
enum class RowEnd { None, Return, Selected };

// Everything one row shows apart from the caret, which is drawn over the rows.
struct RowPicture {
    unsigned marks = 0;
    std::vector<RowPiece> pieces;
    RowEnd end = RowEnd::None;
    int end_col = 0;
    CfgColorRef end_colour = 0;
    bool operator==(const RowPicture &) const = default;
};

// How rows are drawn: the edit font and its cell.
struct RowMetrics {
    wxFont font;
    int char_width = 8;
    int line_height = 16;
    int underline_offset = 0;
    bool exact_cells = false;  // the font advances exactly one cell per character
};

class EditorRowCache {
public:
    // Rows are drawn with these metrics from now on; every row drawn before is forgotten.
    void SetMetrics(const RowMetrics &metrics);
    const RowMetrics &Metrics() const { return m_metrics; }
    // Holds the rows of a window of this size; the rows are forgotten when it changes.
    void Fit(const wxSize &size);
    // Forgets every row drawn, so that the next paint draws them all.
    void Clear();
    // Screen row `slot` shows `picture` from now on; drawn only when it changed.
    void Update(int slot, RowPicture &&picture);
    // Copies screen rows first..last (inclusive) onto dc.
    void CopyTo(wxDC &dc, int first, int last);

private:
    struct Row {
        RowPicture picture;
        bool drawn = false;
    };

    int Rows() const { return int(m_rows.size()); }

    RowMetrics m_metrics;
    wxSize m_size;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    std::vector<Row> m_rows;
};
