// Line-draw characters (character set 1): each code is a small vector drawing scaled to its
// character cell. The geometry is drawn through a GlyphSink, so that the screen, the printer
// and the tests share it.
#pragma once

#include <cstddef>

struct GlyphPoint {
    int x = 0;
    int y = 0;
};

struct GlyphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The drawing operations the glyphs need. The sink owns the colours and the pen.
class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    // The pen width for the strokes that follow.
    virtual void SetStrokeWidth(int width) = 0;
    // A line with the pen; the end point is not drawn.
    virtual void Line(GlyphPoint from, GlyphPoint to) = 0;
    // A quadrilateral filled in the glyph colour and outlined with the pen.
    virtual void Quad(const GlyphPoint (&corners)[4]) = 0;
    // A rectangle filled in the glyph colour and outlined with the pen.
    virtual void Block(const GlyphRect &rect) = 0;
    // One ordinary character of the current font at the given left top.
    virtual void Char(unsigned char code, GlyphPoint at) = 0;
    // The rectangle filled with the background colour.
    virtual void FillCell(const GlyphRect &rect) = 0;
    // The rectangle outlined in the glyph colour, one pixel wide.
    virtual void Frame(const GlyphRect &rect) = 0;
};

// A glyph cell's metrics; halves and quarters round down.
struct LineDrawGlyph {
    explicit LineDrawGlyph(const GlyphRect &cell);

    int left, top, right, bottom;
    int w, h;
    int cx, cy;
    int t;  // stroke half-width
    int d;  // double-line offset
    int rx, ry;
};

constexpr unsigned char LineDraw_FirstGlyph = 160;
constexpr unsigned char LineDraw_FirstSquare = 224;

void LineDraw_FillCell(GlyphSink &sink, const GlyphRect &cell);
// One byte in its cell; opaque fills the cell of every code that is not plain text first.
void LineDraw_DrawChar(GlyphSink &sink, unsigned char code, const GlyphRect &cell, bool opaque);
// A run of bytes in consecutive cells, with a pen of a cell width / 8.
void LineDraw_DrawText(GlyphSink &sink, const unsigned char *bytes, std::size_t count,
                       const GlyphRect &first_cell, bool opaque);

// The palette grid: 4 rows of 16 codes from 160.
struct GlyphSize {
    int width = 0;
    int height = 0;
};
GlyphSize LineDraw_GridSize(int cw, int ch);
GlyphRect LineDraw_GridCell(GlyphPoint origin, int cw, int ch, int column, int row);
// Draws every cell, or only the cell of code when it is not 0.
void LineDraw_DrawGrid(GlyphSink &sink, GlyphPoint origin, int cw, int ch, unsigned char code);
// The code under a point relative to the grid's origin; 0 in a margin or a gap.
unsigned char LineDraw_HitTest(GlyphPoint at, int cw, int ch);
