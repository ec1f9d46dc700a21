/*
 * Renders the embedded SVG as one scalable bundle, nominally 64 by 64, and cuts from it an icon
 * for each listed size.
 */
#include "app/ui/AppIcon.h"

#include "AppIconSvg.h"

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

wxBitmapBundle AppIcon_Bundle()
{
    return wxBitmapBundle::FromSVG(kAppIconSvg, wxSize(64, 64));
}

wxIconBundle AppIcon_Icons()
{
    const wxBitmapBundle bundle = AppIcon_Bundle();
    wxIconBundle icons;
    for (int size : kIconSizes)
        icons.AddIcon(bundle.GetIcon(wxSize(size, size)));
    return icons;
}
