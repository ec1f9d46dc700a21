/*
 * Tests TextAttr, the state a reader carries through text in which colour codes and attribute
 * switches stand among the visible characters. Walkers such as Skip and NextRun apply the codes
 * they pass to that state, EmitState and EmitSwitches turn a state back into bytes, and
 * ScreenLook, PrintLook and GetColors turn it into colours. Which bytes count as codes depends on
 * the modes of the TextObj given to the constructor, so the fixture switches both modes on. The
 * static functions strip or tidy codes without any attribute object.
 */
#include "editor/TextAttr.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/TextObj.h"
#include "text_fixture.h"

namespace {

using namespace textfix;

// A text in the modes of a program listing: colour codes and attribute switches.
class InlineCodes : public ::testing::Test {
protected:
    // With the modes off, the bytes of the codes would count as visible characters.
    InlineCodes()
    {
        m_tobj.SetColorMode(true);
        m_tobj.SetAttrMode(true);
    }

    // Builds a state by applying codes, the way a walk over text would. The enhancement is given
    // as its switch byte, with 0x80 for none.
    TextAttr State(unsigned color, unsigned charset, unsigned enhancement)
    {
        TextAttr attr(&m_tobj);
        // State n has the code n + 1, so state 4 is set by 5. State 0 is what a new attribute
        // starts with.
        if (color)
            attr.SetColorState(char(color + 1));
        // The numbers run against the bytes: set 2 is 0x92 and set 1 is 0x93, while 0x94 leads
        // back to set 0.
        attr.ApplySwitch(char(charset == 2 ? 0x92 : charset == 1 ? 0x93 : 0x94));
        attr.ApplySwitch(char(enhancement));
        return attr;
    }

    // A null prev counts as the default state: state 4 without one is written as ESC 5, and the
    // default state as nothing.
    std::string Emit(const TextAttr &attr, const TextAttr *prev, bool switches_only = false)
    {
        char buffer[TextAttr_EMIT_SIZE];
        std::size_t n =
            switches_only ? attr.EmitSwitches(buffer, prev) : attr.EmitState(buffer, prev);
        // The returned length leaves out the closing NUL, which must be there as well.
        EXPECT_EQ(n, std::strlen(buffer));
        return std::string(buffer, n);
    }

