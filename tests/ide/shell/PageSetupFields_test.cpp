/*
 * Checks the conversions between the text of page setup fields and the stored integers, hundredths
 * for margins and tenths for font sizes. A bad margin gives no value, while a font size is brought
 * into the range 60 to 240.
 */
#include "shell/PageSetupFields.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PageSetupFields, MarginsReadAsExactHundredths)
{
    // In binary floating point 0.29 * 100 is just under 29 and would be cut to 28. Further digits
    // are cut, not rounded: 1.999 gives 199.
    struct Case {
        const char *entry;
        std::optional<int> stored;
    } const cases[] = {
        {"2.5", 250},
        {"0.29", 29},
        {"0.57", 57},
        {"15", 1500},
        {"0", 0},
        {" 1.999 ", 199},
        {".5", 50},
        {"3.", 300},
        {"16", std::nullopt},
        {"15.01", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageSetup_ReadMargin(c.entry), c.stored) << c.entry;
}

TEST(PageSetupFields, FontSizesReadAsTenthsWithinSixToTwentyFour)
{
    // Text that is no number counts as too small and gives 60.
    struct Case {
        const char *entry;
        int stored;
    } const cases[] = {
        {"30", 240}, {"10.55", 105}, {"abc", 60}, {"10", 100}, {"4", 60},
        {"24", 240}, {"6", 60},      {"8.3", 83}, {"", 60},    {"-12", 60},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageSetup_ReadFontSize(c.entry), c.stored) << c.entry;
}

TEST(PageSetupFields, StoredValuesShowAsEntries)
{
    EXPECT_EQ(PageSetup_ShowMargin(250), "2.5");
    EXPECT_EQ(PageSetup_ShowMargin(29), "0.29");
    EXPECT_EQ(PageSetup_ShowMargin(0), "0");
    // The sign and the zero after the point must both survive when the whole part is 0.
    EXPECT_EQ(PageSetup_ShowMargin(-5), "-0.05");
    EXPECT_EQ(PageSetup_ShowFontSize(100), "10.0");
    EXPECT_EQ(PageSetup_ShowFontSize(105), "10.5");
}

}  // namespace
