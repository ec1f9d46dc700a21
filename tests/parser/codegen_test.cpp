// Code generator: the words and symbol-table entries of compiled lines.
#include "compile_fixture.h"

#include "proglib.h"

#include <gtest/gtest.h>

namespace {

using CodegenTest = CompileTest;

// Symbols are numbered as the code is emitted, not as the source reads: C*D comes first, then the
// addition of B, then the store into A. So C, D, B and A get 8000, 8003, 8006 and 8009. The low
// byte of the second word is the line's length, 0d for 13 words.
TEST_F(CodegenTest, WorkedExampleGivesThirteenWordsAndFourSymbols)
{
    const CompiledLine line = compile("10 A=B+C*D");
    ASSERT_TRUE(line.ok) << line.message;
    EXPECT_EQ(hex_words(line.words),
              "000a 040d 06b4 0876 8000 8003 0872 8006 79ed 0896 8009 79f1 08c0");
    EXPECT_EQ(hex_words(line.symbols),
              "0000 5003 4300 0000 5003 4400 0000 5003 4200 0000 5003 4100");
    EXPECT_EQ(m_root->codesz, 13);
    EXPECT_EQ(m_root->symsz, 12);
}

struct WordsCase {
    const char *source;
    const char *words;  // the words after the two head words
};

// Adds a WordsCase parameter to the fixture, so each table row runs and fails as a test of its
// own.
class CodegenWordsTest : public CodegenTest, public ::testing::WithParamInterface<WordsCase> {};

// Drops the line number and the word that carries the length. The line needs at least these two
// words, so check that it compiled before calling this.
std::string body(const CompiledLine &line)
{
    return hex_words(std::vector<word_t>(line.words.begin() + 2, line.words.end()));
}

TEST_P(CodegenWordsTest, LineCompilesToItsWords)
{
    const CompiledLine line = compile(GetParam().source);
    ASSERT_TRUE(line.ok) << GetParam().source << ": " << line.message;
    EXPECT_EQ(body(line), GetParam().words) << GetParam().source;
}

// Symbols are numbered in the order the line first mentions them: the first entry is 8000,
// a variable takes 3 words, a constant 6, a line number 3.
const WordsCase statement_words[] = {
    {"10 PRINT A", "051d 08e6 8000 08c0"},
    {"10 PRINT 1", "051d 08e9 8000 08c0"},
    {"10 PRINT \"AB\"", "051d 08bd ff02 4142 08c0"},
    {"10 PRINT A(1)", "051d 08da 8000 0001 8003 08c0"},
    {"10 PRINT A;B", "051d 08e6 8000 08c8 08e6 8003 08c0"},
    {"10 PRINT ,,A", "051d 0968 0968 08e6 8000 08c0"},
    {"10 GOTO 100", "03b3 8000"},
    {"10 GOSUB 100", "03a5 8000"},
    {"10 FOR I=1 TO 10", "0397 0005 0896 8000 8003 0825 08e9 8009 08c0"},
    {"10 FOR I=1 TO 10 STEP 2", "0397 0005 0896 8000 8003 0825 08e9 8009 0816 08e9 800f 08c0"},
    {"10 NEXT I", "0466 8000"},
    {"10 IF A THEN 100", "03c0 08e9 8000 081e 8003"},
    {"10 IF A THEN", "0abf 08e9 8000 081e"},
    {"10 IF A THEN B=1", "03c0 08e9 8000 081e 06b4 0896 8003 8006 08c0"},
    {"10 IF A THEN PRINT B", "03c0 08e9 8000 081e 051d 08e6 8003 08c0"},
    {"10 ON A GOTO 100,200", "04cb 08e9 8000 09e9 0002 8003 8006"},
    {"10 ON ERROR GOTO 100", "04a9 0737 8000"},
    {"10 ON ERROR CALL Handler", "04a9 09f8 8000"},
    {"10 RETURN", "05d3 08c0"},
    {"10 OPTION BASE 1", "04d6 0001"},
    {"10 END", "035f"},
    {"10 DEL 100,200", "0305 0002 8000 8003"},
    {"10 RESTORE", "05ca 08c0"},
    {"10 RESTORE 100", "05ca 8000"},
    {"10 LET A$=B$", "03ea 08b6 8000 8003 08c0"},
    {"10 A=B=C", "06b4 0896 8000 8003 0896 8006 79ed 08c0"},
    {"10 DIM A(10)", "030c 8000 0916 000a 0922 08c0"},
    {"10 DIM A(0:5),B$[20]", "030c 8000 0916 0000 0000 091c 0005 0922 08d0 8003 0919 0014 08c0"},
    {"10 DIM A(-5:5,3)", "030c 8000 0916 0000 0005 091c 0005 091f 0003 0922 08c0"},
    {"10 INTEGER I,J(3)", "03d9 8000 08d0 8003 0916 0003 0922 08c0"},
    {"10 CASE 1,-2 TO 5", "0b25 0b44 0001 08d0 0b44 fffe 0825 0b44 0005 08c0"},
    {"10 CASE >\"A\"", "0b25 0b40 08bd ff01 4100 08c0"},
    {"10 CALL Sub1(A,(B),C(1))",
     "0258 08ec 8000 08da 8003 0001 8006 06d1 800c 0003 8010 79ed 79f1 08c0"},
    {"10 X=FNF(1)", "06b4 071a 8000 0001 8003 0896 8009 79ed 08c0"},
    {"10 MAT A=B", "0932 b444 0000 8000 8003"},
    {"10 MAT A=B#C", "0932 b444 0003 8000 8003 0892 8006"},
    {"10 MAT A=ZER(3)", "0932 b444 0005 8000 093a b46d 090a 08e9 8003 08cc"},
    {"10 REM hello", "059f ff05 6865 6c6c 6f00 0008"},
    {"10 PRINT 1 ! note", "051d 08e9 8000 08c0 ff06 2120 6e6f 7465 000c"},
};

INSTANTIATE_TEST_SUITE_P(Statements, CodegenWordsTest, ::testing::ValuesIn(statement_words));

// Fills the root's symbol table with line-number entries up to words words.
void fill_symbol_table(Segment *seg, int words)
{
    std::vector<word_t> table;
    for (int n = 1; int(table.size()) + 3 <= words; ++n) {
        word_t entry[3];
        sym_build_line_ref(entry, n);
        table.insert(table.end(), entry, entry + 3);
    }
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(seg_append_symtab(seg, table.data(), int(table.size())), 0);
}

}  // namespace

