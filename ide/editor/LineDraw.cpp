/*
 * Draws text in which some byte codes stand for line-drawing glyphs, and a 16 by 4 grid for
 * picking those glyphs. A cell is first measured into a LineDrawGlyph; the glyph's table entry
 * then names its strokes by symbolic positions, which Value turns into pixels and DrawStroke sends
 * to the GlyphSink. Because the table holds no pixel numbers, one entry serves every cell size.
 * Grid drawing and hit testing share Quarter and Pitch, so a click finds the cell that was drawn
 * there.
 */
#include "editor/LineDraw.h"

#include <cstdlib>

namespace {

// Where a stroke starts or ends, in terms of the cell's metrics.
enum class At : unsigned char {
    L,
    R,
    Cx,
    CxMinusT,
    CxPlusT,
    CxMinusD,
    CxPlusD,
    LPlusD,
    RMinus1,
    RMinusRxMinus1,
    RMinus1Minus2Rx,
    RMinus2MinusRx,
    RMinus2Minus2Rx,
    T,
    B,
    Cy,
    CyPlusT,
    CyMinusT,
    CyPlusD,
    CyMinusD,
    CyMinus1,
    BMinus1,
    BMinusD,
    TPlusRy,
    TPlus2Ry,
};

// One set of names serves both axes, and nothing checks that an x name is used for x. In a cell 16
// wide and 32 high at the origin, CxMinusD is 8 - 4 = 4, RMinusRxMinus1 is 16 - 6 - 1 = 9 and
// TPlus2Ry is 0 + 2 * 14 = 28.
int Value(const LineDrawGlyph &g, At at)
{
    switch (at) {
    case At::L: return g.left;
    case At::R: return g.right;
    case At::Cx: return g.cx;
    case At::CxMinusT: return g.cx - g.t;
    case At::CxPlusT: return g.cx + g.t;
    case At::CxMinusD: return g.cx - g.d;
    case At::CxPlusD: return g.cx + g.d;
    case At::LPlusD: return g.left + g.d;
    case At::RMinus1: return g.right - 1;
    case At::RMinusRxMinus1: return g.right - g.rx - 1;
    case At::RMinus1Minus2Rx: return g.right - 1 - 2 * g.rx;
    case At::RMinus2MinusRx: return g.right - 2 - g.rx;
    case At::RMinus2Minus2Rx: return g.right - 2 - 2 * g.rx;
    case At::T: return g.top;
    case At::B: return g.bottom;
    case At::Cy: return g.cy;
    case At::CyPlusT: return g.cy + g.t;
    case At::CyMinusT: return g.cy - g.t;
    case At::CyPlusD: return g.cy + g.d;
    case At::CyMinusD: return g.cy - g.d;
    case At::CyMinus1: return g.cy - 1;
    case At::BMinus1: return g.bottom - 1;
    case At::BMinusD: return g.bottom - g.d;
    case At::TPlusRy: return g.top + g.ry;
    case At::TPlus2Ry: return g.top + 2 * g.ry;
    }
    // Each enumerator returns above; this serves a value outside the enumeration.
    return 0;
}

enum class Kind : unsigned char { Light, Heavy, Double, Block };

// A straight stroke from (x1, y1) to (x2, y2); a block's corners.
struct Stroke {
    Kind kind = Kind::Light;
    At x1 = At::L, y1 = At::T, x2 = At::L, y2 = At::T;
};

constexpr Stroke Vert(Kind kind, At x, At y1, At y2)
{
    // Passing the same name for both x ends is what marks a stroke as vertical for DrawStroke.
    return {kind, x, y1, x, y2};
}
constexpr Stroke Horz(Kind kind, At y, At x1, At x2)
{
    return {kind, x1, y, x2, y};
}
constexpr Stroke Blk(At x1, At y1, At x2, At y2)
{
    return {Kind::Block, x1, y1, x2, y2};
}

constexpr Kind kL = Kind::Light;
constexpr Kind kH = Kind::Heavy;
constexpr Kind kD = Kind::Double;

constexpr Stroke VFull(Kind kind)
{
    return Vert(kind, At::Cx, At::T, At::B);
}
constexpr Stroke HFull(Kind kind)
{
    return Horz(kind, At::Cy, At::L, At::R);
}
constexpr Stroke Up(Kind kind)
{
    return Vert(kind, At::Cx, At::T, At::Cy);
}
constexpr Stroke Down(Kind kind)
{
    return Vert(kind, At::Cx, At::Cy, At::B);
}
constexpr Stroke Left(Kind kind)
{
    return Horz(kind, At::Cy, At::L, At::Cx);
}
constexpr Stroke Right(Kind kind)
{
    return Horz(kind, At::Cy, At::Cx, At::R);
}
constexpr Stroke Tick(At x)
{
    // A light tick from the middle line down to a quarter of the cell's width above the bottom: y
    // 16 to 28 in a 16 by 32 cell.
    return Vert(kL, x, At::Cy, At::BMinusD);
}
constexpr Stroke LeftAt(At y)
{
    return Horz(kL, y, At::L, At::Cx);
}

struct GlyphDef {
    // Must equal the number of strokes listed. A larger count would draw defaulted slots, which
    // are zero-length light strokes at the top left corner; a smaller one would leave strokes out.
    int count = 0;
    Stroke strokes[4];
};

// The glyphs of codes 160 to 223.
constexpr GlyphDef kGlyphs[64] = {
    {0, {}},
    {2, {VFull(kH), Right(kL)}},
    {2, {VFull(kH), Left(kL)}},
    {2, {HFull(kH), Vert(kL, At::Cx, At::CyPlusT, At::B)}},
    {2, {HFull(kH), Vert(kL, At::Cx, At::T, At::CyMinusT)}},
    {2, {VFull(kD), Horz(kL, At::Cy, At::CxPlusD, At::R)}},
    {2, {VFull(kD), Horz(kL, At::Cy, At::L, At::CxMinusD)}},
    {2, {HFull(kD), Vert(kL, At::Cx, At::CyPlusD, At::B)}},
    {2, {HFull(kD), Vert(kL, At::Cx, At::T, At::CyMinusD)}},
    {1, {VFull(kD)}},
    {2, {VFull(kH), HFull(kL)}},
    {2, {HFull(kH), VFull(kL)}},
    {1, {HFull(kL)}},
    {2, {Vert(kL, At::Cx, At::T, At::BMinus1), Horz(kL, At::BMinus1, At::Cx, At::R)}},
    {1, {VFull(kL)}},
    {2, {VFull(kL), HFull(kL)}},
    {2, {VFull(kH), HFull(kH)}},  // 176
    {2, {VFull(kH), Right(kH)}},
    {2, {VFull(kH), Left(kH)}},
    {2, {HFull(kH), Down(kH)}},
    {2, {HFull(kH), Up(kH)}},
    {2, {VFull(kL), Right(kL)}},
    {2, {VFull(kL), Left(kL)}},
    {2, {HFull(kL), Down(kL)}},
    {2, {HFull(kL), Up(kL)}},
    {1, {HFull(kD)}},
    {1, {VFull(kH)}},
    {1, {HFull(kH)}},
    {2, {VFull(kD), HFull(kL)}},
    {2, {VFull(kL), Horz(kL, At::T, At::Cx, At::R)}},
    {2, {VFull(kL), HFull(kD)}},
    {2, {VFull(kD), HFull(kD)}},
    {2, {VFull(kL), Right(kD)}},  // 192
    {2, {Vert(kH, At::Cx, At::T, At::CyPlusT), Horz(kH, At::Cy, At::CxMinusT, At::R)}},
    {3, {VFull(kH), Left(kH), Right(kL)}},
    {1, {Blk(At::L, At::T, At::R, At::B)}},
    {1, {Blk(At::L, At::T, At::Cx, At::B)}},
    {1, {Blk(At::L, At::T, At::LPlusD, At::B)}},
    {2, {Up(kL), Right(kL)}},
    {2, {Up(kL), Left(kL)}},
    {2, {Left(kL), Down(kL)}},
    {3, {VFull(kL), LeftAt(At::T), LeftAt(At::TPlus2Ry)}},
    {2, {HFull(kL), Tick(At::RMinusRxMinus1)}},
    {3, {HFull(kL), Tick(At::RMinus1), Tick(At::RMinus1Minus2Rx)}},
    {4, {HFull(kL), Tick(At::RMinus1), Tick(At::RMinus2MinusRx), Tick(At::RMinus2Minus2Rx)}},
    {3, {HFull(kH), Up(kH), Down(kL)}},
    {3, {HFull(kH), Down(kH), Up(kL)}},
    {4, {VFull(kL), LeftAt(At::T), LeftAt(At::TPlusRy), LeftAt(At::TPlus2Ry)}},
    {2, {Vert(kL, At::Cx, At::T, At::BMinus1), LeftAt(At::BMinus1)}},  // 208
    {2, {Vert(kH, At::Cx, At::CyMinusT, At::B), Horz(kH, At::Cy, At::CxMinusT, At::R)}},
    {2, {Right(kL), Down(kL)}},
    {2, {Vert(kH, At::Cx, At::T, At::CyPlusT), Horz(kH, At::Cy, At::L, At::CxPlusT)}},
    {2, {Left(kL), Down(kL)}},
    {2, {VFull(kL), LeftAt(At::CyMinus1)}},
    {3, {VFull(kH), Right(kH), Left(kL)}},
    {2, {Horz(kH, At::Cy, At::L, At::CxPlusT), Vert(kH, At::Cx, At::CyMinusT, At::B)}},
    {1, {Blk(At::L, At::CyMinusT, At::R, At::B)}},
    {2, {VFull(kL), LeftAt(At::T)}},
    {1, {Blk(At::L, At::CyPlusD, At::R, At::B)}},
    {2, {VFull(kL), Left(kD)}},
    {2, {Horz(kL, At::Cy, At::L, At::CxMinusD), Horz(kL, At::Cy, At::CxPlusD, At::R)}},
    {2, {HFull(kL), Vert(kD, At::Cx, At::T, At::Cy)}},
    {1, {Horz(kL, At::Cy, At::CxMinusD, At::CxPlusD)}},
    {2, {HFull(kL), Vert(kD, At::Cx, At::Cy, At::B)}},
};

void DrawStroke(GlyphSink &sink, const LineDrawGlyph &g, const Stroke &stroke)
{
    const GlyphPoint from{Value(g, stroke.x1), Value(g, stroke.y1)};
    const GlyphPoint to{Value(g, stroke.x2), Value(g, stroke.y2)};
    // Compares names, not pixels, so a horizontal stroke that shrinks to nothing in a tiny cell is
    // still thickened in the right direction.
    const bool vertical = stroke.x1 == stroke.x2;
    switch (stroke.kind) {
    case Kind::Light: sink.Line(from, to); return;
    case Kind::Double: {
        // The two lines lie d to either side of the axis: at x 4 and 12 for a 16-wide cell with
        // its centre at 8. Table entries that join a light stroke to a double one therefore start
        // or stop at CxPlusD or CxMinusD, which keeps the gap between the lines open.
        const int dx = vertical ? g.d : 0;
        const int dy = vertical ? 0 : g.d;
        sink.Line({from.x - dx, from.y - dy}, {to.x - dx, to.y - dy});
        sink.Line({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy});
        return;
    }
    case Kind::Heavy: {
        // The bar reaches t to either side, from 6 to 10 around a centre of 8. Heavy corners in
        // the table overrun the centre by t for this reason: in code 193 the vertical bar ends at
        // CyPlusT and the horizontal one starts at CxMinusT, or the outer corner would show a
        // notch.
        const int dx = vertical ? g.t : 0;
        const int dy = vertical ? 0 : g.t;
        // The corners run around the outline, along one side and back along the other; any other
        // order would make the sides cross.
        const GlyphPoint corners[4] = {{from.x - dx, from.y - dy},
                                       {to.x - dx, to.y - dy},
                                       {to.x + dx, to.y + dy},
                                       {from.x + dx, from.y + dy}};
        sink.Quad(corners);
        return;
    }
    case Kind::Block: sink.Block({from.x, from.y, to.x, to.y}); return;
    }
}

void DrawSquare(GlyphSink &sink, const LineDrawGlyph &g)
{
    // The sides are 2 * d long, half the cell's width, whatever its height, so the figure stays
    // square in tall cells.
    const GlyphPoint corners[4] = {{g.cx - g.d, g.cy - g.d},
                                   {g.cx - g.d, g.cy + g.d},
                                   {g.cx + g.d, g.cy + g.d},
                                   {g.cx + g.d, g.cy - g.d}};
    // The remainder joins the last corner back to the first and closes the outline.
    for (int i = 0; i < 4; ++i)
        sink.Line(corners[i], corners[(i + 1) % 4]);
}

bool IsPlainText(unsigned char code)
{
    return code >= 32 && code <= 127;
}

// The grid's spacing: a quarter cell of margin and gap, cells 4 pixels larger than a character.
int Quarter(int size)
{
    return size / 4;
}

int Pitch(int size)
{
    // The distance from one cell's start to the next: a character size of 8 gives a cell of 12 and
    // a gap of 2, so 14.
    return size + 4 + Quarter(size);
}

// The column or row under an offset along one axis, or -1 in a margin or a gap.
int GridIndex(int offset, int size, int count)
{
    const int inside = offset - Quarter(size);
    // Tested before dividing, because integer division rounds towards zero and would put a point
    // in the leading margin into cell 0.
    if (inside < 0)
        return -1;
    const int index = inside / Pitch(size);
    // With size 8 the margin is 2 and the pitch 14. Offset 20 is 18 inside, giving index 1 with
    // remainder 4, a hit; offset 15 is 13 inside, and remainder 13 lies in the gap after the
    // 12-pixel cell.
    if (index >= count || inside % Pitch(size) >= size + 4)
        return -1;
    return index;
}

constexpr int kGridColumns = 16;
constexpr int kGridRows = 4;

}  // namespace

