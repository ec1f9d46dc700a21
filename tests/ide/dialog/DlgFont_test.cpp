/*
 * Checks how DlgFontList turns a font_info into a shared font: the spec and style become a key, an
 * equal key finds the existing font, and a new one is created and measured. The font_info goes
 * both ways, since Define writes the key, id and cell size back into it. StubMetrics makes the
 * sizes predictable, a 10 point font being 10 wide and 20 high, so the expected cells can be
 * worked out by hand.
 */
#include "dialog/DlgFont.h"

#include <gtest/gtest.h>

#include "DlgFakes.h"

namespace {

using dlgfake::StubEvaluate;
using dlgfake::StubMetrics;

class FontListTest : public ::testing::Test {
protected:
    // A size of -1 means none is given apart from the spec, and the font handle stays null, so the
    // spec alone decides. It is a literal, which must not be written through the pointer.
    font_info Info(const char *spec, std::int32_t style = 0, const char *wexpr = nullptr)
    {
        font_info info{};
        info.spec = const_cast<char *>(spec);
        info.size = -1;
        info.style = style;
        info.wexpr = wexpr;
        return info;
    }

    // The list is built on the metrics, so they have to be declared first; they are then also
    // destroyed last.
    StubMetrics m_metrics;
    DlgFontList m_fonts{m_metrics, StubEvaluate};
};

struct KeyCase {
    const char *spec;
    std::int32_t style;
    const char *key;  // null: refused
};

TEST_F(FontListTest, SpecsGiveKeysOrAreRefused)
{
    // The number before the dot moves behind a colon, and styles follow in the order bold, italic.
    // Refused are a size with a letter in it, an empty size and one of six digits. A face name may
    // have 32 characters, as in the last row, but not the 33 of the row before.
    const KeyCase cases[] = {
        {"10.Courier", 0, "Courier:10"},
        {"Arial", FONT_BOLD, "Arial,bold"},
        {"Arial", FONT_BOLD | FONT_ITALIC, "Arial,bold,italic"},
        {"0.Tiny", 0, "Tiny:0"},
        {"1x.Courier", 0, nullptr},
        {".Courier", 0, nullptr},
        {"123456.Courier", 0, nullptr},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 0, nullptr},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
    };
    for (const KeyCase &c : cases) {
        font_info info = Info(c.spec, c.style);
        DlgFont *font = m_fonts.Define(info, false);
        if (!c.key) {
            EXPECT_EQ(font, nullptr) << c.spec;
            continue;
        }
        ASSERT_TRUE(font) << c.spec;
        EXPECT_EQ(font->key, c.key);
        EXPECT_STREQ(info.spec, c.key);
        EXPECT_EQ(info.id, font->id);
    }
}

TEST_F(FontListTest, ArialBoldHasTheFaceArialAndTheDefaultSize)
{
    font_info info = Info("Arial", FONT_BOLD);
    DlgFont *font = m_fonts.Define(info, false);
    ASSERT_TRUE(font);
    // The cast holds just because StubMetrics hands out its own Font records as handles.
    auto *made = static_cast<StubMetrics::Font *>(font->font);
    EXPECT_EQ(made->face, "Arial");
    EXPECT_TRUE(made->bold);
    EXPECT_EQ(made->tenths, 0) << "no size means the toolkit's default size";
    EXPECT_EQ(font->size, -1);
}

TEST_F(FontListTest, SameKeyIsFoundAndWidthExpressionsMakeOtherFonts)
{
    font_info a = Info("10.Courier");
    font_info b = Info("10.Courier");
    // The expression is part of the key, so the same face and size with another cell width is a
    // separate font. Here w is 10, which makes the cell 20 wide.
    font_info c = Info("10.Courier", 0, "w*2");
    DlgFont *first = m_fonts.Define(a, false);
    EXPECT_EQ(m_fonts.Define(b, false), first);
    DlgFont *wide = m_fonts.Define(c, false);
    ASSERT_TRUE(wide);
    EXPECT_NE(wide, first);
    EXPECT_EQ(wide->key, "Courier:10,w=w*2");
    EXPECT_EQ(first->cellw, 10);
    EXPECT_EQ(wide->cellw, 20);
    EXPECT_EQ(c.cellw, 20);
    EXPECT_EQ(first->cellh, 20 + 1 + 2 * kDlgEdgeWidth);
}

