// Reference fonts of a dialog file. Each font is found by a key built from its face, size,
// style and cell expressions, and carries the character cell that rasters and default
// widths are measured in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialog/FontMetrics.h"
#include "ks_plugin.h"

// The expression evaluator's signature: null and the result, or an error text.
using DlgNameResolver = int (*)(const char *name, double *value, void *user);
using DlgEvaluator = const char *(*)(const char *text, double *result, DlgNameResolver resolver,
                                     void *user);

// Horizontal and vertical 3-D edge width in pixels.
inline constexpr int kDlgEdgeWidth = 2;

enum : std::uint32_t {
    DlgFont_TEMPORARY = 0x01,  // discarded by the purge
};

class DlgFontList;

class DlgFont {
public:
    DlgFont() = default;
    ~DlgFont() = default;
    DlgFont(const DlgFont &) = delete;
    DlgFont &operator=(const DlgFont &) = delete;

    DlgFontList *list = nullptr;
    DlgFont *prev = nullptr;
    DlgFont *next = nullptr;
    std::int32_t id = 0;
    std::string key;
    std::int32_t size = -1;
    std::int32_t style = 0;  // FONT_*
    void *font = nullptr;
    std::int32_t cellw = 0;
    std::int32_t cellh = 0;
    bool owns_font = false;   // a created point font, released with this record
    std::uint32_t flags = 0;  // DlgFont_*
};

class DlgFontList {
public:
    DlgFontList(FontMetrics &metrics, DlgEvaluator evaluator);
    ~DlgFontList();
    DlgFontList(const DlgFontList &) = delete;
    DlgFontList &operator=(const DlgFontList &) = delete;

    // Ids below the default font's (-1) name the display's standard fonts, so that a
    // configuration's constants can offer fonts that no file defines.
    DlgFont *FindById(std::int32_t id) const;
    DlgFont *FindByKey(const std::string &key) const;
    // Finds or creates the font of the record and fills in its id, key, size, style, font
    // and cell; null when the font text is malformed. The key text lent back lives with the font.
    DlgFont *Define(font_info &info, bool temporary);
    void MeasureCell(font_info &info) const;
    void Purge();
    // Whether a font pointer is a stock font or one of this list's (a plug-in's record may
    // name any pointer).
    bool KnowsFont(const void *font) const;

    // The cell of the font with that id, the default font's for 0 or an unknown id.
    const DlgFont &CellFont(std::int32_t id) const;
    const DlgFont &Default() const { return m_default; }

    DlgFont *head = nullptr;
    DlgFont *tail = nullptr;

private:
    void Append(DlgFont *font);
    void Remove(DlgFont *font);
    void Delete(DlgFont *font);
    void *MakeFont(const std::string &key, std::int32_t size, std::int32_t style, bool &owned);
    int Evaluate(const char *expression, int measured, int w, int h) const;

    DlgFont *StockById(std::int32_t id) const;

    FontMetrics &m_metrics;
    DlgEvaluator m_evaluator;
    DlgFont m_default;
    // Made when first named.
    mutable std::array<std::unique_ptr<DlgFont>, 3> m_stock;
};

// The stock font named by a whole key (case counts), or false.
bool DlgFont_StockByKey(const std::string &key, DlgStockFont &which);
