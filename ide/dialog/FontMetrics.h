// What the dialog model needs of the toolkit's fonts: the stock fonts, point fonts and
// their measures. The window layer implements it; tests use fixed numbers.
#pragma once

#include <string>

enum class DlgStockFont {
    System,
    SystemFixed,
    AnsiVar,
    AnsiFixed,
    DeviceDefault,
    DefaultGui,
    OemFixed,
};

struct FontTextMetrics {
    int ave_char_width = 0;
    int height = 0;  // ascent plus descent
    int external_leading = 0;
    int sample_width = 0;  // extent of the sample text, 0 without one
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Stock fonts belong to the metrics; they are never released.
    virtual void *StockFont(DlgStockFont which) = 0;
    // A font of the face at tenths of a point (0: the toolkit's default size), or null when
    // it cannot be made.
    virtual void *CreatePointFont(const std::string &face, int tenths, bool bold, bool italic) = 0;
    virtual void ReleaseFont(void *font) = 0;
    virtual FontTextMetrics Measure(void *font, const char *sample) = 0;
};