    TextObj m_tobj;
};

TEST_F(InlineCodes, ColourCodesSelectStates)
{
    TextAttr attr(&m_tobj);
    attr.SetColorState(9);
    EXPECT_EQ(attr.ColorState(), 8u);
    attr.SetColorState(20);
    EXPECT_EQ(attr.ColorState(), 8u) << "ESC 20 has no effect";
    std::string line = Esc(9) + "a" + Esc(20) + "b";
    // Without the reset, state 8 would remain from the call above and the last check would prove
    // nothing about the line.
    attr.Reset();
    // ESC 20 selects no state, yet its two bytes are still a code and take up no column.
    EXPECT_EQ(attr.Columns(line.c_str()), 2u);
    const char *b = attr.Skip(line.c_str(), 1);
    EXPECT_EQ(*b, 'b');
    EXPECT_EQ(attr.ColorState(), 8u);
}

TEST_F(InlineCodes, SwitchBytesAreCodesOnlyInAttributeMode)
{
    std::string line = "a" + Byte(0x85) + "b";
    TextAttr attr(&m_tobj);
    EXPECT_EQ(attr.Columns(line.c_str()), 2u);
    attr.Skip(line.c_str(), 1);
    // 0x85 is 0x80 with the bits 1 for inverse and 4 for underline; 2 would be blink and 8
    // half-bright.
    EXPECT_TRUE(attr.IsUnderline());
    EXPECT_TRUE(attr.IsInverse());
    EXPECT_FALSE(attr.IsBlink());
    EXPECT_FALSE(attr.IsHalfbright());
    // The attribute looks at its text object's mode at the time of the call, so this changes the
    // answers of an attribute that already exists.
    m_tobj.SetAttrMode(false);
    EXPECT_EQ(attr.Columns(line.c_str()), 3u);
    EXPECT_FALSE(attr.IsUnderline()) << "enhancements show only in attribute mode";
    char shown[8];
    EXPECT_EQ(attr.ToDisplay(shown, line.c_str(), 0), 3u);
    EXPECT_EQ(std::string(shown), line) << "drawn as a character";
}

TEST_F(InlineCodes, SwitchesSetEnhancementAndCharacterSet)
{
    TextAttr attr(&m_tobj);
    // The result is the upper half of the byte and tells the kinds apart: 8 for an enhancement, 9
    // for a character set.
    EXPECT_EQ(attr.ApplySwitch(0x8A), 8u);
    EXPECT_EQ(attr.Enhancement(), 0x8Au);
    EXPECT_EQ(attr.ApplySwitch(0x93), 9u);
    EXPECT_EQ(attr.Charset(), 1u);
    attr.ApplySwitch(0x92);
    EXPECT_EQ(attr.Charset(), 2u);
    // A byte of this range other than 0x92 and 0x93 selects set 0, not just 0x94.
    attr.ApplySwitch(0x9F);
    EXPECT_EQ(attr.Charset(), 0u);
    // The first argument is set and the second cleared: 0x8A is blink and half-bright, and taking
    // half-bright away leaves 0x82.
    attr.ModifyEnhancement(TextAttr_BLINK, TextAttr_HALFBRIGHT);
    EXPECT_EQ(attr.Enhancement(), 0x82u);
}

struct EmitCase {
    const char *name;
    unsigned color, charset, enhancement;
    // When false, a null pointer is passed and the three prev values below have no effect.
    bool with_prev;
    unsigned prev_color, prev_charset, prev_enhancement;
    std::string state;
    std::string switches;
};

class EmitTable : public InlineCodes, public ::testing::WithParamInterface<EmitCase> {};

// The two columns of expected bytes differ by the colour code alone, which EmitSwitches leaves
// out.
TEST_P(EmitTable, WritesOnlyWhatChanges)
{
    const EmitCase &c = GetParam();
    TextAttr attr = State(c.color, c.charset, c.enhancement);
    TextAttr prev = State(c.prev_color, c.prev_charset, c.prev_enhancement);
    const TextAttr *p = c.with_prev ? &prev : nullptr;
    EXPECT_EQ(Emit(attr, p), c.state);
    EXPECT_EQ(Emit(attr, p, true), c.switches);
}

// The order is colour, character set, enhancement. Going back to a default needs a code of its own
// when prev had something else: state 4 to 0 gives ESC 1, and set 1 to 0 gives 0x94.
INSTANTIATE_TEST_SUITE_P(
    Table, EmitTable,
    ::testing::Values(
        EmitCase{"default_against_nothing", 0, 0, 0x80, false, 0, 0, 0x80, "", ""},
        EmitCase{"state_4_to_default_with_prev", 0, 0, 0x80, true, 4, 0, 0x80, Esc(1), ""},
        EmitCase{"state_4_without_prev", 4, 0, 0x80, false, 0, 0, 0x80, Esc(5), ""},
        EmitCase{"same_state_with_prev", 4, 1, 0x83, true, 4, 1, 0x83, "", ""},
        EmitCase{"enhancement_back_to_none", 0, 0, 0x80, true, 0, 0, 0x81, Byte(0x80), Byte(0x80)},
        EmitCase{"all_three_in_order", 13, 2, 0x8F, false, 0, 0, 0x80,
                 Esc(14) + Byte(0x92) + Byte(0x8F), Byte(0x92) + Byte(0x8F)},
        EmitCase{"back_to_set_0", 0, 0, 0x80, true, 0, 1, 0x80, Byte(0x94), Byte(0x94)},
        EmitCase{"set_1_against_set_2", 2, 1, 0x84, true, 2, 2, 0x84, Byte(0x93), Byte(0x93)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InlineCodes, WalkersStopAtTheRightBytes)
{
    // "a" ESC9 "bc" 0x84 ESC1 "d"   visible: a b c d
    std::string line = "a" + Esc(9) + "bc" + Byte(0x84) + Esc(1) + "d";
    // Byte offsets: a 0, ESC 9 at 1, b 3, c 4, the switch at 5, ESC 1 at 6, d 8, NUL 9.
    const char *s = line.c_str();
    TextAttr attr(&m_tobj);
    EXPECT_EQ(attr.Skip(s, 1) - s, 3) << "codes before the next character are applied";
    EXPECT_EQ(attr.ColorState(), 8u);
    attr.Reset();
    EXPECT_EQ(attr.SkipBefore(s, 1) - s, 1) << "codes after the character are left";
    EXPECT_EQ(attr.ColorState(), 0u);
    EXPECT_EQ(attr.SkipBefore(s, 0), s);
    attr.Reset();
    EXPECT_EQ(attr.Skip(s, 3) - s, 8);
    EXPECT_EQ(attr.Enhancement(), 0x84u);
    EXPECT_EQ(attr.ColorState(), 0u);
    attr.Reset();
    EXPECT_EQ(attr.Skip(s, 4) - s, 9) << "the NUL after the last character";
    // The end of the text is a valid column, one more is not, and the walkers answer that with
    // null.
    EXPECT_EQ(attr.Skip(s, 5), nullptr);
    EXPECT_EQ(attr.SkipBefore(s, 5), nullptr);
    EXPECT_EQ(attr.ByteIndex(s, 2), 4u);
    EXPECT_EQ(attr.ByteIndex(s, 4), 9u);
    // ByteOffset stops before codes as SkipBefore does, and ByteIndex goes past them as Skip does:
    // column 3 is offset 5 here, where Skip came to 8.
    EXPECT_EQ(attr.ByteOffset(s, 3), 5u);
    EXPECT_EQ(attr.ByteOffset(s, 0), 0u);
    EXPECT_EQ(attr.Columns(s), 4u);
    // The first 4 bytes are a, ESC 9 and b, so two columns fit.
    EXPECT_EQ(attr.Columns(s, 4), 2u) << "limit of 4 bytes";
    EXPECT_EQ(attr.Columns(s, 2), 1u) << "a code cut by the limit is no character";
}

TEST_F(InlineCodes, RunsEndAtCodes)
{
    std::string line = Esc(5) + "ab" + Esc(1) + "c" + Byte(0x93) + "de" + Esc(5);
    std::vector<std::string> runs;
    std::vector<unsigned> states;
    TextAttr attr(&m_tobj);
    std::uint32_t count = 0;
    // NextRun gives the start of the next stretch without codes and its length, or null at the
    // end. The caller moves on by that length, or it would get the same run again.
    for (const char *p = line.c_str(); (p = attr.NextRun(p, &count)) != nullptr; p += count) {
        runs.emplace_back(p, count);
        // Colour state and character set in one number: 40 is state 4 in set 0, and 1 is state 0
        // in set 1. The code at the end of the line has no text after it and yields no run.
        states.push_back(attr.ColorState() * 10 + attr.Charset());
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"ab", "c", "de"}));
    EXPECT_EQ(states, (std::vector<unsigned>{40, 0, 1}));
}

TEST_F(InlineCodes, LoneEscAtTheEndEndsTheWalk)
{
    std::string line = "ab\x1b";
    TextAttr attr(&m_tobj);
    EXPECT_EQ(attr.Columns(line.c_str()), 2u);
    // The walk goes past the lone ESC, so it ends on the NUL at offset 3 and not on the ESC at 2.
    EXPECT_EQ(attr.Skip(line.c_str(), 2) - line.c_str(), 3);
    EXPECT_EQ(TextAttr::StripColorCodes(nullptr, line.c_str(), 0), 2u);
}

TEST_F(InlineCodes, BlanksAreMeasuredInColumns)
{
    std::string line = " " + Esc(5) + " x " + Esc(1) + "  ";
    TextAttr attr(&m_tobj);
    // Without the codes the line is two blanks, x and three blanks. From column 0 the next
    // non-blank is 2, from 3 it is the end at 6, and the trimmed length is 3.
    EXPECT_EQ(attr.SkipSpaces(line.c_str(), 0), 2u);
    EXPECT_EQ(attr.SkipSpaces(line.c_str(), 3), 6u);
    EXPECT_EQ(attr.TrimmedLength(line.c_str()), 3u);
    EXPECT_EQ(attr.TrimmedLength("   "), 0u);
}

TEST_F(InlineCodes, StripColorCodesKeepsSwitches)
{
    std::string line = Esc(9) + "PRINT" + Esc(1) + Byte(0x84) + " x" + Esc(13);
    char buffer[32];
    // A null target just measures: five letters, the switch, a blank and x make 8.
    EXPECT_EQ(TextAttr::StripColorCodes(nullptr, line.c_str(), 0), 8u);
    EXPECT_EQ(TextAttr::StripColorCodes(buffer, line.c_str(), 0), 8u);
    EXPECT_EQ(std::string(buffer), "PRINT" + Byte(0x84) + " x");
    // The last argument limits the bytes read, not those written: ESC, 9, P and R are four bytes
    // and leave "PR".
    EXPECT_EQ(TextAttr::StripColorCodes(buffer, line.c_str(), 4), 2u);
    EXPECT_EQ(std::string(buffer), "PR");
}

TEST_F(InlineCodes, ToDisplayBlanksControlsAndHidesSetTwo)
{
    TextAttr attr(&m_tobj);
    std::string run = "a\tb\xe9\xff";
    char shown[8];
    EXPECT_EQ(attr.ToDisplay(shown, run.c_str(), 0), 5u);
    EXPECT_EQ(std::string(shown), "a b\xe9\xff");
    attr.ApplySwitch(0x92);
    // In set 2 the byte 0xE9 is shown as '~', and the limit of 4 leaves out the 0xFF. In set 0
    // both bytes stayed as they were.
    attr.ToDisplay(shown, run.c_str(), 4);
    EXPECT_EQ(std::string(shown), "a b~");
    EXPECT_EQ(attr.ToDisplay(nullptr, run.c_str(), 0), 5u);
}

struct NormalizeCase {
    const char *name;
    std::string from;
    std::string to;
};

class NormalizeTable : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTable, KeepsOnlyCodesThatChangeTheState)
{
    const NormalizeCase &c = GetParam();
    // Normalising drops codes and adds none, so the source's size and a NUL are enough.
    std::string to(c.from.size() + 1, '\0');
    TextAttr::NormalizeCodes(to.data(), c.from.c_str());
    EXPECT_EQ(std::string(to.c_str()), c.to);
    std::string in_place = c.from;
    // Source and target may be the same buffer, so the writing position must not overtake the
    // reading one.
    TextAttr::NormalizeCodes(in_place.data(), in_place.c_str());
    EXPECT_EQ(std::string(in_place.c_str()), c.to);
}