// A line whose symbols or code do not fit the segment is an error of that line alone.
TEST_F(CodegenTest, LineThatOverflowsTheSymbolTableChangesNothing)
{
    // At least four words stay free, enough for one new variable, but A=B needs two. The unchanged
    // symsz below shows that the first one is not left behind when the second doesn't fit.
    fill_symbol_table(m_root, SEG_MAX_SYMTAB - 4);
    const int symsz = m_root->symsz;
    const CompiledLine line = compile("10 A=B");
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.message, "Symbol table size exceeds maximum");
    EXPECT_EQ(m_root->symsz, symsz);
    EXPECT_EQ(m_root->codesz, 0);
    // A line whose symbols are all in the table still fits.
    const CompiledLine known = compile("20 GOTO 1");
    ASSERT_TRUE(known.ok) << known.message;
    EXPECT_EQ(hex_words(known.words), "0014 0404 03b3 8000");
    EXPECT_EQ(m_root->symsz, symsz);
}

TEST_F(CodegenTest, LineThatOverflowsTheCodeSpaceChangesNothing)
{
    // Five words stay free. A=B takes seven with its head words and is refused, while END takes
    // three and fits. The symbols of the refused line must not stay either, although the table had
    // room for them.
    const std::vector<word_t> filler(SEG_MAX_CODE - 5, 0);
    ASSERT_EQ(seg_insert_code(m_root, 0, filler.data(), int(filler.size())), 0);
    const CompiledLine line = compile("10 A=B");
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.message, "Code size exceeds maximum");
    EXPECT_EQ(m_root->codesz, SEG_MAX_CODE - 5);
    EXPECT_EQ(m_root->symsz, 0);
    const CompiledLine fits = compile("20 END");
    EXPECT_TRUE(fits.ok) << fits.message;
}

