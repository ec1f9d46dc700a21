/*
 * Checks how a table of named constants, kept in numbered groups, defines, finds and purges them.
 * The table's flags decide what a second definition of a name does and whether names compare by
 * case. Handles are the lasting link to a constant, so a redefinition that is accepted has to keep
 * the handle even when the value changes.
 */
#include "dialog/DlgConst.h"

#include <gtest/gtest.h>

namespace {

struct RedefineCase {
    const char *what;
    std::uint32_t flags;
    bool accepted;
    // Read only when the redefinition is accepted: true expects the old value 1, false the new
    // value 2.
    bool first_kept;
};

class ConstTableTest : public ::testing::TestWithParam<RedefineCase> {};

TEST_P(ConstTableTest, RedefinitionFollowsTheTableFlags)
{
    const RedefineCase &c = GetParam();
    DlgConstTable table;
    table.flags = c.flags;
    DlgConstGroup &group = *table.GetOrCreateGroup(3);
    DlgConst *first = table.Define(group, "OK", PropVal::Int(1), -1, nullptr);
    ASSERT_TRUE(first);
    // Kept apart from the constant, so the later checks do not depend on the first object
    // outliving the second Define.
    std::int32_t handle = first->handle;
    DlgConst *again = table.Define(group, "OK", PropVal::Int(2), -1, first);
    // A refused redefinition returns null and leaves the stored value at 1.
    if (!c.accepted) {
        EXPECT_EQ(again, nullptr);
        EXPECT_EQ(table.FindByName(3, "OK")->Value(), PropVal::Int(1));
        return;
    }
    ASSERT_TRUE(again);
    EXPECT_EQ(again->handle, handle) << "properties keep referring to the constant";
    EXPECT_EQ(again->Value(), PropVal::Int(c.first_kept ? 1 : 2));
    EXPECT_EQ(table.FindByHandle(handle), again);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ConstTableTest,
    ::testing::Values(RedefineCase{"NoRedefinition", 0, false, false},
                      RedefineCase{"FirstWins", DlgConstTable_REDEFINE | DlgConstTable_FIRST_WINS,
                                   true, true},
                      RedefineCase{"Replace", DlgConstTable_REDEFINE, true, false}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(ConstTable, SameRequestAndValueReturnsTheSameConstant)
{
    DlgConstTable table;
    table.flags = DlgConstTable_REDEFINE;
    DlgConstGroup &group = *table.GetOrCreateGroup(1);
    // The 5 is the requested number. Value and request both have to match for the second Define to
    // hand back the same object, although this table would let a new value replace the old.
    DlgConst *first = table.Define(group, "Red", PropVal::String("rot"), 5, nullptr);
    DlgConst *again = table.Define(group, "Red", PropVal::String("ROT"), 5, first);
    EXPECT_EQ(again, first) << "strings compare without regard to case here";
    DlgConst *other = table.Define(group, "Blue", PropVal::Int(4), -1, nullptr);
    EXPECT_NE(other->handle, first->handle);
    EXPECT_EQ(first->requested, 5);
    // With -1 nothing particular is requested. The field keeps the -1, and the table still gives
    // the constant a handle of its own.
    EXPECT_EQ(other->requested, -1);
}

TEST(ConstTable, IntegerTextEqualsOnlyItsOwnDigits)
{
    DlgConstTable table;
    DlgConst *seven =
        table.Define(*table.GetOrCreateGroup(2), "Seven", PropVal::Int(7), -1, nullptr);
    EXPECT_EQ(seven->Text(), "7");
    EXPECT_TRUE(seven->Equals("7"));
    EXPECT_FALSE(seven->Equals("07"));
    EXPECT_FALSE(seven->Equals(nullptr));
    EXPECT_EQ(table.FindByText(2, "7"), seven);
    // Group 0 searches without regard to the group, so it finds the constant of group 2, while a
    // group that does not exist finds nothing.
    EXPECT_EQ(table.FindByText(0, "7"), seven);
    EXPECT_EQ(table.FindByText(9, "7"), nullptr);
    EXPECT_EQ(table.HandleForValue(2, PropVal::Int(7)), seven->handle);
    EXPECT_EQ(table.HandleForValue(2, PropVal::String("07")), -1);
}

TEST(ConstTable, NamesCompareByTheCaseFlagAndUntypedValuesAreRefused)
{
    DlgConstTable table;
    DlgConstGroup &group = *table.GetOrCreateGroup(1);
    table.Define(group, "Ok", PropVal::Int(1), -1, nullptr);
    EXPECT_TRUE(table.FindByName(1, "OK"));
    // The flag acts on the lookup, so it also changes how names defined before it was set are
    // found.
    table.flags |= DlgConstTable_CASE;
    EXPECT_FALSE(table.FindByName(1, "OK"));
    EXPECT_TRUE(table.FindByName(0, "Ok"));
    EXPECT_EQ(table.Define(group, "None", PropVal(), -1, nullptr), nullptr);
}

TEST(ConstTable, PurgeRemovesTemporaryConstantsOnly)
{
    DlgConstTable table;
    DlgConstGroup &group = *table.GetOrCreateGroup(1);
    table.Define(group, "Kept", PropVal::Int(1), -1, nullptr);
    table.Define(group, "Gone", PropVal::Int(2), -1, nullptr)->flags |= DlgConst_TEMPORARY;
    table.Define(group, "Last", PropVal::Int(3), -1, nullptr);
    table.Purge();
    EXPECT_TRUE(table.FindByName(1, "Kept"));
    EXPECT_FALSE(table.FindByName(1, "Gone"));
    // The middle one of three constants was removed, so the first must now link straight to the
    // last.
    EXPECT_EQ(group.head->next, group.tail);
    EXPECT_EQ(table.Group(1), &group);
    // Group only looks up; unlike GetOrCreateGroup it returns null for a number not yet used.
    EXPECT_EQ(table.Group(2), nullptr);
}

}  // namespace
