// The program bridge: numbering, indentation, listing and program images.
#include "editor/KsProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the boxes a program would show, in the order they arrive, so that a test can count them
// and read their text and icon. The text is copied, because the reference passed in need not
// outlive the call.
class RecordingReporter : public KsReporter {
public:
    void ShowBox(const std::string &text, Icon icon) override { boxes.push_back({text, icon}); }
    struct Box {
        std::string text;
        Icon icon;
    };
    std::vector<Box> boxes;
};

// The listing without its colour markers (an escape and one byte each).
std::string Plain(const std::string &listing)
{
    // An escape moves the index once here and once more in the loop header, which drops the marker
    // byte after it as well. An escape at the very end of the listing is dropped alone and the
    // loop then stops.
    std::string out;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i] == '\x1b')
            ++i;
        else
            out += listing[i];
    }
    return out;
}

class KsProgramTest : public ::testing::Test {
protected:
    struct Stored {
        int result;
        std::uint32_t number;
        std::uint32_t flags;
        std::string listing;
    };

    Stored Store(KsProgram &program, const std::string &text)
    {
        // The braces zero the number and the flags, so a test reads 0 and not garbage if StoreLine
        // leaves them unset for a line it refuses.
        Stored s{};
        s.result =
            program.StoreLine(text.data(), int(text.size()), &s.listing, &s.number, &s.flags);
        return s;
    }
    // The line numbers and statement columns of every stored line, in order.
    static std::vector<std::pair<unsigned, int>> Lines(KsProgram &program)
    {
        std::vector<std::pair<unsigned, int>> lines;
        // The iterator starts before the first line, so NextLine has to succeed once before
        // iter.lp may be read. An empty program therefore gives an empty list.
        ProgIter iter(program.Root(), nullptr);
        while (iter.NextLine())
            lines.emplace_back(program.LineNumber(iter), pl_column(iter.lp));
        return lines;
    }

    RecordingReporter m_reporter;
};

// ---- Numbering -----------------------------------------------------------------------------

struct NumberCase {
    const char *name;
    std::uint16_t start;
    std::uint16_t increment;
    std::vector<const char *> lines;
    // Matches lines entry by entry: 1 for a stored line, 0 for an empty one, -1 for a refused one.
    std::vector<int> results;
    std::vector<unsigned> numbers;  // of the stored lines
};

class NumberingTest : public KsProgramTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberingTest, LinesAreNumberedFromStartByIncrement)
{
    const NumberCase &c = GetParam();
    KsProgram program(m_reporter);
    program.start_line = c.start;
    program.increment = c.increment;
    // Clear returns the number the next stored line will get, so the start line has to be set
    // before it is called.
    ASSERT_EQ(program.Clear(), c.start);
    std::vector<int> results;
    for (const char *line : c.lines)
        results.push_back(Store(program, line).result);
    EXPECT_EQ(results, c.results);
    std::vector<unsigned> numbers;
    for (const auto &line : Lines(program))
        numbers.push_back(line.first);
    EXPECT_EQ(numbers, c.numbers);
    // Looks at the last result alone: once the numbers have run out, the final line of the case
    // fails and its message is still the current one.
    if (results.back() == KsProgram::LINE_ERROR) {
        EXPECT_EQ(program.GetError(), "MAXIMUM NUMBER OF PROGRAM LINES EXCEEDED");
    }
}