TEST_F(CodegenTest, SameConstantTwiceMakesOneEntry)
{
    const CompiledLine line = compile("10 A=1+1");
    ASSERT_TRUE(line.ok) << line.message;
    // Both operands refer to 8000. A follows at 8006, as the constant's entry takes six words.
    EXPECT_EQ(hex_words(line.words), "000a 040a 06b4 0872 8000 8000 0896 8006 79ed 08c0");
    EXPECT_EQ(hex_words(line.symbols), "0000 0006 c101 0000 0000 0000 0000 5003 4100");
}

TEST_F(CodegenTest, LaterLinesReuseTheSegmentsEntries)
{
    // This line puts A at 8000, so the next one adds only the constant 1, at 8003. The symbols of
    // a compiled line list just the entries it added.
    ASSERT_TRUE(compile("10 INTEGER A").ok);
    const CompiledLine line = compile("20 A=A+1");
    ASSERT_TRUE(line.ok) << line.message;
    // A declared INTEGER is the same symbol as the plain A of a later line.
    EXPECT_EQ(hex_words(line.words), "0014 040a 06b4 0872 8000 8003 0896 8000 79ed 08c0");
    EXPECT_EQ(hex_words(line.symbols), "0000 0006 c101 0000 0000 0000");
}

TEST_F(CodegenTest, LabelAndReferenceShareTheirEntry)
{
    const CompiledLine line = compile("10 Start: GOTO Start");
    ASSERT_TRUE(line.ok) << line.message;
    // Defining the label and jumping to it both use 8000. The entry starts with ffff, the word
    // that the next test overwrites to bind a label to its line.
    EXPECT_EQ(hex_words(line.words), "000a 0b05 8000 03b3 8000");
    EXPECT_EQ(hex_words(line.symbols), "ffff 1205 5374 6172 7400");
}

// Commands name lines by their labels; the label's entry must be bound to its line.
TEST_F(CodegenTest, CommandLabelBecomesTheLineItNames)
{
    ASSERT_TRUE(compile("10 PRINT").ok);
    ASSERT_TRUE(compile("20 Here: PRINT").ok);
    const CompiledLine unbound = compile("RUN Here", SCAN_COMMAND_LINE);
    EXPECT_EQ(unbound.message, "LABEL NOT FOUND");
    m_root->symtab[0] = 4;  // the runtime's binding: the code offset of line 20
    const CompiledLine run = compile("RUN Here", SCAN_COMMAND_LINE);
    ASSERT_TRUE(run.ok) << run.message;
    // The command refers to a new line-number entry for 20 (14 hex), not to the label. It is 8004
    // because the label's entry takes four words.
    EXPECT_EQ(hex_words(run.words), "0000 0106 05da 0907 8004 08c0");
    EXPECT_EQ(hex_words(run.symbols), "ffff 1003 0014");
}

TEST_F(CodegenTest, SubHeaderOpensASegment)
{
    const CompiledLine sub = compile("10 SUB Calc(A)");
    ASSERT_TRUE(sub.ok) << sub.message;
    EXPECT_TRUE(sub.new_segment);
    // The header opens a segment linked behind the root, and the root itself receives no code.
    EXPECT_EQ(m_root->codesz, 0);
    ASSERT_NE(m_root->next, nullptr);
    EXPECT_STREQ(segname(m_root->next), "SUB Calc");
}

TEST_F(CodegenTest, FlushTracePrintsTheBufferThenTheWords)
{
    cg_set_trace(true);
    ::testing::internal::CaptureStdout();
    const CompiledLine line = compile("10 GOTO 100");
    const std::string trace = ::testing::internal::GetCapturedStdout();
    // Tracing is switched off before the first ASSERT, since a failure there would leave the test
    // with it still on for later ones.
    cg_set_trace(false);
    ASSERT_TRUE(line.ok) << line.message;
    // The buffer line still has a zero length and the line's own symbol number S#00. The second
    // shows both settled: length 04 and table reference 8000.
    EXPECT_NE(trace.find("000a 0400 03b3 S#00 \n000a 0404 03b3 8000 \n"), std::string::npos)
        << trace;
}
