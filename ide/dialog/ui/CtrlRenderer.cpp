#include "dialog/ui/CtrlRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <strings.h>
#include <tuple>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "dialog/DlgFont.h"

namespace {

// The Windows style bits the recipes carry.
constexpr std::uint32_t kButtonTypeMask = 0x0F;
constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kEditAlignMask = 0x03;
constexpr std::uint32_t kComboTypeMask = 0x03;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr int kEdge = 2;
constexpr int kTextInset = 3;

// The pixels of the looks kept; beyond them the cache starts afresh.
constexpr long kMostLookPixels = 4 << 20;

const wxColour kGreyFrame(0x80, 0x80, 0x80);
const wxColour kGreyFill(0xC0, 0xC0, 0xC0);

wxRect ToWx(const DlgRect &rect)
{
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// Model text is UTF-8 where it can be, otherwise ISO 8859-1 from older files.
wxString TextOf(const char *text)
{
    wxString utf8 = wxString::FromUTF8(text ? text : "");
    return utf8.empty() && text && *text ? wxString::From8BitData(text) : utf8;
}

// Clips the drawing to the control's visible part from the first drawing on that could reach
// beyond it: clipping is slow, and the copy of a look of a wholly visible control needs none.
class ControlClip {
public:
    ControlClip(wxDC &dc, const wxRect &area) : m_dc(dc), m_area(area) {}
    void Need()
    {
        if (!m_clipper)
            m_clipper.emplace(m_dc, m_area);
    }
    const wxRect &Area() const { return m_area; }

private:
    wxDC &m_dc;
    wxRect m_area;
    std::optional<wxDCClipper> m_clipper;
};

struct DrawArgs {
    wxWindow &window;
    wxDC &dc;
    ControlClip &clip;
    CtrlLookCache *looks;
    CanvasPixels *pixels;  // the dc's, or none: copies are drawn through the dc
    const CtrlRenderer::Theme &theme;
    std::vector<CtrlLookCache::Layer> &copies;  // the layers to copy from the cache, in order
    const wxFont &font;
    const DlgControlRecipe &recipe;
    wxRect rect;
    int flags;  // wxCONTROL_* state bits
};

// The layers a control is drawn in, by the index a look names them with: the native
// renderer's faces, and the text.
using NativeFn = void (wxRendererNative::*)(wxWindow *, wxDC &, const wxRect &, int);
enum Layer { kPushButtonFace, kCheckBoxFace, kRadioFace, kTextCtrlFace, kComboBoxFace, kLabel };
constexpr NativeFn kNativeFaces[] = {
    &wxRendererNative::DrawPushButton,  &wxRendererNative::DrawCheckBox,
    &wxRendererNative::DrawRadioBitmap, &wxRendererNative::DrawTextCtrl,
    &wxRendererNative::DrawComboBox,
};

// The box round the pixels of the picture that are not wholly transparent.
wxRect InkOf(const wxBitmap &bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char *alpha = image.GetAlpha();
    if (!alpha)
        return wxRect(bitmap.GetSize());
    int left = image.GetWidth(), top = image.GetHeight(), right = 0, bottom = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x, ++alpha) {
            if (!*alpha)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    return left < right ? wxRect(left, top, right - left, bottom - top) : wxRect();
}

wxBitmap Transparent(const wxSize &size)
{
    wxImage image(size);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size.x * size.y, 0);
    return wxBitmap(image);
}

// Draws the look, given as draw(dc) with its coordinates moved to the control's corner, on a
// transparent bitmap of the control's size, and keeps its ink. The ink is copied out by
// blending it on a transparent bitmap, which leaves every pixel as it was.
template <typename Draw>
void DrawPicture(CtrlLookCache::Picture &picture, const wxSize &size, Draw draw)
{
    wxBitmap whole = Transparent(size);
    {
        wxMemoryDC dc(whole);
        draw(dc);
    }
    picture.ink = InkOf(whole);
    if (picture.ink.GetSize() == size || picture.ink.IsEmpty()) {
        picture.bitmap = whole;
    } else {
        picture.bitmap = Transparent(picture.ink.GetSize());
        wxMemoryDC dc(picture.bitmap);
        dc.DrawBitmap(whole, -picture.ink.GetPosition(), true);
    }
    picture.pixels = PicturePixels::Of(picture.bitmap);
}

// Whether the upper picture, blended at the place on the lower bitmap, gives what blending
// each on the canvas in turn gives: so it does where the lower is opaque or transparent.
bool BlendsExactly(const wxBitmap &lower, const wxBitmap &upper, const wxPoint &at)
{
    const wxImage below = lower.ConvertToImage();
    const wxImage above = upper.ConvertToImage();
    for (int y = 0; y < above.GetHeight(); ++y) {
        for (int x = 0; x < above.GetWidth(); ++x) {
            const unsigned char alpha =
                above.GetAlpha(x, y) ? below.GetAlpha(at.x + x, at.y + y) : 0;
            if (alpha != 0 && alpha != 255)
                return false;
        }
    }
    return true;
}

// The layers blended in order on a transparent bitmap of the box round their inks; none where
// that would not give exactly what copying each in turn gives.
CtrlLookCache::Picture BlendOf(const std::vector<CtrlLookCache::Layer> &layers)
{
    wxRect ink;
    for (const CtrlLookCache::Layer &layer : layers) {
        if (!layer.picture->ink.IsEmpty())
            ink = ink.IsEmpty() ? layer.picture->ink : ink.Union(layer.picture->ink);
    }
    if (ink.IsEmpty())
        return {};
    CtrlLookCache::Picture blend{Transparent(ink.GetSize()), ink, {}};
    for (const CtrlLookCache::Layer &layer : layers) {
        const CtrlLookCache::Picture &picture = *layer.picture;
        if (picture.ink.IsEmpty())
            continue;
        const wxPoint at = picture.ink.GetPosition() - ink.GetPosition();
        if (!BlendsExactly(blend.bitmap, picture.bitmap, at))
            return {};
        wxMemoryDC dc(blend.bitmap);
        dc.DrawBitmap(picture.bitmap, at, true);
    }
    blend.pixels = PicturePixels::Of(blend.bitmap);
    return blend;
}

// Draws a layer of the control, given as draw(dc, offset) with its coordinates moved by the
// offset: without a cache directly, else from the look's picture, drawn when it is first
// needed, when the control's layers are copied (a control's drawing is either all layers or
// none).
template <typename Draw>
void DrawLayer(const DrawArgs &a, const CtrlLookCache::Look &look, Draw draw)
{
    if (!a.looks || a.rect.IsEmpty()) {
        a.clip.Need();
        draw(a.dc, wxPoint());
        return;
    }
    auto &[kept, picture] = a.looks->Copy(look);
    if (!picture.bitmap.IsOk())
        DrawPicture(picture, a.rect.GetSize(), [&](wxDC &dc) { draw(dc, -a.rect.GetPosition()); });
    a.copies.push_back({&kept, &picture});
}

void CopyPicture(const DrawArgs &a, const CtrlLookCache::Picture &picture)
{
    if (picture.ink.IsEmpty())
        return;
    const wxRect area(picture.ink.GetPosition() + a.rect.GetPosition(), picture.ink.GetSize());
    if (a.pixels && picture.pixels.IsOk()) {
        a.pixels->Over(picture.pixels, area.GetPosition(), a.clip.Area());
        return;
    }
    if (!a.clip.Area().Contains(area))
        a.clip.Need();
    a.dc.DrawBitmap(picture.bitmap, area.GetPosition(), true);
}

void CopyLayers(const DrawArgs &a)
{
    if (a.copies.size() > 1) {
        const CtrlLookCache::Picture &blend = a.looks->Blend(a.copies);
        if (blend.bitmap.IsOk()) {
            CopyPicture(a, blend);
            return;
        }
    }
    for (const CtrlLookCache::Layer &layer : a.copies)
        CopyPicture(a, *layer.picture);
}

// The look of a layer in the rectangle: the control's size, where in it, the state or colour.
CtrlLookCache::Look LookOf(const DrawArgs &a, Layer layer, const wxRect &rect, int state)
{
    return {{layer, state, a.rect.width, a.rect.height, rect.x - a.rect.x, rect.y - a.rect.y,
             rect.width, rect.height},
            {},
            wxNullFont};
}

void Native(const DrawArgs &a, Layer face, const wxRect &rect, int flags)
{
    DrawLayer(a, LookOf(a, face, rect, flags), [&](wxDC &dc, wxPoint offset) {
        (wxRendererNative::Get().*kNativeFaces[face])(
            &a.window, dc, wxRect(rect.GetPosition() + offset, rect.GetSize()), flags);
    });
}

void Label(const DrawArgs &a, const wxRect &rect, int align)
{
    const wxColour &colour = a.flags & wxCONTROL_DISABLED ? a.theme.grey_text : a.theme.text;
    CtrlLookCache::Look look = LookOf(a, kLabel, rect, int(colour.GetRGBA()));
    look.text = a.recipe.text ? a.recipe.text : "";
    look.font = a.font;
    DrawLayer(a, look, [&](wxDC &dc, wxPoint offset) {
        dc.SetFont(a.font);
        dc.SetTextForeground(colour);
        dc.DrawLabel(wxControl::RemoveMnemonics(TextOf(a.recipe.text)),
                     wxRect(rect.GetPosition() + offset, rect.GetSize()),
                     align | wxALIGN_CENTER_VERTICAL);
    });
}

void PushButton(const DrawArgs &a)
{
    Native(a, kPushButtonFace, a.rect, a.flags);
    Label(a, a.rect, wxALIGN_CENTER_HORIZONTAL);
}

void DefaultButton(const DrawArgs &a)
{
    PushButton({a.window, a.dc, a.clip, a.looks, a.pixels, a.theme, a.copies, a.font, a.recipe,
                a.rect, a.flags | int(wxCONTROL_ISDEFAULT)});
}

// A check box or radio button: the mark in a square of the text's height, the text after.
template <bool Radio>
void Marked(const DrawArgs &a)
{
    const int size = std::min(a.rect.height, a.dc.GetCharHeight());
    const wxRect mark(a.rect.x, a.rect.y + (a.rect.height - size) / 2, size, size);
    int state = a.flags;
    if (a.recipe.check == 1)
        state |= wxCONTROL_CHECKED;
    if (a.recipe.check == 2)
        state |= Radio ? 0 : int(wxCONTROL_UNDETERMINED);
    Native(a, Radio ? kRadioFace : kCheckBoxFace, mark, state);
    wxRect text = a.rect;
    text.x += size + kTextInset;
    text.width -= size + kTextInset;
    Label(a, text, wxALIGN_LEFT);
}

void GroupBox(const DrawArgs &a)
{
    a.clip.Need();
    const int half = a.dc.GetCharHeight() / 2;
    a.dc.SetPen(wxPen(kGreyFrame));
    a.dc.SetBrush(*wxTRANSPARENT_BRUSH);
    a.dc.DrawRectangle(a.rect.x, a.rect.y + half, a.rect.width, a.rect.height - half);
    const wxString text = wxControl::RemoveMnemonics(TextOf(a.recipe.text));
    if (text.empty())
        return;
    const wxSize extent = a.dc.GetTextExtent(text);
    a.dc.SetPen(*wxTRANSPARENT_PEN);
    a.dc.SetBrush(wxBrush(a.theme.face));
    a.dc.DrawRectangle(a.rect.x + 2 * kTextInset, a.rect.y, extent.x + 2, extent.y);
    a.dc.SetTextForeground(a.theme.text);
    a.dc.DrawText(text, a.rect.x + 2 * kTextInset + 1, a.rect.y);
}

constexpr int kStaticAligns[] = {wxALIGN_LEFT, wxALIGN_CENTER_HORIZONTAL, wxALIGN_RIGHT};

void StaticText(const DrawArgs &a)
{
    const std::uint32_t type = a.recipe.style & kStaticTypeMask;
    Label(a, a.rect, kStaticAligns[type < 3 ? type : 0]);
}

void TextBox(const DrawArgs &a)
{
    Native(a, kTextCtrlFace, a.rect, a.flags);
    wxRect inner = a.rect.Deflate(kTextInset, 0);
    const std::uint32_t align = a.recipe.style & kEditAlignMask;
    Label(a, inner, kStaticAligns[align < 3 ? align : 0]);
}

void ComboBox(const DrawArgs &a)
{
    // A simple combo box is an edit over a list; the drop-down kinds show the button.
    if ((a.recipe.style & kComboTypeMask) == 1) {
        TextBox(a);
        return;
    }
    wxRect face = a.rect;
    face.height = std::min(face.height, a.dc.GetCharHeight() + 2 * kTextInset + 2);
    Native(a, kComboBoxFace, face, a.flags);
    Label(a, face.Deflate(kTextInset, 0), wxALIGN_LEFT);
}

void DialogFace(const DrawArgs &a)
{
    a.clip.Need();
    a.dc.SetPen(*wxTRANSPARENT_PEN);
    a.dc.SetBrush(wxBrush(a.theme.face));
    a.dc.DrawRectangle(a.rect);
}

using DrawFn = void (*)(const DrawArgs &);

// A window class and the style bits that pick its drawing.
struct ClassDraw {
    const char *wndclass;
    std::uint32_t mask;
    std::uint32_t value;
    DrawFn draw;
};

constexpr ClassDraw kClassDraws[] = {
    {"BUTTON", kButtonTypeMask, 0x00, PushButton},
    {"BUTTON", kButtonTypeMask, 0x01, DefaultButton},
    {"BUTTON", kButtonTypeMask, 0x02, Marked<false>},
    {"BUTTON", kButtonTypeMask, 0x03, Marked<false>},
    {"BUTTON", kButtonTypeMask, 0x04, Marked<true>},
    {"BUTTON", kButtonTypeMask, 0x05, Marked<false>},
    {"BUTTON", kButtonTypeMask, 0x06, Marked<false>},
    {"BUTTON", kButtonTypeMask, 0x07, GroupBox},
    {"BUTTON", kButtonTypeMask, 0x09, Marked<true>},
    {"STATIC", kStaticTypeMask, 0x00, StaticText},
    {"STATIC", kStaticTypeMask, 0x01, StaticText},
    {"STATIC", kStaticTypeMask, 0x02, StaticText},
    {"EDIT", 0, 0, TextBox},
    {"LISTBOX", 0, 0, TextBox},
    {"COMBOBOX", 0, 0, ComboBox},
    {"#32770", 0, 0, DialogFace},
};

DrawFn DrawFor(const DlgControlRecipe &recipe)
{
    if (!recipe.wndclass)
        return nullptr;
    for (const ClassDraw &entry : kClassDraws) {
        if (strcasecmp(entry.wndclass, recipe.wndclass) == 0 &&
            (recipe.style & entry.mask) == entry.value)
            return entry.draw;
    }
    return nullptr;
}

}  // namespace

