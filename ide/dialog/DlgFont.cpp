/*
 * Defines, finds and measures the fonts that dialog objects refer to. Define splits the font text,
 * builds a key and reuses the list's font with that key; otherwise it makes a font, measures its
 * cell and appends it. Ids divide the lookups: positive ones are in the linked list, -1 is the
 * default font held outside it, and those from -2 down are standard fonts set up on first request.
 * Fonts created here are released with their records, while stock fonts and fonts supplied by a
 * caller are not.
 */
#include "dialog/DlgFont.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr std::size_t kMaxFace = 32;
constexpr std::size_t kMaxSizeDigits = 4;  // keeps the size and its tenths in range
constexpr int kBoldStyle = FONT_BOLD;
constexpr int kItalicStyle = FONT_ITALIC;

// The counter is shared by all lists, so fonts of different lists differ in id as well.
std::int32_t g_next_font_id = 1;  // ids are never reused within a run

struct StockName {
    const char *key;
    DlgStockFont which;
};

constexpr StockName kStockNames[] = {
    {"SYSTEM", DlgStockFont::System},
    {"SYSTEM_FONT", DlgStockFont::System},
    {"SYSTEM_FIXED_FONT", DlgStockFont::SystemFixed},
    {"ANSI_VAR_FONT", DlgStockFont::AnsiVar},
    {"ANSI_FIXED_FONT", DlgStockFont::AnsiFixed},
    {"DEVICE_DEFAULT_FONT", DlgStockFont::DeviceDefault},
    {"DEFAULT_GUI_FONT", DlgStockFont::DefaultGui},
    {"OEM_FIXED_FONT", DlgStockFont::OemFixed},
};

// The standard fonts by id, from -2 down.
constexpr DlgStockFont kStockById[] = {DlgStockFont::SystemFixed, DlgStockFont::AnsiVar,
                                       DlgStockFont::DefaultGui};
constexpr std::int32_t kFirstStockId = -2;

bool NonEmpty(const char *text)
{
    return text && *text;
}

// "[size.]face": false for non-digits before the '.' or a face that is too long.
bool SplitSpec(const char *spec, std::string &face, std::int32_t &size)
{
    // The first dot splits the text: "8.Sans" gives size 8 and face "Sans". Without a dot the
    // whole text is the face and size keeps the caller's value.
    const char *dot = std::strchr(spec, '.');
    if (!dot) {
        face = spec;
        return face.size() <= kMaxFace;
    }
    auto digits = std::size_t(dot - spec);
    if (digits == 0 || digits > kMaxSizeDigits)
        return false;
    std::int32_t number = 0;
    for (const char *p = spec; p < dot; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + (*p - '0');
    }
    face = dot + 1;
    size = number;
    return face.size() <= kMaxFace;
}

// Equal keys make Define share one font, so whatever sets two fonts apart has to go in here. Face
// "Sans" at size 8 in bold gives "Sans:8,bold"; a negative size is left out, while 0 is written.
std::string BuildKey(const std::string &face, const font_info &info, std::int32_t size)
{
    std::string key = face;
    if (size >= 0)
        key += ":" + std::to_string(size);
    if (info.style & kBoldStyle)
        key += ",bold";
    if (info.style & kItalicStyle)
        key += ",italic";
    if (NonEmpty(info.wexpr))
        key += std::string(",w=") + info.wexpr;
    if (NonEmpty(info.hexpr))
        key += std::string(",h=") + info.hexpr;
    return key;
}

struct CellNames {
    int w;
    int h;
};

// Cell expressions know exactly two names: the measured width and height.
int ResolveCellName(const char *name, double *value, void *user)
{
    const auto *cell = static_cast<const CellNames *>(user);
    if (std::strcmp(name, "w") == 0)
        *value = cell->w;
    else if (std::strcmp(name, "h") == 0)
        *value = cell->h;
    else
        return 1;
    return 0;
}

