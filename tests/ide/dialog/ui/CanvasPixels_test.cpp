// Pictures copied straight onto a device's pixels must give, to the last bit, what drawing
// them through the device gives: over every level of transparency, cut by the area, the
// device's clipping and the image's edges, and with the device's origin moved.
#include "dialog/ui/CanvasPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>

namespace {

const wxSize kCanvasSize(90, 70);
const wxSize kLevelsSize(48, 36);

// Pixels of every kind a look has: wholly transparent, opaque, and every level between, in
// runs as an antialiased edge has them, over every colour.
wxBitmap PictureOfAllLevels()
{
    std::mt19937 random(7);
    wxImage image(kLevelsSize);
    image.InitAlpha();
    unsigned char *rgb = image.GetData();
    unsigned char *alpha = image.GetAlpha();
    for (int i = 0; i < kLevelsSize.x * kLevelsSize.y; ++i) {
        const int run = i % kLevelsSize.x / 6;
        alpha[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<unsigned char>(random());
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<unsigned char>(random());
    }
    return wxBitmap(image);
}

wxBitmap Background()
{
    std::mt19937 random(11);
    wxImage image(kCanvasSize);
    unsigned char *rgb = image.GetData();
    for (int i = 0; i < 3 * kCanvasSize.x * kCanvasSize.y; ++i)
        rgb[i] = static_cast<unsigned char>(random());
    return wxBitmap(image, 24);
}

struct Copy {
    const char *name;
    wxPoint at;
    wxRect area;
    std::vector<wxRect> clip;  // the device's clipping region; none when empty
    wxPoint origin;            // the device's origin
};

const Copy kCopies[] = {
    {"whole", {20, 16}, {0, 0, 90, 70}, {}, {}},
    {"cut by the area", {20, 16}, {30, 20, 25, 14}, {}, {}},
    {"past the left and top edges", {-20, -12}, {-40, -40, 200, 200}, {}, {}},
    {"past the right and bottom edges", {60, 50}, {0, 0, 200, 200}, {}, {}},
    {"clipped", {20, 16}, {0, 0, 90, 70}, {{25, 10, 30, 20}}, {}},
    {"clipped to two rectangles", {10, 10}, {0, 0, 90, 70}, {{0, 0, 30, 30}, {40, 25, 20, 40}}, {}},
    {"clipped and cut", {20, 16}, {30, 0, 90, 70}, {{25, 10, 30, 40}}, {}},
    {"origin moved", {20, 16}, {0, 0, 90, 70}, {{10, 10, 50, 30}}, {7, -5}},
};

// The canvas after the copy, made by the device or onto its pixels.
wxImage Copied(const wxBitmap &picture, const Copy &copy, bool onto_pixels)
{
    wxBitmap canvas = Background();
    {
        wxMemoryDC dc(canvas);
        dc.SetDeviceOrigin(copy.origin.x, copy.origin.y);
        if (!copy.clip.empty()) {
            wxRegion region;
            for (const wxRect &rect : copy.clip)
                region.Union(rect);
            dc.SetDeviceClippingRegion(region);
        }
        if (onto_pixels) {
            CanvasPixels pixels(dc);
            EXPECT_TRUE(pixels.IsOk());
            const PicturePixels of = PicturePixels::Of(picture);
            EXPECT_TRUE(of.IsOk());
            if (pixels.IsOk() && of.IsOk())
                pixels.Over(of, copy.at, copy.area);
        } else {
            wxDCClipper clipper(dc, copy.area);
            dc.DrawBitmap(picture, copy.at, true);
        }
    }
    return canvas.ConvertToImage();
}

TEST(CanvasPixelsTest, CopiesGiveWhatTheDeviceDraws)
{
    const wxBitmap picture = PictureOfAllLevels();
    for (const Copy &copy : kCopies) {
        SCOPED_TRACE(copy.name);
        const wxImage drawn = Copied(picture, copy, false);
        const wxImage copied = Copied(picture, copy, true);
        ASSERT_EQ(drawn.GetSize(), copied.GetSize());
        EXPECT_TRUE(std::equal(drawn.GetData(), drawn.GetData() + 3 * kCanvasSize.x * kCanvasSize.y,
                               copied.GetData()));
        EXPECT_FALSE(std::equal(drawn.GetData(),
                                drawn.GetData() + 3 * kCanvasSize.x * kCanvasSize.y,
                                Background().ConvertToImage().GetData()))
            << "the copy does not show";
    }
}

// A device that does not draw one to one is left to draw the copies itself.
TEST(CanvasPixelsTest, AScaledDeviceIsNotWrittenDirectly)
{
    wxBitmap canvas(kCanvasSize, 24);
    wxMemoryDC dc(canvas);
    EXPECT_TRUE(CanvasPixels(dc).IsOk());
    dc.SetUserScale(2, 2);
    EXPECT_FALSE(CanvasPixels(dc).IsOk());
}

}  // namespace
