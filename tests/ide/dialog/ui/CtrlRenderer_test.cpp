// The controls of a dialog drawn with and without the cache of their looks: a control copied
// from the cache must look as drawn directly over the same background, and a control whose
// look changed must not be drawn from the old look.
#include "dialog/ui/CtrlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

constexpr std::uint32_t kDisabled = 0x08000000;
const wxSize kPicture(140, 60);
constexpr DlgRect kPlace{12, 10, 112, 36};

struct Look {
    const char *name;
    const char *wndclass;
    std::uint32_t style;
    int check;
    const char *text;
};

// Every kind the renderer draws, with a native face or without.
const Look kLooks[] = {
    {"push button", "BUTTON", 0x00, 0, "OK"},
    {"default button", "BUTTON", 0x01, 0, "Cancel"},
    {"disabled button", "BUTTON", 0x00 | kDisabled, 0, "Off"},
    {"check box", "BUTTON", 0x03, 1, "Checked"},
    {"indeterminate check box", "BUTTON", 0x05, 2, "Maybe"},
    {"radio button", "BUTTON", 0x09, 1, "Radio"},
    {"disabled radio button", "BUTTON", 0x04 | kDisabled, 0, "Radio"},
    {"group box", "BUTTON", 0x07, 0, "Group"},
    {"static text", "STATIC", 0x01, 0, "Centred"},
    {"edit", "EDIT", 0x02, 0, "right"},
    {"list box", "LISTBOX", 0, 0, ""},
    {"drop-down combo box", "COMBOBOX", 0x02, 0, "Pick"},
    {"simple combo box", "COMBOBOX", 0x01, 0, "Type"},
    {"unknown class", "SCROLLBAR", 0, 0, ""},
};

DlgControlRecipe RecipeOf(const Look &look, const DlgRect &rect = kPlace)
{
    DlgControlRecipe recipe;
    recipe.wndclass = look.wndclass;
    recipe.style = look.style;
    recipe.check = look.check;
    recipe.text = look.text;
    recipe.rect = rect;
    return recipe;
}

class CtrlRendererTest : public ::testing::Test {
protected:
    void TearDown() override { m_frame->Destroy(); }

    // The control drawn over a striped background (so that a face's transparent parts show),
    // the renderer told to keep to the part of the picture being painted.
    wxImage Picture(const DlgControlRecipe &recipe, CtrlLookCache *looks,
                    const DlgRect &clip = {0, 0, kPicture.x, kPicture.y})
    {
        return Picture(std::vector<DlgControlRecipe>{recipe}, looks, clip);
    }