// Later members are computed from earlier ones, and C++ initialises them in the order the class
// declares them: the edges, w and h must be declared before cx and cy, and t before rx and ry. A
// 16 by 32 cell gives t 2, d 4, rx 6 and ry 14. The absolute values keep thicknesses from going
// negative when a cell's edges are swapped.
LineDrawGlyph::LineDrawGlyph(const GlyphRect &cell)
    : left(cell.left), top(cell.top), right(cell.right), bottom(cell.bottom),
      w(cell.right - cell.left), h(cell.bottom - cell.top), cx(left + w / 2), cy(top + h / 2),
      t(std::abs(w) / 8), d(std::abs(w) / 4), rx(std::abs(w) / 2 - t), ry(std::abs(h) / 2 - t)
{
}

void LineDraw_FillCell(GlyphSink &sink, const GlyphRect &cell)
{
    sink.FillCell(cell);
}

void LineDraw_DrawChar(GlyphSink &sink, unsigned char code, const GlyphRect &cell, bool opaque)
{
    // Text codes go straight to the sink and return before the fill, so opaque has no effect on
    // them.
    if (IsPlainText(code)) {
        sink.Char(code, {cell.left, cell.top});
        return;
    }
    if (opaque)
        LineDraw_FillCell(sink, cell);
    // The remaining codes below the glyph range have no picture: they leave a blank cell when
    // opaque and nothing at all otherwise.
    if (code < LineDraw_FirstGlyph)
        return;
    const LineDrawGlyph glyph(cell);
    if (code >= LineDraw_FirstSquare) {
        DrawSquare(sink, glyph);
        return;
    }
    // The squares were handled above, which keeps the index inside the table as long as
    // LineDraw_FirstSquare is at most 64 above LineDraw_FirstGlyph.
    const GlyphDef &def = kGlyphs[code - LineDraw_FirstGlyph];
    for (int i = 0; i < def.count; ++i)
        DrawStroke(sink, glyph, def.strokes[i]);
}

