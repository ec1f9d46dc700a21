// The dialog model's fonts as wxFonts, measured on the screen.
#pragma once

#include <map>
#include <memory>

#include <wx/font.h>

#include "dialog/FontMetrics.h"

// A font from CreatePointFont() belongs to the caller until it goes back through ReleaseFont().
class ScreenFontMetrics final : public FontMetrics {
public:
    ScreenFontMetrics() = default;
    void *StockFont(DlgStockFont which) override;
    void *CreatePointFont(const std::string &face, int tenths, bool bold, bool italic) override;
    void ReleaseFont(void *font) override;
    FontTextMetrics Measure(void *font, const char *sample) override;

private:
    // Filled on first request; each font keeps its address for the life of this object.
    std::map<DlgStockFont, std::unique_ptr<wxFont>> m_stock;
};