// The font is named by its shared data: the look keeps the font, so that no other font can
// take that data's place while the look is kept.
bool CtrlLookCache::Look::operator<(const Look &other) const
{
    if (std::tie(drawing, text) != std::tie(other.drawing, other.text))
        return std::tie(drawing, text) < std::tie(other.drawing, other.text);
    return std::less<const void *>()(font.GetRefData(), other.font.GetRefData());
}

void CtrlLookCache::Trim()
{
    if (m_pixels > kMostLookPixels)
        Clear();
}

CtrlLookCache::Entry &CtrlLookCache::Copy(const Look &look)
{
    const auto found = m_layers.find(look);
    if (found != m_layers.end())
        return *found;
    m_pixels += long(look.drawing[2]) * look.drawing[3];
    return *m_layers.emplace(look, Picture()).first;
}

const CtrlLookCache::Picture &CtrlLookCache::Blend(const std::vector<Layer> &layers)
{
    const auto found = m_blends.find(layers);
    if (found != m_blends.end())
        return found->second;
    std::vector<Look> looks;
    for (const Layer &layer : layers)
        looks.push_back(*layer.look);
    Picture blend = BlendOf(layers);
    m_pixels += long(blend.ink.width) * blend.ink.height;
    return m_blends[std::move(looks)] = std::move(blend);
}

