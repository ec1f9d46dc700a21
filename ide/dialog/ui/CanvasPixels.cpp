/*
 * Blends premultiplied 32-bit pictures straight into the memory of the cairo image a wxDC draws
 * on. PicturePixels::Of splits a bitmap's rows once into spans, so that later copies move opaque
 * runs whole and do arithmetic only on mixing ones. The CanvasPixels constructor checks whether
 * the device's state allows direct writes and, if so, records the target, the offset to pixels and
 * the clip rectangles. Over cuts the picture to the area and each clip rectangle, and OverRect
 * walks the spans of what is left. Over tests neither object, so both must be IsOk() first.
 */
#include "dialog/ui/CanvasPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/graphics.h>

// The picture's rows as spans of pixels that cover the canvas or mix with it; the wholly
// transparent pixels between them leave the canvas as it was.
struct PicturePixels::Data {
    struct Span {
        int x;
        int width;
        bool opaque;
    };

    explicit Data(cairo_surface_t *surface);
    ~Data() { cairo_surface_destroy(surface); }
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;

    const std::uint32_t *RowAt(int y) const
    {
        return reinterpret_cast<const std::uint32_t *>(cairo_image_surface_get_data(surface) +
                                                       std::ptrdiff_t(y) * stride);
    }

    // Must stay declared before the sizes below, whose initialisers read it in declaration order.
    cairo_surface_t *surface;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<Span> spans;
    std::vector<std::size_t> rows;  // the first span of each row, and the end of the last
};

namespace {

constexpr std::uint32_t kAlpha = 0xFF000000;
constexpr std::uint32_t kEvenBytes = 0x00FF00FF;

// x * a / 255 for the two bytes in the even places of x, rounded as cairo's pixel library
// rounds them.
std::uint32_t TimesAlpha(std::uint32_t x, std::uint32_t a)
{
    // Each byte has 16 bits of room: 255 * 255 + 128 = 65153 still fits, so neither product
    // carries into the other. For a byte of 200 and an a of 128, t is 25728 and the result is
    // (25728 + 100) >> 8 = 100.
    const std::uint32_t t = (x & kEvenBytes) * a + 0x00800080;
    return ((t + ((t >> 8) & kEvenBytes)) >> 8) & kEvenBytes;
}

// The sum of the two bytes in the even places of x and y, each at most 255.
std::uint32_t AddSaturated(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t t = x + y;
    // A sum above 255 sets bit 8 of its half, which turns 0x100 into 0xFF and forces the byte to
    // 255, as for 200 + 100 = 0x12C. Otherwise the 0x100 is masked away.
    return (t | (0x01000100 - ((t >> 8) & kEvenBytes))) & kEvenBytes;
}

// The premultiplied pixel s over d: s + d * (255 - alpha of s) / 255 in each byte.
std::uint32_t Over(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t rest = 255 - (s >> 24);
    return AddSaturated(TimesAlpha(d, rest), s & kEvenBytes) |
           AddSaturated(TimesAlpha(d >> 8, rest), (s >> 8) & kEvenBytes) << 8;
}

void BlendRow(const std::uint32_t *from, std::uint32_t *to, int count)
{
    for (int x = 0; x < count; ++x)
        to[x] = Over(from[x], to[x]);
}

bool IsWhole(double value)
{
    return value == std::floor(value);
}

// The cairo context the device draws with, or none.
cairo_t *CairoOf(wxDC &dc)
{
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    // The native context is a cairo_t only under the cairo renderer, so the cast below depends on
    // this test.
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t *>(gc->GetNativeContext());
}

bool IsImage(cairo_surface_t *surface)
{
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    double sx = 0, sy = 0;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) && sx == 1 && sy == 1;
}

}  // namespace

// The reference keeps the pixels alive after Of destroys its context; the destructor drops it.
PicturePixels::Data::Data(cairo_surface_t *picture) : surface(cairo_surface_reference(picture))
{
    // A pixel's kind: wholly transparent, opaque, or mixing.
    const auto kind = [](std::uint32_t p) { return !p ? 0 : (p & kAlpha) == kAlpha ? 1 : 2; };
    for (int y = 0; y < height; ++y) {
        // A row of transparent, opaque, opaque and half-transparent pixels adds the spans {1, 2,
        // true} and {3, 1, false}; a wholly transparent row adds none, so its index equals the
        // next row's.
        rows.push_back(spans.size());
        const std::uint32_t *row = RowAt(y);
        for (int x = 0; x < width;) {
            const int k = kind(row[x]);
            const int end = int(
                std::find_if(row + x, row + width, [&](std::uint32_t p) { return kind(p) != k; }) -
                row);
            if (k)
                spans.push_back({x, end - x, k == 1});
            x = end;
        }
    }
    rows.push_back(spans.size());
}

