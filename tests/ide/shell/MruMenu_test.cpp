/*
 * Checks that Mru_BuildMenu turns recent file names into numbered menu entries with ids counting
 * up from 57616.
 */
#include "shell/MruMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(MruMenuTest, NoRecentFileKeepsThePlaceholder)
{
    EXPECT_EQ(Mru_BuildMenu({}), (MenuEntries{{57616, "Recent File"}}));
}

TEST(MruMenuTest, EntriesAreNumberedInListOrder)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i)
        names.push_back("/src/p" + std::to_string(i) + ".prog");
    const MenuEntries menu = Mru_BuildMenu(names);
    ASSERT_EQ(menu.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(menu[i].id, 57616 + i);
        EXPECT_EQ(menu[i].text,
                  "&" + std::to_string(i + 1) + " /src/p" + std::to_string(i + 1) + ".prog");
    }
}

TEST(MruMenuTest, AtMostSixteenEntriesAndAmpersandsKept)
{
    // Four of the 20 names are dropped. The ampersand before the number marks the menu's access
    // key, so one inside a name is doubled to show as text.
    const MenuEntries menu = Mru_BuildMenu(std::vector<std::string>(20, "a&b"));
    ASSERT_EQ(menu.size(), 16u);
    EXPECT_EQ(menu.back().id, ID_FILE_MRU_LAST);
    EXPECT_EQ(menu.back().text, "&16 a&&b");
}

}  // namespace
