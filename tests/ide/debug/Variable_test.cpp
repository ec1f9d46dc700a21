// The four kinds of variable element: which texts each accepts and how it shows its value.
#include <gtest/gtest.h>

#include <string>

#include "debug/Variable.h"

namespace {

struct ValueCase {
    std::uint8_t type;
    std::string text;
    bool accepted;
    // For a refused text this is the "0" that each variable starts with, so a partly read number
    // would be noticed.
    const char *shown;  // the value text afterwards
};

TEST(Variable, EachKindAcceptsItsOwnTextsOnly)
{
    // Whole numbers end at the 32-bit limits: -2147483648 is taken, 2147483648 is one too many.
    // Reals take a comma or a point and show twelve significant digits. A number may have 255
    // characters: 254 zeros and a 1 are accepted, one zero more is refused.
    const ValueCase cases[] = {
        {'I', "12", true, "12"},
        {'I', " +7", true, "7"},
        {'D', "-2147483648", true, "-2147483648"},
        {'I', "12abc", false, "0"},
        {'I', "2147483648", false, "0"},
        {'I', "-2147483649", false, "0"},
        {'I', "", false, "0"},
        {'I', "1.5", false, "0"},
        {'L', "3,5", true, "3.5"},
        {'S', "1e3", true, "1000"},
        {'L', "0.1", true, "0.1"},
        {'L', "123456789012345", true, "1.23456789012e+14"},
        {'L', "1,5,5", false, "0"},
        {'L', "1/3", false, "0"},
        {'L', std::string(254, '0') + "1", true, "1"},
        {'L', std::string(255, '0') + "1", false, "0"},
        {'X', "any text, 12abc", true, "any text, 12abc"},
        {'T', "(3 members)", true, "(3 members)"},
    };
    for (const ValueCase &c : cases) {
        std::unique_ptr<Variable> var = Variable::Make(c.type, "V", "0");
        ASSERT_TRUE(var);
        EXPECT_EQ(var->SetValueText(c.text), c.accepted) << c.type << " " << c.text;
        EXPECT_EQ(var->ValueText(), c.shown) << c.type << " " << c.text;
    }
}

TEST(Variable, RefusedTextLeavesTheValue)
{
    std::unique_ptr<Variable> var = Variable::Make('I', "I", "41");
    // The text starts with a valid number, but the rest makes it unfit as a whole. The old 41 must
    // survive, not a 42 read up to the x.
    EXPECT_FALSE(var->SetValueText("42x"));
    EXPECT_EQ(var->ValueText(), "41");
    EXPECT_EQ(var->RefusalText("42x"), "INTEGER variable I does not accept new value [42x]");
}

TEST(Variable, TypeBytesGiveKindsAndNames)
{
    EXPECT_EQ(Variable::Make('Q', "V", ""), nullptr);
    // The array bit does not make an unknown type known; Make returns null for both, and callers
    // have to check for it.
    EXPECT_EQ(Variable::Make('Q' | 0x80, "V", ""), nullptr);
    std::unique_ptr<Variable> array = Variable::Make('L' | 0x80, "A", "[10]");
    EXPECT_TRUE(array->IsContainer());
    EXPECT_STREQ(array->TypeName(), "REAL");
    // A container keeps its value as plain text, although the same letter without the high bit
    // would demand a number.
    EXPECT_EQ(array->ValueText(), "[10]");
}

TEST(Variable, TreeLinks)
{
    std::unique_ptr<Variable> top = Variable::Make('T', "R", "");
    Variable *member = top->AddChild(Variable::Make('T', "S", ""));
    Variable *leaf = member->AddChild(Variable::Make('X', "N$", "x"));
    // The top level has depth 0, its member 1 and the leaf 2. TopLevel climbs the same parent
    // links to the end.
    EXPECT_EQ(leaf->Depth(), 2);
    EXPECT_EQ(leaf->TopLevel(), top.get());
    // The result tells whether the name changed, so giving the same name again yields false.
    EXPECT_FALSE(leaf->Rename("N$"));
    EXPECT_TRUE(leaf->Rename("M$"));
    top->RemoveChild(member);
    EXPECT_TRUE(top->Children().empty());
}

}  // namespace
