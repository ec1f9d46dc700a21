// The Output tabs' text and links: the one line splitter, lines kept before the closing empty
// line, links per output line with the tab's default file.
#include "editor/OutputTabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/TextLine.h"

namespace {

struct SplitCase {
    const char *name;
    std::string text;
    // Decides what a CR does to its piece, and whether the piece after the last LF is treated
    // differently.
    CrRule rule;
    std::vector<std::string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, CutsAtLfAndDropsFromCr)
{
    EXPECT_EQ(Output_SplitLines(GetParam().text, GetParam().rule), GetParam().lines);
}

constexpr CrRule kCut = CrRule::Cut;
constexpr CrRule kWhole = CrRule::CutAllButLast;
constexpr CrRule kDrop = CrRule::Drop;

// Under kCut "ab\rcd\nef" loses "cd", since a CR drops the rest of its piece up to the LF. A final
// LF always leaves an empty last piece. The texts with a NUL are given their length, as the string
// would otherwise end at the NUL before the splitter saw it.
const SplitCase kSplitCases[] = {
    {"OneLine", "abc", kCut, {"abc"}},
    {"EndingLfGivesAnEmptyLast", "a\n", kCut, {"a", ""}},
    {"CrLf", "a\r\nb", kCut, {"a", "b"}},
    {"CrCutsItsPiece", "ab\rcd\nef", kCut, {"ab", "ef"}},
    {"CrInTheLastPiece", "a\nb\rc", kCut, {"a", "b"}},
    {"Nul", std::string("a\0b\nc", 5), kCut, {"a", "c"}},
    {"Empty", "", kCut, {""}},
    // A closed window's text keeps the piece after the last LF whole.
    {"WholeLastPieceKeepsItsCr", "x\ry\nz\rw", kWhole, {"x", "z\rw"}},
    {"WholeCrLfEnding", "x\r\n", kWhole, {"x", ""}},
    // An open window's text drops every CR and keeps what follows it.
    {"DropKeepsTheRest", "x\ry\n", kDrop, {"xy", ""}},
    {"DropInEveryPiece", "a\r\nb\rc\rd", kDrop, {"a", "bcd"}},
    {"DropStopsAtNul", std::string("a\rb\0c\nd", 7), kDrop, {"ab", "d"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, SplitLinesTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::string> Lines(TextObj &text)
{
    std::vector<std::string> lines;
    for (TextLine *line = text.FirstLine(); line; line = line->Next())
        lines.emplace_back(line->Data(), line->DataSize());
    return lines;
}

TEST(OutputTabTest, AppendedLinesStayBeforeTheClosingEmptyLine)
{
    OutputTab tab;
    EXPECT_TRUE(tab.empty);
    EXPECT_TRUE(tab.text.TestFlag(TextObj_READONLY | TextObj_AUTOSCROLL | TextObj_NO_UNDO));
    // Append returns the index of the first line it added: 0, then 1. The closing empty line is
    // pushed down from index 1 to index 3 by the second call.
    EXPECT_EQ(tab.Append("Compiling a.prog", 0, kWhole), 0u);
    EXPECT_EQ(tab.Append("line 2: x\nline 3: y", 0, kWhole), 1u);
    EXPECT_EQ(Lines(tab.text),
              (std::vector<std::string>{"Compiling a.prog", "line 2: x", "line 3: y", ""}));
    EXPECT_FALSE(tab.empty);
    EXPECT_FALSE(tab.text.TestFlag(TextObj_MODIFIED));
}

TEST(OutputTabTest, EveryNewLineLinksToTheSourceWithTheDefaultFile)
{
    OutputTab tab;
    tab.links.SetFileName("/p/a.prog");
    tab.Append("plain", 0, kWhole);
    // Both lines cut from this text must carry the source ident 77, while the line appended with 0
    // above has no link at all.
    tab.Append("one\ntwo", 77, kWhole);
    TextLine *plain = tab.text.Line(0);
    EXPECT_EQ(tab.links.Find(plain->Ident()), nullptr);
    EXPECT_EQ(tab.links.Find(0), nullptr);
    for (std::uint32_t index : {1u, 2u}) {
        const LocLink *link = tab.links.Find(tab.text.Line(index)->Ident());
        ASSERT_NE(link, nullptr) << index;
        EXPECT_EQ(link->source_ident, 77u);
        EXPECT_EQ(tab.links.GetFileName(*link), "/p/a.prog");
    }
}

TEST(OutputTabTest, ClearLeavesOneEmptyLineNoLinksAndKeepsAutoScrollOff)
{
    OutputTab tab;
    // Switched off beforehand to tell the two flags apart: Clear has to leave this one off and
    // still end with the text read-only.
    tab.text.ClearFlag(TextObj_AUTOSCROLL);
    tab.links.SetFileName("/p/a.prog");
    tab.Append("x", 5, kWhole);
    // Taken before Clear, because the line it belongs to is gone afterwards and the old ident must
    // no longer find a link.
    const std::uint32_t ident = tab.text.Line(0)->Ident();
    tab.Clear();
    EXPECT_EQ(Lines(tab.text), std::vector<std::string>{""});
    EXPECT_EQ(tab.links.Find(ident), nullptr);
    EXPECT_TRUE(tab.empty);
    EXPECT_FALSE(tab.text.TestFlag(TextObj_AUTOSCROLL)) << "the user's choice stays";
    EXPECT_TRUE(tab.text.TestFlag(TextObj_READONLY));
}

TEST(OutputTabTest, TabsOutOfRangeAreNone)
{
    // Tests both edges of the range: 0 and 2 give a tab, -1 and 3 give null.
    EXPECT_NE(Output_Tab(0), nullptr);
    EXPECT_NE(Output_Tab(2), nullptr);
    EXPECT_EQ(Output_Tab(-1), nullptr);
    EXPECT_EQ(Output_Tab(3), nullptr);
}

}  // namespace