void LineDraw_DrawText(GlyphSink &sink, const unsigned char *bytes, std::size_t count,
                       const GlyphRect &first_cell, bool opaque)
{
    const int width = first_cell.right - first_cell.left;
    // Set once, as all cells of the run are equally wide; 16 pixels give a stroke of 2.
    // LineDraw_DrawChar doesn't set it, so whoever calls that directly must do so first.
    sink.SetStrokeWidth(width / 8);
    GlyphRect cell = first_cell;
    for (std::size_t i = 0; i < count; ++i) {
        LineDraw_DrawChar(sink, bytes[i], cell, opaque);
        // Cells follow each other without a gap, so a stroke ending at one cell's right edge meets
        // the one starting at the next cell's left edge.
        cell.left += width;
        cell.right += width;
    }
}

GlyphSize LineDraw_GridSize(int cw, int ch)
{
    // The constants 64 and 16 are the 4 extra pixels of each cell, over 16 columns and 4 rows.
    // Vertically there are two margins and three gaps, hence 5 quarters: a character height of 16
    // gives 64 + 20 + 16 = 100.
    return {kGridColumns * cw + 18 * Quarter(cw) + 64, kGridRows * ch + 5 * Quarter(ch) + 16};
}

GlyphRect LineDraw_GridCell(GlyphPoint origin, int cw, int ch, int column, int row)
{
    // The inverse of GridIndex, apart from the origin; a change to the spacing in one has to be
    // made in the other.
    const int left = origin.x + Quarter(cw) + column * Pitch(cw);
    const int top = origin.y + Quarter(ch) + row * Pitch(ch);
    return {left, top, left + cw + 4, top + ch + 4};
}