TEST_F(FontListTest, ExpressionsKnowOnlyWAndH)
{
    struct Case {
        const char *wexpr;
        const char *hexpr;
        int cellw;
        int cellh;
    };
    // Without expressions this font's cell is 10 by 25, and h stands for that full cell height:
    // h-5 gives 20 and h+3 gives 28. The name size is unknown, so that expression fails and the
    // width stays 10.
    const Case cases[] = {
        {"w*2", nullptr, 20, 25}, {"h-5", nullptr, 20, 25}, {"size*2", nullptr, 10, 25},
        {nullptr, "h+3", 10, 28}, {nullptr, "w", 10, 10},   {"", "", 10, 25},
    };
    font_info courier = Info("10.Courier");
    void *font = m_fonts.Define(courier, false)->font;
    for (const Case &c : cases) {
        font_info info = Info(nullptr, 0, c.wexpr);
        info.hexpr = c.hexpr;
        info.font = font;
        m_fonts.MeasureCell(info);
        EXPECT_EQ(info.cellw, c.cellw) << (c.wexpr ? c.wexpr : "") << (c.hexpr ? c.hexpr : "");
        EXPECT_EQ(info.cellh, c.cellh);
    }
}

TEST_F(FontListTest, StockNamesAdoptedHandlesAndFailedFonts)
{
    font_info stock = Info("ANSI_FIXED_FONT");
    DlgFont *font = m_fonts.Define(stock, false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->font, m_metrics.StockFont(DlgStockFont::AnsiFixed));
    EXPECT_FALSE(font->owns_font);
    // Stock names are matched with their case; in lower case the text is an ordinary face name and
    // gets a font of its own.
    font_info lower = Info("ansi_fixed_font");
    EXPECT_NE(m_fonts.Define(lower, false)->font, m_metrics.StockFont(DlgStockFont::AnsiFixed));

    // 120 tenths are 12 points, hence the cell width of 12 below.
    StubMetrics::Font given{"given", 120, false, false};
    font_info adopted = Info(nullptr);
    adopted.font = &given;
    DlgFont *by_handle = m_fonts.Define(adopted, false);
    ASSERT_TRUE(by_handle);
    EXPECT_EQ(by_handle->font, &given);
    EXPECT_EQ(adopted.cellw, 12);

    // Set only now, so that the fonts above are still created normally. A font that cannot be made
    // still gives a usable entry, with the system font in its place.
    m_metrics.fail_create = true;
    font_info failing = Info("12.Missing");
    DlgFont *fallback = m_fonts.Define(failing, false);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->font, m_metrics.StockFont(DlgStockFont::System));
}

TEST_F(FontListTest, DefaultFontAndPurge)
{
    EXPECT_EQ(m_fonts.Default().id, -1);
    EXPECT_EQ(m_fonts.Default().key, "SYSTEM_FONT");
    EXPECT_EQ(m_fonts.Default().cellw, 8);
    font_info kept = Info("9.Kept");
    font_info gone = Info("9.Gone");
    DlgFont *keep = m_fonts.Define(kept, false);
    // The second argument marks the font as temporary, which is what Purge removes.
    DlgFont *temp = m_fonts.Define(gone, true);
    // Copied because temp must not be used once Purge has run.
    std::int32_t temp_id = temp->id;
    EXPECT_EQ(&m_fonts.CellFont(temp_id), temp);
    // An id without a font falls back to the default here, while FindById answers null.
    EXPECT_EQ(&m_fonts.CellFont(0), &m_fonts.Default());
    m_fonts.Purge();
    EXPECT_EQ(m_fonts.FindById(temp_id), nullptr);
    EXPECT_EQ(m_fonts.FindById(keep->id), keep);
    EXPECT_EQ(m_metrics.released, 1);
}

// Ids below the default font's name the display's standard fonts, which a configuration's
// constants offer; ids past them name nothing.
TEST_F(FontListTest, IdsBelowTheDefaultNameTheStandardFonts)
{
    const struct {
        std::int32_t id;
        DlgStockFont which;
    } cases[] = {{-2, DlgStockFont::SystemFixed},
                 {-3, DlgStockFont::AnsiVar},
                 {-4, DlgStockFont::DefaultGui}};
    for (const auto &c : cases) {
        DlgFont *font = m_fonts.FindById(c.id);
        ASSERT_NE(font, nullptr) << c.id;
        EXPECT_EQ(font->font, m_metrics.StockFont(c.which)) << c.id;
        EXPECT_EQ(font->id, c.id);
        EXPECT_GT(font->cellw, 0) << c.id;
        EXPECT_EQ(m_fonts.FindById(c.id), font) << "made once";
        EXPECT_EQ(&m_fonts.CellFont(c.id), font);
    }
    // The first id past the table and the lowest possible one: both must be refused, not used to
    // reach beyond the standard fonts.
    EXPECT_EQ(m_fonts.FindById(-5), nullptr);
    EXPECT_EQ(m_fonts.FindById(INT32_MIN), nullptr);
    EXPECT_EQ(m_fonts.head, nullptr) << "the standard fonts are no fonts of the file";
}

}  // namespace