PicturePixels PicturePixels::Of(const wxBitmap &bitmap)
{
    PicturePixels pixels;
    if (!bitmap.IsOk() || bitmap.GetScaleFactor() != 1)
        return pixels;
    cairo_t *cr = bitmap.CairoCreate();
    cairo_surface_t *surface = cairo_get_target(cr);
    // RGB24 is refused here, though a canvas may have it: its top byte is undefined, and the spans
    // are built from alpha.
    if (IsImage(surface) && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(surface);
        pixels.m_data = std::make_shared<const Data>(surface);
    }
    cairo_destroy(cr);
    return pixels;
}

CanvasPixels::CanvasPixels(wxDC &dc)
{
    cairo_t *cr = dc.GetLayoutDirection() == wxLayout_RightToLeft ? nullptr : CairoOf(dc);
    if (!cr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return;
    // Inside a pushed group the drawing goes to the group's surface, which has its own device
    // offset.
    cairo_surface_t *target = cairo_get_group_target(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (!IsImage(target) || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
        !IsWhole(m.x0 + dx) || !IsWhole(m.y0 + dy))
        return;
    cairo_rectangle_list_t *clip = cairo_copy_clip_rectangle_list(cr);
    const auto whole = [](const cairo_rectangle_t &r) {
        return IsWhole(r.x) && IsWhole(r.y) && IsWhole(r.width) && IsWhole(r.height);
    };
    // A clip that cannot be given as rectangles has an error status and leaves IsOk() false. An
    // empty list passes, and Over then blends nothing.
    if (clip->status == CAIRO_STATUS_SUCCESS &&
        std::all_of(clip->rectangles, clip->rectangles + clip->num_rectangles, whole)) {
        m_offset = wxPoint(int(m.x0 + dx), int(m.y0 + dy));
        const wxRect image(0, 0, cairo_image_surface_get_width(target),
                           cairo_image_surface_get_height(target));
        for (int i = 0; i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t &r = clip->rectangles[i];
            const wxRect rect(int(r.x) + m_offset.x, int(r.y) + m_offset.y, int(r.width),
                              int(r.height));
            // The writes in OverRect have no bounds check of their own; cutting to the image here
            // keeps them inside its memory.
            if (!rect.Intersect(image).IsEmpty())
                m_clip.push_back(rect.Intersect(image));
        }
        m_target = target;
    }
    cairo_rectangle_list_destroy(clip);
}

void CanvasPixels::Over(const PicturePixels &picture, const wxPoint &at, const wxRect &area)
{
    const wxRect placed(at + m_offset, wxSize(picture.m_data->width, picture.m_data->height));
    const wxRect bounds = placed.Intersect(wxRect(area.GetPosition() + m_offset, area.GetSize()));
    if (bounds.IsEmpty())
        return;
    // Cairo must finish pending drawing before the pixels are touched, and be told afterwards that
    // they changed.
    cairo_surface_flush(m_target);
    for (const wxRect &clip : m_clip)
        OverRect(picture, at + m_offset, bounds.Intersect(clip));
    cairo_surface_mark_dirty_rectangle(m_target, bounds.x, bounds.y, bounds.width, bounds.height);
}

// Blends the part of the picture, placed at the pixel, in the rectangle of pixels.
void CanvasPixels::OverRect(const PicturePixels &picture, const wxPoint &at, const wxRect &rect)
{
    if (rect.IsEmpty())
        return;
    const PicturePixels::Data &data = *picture.m_data;
    unsigned char *image = cairo_image_surface_get_data(m_target);
    const int stride = cairo_image_surface_get_stride(m_target);
    // Columns count from the picture's left edge: an at.x of 10 and a rect from 12, 5 wide, give
    // left 2 and right 7.
    const int left = rect.x - at.x, right = left + rect.width;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint32_t *from = data.RowAt(y - at.y);
        auto *to = reinterpret_cast<std::uint32_t *>(image + std::ptrdiff_t(y) * stride) + at.x;
        const auto *span = data.spans.data() + data.rows[y - at.y];
        const auto *end = data.spans.data() + data.rows[y - at.y + 1];
        // A row's spans run left to right, so the first one starting at or past right ends the
        // row.
        for (; span != end && span->x < right; ++span) {
            const int x = std::max(span->x, left);
            const int count = std::min(span->x + span->width, right) - x;
            if (count <= 0)
                continue;
            if (span->opaque)
                std::memcpy(to + x, from + x, sizeof(std::uint32_t) * count);
            else
                BlendRow(from + x, to + x, count);
        }
    }
}