CtrlRenderer::Theme::Theme(const wxWindow &window)
    : font(window.GetFont()), text(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)),
      grey_text(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)),
      face(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      light(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)),
      dark(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW))
{
}

CtrlRenderer::CtrlRenderer(wxWindow &window, wxDC &dc, CtrlLookCache *looks)
    : m_window(window), m_dc(dc), m_looks(looks), m_theme(window), m_pixels(dc)
{
}

void CtrlRenderer::RaisedEdge(const DlgRect &rect, unsigned sides)
{
    const wxRect r = ToWx(rect);
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(m_theme.face));
    m_dc.DrawRectangle(r);
    for (int i = 0; i < kEdge; ++i) {
        const int l = r.x + i, t = r.y + i, rr = r.GetRight() - i, b = r.GetBottom() - i;
        m_dc.SetPen(wxPen(m_theme.light));
        if (sides & DlgEdge_LEFT)
            m_dc.DrawLine(l, t, l, b + 1);
        if (sides & DlgEdge_TOP)
            m_dc.DrawLine(l, t, rr + 1, t);
        m_dc.SetPen(wxPen(m_theme.dark));
        if (sides & DlgEdge_RIGHT)
            m_dc.DrawLine(rr, t, rr, b + 1);
        if (sides & DlgEdge_BOTTOM)
            m_dc.DrawLine(l, b, rr + 1, b);
    }
}

