// Line-draw glyphs on a wxDC: the editor's window, the printer and off-screen bitmaps.
#pragma once

#include <cstddef>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "editor/LineDraw.h"

class wxDC;

// Draws in the glyph colour with butt-capped pens and without anti-aliasing; the context's
// pen, brush and anti-aliasing come back when the sink goes.
class DcGlyphSink : public GlyphSink {
public:
    DcGlyphSink(wxDC &dc, const wxColour &glyph, const wxColour &background);
    ~DcGlyphSink() override;
    DcGlyphSink(const DcGlyphSink &) = delete;
    DcGlyphSink &operator=(const DcGlyphSink &) = delete;

    void SetStrokeWidth(int width) override;
    void Line(GlyphPoint from, GlyphPoint to) override;
    void Quad(const GlyphPoint (&corners)[4]) override;
    void Block(const GlyphRect &rect) override;
    void Char(unsigned char code, GlyphPoint at) override;
    void FillCell(const GlyphRect &rect) override;
    void Frame(const GlyphRect &rect) override;

private:
    void SelectStroke();

    wxDC &m_dc;
    wxColour m_glyph;
    wxColour m_background;
    wxPen m_pen;
    wxPen m_oldPen;
    wxBrush m_oldBrush;
    wxColour m_oldText;
    wxAntialiasMode m_oldAntialias = wxANTIALIAS_DEFAULT;
};

GlyphRect ToGlyphRect(const wxRect &rect);

// A run of character-set-1 bytes from the first cell rightwards.
void LineDraw_DrawText(wxDC &dc, const unsigned char *bytes, std::size_t count,
                       const wxRect &first_cell, const wxColour &glyph, const wxColour &background,
                       bool opaque);