void WriteBack(font_info &info, DlgFont &font)
{
    info.id = font.id;
    info.spec = font.key.data();
    info.size = font.size;
    info.style = font.style;
    info.font = font.font;
    info.cellw = font.cellw;
    info.cellh = font.cellh;
}

}  // namespace

bool DlgFont_StockByKey(const std::string &key, DlgStockFont &which)
{
    for (const StockName &stock : kStockNames) {
        if (key == stock.key) {
            which = stock.which;
            return true;
        }
    }
    return false;
}

// The default font stays outside the list, so Purge and the key search do not meet it. Its cell is
// the measured one, since the zeroed record holds no expressions.
DlgFontList::DlgFontList(FontMetrics &metrics, DlgEvaluator evaluator)
    : m_metrics(metrics), m_evaluator(evaluator)
{
    m_default.id = -1;
    m_default.key = "SYSTEM_FONT";
    m_default.font = metrics.StockFont(DlgStockFont::System);
    font_info info{};
    info.sample = "X";
    info.font = m_default.font;
    MeasureCell(info);
    m_default.cellw = info.cellw;
    m_default.cellh = info.cellh;
}

// Delete unlinks the font before freeing it, so head moves on until the list is empty.
DlgFontList::~DlgFontList()
{
    while (head)
        Delete(head);
}

void DlgFontList::Delete(DlgFont *font)
{
    Remove(font);
    if (font->owns_font)
        m_metrics.ReleaseFont(font->font);
    delete font;
}

void DlgFontList::Append(DlgFont *font)
{
    font->list = this;
    font->prev = tail;
    font->next = nullptr;
    (tail ? tail->next : head) = font;
    tail = font;
}

void DlgFontList::Remove(DlgFont *font)
{
    (font->prev ? font->prev->next : head) = font->next;
    (font->next ? font->next->prev : tail) = font->prev;
    font->prev = font->next = nullptr;
}

DlgFont *DlgFontList::FindById(std::int32_t id) const
{
    if (id <= kFirstStockId)
        return StockById(id);
    for (DlgFont *font = head; font; font = font->next) {
        if (font->id == id)
            return font;
    }
    return nullptr;
}

// The place counts down from -2: id -2 gives 0, -4 gives 2, and -5 gives 3, which is past the
// array and returns null. Ids above -2 must be kept out by the caller, or the place turns
// negative. A record is kept once made, so later calls return the same pointer.
DlgFont *DlgFontList::StockById(std::int32_t id) const
{
    static_assert(std::size(kStockById) == std::tuple_size_v<decltype(m_stock)>);
    const std::int64_t place = std::int64_t(kFirstStockId) - id;
    if (place >= std::int64_t(m_stock.size()))
        return nullptr;
    std::unique_ptr<DlgFont> &stock = m_stock[std::size_t(place)];
    if (!stock) {
        stock = std::make_unique<DlgFont>();
        stock->id = id;
        stock->font = m_metrics.StockFont(kStockById[place]);
        font_info info{};
        info.sample = "X";
        info.font = stock->font;
        MeasureCell(info);
        stock->cellw = info.cellw;
        stock->cellh = info.cellh;
    }
    return stock.get();
}

DlgFont *DlgFontList::FindByKey(const std::string &key) const
{
    for (DlgFont *font = head; font; font = font->next) {
        if (font->key == key)
            return font;
    }
    return nullptr;
}

const DlgFont &DlgFontList::CellFont(std::int32_t id) const
{
    // Id 0 skips the search and -1 matches no list entry, so both end at the default font.
    const DlgFont *font = id ? FindById(id) : nullptr;
    return font ? *font : m_default;
}

// A font without a size gets the toolkit's default size rather than a negative height.
void *DlgFontList::MakeFont(const std::string &key, std::int32_t size, std::int32_t style,
                            bool &owned)
{
    owned = false;
    DlgStockFont which;
    // The whole key has to match, so a stock name with a size or style added goes on to be created
    // as a point font.
    if (DlgFont_StockByKey(key, which))
        return m_metrics.StockFont(which);
    // The key is cut back to the face at the first ':' or ','. "Sans:8,bold" with size 8 asks for
    // face "Sans" at 80 tenths.
    std::string face = key.substr(0, key.find_first_of(":,"));
    int tenths = size >= 0 ? size * 10 : 0;
    void *font = m_metrics.CreatePointFont(face, tenths, style & kBoldStyle, style & kItalicStyle);
    if (!font)
        return m_metrics.StockFont(DlgStockFont::System);
    owned = true;
    return font;
}

