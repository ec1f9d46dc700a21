#include "dialog/DlgPointerSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

// Adds and removes addresses at random through many growths, with runs that wrap around the
// array's end, and compares every answer with the standard set's: a removal that moved an
// entry where its search cannot reach would lose it.
TEST(DlgPointerSet, AnswersAsTheStandardSetThroughAddsAndRemovals)
{
    std::vector<char> memory(4096);
    std::unordered_set<const void *> expected;
    DlgPointerSet set;
    std::mt19937 random(7);
    for (int step = 0; step < 40000; ++step) {
        const void *address = &memory[random() % memory.size()];
        if (random() % 3 == 0) {
            set.Erase(address);
            expected.erase(address);
        } else {
            set.Insert(address);
            expected.insert(address);
        }
        if (step % 997 == 0) {
            for (const char &byte : memory)
                ASSERT_EQ(set.Contains(&byte), expected.count(&byte) != 0) << step;
        }
    }
    EXPECT_EQ(set.Size(), expected.size());
    for (const void *address : expected)
        set.Erase(address);
    EXPECT_EQ(set.Size(), 0U);
    EXPECT_FALSE(set.Contains(&memory[0]));
}

TEST(DlgPointerSet, NullIsNeverInTheSet)
{
    DlgPointerSet set;
    set.Insert(nullptr);
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_EQ(set.Size(), 0U);
    set.Erase(nullptr);
}

}  // namespace
