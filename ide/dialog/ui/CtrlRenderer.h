// Draws a dialog on a wxDC: the model's edges, white fills and grey boxes, and its
// controls from their recipes (window class and style bits) with the platform's native
// renderer. The classes and bits it reads are listed in etc/dlg-render-classes.txt; a class
// it does not know is drawn as a grey box.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "dialog/DlgCanvas.h"
#include "dialog/ui/CanvasPixels.h"

class wxDC;
class wxWindow;

// The looks of controls: the native renderer and the text layout are slow, and a dialog often
// holds many controls that look alike. A control is drawn in layers (its native face, its
// text); a layer's look is all it is drawn from (kind, state, sizes, text, font, colour). Each
// look is drawn once into a transparent bitmap of the control's size, which is copied for
// every control of that look; every drawing with the cache is a copy, so that a control looks
// the same in a full paint and in a partial one. A copy blends only the look's ink, the box
// round its pixels that are not wholly transparent: the rest would leave the canvas as it was,
// and blending is most of a paint's time (a label's ink is a small part of its control). A
// control's layers are copied as one blend of them where that looks exactly the same: each
// copy costs as much again as its pixels. The looks follow the theme of the window they were
// drawn for: empty the cache when the theme changes.
class CtrlLookCache {
public:
    struct Look {
        // The layer's drawing and its state bits or colour, the control's size and the
        // layer's rectangle within it.
        std::array<int, 8> drawing;
        std::string text;
        wxFont font;

        bool operator<(const Look &other) const;
    };

    // A look's ink: the box round its pixels that are not wholly transparent, within the
    // control (empty when the look shows nothing), and the bitmap of that box with its pixels.
    struct Picture {
        wxBitmap bitmap;
        wxRect ink;
        PicturePixels pixels;
    };

    using Entry = std::pair<const Look, Picture>;

    // A layer of the control being drawn, as the cache keeps it: the cache starts afresh only
    // between controls, so that the layers of the one being drawn stay.
    struct Layer {
        const Look *look;
        const Picture *picture;
    };

    // The look and its picture, empty until the caller draws the layer into it.
    Entry &Copy(const Look &look);
    // A control's layers blended in order into one picture, which is copied in one go; none
    // (an empty bitmap) where that would not look exactly as copies of each layer in turn.
    const Picture &Blend(const std::vector<Layer> &layers);
    // Starts afresh when the looks kept passed their bound; called before a control is drawn.
    void Trim();
    void Clear()
    {
        m_layers.clear();
        m_blends.clear();
        m_pixels = 0;
    }

private:
    // Orders lists of looks, and finds one by the looks of a control's layers.
    struct LooksLess {
        using is_transparent = void;
        static const Look &LookOf(const Look &look) { return look; }
        static const Look &LookOf(const Layer &layer) { return *layer.look; }
        template <class A, class B>
        bool operator()(const A &a, const B &b) const
        {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [](const auto &x, const auto &y) { return LookOf(x) < LookOf(y); });
        }
    };

    std::map<Look, Picture> m_layers;
    std::map<std::vector<Look>, Picture, LooksLess> m_blends;
    long m_pixels = 0;
};

class CtrlRenderer final : public DlgCanvas {
public:
    // The theme's colours and the window's font the controls are drawn with: looking them up
    // costs as much as copying a control's look, so a paint looks them up once.
    struct Theme {
        explicit Theme(const wxWindow &window);
        wxFont font;
        wxColour text, grey_text, face, light, dark;
    };

    // The window lends the native renderer its theme; the drawing goes to the dc. With a
    // cache, repeated native faces are copied from it, onto the dc's pixels where it can: the
    // dc keeps the clipping it has now while the renderer draws.
    CtrlRenderer(wxWindow &window, wxDC &dc, CtrlLookCache *looks = nullptr);

    void RaisedEdge(const DlgRect &rect, unsigned sides) override;
    void FillWhite(const DlgRect &rect) override;
    void GreyBox(const DlgRect &rect) override;
    void Control(const DlgControlRecipe &recipe, const DlgRect &clip) override;

private:
    wxWindow &m_window;
    wxDC &m_dc;
    CtrlLookCache *m_looks;
    const Theme m_theme;
    CanvasPixels m_pixels;
    std::vector<CtrlLookCache::Layer> m_copies;  // of the control being drawn
};