DlgFont *DlgFontList::Define(font_info &info, bool temporary)
{
    std::string face;
    std::int32_t size = info.size;
    if (info.spec && !SplitSpec(info.spec, face, size))
        return nullptr;
    std::string key = BuildKey(face, info, size);
    // A record without font text is not looked up and gets a new font at each call. A font that is
    // found keeps its first definition: the record's own font pointer and the temporary argument
    // then have no effect.
    DlgFont *font = info.spec ? FindByKey(key) : nullptr;
    if (!font) {
        font = new DlgFont;
        font->id = g_next_font_id++;
        font->key = key;
        font->size = size;
        font->style = info.style;
        // A font pointer supplied in the record leaves owns_font false, so it is not released with
        // the new font.
        font->font = info.font ? info.font : MakeFont(key, size, info.style, font->owns_font);
        if (temporary)
            font->flags |= DlgFont_TEMPORARY;
        font_info cell = info;
        cell.font = font->font;
        MeasureCell(cell);
        font->cellw = cell.cellw;
        font->cellh = cell.cellh;
        Append(font);
    }
    WriteBack(info, *font);
    return font;
}

// The width is the sample's average per character, or the font's average width without a sample.
// The height includes two edges: a height of 13 with no leading gives 13 + 0 + 2 * 2 = 17. Both
// expressions receive both measured numbers, so the width may depend on h.
void DlgFontList::MeasureCell(font_info &info) const
{
    void *font = info.font ? info.font : m_metrics.StockFont(DlgStockFont::System);
    FontTextMetrics metrics = m_metrics.Measure(font, info.sample);
    std::size_t sample_length = info.sample ? std::strlen(info.sample) : 0;
    int w = sample_length ? metrics.sample_width / int(sample_length) : metrics.ave_char_width;
    int h = metrics.height + metrics.external_leading + 2 * kDlgEdgeWidth;
    info.cellw = Evaluate(info.wexpr, w, w, h);
    info.cellh = Evaluate(info.hexpr, h, w, h);
}

// A failed or absent expression leaves the measured value.
int DlgFontList::Evaluate(const char *expression, int measured, int w, int h) const
{
    if (!NonEmpty(expression) || !m_evaluator)
        return measured;
    CellNames names{w, h};
    double result = 0;
    if (m_evaluator(expression, &result, ResolveCellName, &names))
        return measured;
    // The test must come before the cast, because converting NaN or a value beyond int is
    // undefined. The cast cuts toward zero, so 7.9 gives 7.
    if (!std::isfinite(result) || std::fabs(result) > 1e9)
        return measured;
    return int(result);
}

// Pointers are compared and not followed, so an arbitrary one can be passed. The default font
// needs no check of its own, being the System stock font.
bool DlgFontList::KnowsFont(const void *font) const
{
    for (const DlgFont *known = head; known; known = known->next) {
        if (known->font == font)
            return true;
    }
    constexpr DlgStockFont kStock[] = {
        DlgStockFont::System,    DlgStockFont::SystemFixed,   DlgStockFont::AnsiVar,
        DlgStockFont::AnsiFixed, DlgStockFont::DeviceDefault, DlgStockFont::DefaultGui,
        DlgStockFont::OemFixed,
    };
    for (DlgStockFont which : kStock) {
        if (m_metrics.StockFont(which) == font)
            return true;
    }
    return false;
}

void DlgFontList::Purge()
{
    for (DlgFont *font = head; font;) {
        // The successor is read first, since Delete frees the node.
        DlgFont *next = font->next;
        if (font->flags & DlgFont_TEMPORARY)
            Delete(font);
        font = next;
    }
}
