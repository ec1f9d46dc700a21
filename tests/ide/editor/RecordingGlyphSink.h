// A GlyphSink that writes each operation down as a short line of text.
#pragma once

#include <string>
#include <vector>

#include "editor/LineDraw.h"

// Lets a test compare drawing with a list of expected strings: a letter for the operation, then
// its numbers in decimal.
class RecordingGlyphSink : public GlyphSink {
public:
    // In call order. Nothing here empties it, so a second drawing adds to the first.
    std::vector<std::string> ops;

    void SetStrokeWidth(int width) override { ops.push_back("W " + std::to_string(width)); }
    void Line(GlyphPoint from, GlyphPoint to) override
    {
        ops.push_back("L " + P(from) + " " + P(to));
    }
    void Quad(const GlyphPoint (&c)[4]) override
    {
        ops.push_back("Q " + P(c[0]) + " " + P(c[1]) + " " + P(c[2]) + " " + P(c[3]));
    }
    void Block(const GlyphRect &r) override { ops.push_back("B " + R(r)); }
    void Char(unsigned char code, GlyphPoint at) override
    {
        // The code is written as a number, so 'A' becomes "C 65".
        ops.push_back("C " + std::to_string(code) + " " + P(at));
    }
    void FillCell(const GlyphRect &r) override { ops.push_back("F " + R(r)); }
    void Frame(const GlyphRect &r) override { ops.push_back("R " + R(r)); }

private:
    static std::string P(GlyphPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string R(const GlyphRect &r)
    {
        // Left 0, top 0, right 8 and bottom 16 give "0,0 8,16".
        return P({r.left, r.top}) + " " + P({r.right, r.bottom});
    }
};
