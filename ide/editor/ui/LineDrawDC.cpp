/*
 * Draws line-draw characters on a wxDC through a DcGlyphSink that lives for one call. The sink
 * saves the DC's pen, brush, text colour and antialiasing on construction and restores them on
 * destruction. In between, the glyph's pen and brush stay selected, and a method that changes them
 * calls SelectStroke before it returns.
 */
#include "editor/ui/LineDrawDC.h"

#include <algorithm>

#include <wx/dc.h>

DcGlyphSink::DcGlyphSink(wxDC &dc, const wxColour &glyph, const wxColour &background)
    : m_dc(dc), m_glyph(glyph), m_background(background), m_pen(glyph, 1, wxPENSTYLE_SOLID),
      m_oldPen(dc.GetPen()), m_oldBrush(dc.GetBrush()), m_oldText(dc.GetTextForeground())
{
    // Butt caps end a stroke at its end points; round ones would carry thick lines beyond them.
    m_pen.SetCap(wxCAP_BUTT);
    if (wxGraphicsContext *gc = m_dc.GetGraphicsContext()) {
        m_oldAntialias = gc->GetAntialiasMode();
        // Without antialiasing the strokes have hard edges, so lines of neighbouring cells meet
        // without a blurred seam.
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    SelectStroke();
}

DcGlyphSink::~DcGlyphSink()
{
    if (wxGraphicsContext *gc = m_dc.GetGraphicsContext())
        gc->SetAntialiasMode(m_oldAntialias);
    m_dc.SetPen(m_oldPen);
    m_dc.SetBrush(m_oldBrush);
    m_dc.SetTextForeground(m_oldText);
}

void DcGlyphSink::SelectStroke()
{
    m_dc.SetPen(m_pen);
    m_dc.SetBrush(wxBrush(m_glyph, wxBRUSHSTYLE_SOLID));
}

void DcGlyphSink::SetStrokeWidth(int width)
{
    // A zero-width pen is the thinnest line the device draws.
    m_pen.SetWidth(std::max(width, 1));
    SelectStroke();
}

void DcGlyphSink::Line(GlyphPoint from, GlyphPoint to)
{
    m_dc.DrawLine(from.x, from.y, to.x, to.y);
}

void DcGlyphSink::Quad(const GlyphPoint (&corners)[4])
{
    wxPoint points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = wxPoint(corners[i].x, corners[i].y);
    m_dc.DrawPolygon(4, points);
}

void DcGlyphSink::Block(const GlyphRect &rect)
{
    // The right and bottom edges lie just outside the rectangle: left 8 and right 16 make it 8
    // wide.
    m_dc.DrawRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void DcGlyphSink::Char(unsigned char code, GlyphPoint at)
{
    m_dc.SetTextForeground(m_glyph);
    m_dc.DrawText(wxString(wxUniChar(code)), at.x, at.y);
}

void DcGlyphSink::FillCell(const GlyphRect &rect)
{
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(m_background, wxBRUSHSTYLE_SOLID));
    Block(rect);
    SelectStroke();
}

void DcGlyphSink::Frame(const GlyphRect &rect)
{
    // A fresh pen keeps the frame one pixel wide whatever SetStrokeWidth has set; SelectStroke
    // then brings the stroke pen back.
    m_dc.SetPen(wxPen(m_glyph, 1, wxPENSTYLE_SOLID));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    Block(rect);
    SelectStroke();
}

GlyphRect ToGlyphRect(const wxRect &rect)
{
    // wxRect's own GetRight gives the last pixel inside, so the edges are added up instead: left 8
    // and width 8 give 16, not 15.
    return {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
            rect.GetTop() + rect.GetHeight()};
}

void LineDraw_DrawText(wxDC &dc, const unsigned char *bytes, std::size_t count,
                       const wxRect &first_cell, const wxColour &glyph, const wxColour &background,
                       bool opaque)
{
    DcGlyphSink sink(dc, glyph, background);
    LineDraw_DrawText(sink, bytes, count, ToGlyphRect(first_cell), opaque);
}
