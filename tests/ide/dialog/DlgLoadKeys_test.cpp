#include "dialog/DlgLoadKeys.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Keys that differ only above the bits that place them: every one lands on the same slot
// and is found past the others, through each growth of the table.
std::uint64_t CollidingKey(int i)
{
    return (std::uint64_t(i) << 40) | 0x5;
}

TEST(DlgKeyTable, FindsEveryKeyOfOneSlotThroughItsGrowth)
{
    DlgKeyTable<int> table;
    EXPECT_EQ(table.Find(CollidingKey(0)), nullptr) << "an empty table";
    constexpr int kKeys = 300;
    for (int i = 0; i < kKeys; ++i)
        table.Insert(CollidingKey(i), i);
    for (int i = 0; i < kKeys; ++i) {
        const int *value = table.Find(CollidingKey(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, i);
    }
    EXPECT_EQ(table.Find(CollidingKey(kKeys)), nullptr);
}

TEST(DlgKeyTable, InsertKeepsTheFirstValueAndSetReplacesIt)
{
    DlgKeyTable<int> table;
    table.Insert(7, 1);
    table.Insert(7, 2);
    EXPECT_EQ(*table.Find(7), 1);
    table.Set(7, 3);
    table.Set(8, 4);
    EXPECT_EQ(*table.Find(7), 3);
    EXPECT_EQ(*table.Find(8), 4);
}

// Key 0 marks a free slot in the array: it is a key like any other to the table's users.
TEST(DlgKeyTable, KeyZeroIsKeptLikeAnyOther)
{
    DlgKeyTable<int> table;
    EXPECT_EQ(table.Find(0), nullptr);
    table.Insert(0, 1);
    table.Insert(2, 5);
    ASSERT_NE(table.Find(0), nullptr);
    EXPECT_EQ(*table.Find(0), 1);
    table.Set(0, 3);
    EXPECT_EQ(*table.Find(0), 3);
    EXPECT_EQ(*table.Find(2), 5);
}

TEST(DlgKeyTable, ClearForgetsEveryKeyAndTheTableFillsAgain)
{
    DlgKeyTable<int> table;
    for (int i = 0; i < 100; ++i)
        table.Set(CollidingKey(i), i);
    table.Clear();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(table.Find(CollidingKey(i)), nullptr) << i;
    table.Insert(CollidingKey(50), 9);
    EXPECT_EQ(*table.Find(CollidingKey(50)), 9);
    EXPECT_EQ(table.Find(CollidingKey(49)), nullptr);
}

}  // namespace
