/*
 * Checks how header and footer formats turn into aligned pieces of text. Cfg_DrawHeaderFooter
 * expands codes such as &F and &P, and an alignment code sends the text gathered so far to the
 * drawer before it sets the side for what follows. A recording drawer and a fixed clock make the
 * pieces comparable as plain values.
 */
#include "shell/PageHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Drawn {
    std::string text;
    PageAlign align;
    bool operator==(const Drawn &) const = default;
};

class RecordingDrawer : public HeaderDrawer {
public:
    std::vector<Drawn> lines;
    void DrawLine(const std::string &text, PageAlign align) override
    {
        lines.push_back({text, align});
    }
};

const HeaderClock kClock{"12/16/26", "13:05"};

std::vector<Drawn> Expand(const std::string &format, std::uint32_t page = 2,
                          std::uint32_t pages = 7)
{
    RecordingDrawer drawer;
    PageHeaderInfo info{"main.prog", page, pages, 0};
    Cfg_DrawHeaderFooter(drawer, format, info, kClock);
    return drawer.lines;
}

TEST(PageHeader, FormatsExpandIntoAlignedPieces)
{
    const PageAlign C = PageAlign_Center, L = PageAlign_Left, R = PageAlign_Right;
    // In the first case &R draws main.prog centred, the alignment before any code, and the end of
    // the format draws "page 2" on the right. Unknown codes, a doubled ampersand and a last lone
    // one are copied as they stand, and codes heed case. A piece without text is not drawn, so
    // "&R" gives nothing.
    struct Case {
        const char *format;
        std::vector<Drawn> expected;
    } const cases[] = {
        {"&F&Rpage &P", {{"main.prog", C}, {"page 2", R}}},
        {"&F", {{"main.prog", C}}},
        {"&X and &&", {{"&X and &&", C}}},
        {"total &", {{"total &", C}}},
        {"&", {{"&", C}}},
        {"&Lleft", {{"left", L}}},
        {"&L&D &T&RPage &P of &A", {{"12/16/26 13:05", L}, {"Page 2 of 7", R}}},
        {"a&Cb&Rc&Ld", {{"a", C}, {"b", C}, {"c", R}, {"d", L}}},
        {"&f lower", {{"&f lower", C}}},
        {"", {}},
        {"&R", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Expand(c.format), c.expected) << c.format;
}

TEST(PageHeader, DefaultFooterShowsThePageCount)
{
    EXPECT_EQ(Expand("&L&D &T&RPage &P of &A", 3, 7).back().text, "Page 3 of 7");
}

TEST(PageHeader, FlushUsesLeftForUnknownAlignments)
{
    RecordingDrawer drawer;
    std::string text = "x";
    // Alignment 7 is none of the known ones and falls back to left. Drawing empties the text, so
    // the second flush has nothing to draw.
    Cfg_FlushHeaderText(drawer, text, {"", 0, 0, 7});
    EXPECT_TRUE(text.empty());
    Cfg_FlushHeaderText(drawer, text, {"", 0, 0, 2});
    EXPECT_EQ(drawer.lines, (std::vector<Drawn>{{"x", PageAlign_Left}}));
}

TEST(PageHeader, TimeFormatLosesItsSeconds)
{
    // The separator before the seconds goes with them. %T and %r contain seconds without naming
    // %S, so they are replaced by longer forms that leave them out.
    EXPECT_EQ(HeaderClock_TimeFormat("%H:%M:%S"), "%H:%M");
    EXPECT_EQ(HeaderClock_TimeFormat("%T"), "%H:%M");
    EXPECT_EQ(HeaderClock_TimeFormat("%r"), "%I:%M %p");
    EXPECT_EQ(HeaderClock_TimeFormat("%I:%M:%S %p"), "%I:%M %p");
    EXPECT_EQ(HeaderClock_TimeFormat("%H.%M.%S"), "%H.%M");
}

}  // namespace
