// Copies of pictures onto a device's pixels without the device's drawing. A copy through
// wxDC::DrawBitmap costs about as much in its fixed part (the toolkit's and cairo's pattern,
// clip and state for each copy) as in blending its pixels, and a dialog may copy ten thousand
// control looks in one paint. Where the device is a cairo image in memory drawn one to one,
// the copy blends the picture's pixels straight into it, exactly as cairo's OVER blends them;
// elsewhere the caller draws through the device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;
struct _cairo_surface;

// A picture's pixels as its bitmap holds them (premultiplied ARGB, a 32-bit word each),
// shared with the bitmap: a picture is never drawn on once it is made.
class PicturePixels {
public:
    // None where the bitmap does not keep such pixels.
    static PicturePixels Of(const wxBitmap &bitmap);
    bool IsOk() const { return m_data != nullptr; }

private:
    friend class CanvasPixels;
    struct Data;
    std::shared_ptr<const Data> m_data;
};

// The pixels of a device that a paint copies pictures onto; none (IsOk() false) where the
// device is not a cairo image in memory drawn one to one with the OVER operator. The device
// keeps its clipping while the copies are made.
class CanvasPixels {
public:
    explicit CanvasPixels(wxDC &dc);
    bool IsOk() const { return m_target != nullptr; }
    // Blends the picture, its top left corner at the logical point, over the canvas within the
    // logical area and the device's clipping.
    void Over(const PicturePixels &picture, const wxPoint &at, const wxRect &area);

private:
    void OverRect(const PicturePixels &picture, const wxPoint &at, const wxRect &rect);

    _cairo_surface *m_target = nullptr;
    wxPoint m_offset;            // from logical to pixel coordinates
    std::vector<wxRect> m_clip;  // the device's clipping, in pixels, within the image
};
