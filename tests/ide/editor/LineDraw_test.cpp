/*
 * Checks the drawing of line characters by letting the code paint into a sink that records its
 * calls as short strings, such as "L x1,y1 x2,y2" for a line. Small helpers build the same strings
 * for the strokes of one fixed cell, and a table combines them into the expected picture of codes
 * 160 to 223. Because the recordings are compared as lists, the order of the strokes counts as
 * much as their places. The later tests cover runs of text and the grid of all 64 glyphs: its
 * size, its cells, finding a code from a point, and drawing.
 */
#include "editor/LineDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "RecordingGlyphSink.h"

namespace {

using Ops = std::vector<std::string>;

// The cell the glyph table is checked in: w 16, h 24, so cx 18, cy 32, t 2, d 4, rx 6, ry 10.
constexpr GlyphRect kCell{10, 20, 26, 44};

std::string Pt(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

Ops Light(int x1, int y1, int x2, int y2)
{
    return {"L " + Pt(x1, y1) + " " + Pt(x2, y2)};
}

// A heavy stroke is a filled four-cornered shape reaching t = 2 to both sides of its axis. The
// corners go down the left side and up the right, and must be listed in that order to match the
// recording. The fixed 2 ties this helper to kCell.
Ops HeavyV(int x, int y1, int y2)
{
    return {"Q " + Pt(x - 2, y1) + " " + Pt(x - 2, y2) + " " + Pt(x + 2, y2) + " " + Pt(x + 2, y1)};
}

// Here the corners run along the top edge first and back along the bottom, the opposite way round
// from HeavyV.
Ops HeavyH(int y, int x1, int x2)
{
    return {"Q " + Pt(x1, y - 2) + " " + Pt(x2, y - 2) + " " + Pt(x2, y + 2) + " " + Pt(x1, y + 2)};
}

// Two light lines, d = 4 to each side of the axis, left one first: for x = 18 they stand at 14 and
// 22.
Ops DoubleV(int x, int y1, int y2)
{
    return {Light(x - 4, y1, x - 4, y2)[0], Light(x + 4, y1, x + 4, y2)[0]};
}

Ops DoubleH(int y, int x1, int x2)
{
    return {Light(x1, y - 4, x2, y - 4)[0], Light(x1, y + 4, x2, y + 4)[0]};
}

Ops Block(int l, int t, int r, int b)
{
    return {"B " + Pt(l, t) + " " + Pt(r, b)};
}

// Keeps the order of its parts, so a table entry also states which stroke is drawn first.
Ops Join(std::initializer_list<Ops> parts)
{
    Ops all;
    for (const Ops &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Full light strokes through the centre of kCell at 18,32, from edge to edge.
const Ops kLV = Light(18, 20, 18, 44);
const Ops kLH = Light(10, 32, 26, 32);

// Written from the glyph table: full strokes run edge to edge through the centre.
const std::map<int, Ops> &ExpectedGlyphs()
{
    static const std::map<int, Ops> table = {
        {160, {}},
        {161, Join({HeavyV(18, 20, 44), Light(18, 32, 26, 32)})},
        {162, Join({HeavyV(18, 20, 44), Light(10, 32, 18, 32)})},
        {163, Join({HeavyH(32, 10, 26), Light(18, 34, 18, 44)})},
        {164, Join({HeavyH(32, 10, 26), Light(18, 20, 18, 30)})},
        {165, Join({DoubleV(18, 20, 44), Light(22, 32, 26, 32)})},
        {166, Join({DoubleV(18, 20, 44), Light(10, 32, 14, 32)})},
        {167, Join({DoubleH(32, 10, 26), Light(18, 36, 18, 44)})},
        {168, Join({DoubleH(32, 10, 26), Light(18, 20, 18, 28)})},
        {169, DoubleV(18, 20, 44)},
        {170, Join({HeavyV(18, 20, 44), kLH})},
        {171, Join({HeavyH(32, 10, 26), kLV})},
        {172, kLH},
        {173, Join({Light(18, 20, 18, 43), Light(18, 43, 26, 43)})},
        {174, kLV},
        {175, Join({kLV, kLH})},
        {176, Join({HeavyV(18, 20, 44), HeavyH(32, 10, 26)})},
        {177, Join({HeavyV(18, 20, 44), HeavyH(32, 18, 26)})},
        {178, Join({HeavyV(18, 20, 44), HeavyH(32, 10, 18)})},
        {179, Join({HeavyH(32, 10, 26), HeavyV(18, 32, 44)})},
        {180, Join({HeavyH(32, 10, 26), HeavyV(18, 20, 32)})},
        {181, Join({kLV, Light(18, 32, 26, 32)})},
        {182, Join({kLV, Light(10, 32, 18, 32)})},
        {183, Join({kLH, Light(18, 32, 18, 44)})},
        {184, Join({kLH, Light(18, 20, 18, 32)})},
        {185, DoubleH(32, 10, 26)},
        {186, HeavyV(18, 20, 44)},
        {187, HeavyH(32, 10, 26)},
        {188, Join({DoubleV(18, 20, 44), kLH})},
        {189, Join({kLV, Light(18, 20, 26, 20)})},
        {190, Join({kLV, DoubleH(32, 10, 26)})},
        {191, Join({DoubleV(18, 20, 44), DoubleH(32, 10, 26)})},
        {192, Join({kLV, DoubleH(32, 18, 26)})},
        {193, Join({HeavyV(18, 20, 34), HeavyH(32, 16, 26)})},
        {194, Join({HeavyV(18, 20, 44), HeavyH(32, 10, 18), Light(18, 32, 26, 32)})},
        {195, Block(10, 20, 26, 44)},
        {196, Block(10, 20, 18, 44)},
        {197, Block(10, 20, 14, 44)},
        {198, Join({Light(18, 20, 18, 32), Light(18, 32, 26, 32)})},
        {199, Join({Light(18, 20, 18, 32), Light(10, 32, 18, 32)})},
        {200, Join({Light(10, 32, 18, 32), Light(18, 32, 18, 44)})},
        {201, Join({kLV, Light(10, 20, 18, 20), Light(10, 40, 18, 40)})},
        {202, Join({kLH, Light(19, 32, 19, 40)})},
        {203, Join({kLH, Light(25, 32, 25, 40), Light(13, 32, 13, 40)})},
        {204, Join({kLH, Light(25, 32, 25, 40), Light(18, 32, 18, 40), Light(12, 32, 12, 40)})},
        {205, Join({HeavyH(32, 10, 26), HeavyV(18, 20, 32), Light(18, 32, 18, 44)})},
        {206, Join({HeavyH(32, 10, 26), HeavyV(18, 32, 44), Light(18, 20, 18, 32)})},
        {207, Join({kLV, Light(10, 20, 18, 20), Light(10, 30, 18, 30), Light(10, 40, 18, 40)})},
        {208, Join({Light(18, 20, 18, 43), Light(10, 43, 18, 43)})},
        {209, Join({HeavyV(18, 30, 44), HeavyH(32, 16, 26)})},
        {210, Join({Light(18, 32, 26, 32), Light(18, 32, 18, 44)})},
        {211, Join({HeavyV(18, 20, 34), HeavyH(32, 10, 20)})},
        {212, Join({Light(10, 32, 18, 32), Light(18, 32, 18, 44)})},
        {213, Join({kLV, Light(10, 31, 18, 31)})},
        {214, Join({HeavyV(18, 20, 44), HeavyH(32, 18, 26), Light(10, 32, 18, 32)})},
        {215, Join({HeavyH(32, 10, 20), HeavyV(18, 30, 44)})},
        {216, Block(10, 30, 26, 44)},
        {217, Join({kLV, Light(10, 20, 18, 20)})},
        {218, Block(10, 36, 26, 44)},
        {219, Join({kLV, DoubleH(32, 10, 18)})},
        {220, Join({Light(10, 32, 14, 32), Light(22, 32, 26, 32)})},
        {221, Join({kLH, DoubleV(18, 20, 32)})},
        {222, Light(14, 32, 22, 32)},
        {223, Join({kLH, DoubleV(18, 32, 44)})},
    };
    return table;
}

// Uses a new sink for each call, so nothing carries over between glyphs. A single character
// records no "W" entry; that comes with LineDraw_DrawText.
Ops Draw(unsigned char code, const GlyphRect &cell, bool opaque)
{
    RecordingGlyphSink sink;
    LineDraw_DrawChar(sink, code, cell, opaque);
    return sink.ops;
}

TEST(LineDraw, EveryGlyphDrawsTheStrokesOfItsTable)
{
    // Codes 160 to 223 make 64 entries. A code typed twice would be dropped silently by the map,
    // and this count would notice it.
    ASSERT_EQ(ExpectedGlyphs().size(), 64u);
    for (const auto &[code, expected] : ExpectedGlyphs())
        EXPECT_EQ(Draw(static_cast<unsigned char>(code), kCell, false), expected) << code;
}

TEST(LineDraw, GlyphMetricsDeriveFromTheCellWidth)
{
    // Half the width of kCell halves the strokes: t goes from 2 to 1 and d from 4 to 2. The heavy
    // line below then spans 4 - 1 = 3 to 4 + 1 = 5.
    const LineDrawGlyph small({0, 0, 8, 16});
    EXPECT_EQ(small.t, 1);
    EXPECT_EQ(small.d, 2);
    EXPECT_EQ(small.cx, 4);
    EXPECT_EQ(small.cy, 8);
    EXPECT_EQ(small.ry, 7);
    RecordingGlyphSink sink;
    const unsigned char heavy = 186;
    LineDraw_DrawText(sink, &heavy, 1, {0, 0, 8, 16}, false);
    EXPECT_EQ(sink.ops, (Ops{"W 1", "Q 3,0 3,16 5,16 5,0"}));
}

TEST(LineDraw, ARunDrawsTextBackgroundAndGlyphsInConsecutiveCells)
{
    RecordingGlyphSink sink;
    // One code of each kind: 65 goes to the sink as a character, 0x80 has no strokes and leaves
    // just its background, and 172 gets background and line. The cells start at 0, 16 and 32.
    const unsigned char run[] = {65, 0x80, 172};
    LineDraw_DrawText(sink, run, 3, {0, 0, 16, 24}, true);
    EXPECT_EQ(sink.ops, (Ops{"W 2", "C 65 0,0", "F 16,0 32,24", "F 32,0 48,24", "L 32,12 48,12"}));
}

TEST(LineDraw, ATransparentRunFillsNothing)
{
    RecordingGlyphSink sink;
    // Codes without a glyph still take up a cell, which is why the line of 172 starts at 16.
    const unsigned char run[] = {0x80, 172, 31};
    LineDraw_DrawText(sink, run, 3, {0, 0, 16, 24}, false);
    EXPECT_EQ(sink.ops, (Ops{"W 2", "L 16,12 32,12"}));
}

TEST(LineDraw, CodesFrom224DrawOneSquare)
{
    // The square reaches 4 to each side of the centre 18,32, and its open path starts at the upper
    // left and goes down first.
    const Ops square = {"L 14,28 14,36", "L 14,36 22,36", "L 22,36 22,28", "L 22,28 14,28"};
    for (int code = 224; code <= 255; ++code)
        EXPECT_EQ(Draw(static_cast<unsigned char>(code), kCell, false), square) << code;
    EXPECT_EQ(Draw(200, kCell, false), Draw(212, kCell, false));
}

TEST(LineDraw, GridSizeAndCellsFollowTheQuarterCellSpacing)
{
    // With an 8 x 16 font the spacing is 2 across and 4 down. Cells are the font's size plus twice
    // the horizontal 2 and once the vertical 4, so 12 x 20, and repeat every 14 and 24. The width
    // is 16 * 12 + 18 * 2 = 228 and the height 4 * 20 + 5 * 4 = 100.
    const GlyphSize size = LineDraw_GridSize(8, 16);
    EXPECT_EQ(size.width, 16 * 8 + 18 * 2 + 64);
    EXPECT_EQ(size.height, 4 * 16 + 5 * 4 + 16);
    const GlyphRect last = LineDraw_GridCell({0, 0}, 8, 16, 15, 3);
    EXPECT_EQ(last.left, 2 + 15 * 14);
    EXPECT_EQ(last.top, 4 + 3 * 24);
    EXPECT_EQ(last.right - last.left, 12);
    EXPECT_LE(last.right, size.width);
    EXPECT_LE(last.bottom, size.height);
}

TEST(LineDraw, HitTestFindsCellsAndNothingInMarginsOrGaps)
{
    // A hit gives 160 + 16 * row + column, so the last cell is 160 + 48 + 15 = 223, and 0 means no
    // cell. The first cell covers x from 2 to 13: its right edge, 14, already belongs to the gap.
    struct Case {
        GlyphPoint at;
        int code;
    } const cases[] = {
        {{0, 10}, 0},     // left margin
        {{5, 0}, 0},      // top margin
        {{2, 4}, 160},    // first cell's corner
        {{13, 19}, 160},  // first cell's far corner
        {{14, 10}, 0},    // gap between the first two columns
        {{16, 10}, 161},  // second column
        {{5, 25}, 0},     // gap between the first two rows
        {{5, 29}, 176},   // second row
        {{2 + 15 * 14, 4 + 3 * 24}, 223},
        {{2 + 16 * 14, 10}, 0},  // beyond the last column
        {{5, 4 + 4 * 24}, 0},    // beyond the last row
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineDraw_HitTest(c.at, 8, 16), c.code) << c.at.x << "," << c.at.y;
}

TEST(LineDraw, GridDrawsOneCellOrAll)
{
    RecordingGlyphSink one;
    LineDraw_DrawGrid(one, {100, 50}, 8, 16, 172);
    // Code 172 is row 0, column 12: framed, then its line in the cell shrunk by 2.
    EXPECT_EQ(one.ops, (Ops{"W 1", "F 270,54 282,74", "R 270,54 282,74", "L 272,64 280,64"}));
    RecordingGlyphSink all;
    // Code 0 asks for the whole grid; one "R" frame per cell makes 64.
    LineDraw_DrawGrid(all, {0, 0}, 8, 16, 0);
    EXPECT_EQ(std::count_if(all.ops.begin(), all.ops.end(),
                            [](const std::string &op) { return op[0] == 'R'; }),
              64);
}

}  // namespace
