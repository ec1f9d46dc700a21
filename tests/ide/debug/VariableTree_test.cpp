// The Variables window's tree on its own: merging by index, the rows handed to a refresh of
// expanded containers, collapsing and refused values.
#include <gtest/gtest.h>

#include <vector>

#include "debug/VariableTree.h"

namespace {

std::unique_ptr<Variable> Make(std::uint8_t type, const char *name, const char *value,
                               std::uint16_t index)
{
    std::unique_ptr<Variable> var = Variable::Make(type, name, value);
    // The index is the key by which Merge finds the existing element, so it is set here for each
    // test element and not left to the tree.
    var->index = index;
    return var;
}

class VariableTreeTest : public ::testing::Test {
protected:
    // Top level: A (array, expanded, members A(1) A(2)), I, B (record, expanded, member F$).
    void SetUp() override
    {
        Variable *a = m_tree.Append(Make('I' | 0x80, "A", "", 0));
        m_tree.Append(Make('I', "I", "1", 1));
        Variable *b = m_tree.Append(Make('T', "B", "", 2));
        m_tree.AddChild(a, Make('I', "A(1)", "1", 0));
        m_tree.AddChild(a, Make('I', "A(2)", "2", 1));
        m_tree.AddChild(b, Make('X', "F$", "x", 0));
        // The members were added by hand, so this callback stands in for a reading that succeeds
        // without bringing anything new.
        auto none = [](Variable *, int) { return true; };
        m_tree.Expand(a, none);
        m_tree.Expand(b, none);
    }

    VariableTree m_tree;
};

TEST_F(VariableTreeTest, RefreshReadsExpandedContainersWithTheirRows)
{
    std::vector<std::pair<std::string, int>> read;
    auto fetch = [&read](Variable *var, int row) {
        read.emplace_back(var->Name(), row);
        return true;
    };
    // Marks come before the merges: a merge takes the mark off the element it meets, and whatever
    // keeps it counts as gone from the runtime.
    m_tree.MarkAllStale();
    std::string refusal;
    // The new elements are all named "x", so the old ones can be matched by nothing but their
    // index.
    for (std::uint16_t index : {2, 1, 0})  // the reply's order does not matter
        ASSERT_TRUE(m_tree.Merge(Make(index == 1 ? 'I' : 'T', "x", "", index), nullptr, refusal));
    ASSERT_TRUE(m_tree.RefreshExpanded(nullptr, 0, fetch));
    // The rows are A, A(1), A(2), I, B and F$, so the expanded containers stand at rows 0 and 4.
    // Row 4 counts A's two members, which shows that the row handed over is a position in the
    // whole list.
    EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"x", 0}, {"x", 4}}));
}

TEST_F(VariableTreeTest, AFailedReadingStopsTheRefresh)
{
    int reads = 0;
    // A comes first and its reading fails, so B must not be asked for; one call is all the refresh
    // may make.
    EXPECT_FALSE(m_tree.RefreshExpanded(nullptr, 0, [&reads](Variable *, int) {
        ++reads;
        return false;
    }));
    EXPECT_EQ(reads, 1);
}

TEST_F(VariableTreeTest, StaleRowsGoWithTheirMembers)
{
    m_tree.MarkAllStale();
    std::string refusal;
    ASSERT_TRUE(m_tree.Merge(Make('I', "I", "1", 1), nullptr, refusal));
    m_tree.RemoveStale();
    ASSERT_EQ(m_tree.Rows().size(), 1u);
    EXPECT_EQ(m_tree.Rows()[0]->Name(), "I");
    EXPECT_FALSE(m_tree.Rows()[0]->TestFlag(Variable_CHANGED));
}

TEST_F(VariableTreeTest, ARefusedValueFailsTheMergeAndKeepsTheOldOne)
{
    std::string refusal;
    // Index 1 is the integer I. The incoming text comes from a string element, but it is the
    // existing element's kind that decides whether it is taken.
    EXPECT_FALSE(m_tree.Merge(Make('X', "I", "abc", 1), nullptr, refusal));
    EXPECT_EQ(refusal, "INTEGER variable I does not accept new value [abc]");
    EXPECT_EQ(m_tree.Rows()[3]->ValueText(), "1");
}

TEST_F(VariableTreeTest, CollapsingDropsTheMembersMarksAndKeepsThem)
{
    Variable *a = m_tree.Rows()[0];
    std::string refusal;
    m_tree.MarkAllStale();
    // The parent given here limits the index to A's members, so index 1 means A(2) and not the
    // top-level I. Going from 2 to 7 sets its change mark.
    ASSERT_TRUE(m_tree.Merge(Make('I', "A(2)", "7", 1), a, refusal));
    EXPECT_TRUE(a->Children()[1]->TestFlag(Variable_CHANGED));
    m_tree.Collapse(a);
    EXPECT_FALSE(a->Children()[1]->TestFlag(Variable_CHANGED));
    // Six rows less A's two members leave A, I, B and F$.
    EXPECT_EQ(m_tree.Rows().size(), 4u);
    EXPECT_EQ(m_tree.RowOf(m_tree.Rows()[3]), 3);
    // A(1) is still a child of A, but it has no row while A is collapsed.
    EXPECT_EQ(m_tree.RowOf(a->Children()[0].get()), -1);
}

TEST_F(VariableTreeTest, AContainerWithoutMembersDoesNotExpand)
{
    Variable *empty = m_tree.Append(Make('T', "E", "", 3));
    // The reading itself succeeds. The expansion fails because there are still no members
    // afterwards, and the flag must not be left set on an empty container.
    EXPECT_FALSE(m_tree.Expand(empty, [](Variable *, int) { return true; }));
    EXPECT_FALSE(empty->TestFlag(Variable_EXPANDED));
    // Row 3 is I, a plain integer, which cannot be expanded even when the callback reports
    // success.
    EXPECT_FALSE(m_tree.Expand(m_tree.Rows()[3], [](Variable *, int) { return true; }));
}

}  // namespace
