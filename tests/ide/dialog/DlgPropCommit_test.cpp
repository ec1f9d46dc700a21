/*
 * Tests how text typed for a property becomes a value or an error message, and when an empty text
 * is refused. Parsing depends on the definition's type, and on quotes and length; whether a value
 * is required is a separate check, so an empty text can parse well and still be refused.
 */
#include "dialog/DlgPropCommit.h"

#include <gtest/gtest.h>

namespace {

prop_def Def(std::int32_t type, std::int32_t flags = 0)
{
    prop_def def{};
    def.name = "p";
    def.type = type;
    def.flags = flags;
    // An index of -1 stands for a property that is no array element.
    def.index = -1;
    return def;
}

// An empty error means that the text is accepted. For a refused text the value is expected to be a
// default PropVal.
struct ParseCase {
    std::int32_t type;
    std::string text;
    PropVal value;
    std::string error;
};

TEST(PropCommit, TypedTextBecomesAValueOrARefusal)
{
    // The longest text accepted, one below the limit. A quote in front counts too: that text is
    // refused for its length although its closing quote is missing as well, so the length is
    // checked first.
    const std::string longest(kDlgPropMaxText - 1, 'x');
    // 2147483648 is one above the largest 32-bit integer and must be refused, not wrapped. An
    // empty text is 0 for an integer but an empty string for PTYPE_ANY. Text after a closing quote
    // is dropped.
    const ParseCase cases[] = {
        {PTYPE_INT, "42", PropVal::Int(42), ""},
        {PTYPE_INT, "-7", PropVal::Int(-7), ""},
        {PTYPE_INT, "12x", {}, "Failed to convert 12x to integer."},
        {PTYPE_INT, "-", {}, "Failed to convert - to integer."},
        {PTYPE_INT, "2147483648", {}, "Failed to convert 2147483648 to integer."},
        {PTYPE_INT, "", PropVal::Int(0), ""},
        // Not number-like: a name the plug-in may know as a constant.
        {PTYPE_INT, "Red", PropVal::String("Red"), ""},
        {PTYPE_ANY, "5", PropVal::Int(5), ""},
        {PTYPE_ANY, "", PropVal::String(""), ""},
        {PTYPE_STRING, "5", PropVal::String("5"), ""},
        {PTYPE_STRING, "\"a b\" rest", PropVal::String("a b"), ""},
        {PTYPE_STRING, "\"\"", PropVal::String(""), ""},
        {PTYPE_STRING, "\"abc", {}, "Property string has trailing quote missing."},
        {PTYPE_PATH, longest, PropVal::String(longest), ""},
        {PTYPE_PATH, longest + "x", {}, "Property string is too long."},
        {PTYPE_INT, "\"" + longest, {}, "Property string is too long."},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " text '" + c.text + "'");
        const DlgPropParsed parsed = DlgProp_ParseText(Def(c.type), c.text);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_TRUE(parsed.value == c.value) << parsed.value.Text();
        // The type is compared on its own, so that a number and a string cannot pass for each
        // other.
        EXPECT_EQ(parsed.value.Type(), c.value.Type());
    }
}

TEST(PropCommit, AnEmptyTextNeedsTheDefinitionsPlus)
{
    EXPECT_EQ(DlgProp_CheckRequired(Def(PTYPE_STRING), ""), "A value is required");
    EXPECT_EQ(DlgProp_CheckRequired(Def(PTYPE_STRING, PDEF_PLUS), ""), "");
    EXPECT_EQ(DlgProp_CheckRequired(Def(PTYPE_STRING), "x"), "");
}

}  // namespace