// In the second case the empty line uses up 20 without being stored, so C=3 gets 30. In the third,
// 32700 is still accepted but 32700 + 100 = 32800 is refused. In the last, a 16-bit sum would have
// come out as 70000 - 65536 = 4464, which looks like a usable number; both later lines must fail
// instead.
const NumberCase number_cases[] = {
    {"ByTen", 10, 10, {"A=1", "B=2", "C=3"}, {1, 1, 1}, {10, 20, 30}},
    {"EmptyLineUsesANumber", 10, 10, {"A=1", "", "C=3", "D=4"}, {1, 0, 1, 1}, {10, 30, 40}},
    {"UsedUpAtTheLimit", 32700, 100, {"A=1", "B=2"}, {1, -1}, {32700}},
    // 30000 + 40000 is past 16 bits: the numbers are used up, they do not start again.
    {"NeverWraps", 30000, 40000, {"A=1", "B=2", "C=3"}, {1, -1, -1}, {30000}},
};
INSTANTIATE_TEST_SUITE_P(Cases, NumberingTest, ::testing::ValuesIn(number_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KsProgramTest, StoredLineTakesTheNextNumberOverItsOwn)
{
    // The typed 5 is not used as the line number; the program's own count gives 100. The digit and
    // the blank after it become two blanks in the listing, so PRINT still begins at the third
    // character.
    KsProgram program(m_reporter);
    program.start_line = 100;
    program.Clear();
    const Stored s = Store(program, "5 PRINT A");
    ASSERT_EQ(s.result, 1) << program.GetError();
    EXPECT_EQ(s.number, 100u);
    EXPECT_EQ(Plain(s.listing), "  PRINT A") << "the statement keeps its column";
    EXPECT_EQ(Lines(program).front().first, 100u);
}

TEST_F(KsProgramTest, FailedLineReportsTheCompileErrorAndUsesANumber)
{
    // The refused GOTO takes 10 with it, so the next line gets 10 + 10 = 20. Numbers thus stay in
    // step with the lines of the source text even when some of them do not compile.
    KsProgram program(m_reporter);
    program.start_line = 10;
    program.increment = 10;
    program.Clear();
    EXPECT_EQ(Store(program, "GOTO 20").result, -1);
    EXPECT_EQ(program.GetError(), "LINE REFERENCE NOT ALLOWED IN IDE MODE");
    EXPECT_EQ(Store(program, "A=1").number, 20u);
}

TEST_F(KsProgramTest, StoreLineHonoursSpaceDependentMode)
{
    // The same text is refused first and accepted once the mode is switched on, with no Clear in
    // between, so the setting takes effect at the next StoreLine. The listing comes back in upper
    // case whatever was typed.
    KsProgram program(m_reporter);
    program.Clear();
    EXPECT_EQ(Store(program, "print a").result, -1);
    program.space_depend = true;
    const Stored s = Store(program, "print a");
    EXPECT_EQ(s.result, 1) << program.GetError();
    EXPECT_EQ(Plain(s.listing), "PRINT A");
}

// ---- Indentation ---------------------------------------------------------------------------

struct IndentCase {
    const char *name;
    int step;
    std::vector<const char *> lines;
    std::vector<int> columns;
};

class IndentTest : public KsProgramTest, public ::testing::WithParamInterface<IndentCase> {};

TEST_P(IndentTest, StatementColumnsFollowTheBlockDepth)
{
    const IndentCase &c = GetParam();
    KsProgram program(m_reporter);
    // The indentation settings are in place before the first line is stored, since a line's column
    // is fixed as it is stored and read back from the chain afterwards.
    program.auto_indent = 1;
    program.base_column = 10;
    program.step = c.step;
    program.Clear();
    // Stops at the first refused line, because a missing line would shift the columns after it and
    // make the comparison below misleading.
    for (const char *line : c.lines)
        ASSERT_EQ(Store(program, line).result, 1) << line << ": " << program.GetError();
    std::vector<int> columns;
    for (const auto &line : Lines(program))
        columns.push_back(line.second);
    EXPECT_EQ(columns, c.columns);
}

// A closing statement steps out before it is placed, and an opening one steps in only for the
// lines after it. In "Nested" the depth gives 10, 13, 16, then the first END LOOP returns to 13
// and the second to 10. In "AtMost80" the fourth line would stand at 10 + 3 * 30 = 100 and is held
// at 80. A SUB goes back to the base column although the LOOP before it is still open.
const IndentCase indent_cases[] = {
    {"LoopBody", 3, {"LOOP", "A=1", "END LOOP", "B=2"}, {10, 13, 10, 10}},
    {"Nested", 3, {"LOOP", "LOOP", "A=1", "END LOOP", "END LOOP"}, {10, 13, 16, 13, 10}},
    {"AtMost80", 30, {"LOOP", "LOOP", "LOOP", "A=1"}, {10, 40, 70, 80}},
    {"SubStartsAtBase", 3, {"LOOP", "A=1", "SUB Calc", "B=2", "SUBEND"}, {10, 13, 10, 13, 10}},
    {"OneLineFnDoesNotIndent", 3, {"DEF FNA(X)=X*2", "A=1"}, {10, 10}},
    {"FnHeaderIndents", 3, {"A=1", "DEF FNB(X)", "RETURN X", "FNEND"}, {10, 10, 13, 10}},
    {"CloseNeverBelowBase", 3, {"END LOOP", "A=1"}, {10, 10}},
};
INSTANTIATE_TEST_SUITE_P(Cases, IndentTest, ::testing::ValuesIn(indent_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KsProgramTest, CommentKeepsItsOwnColumn)
{
    // After LOOP an ordinary statement would be placed at 10 + 3 = 13, so any other column shows
    // that the comment was not moved to the block's depth.
    KsProgram program(m_reporter);
    program.auto_indent = 1;
    program.base_column = 10;
    program.step = 3;
    program.Clear();
    ASSERT_EQ(Store(program, "LOOP").result, 1);
    const Stored comment = Store(program, "   ! note");
    ASSERT_EQ(comment.result, 1) << program.GetError();
    EXPECT_NE(Lines(program).back().second, 13);
}

// ---- Checking, listing and positions --------------------------------------------------------

TEST_F(KsProgramTest, CheckLineTriesSpaceDependentModeOnlyWhenAllowed)
{
    KsProgram program(m_reporter);
    std::string listing;
    // Starts at 1 so that the check for 0 proves a refused line resets the flags and does not
    // merely leave them alone.
    std::uint32_t flags = 1;
    EXPECT_EQ(program.CheckLine("print a", 7, false, &listing, &flags), -1);
    EXPECT_EQ(flags, 0u);
    ASSERT_EQ(program.CheckLine("loop", 4, true, &listing, &flags), 1);
    EXPECT_EQ(Plain(listing), "LOOP");
    EXPECT_TRUE(KsProgram::IsBlockOpen(flags));
    EXPECT_EQ(program.CheckLine("  ", 2, true, &listing, &flags), 0);
    EXPECT_TRUE(program.IsEmpty()) << "checking builds no chain";
}

TEST_F(KsProgramTest, IteratorWalksLinesAcrossSegmentsAndNamesThem)
{
    // With the default start and increment the five lines are numbered 1 to 5, which the checks on
    // 3 and 5 below rely on.
    KsProgram program(m_reporter);
    program.Clear();
    for (const char *line : {"A=1", "CALL Calc", "SUB Calc", "B=2", "SUBEND"})
        ASSERT_EQ(Store(program, line).result, 1) << line;
    std::vector<std::string> seen;
    ProgIter iter(program.Root(), nullptr);
    while (iter.NextLine())
        seen.push_back(program.SegmentName(iter) + ":" + Plain(program.ListLine(iter, 0)));
    EXPECT_EQ(seen, (std::vector<std::string>{"main:A=1", "main:CALL Calc", "SUB Calc:SUB Calc",
                                              "SUB Calc:B=2", "SUB Calc:SUBEND"}));
    // A new iterator already belongs to the main segment, so the first NextSegment moves on to SUB
    // Calc and the second finds nothing more.
    ProgIter segments(program.Root(), nullptr);
    EXPECT_TRUE(segments.NextSegment());
    EXPECT_EQ(program.LineNumber(segments), 3u) << "a segment's position is its first line";
    EXPECT_FALSE(segments.NextSegment());
    ProgIter last(program.Root(), nullptr);
    while (last.NextLine() && pl_number(last.lp) != 5) {
    }
    EXPECT_TRUE(KsProgram::IsBlockClose(program.StatementFlags(last))) << "SUBEND";
}

TEST_F(KsProgramTest, TwoProgramsKeepTheirOwnChains)
{
    // The stores alternate between the two programs: if they shared an end of chain, C=3 would
    // land behind B=2 and the sizes would not be 2 and 1.
    KsProgram first(m_reporter);
    KsProgram second(m_reporter);
    first.Clear();
    second.Clear();
    ASSERT_EQ(Store(first, "A=1").result, 1);
    ASSERT_EQ(Store(second, "B=2").result, 1);
    ASSERT_EQ(Store(first, "C=3").result, 1);
    EXPECT_EQ(Lines(first).size(), 2u);
    EXPECT_EQ(Lines(second).size(), 1u);
}

// ---- Images --------------------------------------------------------------------------------

class ImageTest : public KsProgramTest {
protected:
    // PrepareImage has to run first, as it gives the size of the buffer that WriteImage then
    // fills. The checks are the non-fatal kind because the fatal ones of GoogleTest cannot be used
    // in a function that returns a value.
    std::vector<std::uint8_t> Write(KsProgram &program)
    {
        std::size_t size = 0;
        EXPECT_EQ(program.PrepareImage(&size), 0);
        std::vector<std::uint8_t> image(size);
        EXPECT_EQ(program.WriteImage(image.data()), 0);
        return image;
    }
};

TEST_F(ImageTest, NeverLoadedProgramTakesFormatAndPasswordFromTheSetters)
{
    // Writes an image and reads it back in a second program, so what is checked has travelled
    // through the bytes. The password is set and compared as its digest, and the lines can be
    // walked after ReadSegments, which follows Load.
    KsProgram program(m_reporter);
    program.Clear();
    ASSERT_EQ(Store(program, "A=1").result, 1);
    program.SetFormat(PROG_FORMAT_TAGGED);
    program.SetPassword(GetPswdMD5("secret").c_str());
    const std::vector<std::uint8_t> image = Write(program);

    KsProgram loaded(m_reporter);
    ASSERT_EQ(loaded.Load(image.data(), image.size()), 0);
    EXPECT_EQ(loaded.GetFormat(), PROG_FORMAT_TAGGED);
    EXPECT_TRUE(loaded.IsSecured());
    EXPECT_FALSE(loaded.CheckPassword(GetPswdMD5("wrong").c_str()));
    EXPECT_TRUE(loaded.CheckPassword(GetPswdMD5("secret").c_str()));
    ASSERT_EQ(loaded.ReadSegments(), 0);
    ProgIter iter(loaded.Root(), nullptr);
    ASSERT_TRUE(iter.NextLine());
    EXPECT_EQ(Plain(loaded.ListLine(iter, 0)), "A=1");
    EXPECT_TRUE(m_reporter.boxes.empty());
}

TEST_F(ImageTest, WithoutSettersTheClassicLayoutRevisionZero)
{
    // The image is written with neither a format nor a password set, and loading it shows what the
    // defaults are.
    KsProgram program(m_reporter);
    program.Clear();
    ASSERT_EQ(Store(program, "A=1").result, 1);
    const std::vector<std::uint8_t> image = Write(program);
    KsProgram loaded(m_reporter);
    ASSERT_EQ(loaded.Load(image.data(), image.size()), 0);
    EXPECT_EQ(loaded.GetFormat(), PROG_FORMAT_CLASSIC);
    EXPECT_FALSE(loaded.IsSecured());
}

// The box names the program file, not the place in our own code that noticed the damage.
TEST_F(ImageTest, DamagedImageShowsAStopBoxAndFails)
{
    KsProgram program(m_reporter, "/data/pay.prog");
    const std::uint8_t junk[] = {'K', 'S', '.', 'P', 'R', 'O', 'G', 0, '\r', '\n', 9, 9};
    EXPECT_EQ(program.Load(junk, sizeof junk), -1);
    ASSERT_EQ(m_reporter.boxes.size(), 1u);
    EXPECT_EQ(m_reporter.boxes[0].icon, KsReporter::Icon::Stop);
    // Refers into the recorded box, which holds as long as no further box is added to the vector.
    const std::string &text = m_reporter.boxes[0].text;
    EXPECT_TRUE(text.ends_with("\nFile /data/pay.prog")) << text;
    EXPECT_EQ(text.find(".cpp"), std::string::npos) << text;
    EXPECT_EQ(text.find("Line"), std::string::npos) << text;
    EXPECT_TRUE(program.IsEmpty());
}

TEST(GetPswdMD5Test, LowercaseHexDigest)
{
    // The 16 digest bytes become 32 characters, and a byte below 16 keeps its leading zero, as the
    // second one here, 01, shows.
    EXPECT_EQ(GetPswdMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GetPswdMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