    // The controls drawn in turn, as a paint draws a dialog's.
    wxImage Picture(const std::vector<DlgControlRecipe> &recipes, CtrlLookCache *looks,
                    const DlgRect &clip)
    {
        wxBitmap bitmap(kPicture, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(wxPen(wxColour(0x20, 0x60, 0xC0), 3));
            for (int x = -kPicture.y; x < kPicture.x; x += 7)
                dc.DrawLine(x, 0, x + kPicture.y, kPicture.y);
            CtrlRenderer renderer(*m_frame, dc, looks);
            for (const DlgControlRecipe &recipe : recipes)
                renderer.Control(recipe, clip);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame *m_frame = new wxFrame(nullptr, wxID_ANY, "renderer");
};

// A copy's layers are blended on a transparent bitmap and then over the background, so that a
// half-covered pixel of an antialiased edge may round differently: two levels apart are the
// same to the eye.
bool Same(const wxImage &a, const wxImage &b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    const unsigned char *const end = a.GetData() + 3 * a.GetWidth() * a.GetHeight();
    return std::equal(static_cast<const unsigned char *>(a.GetData()), end, b.GetData(),
                      [](int x, int y) { return std::abs(x - y) <= 2; });
}

// The part of the picture being painted: all of it, and parts that cut the control through its
// text or beside it (a copy blends only the look's ink, which the cut may halve or miss).
const DlgRect kClips[] = {{0, 0, kPicture.x, kPicture.y},
                          {62, 0, kPicture.x, kPicture.y},
                          {0, 0, 56, 24},
                          {20, 12, 40, 30}};

// The first drawing of a look draws it into the cache, later ones copy it: each must look as
// the direct drawing.
TEST_F(CtrlRendererTest, CachedFacesLookAsDrawnDirectly)
{
    for (const Look &look : kLooks) {
        for (const DlgRect &clip : kClips) {
            SCOPED_TRACE(testing::Message() << look.name << " in " << clip.left << "," << clip.top
                                            << " to " << clip.right << "," << clip.bottom);
            const wxImage direct = Picture(RecipeOf(look), nullptr, clip);
            CtrlLookCache looks;
            for (int drawing = 1; drawing <= 3; ++drawing)
                EXPECT_TRUE(Same(Picture(RecipeOf(look), &looks, clip), direct))
                    << "drawing " << drawing;
        }
    }
}

// Controls that the picture's edges cut, and controls over others, alike or not: each copy
// blends over what the controls before it left.
const struct {
    const char *name;
    std::vector<DlgControlRecipe> controls;
} kScenes[] = {
    {"past the right and bottom edges",
     {RecipeOf(kLooks[0], {100, 40, 180, 70}), RecipeOf(kLooks[3], {90, 52, 170, 80})}},
    {"past the left and top edges",
     {RecipeOf(kLooks[0], {-30, 8, 50, 34}), RecipeOf(kLooks[5], {-40, 30, 40, 50}),
      RecipeOf(kLooks[10], {60, -10, 120, 20})}},
    {"overlapping", {RecipeOf(kLooks[0]), RecipeOf(kLooks[3], {40, 20, 130, 46})}},
    {"stacked alike",
     {RecipeOf(kLooks[0]), RecipeOf(kLooks[0]), RecipeOf(kLooks[0]),
      RecipeOf(kLooks[0], {14, 12, 114, 38})}},
    {"text over a face", {RecipeOf(kLooks[9]), RecipeOf(kLooks[8])}},
};

TEST_F(CtrlRendererTest, CachedScenesLookAsDrawnDirectly)
{
    for (const auto &scene : kScenes) {
        for (const DlgRect &clip : kClips) {
            SCOPED_TRACE(testing::Message() << scene.name << " in " << clip.left << "," << clip.top
                                            << " to " << clip.right << "," << clip.bottom);
            const wxImage direct = Picture(scene.controls, nullptr, clip);
            CtrlLookCache looks;
            for (int drawing = 1; drawing <= 3; ++drawing)
                EXPECT_TRUE(Same(Picture(scene.controls, &looks, clip), direct))
                    << "drawing " << drawing;
        }
    }
}

struct Change {
    const char *name;
    Look look;
    DlgRect rect;
};

// Changes of the properties a control's look is made of, from a cached push button or
// check box.
const Look kButton{"push button", "BUTTON", 0x00, 0, "OK"};
const Look kCheck{"check box", "BUTTON", 0x03, 1, "Checked"};
const struct {
    const Look &from;
    Change to;
} kChanges[] = {
    {kButton, {"wider", kButton, {12, 10, 130, 36}}},
    {kButton, {"taller", kButton, {12, 10, 112, 50}}},
    {kButton, {"moved", kButton, {20, 20, 120, 46}}},
    {kButton, {"text", {"", "BUTTON", 0x00, 0, "Apply"}, kPlace}},
    {kButton, {"disabled (grey text)", {"", "BUTTON", kDisabled, 0, "OK"}, kPlace}},
    {kButton, {"another kind", {"", "EDIT", 0x00, 0, "OK"}, kPlace}},
    {kCheck, {"unchecked", {"", "BUTTON", 0x03, 0, "Checked"}, kPlace}},
    {kCheck, {"indeterminate", {"", "BUTTON", 0x05, 2, "Checked"}, kPlace}},
    {kCheck, {"radio", {"", "BUTTON", 0x09, 1, "Checked"}, kPlace}},
};

TEST_F(CtrlRendererTest, AChangedControlIsNotDrawnFromTheOldLook)
{
    for (const auto &change : kChanges) {
        SCOPED_TRACE(change.to.name);
        CtrlLookCache looks;
        for (int drawing = 1; drawing <= 3; ++drawing)
            Picture(RecipeOf(change.from), &looks);
        const DlgControlRecipe changed = RecipeOf(change.to.look, change.to.rect);
        const wxImage direct = Picture(changed, nullptr);
        EXPECT_FALSE(Same(direct, Picture(RecipeOf(change.from), nullptr)))
            << "the change does not show";
        for (int drawing = 1; drawing <= 3; ++drawing)
            EXPECT_TRUE(Same(Picture(changed, &looks), direct)) << "drawing " << drawing;
    }
}

}  // namespace