// A code stays if a character follows it in a state that differs from the one before. In ESC 5 ESC
// 7 "a" the first code has no character of its own, and a closing ESC 1 has none after it. Switch
// bytes count as characters here.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeTable,
    ::testing::Values(
        NormalizeCase{"repeated_state", Esc(5) + "a" + Esc(5) + "b" + Esc(1), Esc(5) + "ab"},
        NormalizeCase{"plain", "abc", "abc"}, NormalizeCase{"leading_reset", Esc(1) + "a", "a"},
        NormalizeCase{"changes_kept", Esc(9) + "IF" + Esc(1) + " " + Esc(14) + "X" + Esc(1),
                      Esc(9) + "IF" + Esc(1) + " " + Esc(14) + "X"},
        NormalizeCase{"stacked_codes", Esc(5) + Esc(7) + "a" + Esc(20) + "b", Esc(7) + "ab"},
        NormalizeCase{"switch_bytes_are_characters", Esc(5) + "a" + Byte(0x85) + Esc(5) + "b",
                      Esc(5) + "a" + Byte(0x85) + "b"},
        NormalizeCase{"only_codes", Esc(5) + Esc(1), ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------------------

constexpr CfgColorRef Rgb(unsigned r, unsigned g, unsigned b)
{
    return Cfg_RGB(r, g, b);
}

// The default colour table of the settings.
class Appearance : public InlineCodes {
protected:
    CfgColors m_colors;
};

struct LookCase {
    const char *name;
    unsigned color;
    unsigned enhancement;
    bool syntax;
    bool error;
    bool selected;
    std::uint32_t fg;
    std::uint32_t bg;
    bool underline;
};

class ScreenLooks : public Appearance, public ::testing::WithParamInterface<LookCase> {};

// Selection wins over error, error over blink, and blink over the colour state. inverted_cell
// stays false even for the inverse rows: on the screen the two colours are swapped instead.
TEST_P(ScreenLooks, ColoursFollowThePrecedence)
{
    const LookCase &c = GetParam();
    TextLook look =
        State(c.color, 0, c.enhancement).ScreenLook(m_colors, c.syntax, c.error, c.selected);
    EXPECT_EQ(look.fg, c.fg);
    EXPECT_EQ(look.bg, c.bg);
    EXPECT_EQ(look.underline, c.underline);
    EXPECT_FALSE(look.inverted_cell);
}

// Half-bright is worked out before inverse: for 0x89 the grey 128 becomes 192, and then text and
// ground change places. Under a selection, 0x8F keeps its underline, but inverse no longer swaps
// the colours.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenLooks,
    ::testing::Values(LookCase{"state_with_syntax_colours", 12, 0x80, true, false, false,
                               Rgb(128, 128, 128), Rgb(255, 255, 255), false},
                      LookCase{"state_without_syntax_colours", 12, 0x80, false, false, false,
                               Rgb(0, 0, 0), Rgb(255, 255, 255), false},
                      LookCase{"blink_beats_state", 12, 0x82, true, false, false,
                               Rgb(255, 255, 255), Rgb(0, 128, 128), false},
                      LookCase{"error_beats_blink", 12, 0x82, true, true, false, Rgb(255, 0, 0),
                               Rgb(255, 255, 255), false},
                      LookCase{"selection_beats_all", 12, 0x8F, true, true, true,
                               Rgb(255, 255, 255), Rgb(0, 0, 128), true},
                      LookCase{"half_bright_grey", 12, 0x88, true, false, false, Rgb(192, 192, 192),
                               Rgb(255, 255, 255), false},
                      LookCase{"half_bright_light_text_darkens_ground", 0, 0x8A, true, false, false,
                               Rgb(255, 255, 255), Rgb(0, 64, 64), false},
                      LookCase{"inverse_after_half_bright", 12, 0x89, true, false, false,
                               Rgb(255, 255, 255), Rgb(192, 192, 192), false},
                      LookCase{"underline", 0, 0x84, true, false, false, Rgb(0, 0, 0),
                               Rgb(255, 255, 255), true}),
    [](const auto &info) { return std::string(info.param.name); });

// On paper the colour state, blink and half-bright have no effect, as 0x8A shows. Inverse sets the
// flag besides swapping the colours.
TEST_F(Appearance, PrintIsBlackOnWhiteOrInverted)
{
    TextLook plain = State(12, 0, 0x8A).PrintLook();
    EXPECT_EQ(plain.fg, Rgb(0, 0, 0));
    EXPECT_EQ(plain.bg, Rgb(255, 255, 255));
    EXPECT_FALSE(plain.inverted_cell);
    TextLook inverse = State(12, 0, 0x85).PrintLook();
    EXPECT_EQ(inverse.fg, Rgb(255, 255, 255));
    EXPECT_EQ(inverse.bg, Rgb(0, 0, 0));
    EXPECT_TRUE(inverse.inverted_cell);
    EXPECT_TRUE(inverse.underline);
}

TEST_F(Appearance, GetColorsOfTheState)
{
    std::uint32_t fg = 0, bg = 0;
    State(3, 0, 0x80).GetColors(m_colors, fg, bg);
    EXPECT_EQ(fg, Rgb(255, 0, 0));
    EXPECT_EQ(bg, Rgb(255, 255, 255));
}

using InlineCodesDeathTest = InlineCodes;

// The assertion handler ends the process with code 1 after printing the condition, and the text
// given here has to match a part of that output. Column 3 of "ab" is the first that fails, because
// column 2 is its end.
TEST_F(InlineCodesDeathTest, BrokenPreconditionsAreFatal)
{
    // The threadsafe style starts the test program again for each check instead of going on in a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TextAttr(&m_tobj).SetColorState(0), ::testing::ExitedWithCode(1),
                "Assertion failed: ch");
    EXPECT_EXIT(TextAttr(&m_tobj).ApplySwitch('a'), ::testing::ExitedWithCode(1), "IsAttrSwitch");
    EXPECT_EXIT(TextAttr(&m_tobj).ModifyEnhancement(0x10, 0), ::testing::ExitedWithCode(1),
                "set_attr");
    EXPECT_EXIT(TextAttr(&m_tobj).ByteIndex("ab", 3), ::testing::ExitedWithCode(1), "!col");
    EXPECT_EXIT(TextAttr(nullptr), ::testing::ExitedWithCode(1), "tobj");
}

}  // namespace