void LineDraw_DrawGrid(GlyphSink &sink, GlyphPoint origin, int cw, int ch, unsigned char code)
{
    sink.SetStrokeWidth((cw + 4) / 8);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const int cell_code = LineDraw_FirstGlyph + kGridColumns * row + column;
            // Code 0 draws the whole grid; another code redraws just its own cell, and one outside
            // the grid draws nothing.
            if (code != 0 && code != cell_code)
                continue;
            const GlyphRect cell = LineDraw_GridCell(origin, cw, ch, column, row);
            sink.FillCell(cell);
            sink.Frame(cell);
            // Taking 2 pixels off each side of the enlarged cell leaves exactly cw by ch, and
            // keeps the glyph clear of the frame. The cell is already filled, so the glyph is
            // drawn without its own background.
            const GlyphRect inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
            LineDraw_DrawChar(sink, static_cast<unsigned char>(cell_code), inner, false);
        }
    }
}

unsigned char LineDraw_HitTest(GlyphPoint at, int cw, int ch)
{
    // The point is relative to the grid's origin, since no origin is subtracted here.
    const int column = GridIndex(at.x, cw, kGridColumns);
    const int row = GridIndex(at.y, ch, kGridRows);
    // Margins, gaps and points beyond the grid give 0. LineDraw_DrawGrid takes 0 to mean all
    // cells, so a miss should be sorted out before the result is passed on to redraw one cell.
    if (column < 0 || row < 0)
        return 0;
    // Codes run row by row, as in the drawing loop: row 1, column 0 is 16 above
    // LineDraw_FirstGlyph.
    return static_cast<unsigned char>(LineDraw_FirstGlyph + kGridColumns * row + column);
}