void CtrlRenderer::FillWhite(const DlgRect &rect)
{
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(*wxWHITE_BRUSH);
    m_dc.DrawRectangle(ToWx(rect));
}

void CtrlRenderer::GreyBox(const DlgRect &rect)
{
    m_dc.SetPen(wxPen(kGreyFrame));
    m_dc.SetBrush(wxBrush(kGreyFill));
    m_dc.DrawRectangle(ToWx(rect));
}

void CtrlRenderer::Control(const DlgControlRecipe &recipe, const DlgRect &clip)
{
    const DlgRect area{std::max(recipe.rect.left, clip.left), std::max(recipe.rect.top, clip.top),
                       std::min(recipe.rect.right, clip.right),
                       std::min(recipe.rect.bottom, clip.bottom)};
    if (area.IsEmpty())
        return;
    const DrawFn draw = DrawFor(recipe);
    if (!draw) {
        GreyBox(recipe.rect);
        return;
    }
    ControlClip clipping(m_dc, ToWx(area));
    const wxFont *model = recipe.font ? static_cast<const wxFont *>(recipe.font->font) : nullptr;
    const wxFont &font = model && model->IsOk() ? *model : m_theme.font;
    // Setting a font makes the device's own of it: most controls keep the one before.
    if (m_dc.GetFont() != font)
        m_dc.SetFont(font);
    const int flags = (recipe.style & kDisabled) ? int(wxCONTROL_DISABLED) : 0;
    m_copies.clear();
    if (m_looks)
        m_looks->Trim();
    const DrawArgs args{
        m_window, m_dc,     clipping, m_looks, m_pixels.IsOk() ? &m_pixels : nullptr,
        m_theme,  m_copies, font,     recipe,  ToWx(recipe.rect),
        flags};
    draw(args);
    CopyLayers(args);
}
