/*
 * Supplies wxFonts behind the untyped font pointers of FontMetrics and measures them on a screen
 * DC, so no window is needed. Stock fonts are made on first request and stay owned by the object,
 * while point fonts pass to the caller until ReleaseFont(). Measure() takes either kind.
 */
#include "dialog/ui/ScreenFontMetrics.h"

#include <cstring>

#include <wx/dcscreen.h>
#include <wx/settings.h>

namespace {

struct StockMap {
    DlgStockFont which;
    wxSystemFont system;
};

constexpr StockMap kStockFonts[] = {
    {DlgStockFont::System, wxSYS_SYSTEM_FONT},
    {DlgStockFont::SystemFixed, wxSYS_SYSTEM_FIXED_FONT},
    {DlgStockFont::AnsiVar, wxSYS_ANSI_VAR_FONT},
    {DlgStockFont::AnsiFixed, wxSYS_ANSI_FIXED_FONT},
    {DlgStockFont::DeviceDefault, wxSYS_DEVICE_DEFAULT_FONT},
    {DlgStockFont::DefaultGui, wxSYS_DEFAULT_GUI_FONT},
    {DlgStockFont::OemFixed, wxSYS_OEM_FIXED_FONT},
};

// A value without an entry in the table falls back to the system font.
wxSystemFont SystemFontOf(DlgStockFont which)
{
    for (const StockMap &stock : kStockFonts) {
        if (stock.which == which)
            return stock.system;
    }
    return wxSYS_SYSTEM_FONT;
}

}  // namespace

// The pointer stays owned by m_stock and must not go to ReleaseFont(), or the font would be
// deleted twice.
void *ScreenFontMetrics::StockFont(DlgStockFont which)
{
    std::unique_ptr<wxFont> &font = m_stock[which];
    if (!font)
        font = std::make_unique<wxFont>(wxSystemSettings::GetFont(SystemFontOf(which)));
    return font.get();
}

// Without a size the font takes the size of the normal GUI font. Texts of dialog files
// are ISO 8859-1.
void *ScreenFontMetrics::CreatePointFont(const std::string &face, int tenths, bool bold,
                                         bool italic)
{
    // Sizes come in tenths of a point: 85 gives 8.5 points.
    double points = tenths > 0 ? tenths / 10.0 : wxNORMAL_FONT->GetFractionalPointSize();
    wxFontInfo info(points);
    info.FaceName(wxString(face.c_str(), wxConvISO8859_1)).Bold(bold).Italic(italic);
    auto font = std::make_unique<wxFont>(info);
    // The caller gets null for a font that could not be made, and has to test for it because
    // Measure() dereferences its font.
    if (!font->IsOk())
        return nullptr;
    return font.release();
}

void ScreenFontMetrics::ReleaseFont(void *font)
{
    delete static_cast<wxFont *>(font);
}

FontTextMetrics ScreenFontMetrics::Measure(void *font, const char *sample)
{
    wxScreenDC dc;
    dc.SetFont(*static_cast<wxFont *>(font));
    wxFontMetrics metrics = dc.GetFontMetrics();
    FontTextMetrics result;
    result.ave_char_width = metrics.averageWidth;
    result.height = metrics.height;
    result.external_leading = metrics.externalLeading;
    // With a null or empty sample, sample_width keeps the value FontTextMetrics starts with.
    if (sample && *sample)
        result.sample_width = dc.GetTextExtent(wxString(sample, wxConvISO8859_1)).GetWidth();
    return result;
}
