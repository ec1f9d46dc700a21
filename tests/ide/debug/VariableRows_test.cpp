// The Variables window's rows as the clipboard gets them and as Find goes through them.
#include <gtest/gtest.h>

#include <vector>

#include "debug/VariableRows.h"
#include "debug/VariableTree.h"

namespace {

class VariableRowsTest : public ::testing::Test {
protected:
    // Rows: COUNTER 7, R (record, expanded) with NAME$ "Count me" and SUM 2.5, LAST$ "count".
    void SetUp() override
    {
        m_tree.Append(Variable::Make('I', "COUNTER", "7"));
        Variable *record = m_tree.Append(Variable::Make('T', "R", ""));
        // Appended before the record gets its members. The rows still list the members directly
        // below R, because their order follows the tree and not the time of adding.
        m_tree.Append(Variable::Make('X', "LAST$", "count"));
        m_tree.AddChild(record, Variable::Make('X', "NAME$", "Count me"));
        // The decimal comma is accepted on input, but the rows show the value as 2.5, and Find has
        // to look for that form.
        m_tree.AddChild(record, Variable::Make('L', "SUM", "2,5"));
        // The members are already in place, so the callback reads nothing and just reports
        // success.
        m_tree.Expand(record, [](Variable *, int) { return true; });
    }

    VariableTree m_tree;
};

TEST_F(VariableRowsTest, TextShowsEveryRowWithItsLevel)
{
    // Tabs part the name, type and value, and two blanks per level lead the name. R has no value
    // but keeps its second tab, so the columns still line up when pasted.
    EXPECT_EQ(VariableRows_Text(m_tree.Rows()), "COUNTER\tINTEGER\t7\n"
                                                "R\tTYPE\t\n"
                                                "  NAME$\tSTRING\tCount me\n"
                                                "  SUM\tREAL\t2.5\n"
                                                "LAST$\tSTRING\tcount\n");
    EXPECT_EQ(VariableRows_Text({}), "");
}

TEST_F(VariableRowsTest, FindGoesFromTheRowInItsDirectionAndRoundTheEnd)
{
    // Rows: 0 COUNTER, 1 R, 2 NAME$, 3 SUM, 4 LAST$.
    struct Case {
        const char *what;
        // Row to search from, or -1 for none. The search begins at the next row in its direction
        // and comes to this row last.
        int from;
        const char *text;
        VariableSearch how;
        int found;
    };
    // From row 0, "count" passes R and stops at row 2, whose value is "Count me". From row 4 it
    // wraps to COUNTER in row 0. As a whole word it skips COUNTER, which merely contains it, and
    // finds row 2.
    const Case cases[] = {
        {"a name, from the start", -1, "count", {}, 0},
        {"a value, after the row", 0, "count", {}, 2},
        {"round the end to the start", 4, "count", {}, 0},
        {"going up, from the end", -1, "count", {.forward = false}, 4},
        {"going up from a row", 2, "count", {.forward = false}, 0},
        {"the case kept", -1, "Count", {.ignore_case = false}, 2},
        {"a whole word only", -1, "count", {.whole_word = true}, 2},
        {"the row itself last", 3, "2.5", {}, 3},
        {"nothing holds it", 1, "zz", {}, -1},
        {"an empty text finds nothing", 1, "", {}, -1},
        {"a row past the end starts over", 9, "sum", {}, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VariableRows_Find(m_tree.Rows(), c.from, c.text, c.how), c.found) << c.what;
    // With no rows there is nothing to wrap round to, so the search must end at once with -1.
    EXPECT_EQ(VariableRows_Find({}, -1, "count", {}), -1);
}

}  // namespace
