// Lister: compiled lines list back as source text that compiles to the same words; the error
// forms, markup, character sets and damaged words.
#include "compile_harness.h"

#include "codewords.h"
#include "lister.h"
#include "proglib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// Turns source lines or hand-built code words into a line of a segment, lists it with list_line
// and compares the text. Source goes through compile_line in listed(), while hand() inserts the
// words directly and so can also produce damaged lines. The tests share the segment chain, the
// list_ctrl settings and the list_symbol_name hook, which outlive a single test. SetUp therefore
// starts with default settings and a fresh root segment, and TearDown restores the hook, the
// settings and an empty chain.
class ListerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list_ctrl(LIST_RESET, nullptr);
        harness_free_chain();
        m_root = seg_alloc();
        ASSERT_NE(m_root, nullptr);
    }
    void TearDown() override
    {
        // Tests that install their own hook don't put the old one back, so it is restored here,
        // even after a failed assertion.
        list_symbol_name = prog_symbol_text;
        list_ctrl(LIST_RESET, nullptr);
        harness_free_chain();
    }

    // The listing of the line that text compiles to (its last line in the segment).
    std::string listed(const std::string &text, int flags = 0)
    {
        const CompiledLine line = compile_line(m_root, text);
        EXPECT_TRUE(line.ok) << text << ": " << line.message;
        // A line that failed to compile has no words to find in the segment, so the address
        // computed below would be wrong.
        if (!line.ok)
            return "";
        // A header such as SUB opens a new segment at the end of the chain, and the compiled line
        // is in that one and not in m_root.
        Segment *seg = m_root;
        while (line.new_segment && seg->next != nullptr)
            seg = seg->next;
        // The new line occupies the last words of the code: with 12 words in the segment and a
        // line of 5, it starts at word 7. Earlier lines of the same test may stand before it.
        return list_line(seg, seg->code + seg->codesz - line.words.size(), flags);
    }

    // Lists a line built by hand: its code words (the head words included) after the given
    // symbol-table words.
    std::string hand(const std::vector<word_t> &code, const std::vector<word_t> &symbols = {},
                     int flags = 0)
    {
        // The code is appended, so several hand-built lines can follow each other in one test.
        // Symbol ids count from 8000 at the first symbol word, so a line that names symbols finds
        // them at the expected ids only if the table was empty before this call.
        EXPECT_EQ(seg_insert_code(m_root, m_root->codesz, code.data(), int(code.size())), 0);
        EXPECT_EQ(seg_append_symtab(m_root, symbols.data(), int(symbols.size())), 0);
        return list_line(m_root, m_root->code + m_root->codesz - code.size(), flags);
    }

    // Head of the chain that listed() and hand() work on. compile_and_list frees the chain and
    // starts its own, so a test that calls it must not use m_root afterwards.
    Segment *m_root = nullptr;
};

// ---- Examples: source in, listing out -------------------------------------------------------

struct ListCase {
    const char *source;
    const char *listing;  // null: the listing is the source itself
};

// Combines the segment set-up of ListerTest with one source and listing pair per test, so each
// example is compiled into an empty segment.
class ListingExampleTest : public ListerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListingExampleTest, SourceListsAsExpected)
{
    const ListCase &c = GetParam();
    EXPECT_EQ(listed(c.source), c.listing ? c.listing : c.source);
}

// Parentheses are not stored as typed but derived from the grouping. (B-C)-D loses them because
// subtraction groups to the left anyway, while B^C^D gains them around C^D. Comparisons under AND
// gain them too. Constants show the limits of the plain form: 100000 stays but 1000000 becomes
// 1E6, 0.00001 stays but 0.000001 becomes 1E-6, and the 13 digits of 1234567890123 are cut to 12
// in 1.23456789012E12.
const ListCase listing_examples[] = {
    // The statement keeps its source column.
    {"10    PRINT A", nullptr},
    {"10 Lbl:  PRINT A", nullptr},
    // Parentheses by binding level.
    {"10 A=B-(C-D)", nullptr},
    {"10 A=(B-C)-D", "10 A=B-C-D"},
    {"10 A=(B+C)*D", nullptr},
    {"10 A=(B<C)", nullptr},
    {"10 A=B<C AND D<E", "10 A=(B<C) AND (D<E)"},
    {"10 A=B^C^D", "10 A=B^(C^D)"},
    {"10 A=(B^C)^D", nullptr},
    {"10 A=-B^2", nullptr},
    {"10 A=(-B)^2", nullptr},
    {"10 A=B^-C", "10 A=B^(-C)"},
    {"10 A=--B", nullptr},
    {"10 A=B--C", nullptr},
    {"10 A=NOT B=C", "10 A=(NOT B=C)"},
    {"10 A=NOT (B=C)", nullptr},
    {"10 A=B OR C AND D", nullptr},
    {"10 A=(B OR C) AND D", nullptr},
    {"10 A=B DIV C MOD D", nullptr},
    {"10 A=B DIV (C MOD D)", nullptr},
    {"10 A=B=C", nullptr},
    {"10 A=(B=C)", nullptr},
    {"10 A$=B$&(C$&D$)", nullptr},
    // Constants by their listing rule.
    {"10 A=0.5+1.50", "10 A=0.5+1.5"},
    {"10 A=-0.5", nullptr},
    {"10 A=100000+1000000", "10 A=100000+1E6"},
    {"10 A=0.00001+0.000001", "10 A=0.00001+1E-6"},
    {"10 A=123456789012+1234567890123", "10 A=123456789012+1.23456789012E12"},
    {"10 A=1234.5", nullptr},
    // Operands and functions.
    {"10 A$=B$[2,3]&C$[1;2]&D$[4]&E$(1,2)[3]", nullptr},
    {"10 A=SIN(X)+MAX(1,2,3)+PI+FNA(1,B)+FNB", nullptr},
    {"10 CALL Calc(A,(B),C(*),#1,STRUCT S,(STRUCT S))", nullptr},
    {"10 DIM A(0:5),B(-3:-1),C$(2)[10]", nullptr},
    {"10 PRINT 1 ! note", nullptr},
    {"10 PRINT A;B,,C", nullptr},
    {"10 PRINT #1;A END", nullptr},
    {"10 REM  spaced   text", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Examples, ListingExampleTest, ::testing::ValuesIn(listing_examples));

TEST_F(ListerTest, WithoutNumberTheStatementKeepsItsColumn)
{
    // Blanks take the place of the dropped number: two for "10" and the four from the source put
    // PRINT after six blanks.
    EXPECT_EQ(listed("10    PRINT A", LIST_NO_NUMBER), "      PRINT A");
}

// ---- The statement-form fixture -------------------------------------------------------------

std::vector<std::string> fixture(const char *name)
{
    // Without the variable the path is relative to the current directory. A file that can't be
    // opened gives an empty vector, which the callers must check, because a loop over no lines
    // would pass without testing anything.
    const char *dir = std::getenv("KEST_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/tests/parser/data/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// One line on its way through compiler and lister. The listing stays empty if the compilation
// failed.
struct ProgramLine {
    std::string text;
    CompiledLine compiled;
    std::string listing;
};

// Compiles the lines as one program (SUB and DEF FN headers open segments) and lists each.
std::vector<ProgramLine> compile_and_list(const std::vector<std::string> &texts)
{
    // The lines need a chain of their own, so that symbols and segments left by an earlier pass
    // can't change the words they compile to.
    harness_free_chain();
    Segment *current = seg_alloc();
    std::vector<ProgramLine> program;
    for (const std::string &text : texts) {
        ProgramLine pl{text, compile_line(current, text), ""};
        // The lines after a SUB or DEF FN header belong to its segment, so current moves to the
        // end of the chain before the header itself is listed and stays there for the following
        // lines.
        if (pl.compiled.new_segment)
            while (current->next != nullptr)
                current = current->next;
        if (pl.compiled.ok)
            pl.listing =
                list_line(current, current->code + current->codesz - pl.compiled.words.size(), 0);
        // Failed lines are kept too, so an index means the same source line in each pass.
        program.push_back(std::move(pl));
    }
    return program;
}

std::vector<std::string> listings(const std::vector<ProgramLine> &program)
{
    // Keeps one entry per line, in program order, so the result can be compiled again as a
    // program.
    std::vector<std::string> texts;
    for (const ProgramLine &pl : program)
        texts.push_back(pl.listing);
    return texts;
}

TEST_F(ListerTest, EveryStatementFormListsBackToTheSameWords)
{
    const std::vector<std::string> source = fixture("statement_forms.txt");
    if (source.empty())
        GTEST_SKIP() << "no statement-form fixture";
    // The listings are compiled as a whole program and not line by line, because the segment and
    // symbol table a line meets depend on the lines before it.
    const std::vector<ProgramLine> first = compile_and_list(source);
    const std::vector<ProgramLine> second = compile_and_list(listings(first));
    const std::vector<ProgramLine> third = compile_and_list(listings(second));
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(first[i].compiled.ok) << first[i].text << ": " << first[i].compiled.message;
        const CompiledLine &again = second[i].compiled;
        ASSERT_TRUE(again.ok) << first[i].text << " listed as " << first[i].listing << ": "
                              << again.message;
        // Words and symbol entries are compared separately: the words hold only symbol ids, so a
        // name that was listed wrongly could still give equal words. The comparison uses hex text.
        EXPECT_EQ(hex_words(again.words), hex_words(first[i].compiled.words))
            << first[i].text << " listed as " << first[i].listing;
        EXPECT_EQ(hex_words(again.symbols), hex_words(first[i].compiled.symbols))
            << first[i].text << " listed as " << first[i].listing;
        // The listing is the canonical form: it lists as itself.
        EXPECT_EQ(third[i].text, second[i].listing);
    }
}

// Text without blanks and parentheses.
std::string bare(const std::string &text)
{
    // Blanks and parentheses inside string constants and remarks are dropped as well, so a
    // difference there goes unnoticed by the comparison but still counts against the verbatim
    // lines.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '(' && c != ')')
            out += c;
    return out;
}

TEST_F(ListerTest, FixtureListingsDifferOnlyInBlanksAndParentheses)
{
    const std::vector<std::string> source = fixture("statement_forms.txt");
    if (source.empty())
        GTEST_SKIP() << "no statement-form fixture";
    // Counts the lines that list exactly as written. More than nine in ten must do so: of 100
    // lines, 91 pass and 90 do not.
    std::size_t verbatim = 0;
    for (const ProgramLine &pl : compile_and_list(source)) {
        EXPECT_EQ(bare(pl.listing), bare(pl.text)) << pl.text;
        verbatim += pl.listing == pl.text;
    }
    // Most lines of the fixture are written in the listing's own form.
    EXPECT_GT(verbatim * 10, source.size() * 9);
}

// ---- Error forms ----------------------------------------------------------------------------

TEST_F(ListerTest, ProtectedLineListsOnlyItsNumberUnlessAllowed)
{
    // Only the compiled line is wanted here, not its listing. It is the first line of the segment,
    // so m_root->code points at it.
    listed("10 PRINT A");
    const word_t *lp = m_root->code;
    m_root->flags = SEG_SECURED;
    // The number is still shown for a secured segment, and LIST_NO_NUMBER removes it from the
    // error form as well. LIST_PROTECTED lifts the protection for a single call, SEG_AUTHORISED
    // for the segment.
    EXPECT_STREQ(list_line(m_root, lp, 0), "10 * PROTECTED");
    EXPECT_STREQ(list_line(m_root, lp, LIST_NO_NUMBER), "* PROTECTED");
    EXPECT_STREQ(list_line(m_root, lp, LIST_PROTECTED), "10 PRINT A");
    m_root->flags = SEG_SECURED | SEG_AUTHORISED;
    EXPECT_STREQ(list_line(m_root, lp, 0), "10 PRINT A");
}

// Symbol-table entries of the hand-built lines: A at 8000, B at 8003, the constant 1 at 8006.
const std::vector<word_t> symbols_ab1 = {0, 0x5003, 0x4100, 0, 0x5003, 0x4200,
                                         0, 0x0006, 0xC101, 0, 0,      0};

// A whole line, head words included. The low byte of the second word is the length in words, so
// 0x0406 announces six, and it must be adjusted when a row gains or loses words, unless a wrong
// length is the point of the row.
struct DamagedCase {
    const char *what;
    std::vector<word_t> code;
    const char *listing;
};

// Gives each damaged line a fresh segment, so that its length is checked against its own words
// alone and the ids of symbols_ab1 start at 8000.
class DamagedLineTest : public ListerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLineTest, ListsAsErrorForm)
{
    EXPECT_STREQ(hand(GetParam().code, symbols_ab1).c_str(), GetParam().listing) << GetParam().what;
}

// The first row is intact and shows that the shared symbols and the head are right, so the later
// rows fail through their own damage. Examples: 0x0420 announces 32 words where four exist, id
// 8100 lies beyond the 12 symbol words, 8001 points into the entry of A, and 0xFF20 announces 32
// bytes of text that do not follow. An absent extension group gives MISSING DROM and not an error
// number. SilentWalkMeetsTheNamesOfTheListing walks these rows too.
const DamagedCase damaged_lines[] = {
    {"good line for reference", {10, 0x0406, 0x051D, CG_NUM_VAR, 0x8000, CG_EOL}, "10 PRINT A"},
    {"statement token not in the table", {10, 0x0403, 0x0001}, "10 * ERROR 1004"},
    {"primary extension group 6", {10, 0x0404, EXT_PKEYWORD, 0x9800}, "10 * MISSING DROM"},
    {"escape without extension token", {10, 0x0404, EXT_PKEYWORD, 0x051D}, "10 * ERROR 1004"},
    {"secondary extension group 10",
     {10, 0x0407, 0x051D, EXT_SKEYWORD, 0xA800, CG_EOL, 0},
     "10 * MISSING DROM"},
    {"line length below three", {10, 0x0402, 0x051D}, "10 * ERROR 1004"},
    {"line longer than the code", {10, 0x0420, 0x051D, CG_EOL}, "10 * ERROR 1004"},
    {"symbol id outside the table",
     {10, 0x0406, 0x051D, CG_NUM_VAR, 0x8100, CG_EOL},
     "10 * ERROR 1004"},
    {"symbol id inside an entry",
     {10, 0x0406, 0x051D, CG_NUM_VAR, 0x8001, CG_EOL},
     "10 * ERROR 1004"},
    {"reference to a node that is not there",
     {10, 0x0406, 0x051D, CG_NUM_VAR, CG_NODE_REF + 4, CG_EOL},
     "10 * ERROR 1004"},
    {"node referenced twice",
     {10, 0x040C, 0x06B4, CG_NEG, 0x8000, CG_ADD, CG_NODE_REF, CG_NODE_REF, CG_LET, 0x8003,
      CG_NODE_REF + 4, CG_EOL},
     "10 * ERROR 1004"},
    {"node never referenced",
     {10, 0x0408, 0x051D, CG_NEG, 0x8000, CG_NEG, 0x8003, CG_EOL},
     "10 * ERROR 1004"},
    {"argument count past the line",
     {10, 0x0406, 0x051D, 0x0776, 0x0009, 0x8006},
     "10 * ERROR 1004"},
    {"text block longer than the line",
     {10, 0x0405, 0x051D, CG_STRING_CONST, 0xFF20},
     "10 * ERROR 1004"},
    {"trailing words that are no text block",
     {10, 0x0407, 0x051D, CG_NUM_VAR, 0x8000, CG_EOL, 0x1234},
     "10 * ERROR 1004"},
    {"comment column past 255",
     {10, 0x0409, 0x051D, CG_NUM_VAR, 0x8000, CG_EOL, 0xFF01, 0x2100, 0x0100},
     "10 * ERROR 1004"},
    {"REDIM without EOL",
     {10, 0x0408, 0x058F, 0x8000, CG_DECL_OPEN, CG_NUM_OPERAND, 0x8006, CG_RPAREN},
     "10 * ERROR 1004"},
    {"TRACE VARIABLES count of six",
     {10, 0x0409, EXT_PKEYWORD, 0xA84F, 6, 0x8000, 0x8000, 0x8000, 0x8000},
     "10 * ERROR 1004"},
    {"DEL count of three", {10, 0x0406, 0x0305, 3, 0x8000, 0x8000}, "10 * ERROR 1004"},
    {"MAT mode 9", {10, 0x0407, EXT_PKEYWORD, 0xB444, 9, 0x8000, 0x8003}, "10 * ERROR 1004"},
};

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedLineTest, ::testing::ValuesIn(damaged_lines));

// ---- Words built by hand --------------------------------------------------------------------

TEST_F(ListerTest, ZeroBoundListsWithoutSign)
{
    // DIM A(0:5,-3): "(" 0 0 ":" 5 "," 0 3 ")"
    EXPECT_EQ(hand({10, 0x040E, 0x030C, 0x8000, CG_BOUNDS_OPEN, 0, 0, CG_BOUNDS_RANGE, 5,
                    CG_BOUNDS_NEXT, 0, 3, CG_BOUNDS_CLOSE, CG_EOL},
                   {0, 0x5403, 0x4100}),
              "10 DIM A(0:5,-3)");
}

TEST_F(ListerTest, StringBytesThatQuotesCannotHoldListAsChr)
{
    // The strings with NUL bytes are built with an explicit length, because construction from a
    // plain literal would stop at the first NUL.
    struct Case {
        std::string bytes;
        const char *listing;
    } cases[] = {
        {std::string("AB\0C", 4), "10 PRINT \"AB\"&CHR$(0)&\"C\""},
        {std::string("\0\0", 2), "10 PRINT CHR$(0)&CHR$(0)"},
        {"", "10 PRINT \"\""},
        {"A\"B", "10 PRINT \"A\"&CHR$(34)&\"B\""},
    };
    for (const Case &c : cases) {
        // The low byte of the text block word holds the number of bytes, so three bytes give
        // 0xFF03. The 0 in second place is a gap for the head word.
        std::vector<word_t> code = {10, 0, 0x051D, 0x08BD, word_t(TEXT_BLOCK | c.bytes.size())};
        // Two bytes go into a word, the first in the high half, and an odd last byte is padded
        // with zero: A"B becomes 4122 4200. The casts to std::uint8_t keep bytes from 80 up from
        // being sign-extended into the other half.
        for (std::size_t i = 0; i < c.bytes.size(); i += 2)
            code.push_back(word_t(std::uint8_t(c.bytes[i]) << 8 |
                                  (i + 1 < c.bytes.size() ? std::uint8_t(c.bytes[i + 1]) : 0)));
        code.push_back(EOL);
        // The head holds the length of the line, so it can be filled in only after EOL has been
        // added.
        code[1] = pl_head_word(int(code.size()), 4);
        EXPECT_EQ(hand(code), c.listing);
    }
}

// A constant with a NUL byte is one operand in the code but lists as a concatenation of two.
// Without parentheses the text would compile as (B$&"A")&CHR$(0), a different grouping.
TEST_F(ListerTest, StringWithNulBindsLikeAConcatenation)
{
    // "A\0" as the right operand of '&' keeps its parentheses.
    EXPECT_EQ(
        hand({10, 0x040B, 0x06B4, 0x08BA, 0x8003, 0xFF02, 0x4100, 0x08B6, 0x8000, 0x79ED, 0x08C0},
             {0, 0x4003, 0x4100, 0, 0x4003, 0x4200}),
        "10 A$=B$&(\"A\"&CHR$(0))");
}

TEST_F(ListerTest, LongLineWithMarkupIsListedWhole)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    // 0xFFFF announces 255 bytes of text, which take 128 words, the last one half used. Each zero
    // byte has to list as its own CHR$(0).
    std::vector<word_t> code = {10, 0, 0x051D, 0x08BD, 0xFFFF};
    code.insert(code.end(), 128, 0);
    code.push_back(EOL);
    code[1] = pl_head_word(int(code.size()), 4);
    const std::string text = hand(code);
    // The text must pass 4096 characters, so a listing cut off at that size would fail.
    EXPECT_GT(text.size(), 4096u);
    std::size_t chr = 0;
    for (std::size_t at = text.find("CHR$"); at != std::string::npos;
         at = text.find("CHR$", at + 1))
        ++chr;
    // The 128 words hold 256 bytes, so a count of 255 also shows that the padding byte is not
    // listed.
    EXPECT_EQ(chr, 255u);
    EXPECT_EQ(text.substr(text.size() - 9), "<C>0</C>)");
}

// ---- Markup and character sets ------------------------------------------------------------

// A keyword's text lists as it stands, its trailing blank included, and inside its markers.
struct KeywordTextCase {
    const char *source;
    const char *plain;
    const char *tagged;
};

// Each case gets a new segment and default settings, which the plain listing relies on.
class KeywordTextTest : public ListerTest, public ::testing::WithParamInterface<KeywordTextCase> {};

TEST_P(KeywordTextTest, ListsWithAndWithoutMarkup)
{
    const KeywordTextCase &c = GetParam();
    // The plain listing has to come first, since the markup stays on once it is set. The source is
    // compiled a second time for the tagged listing and appended after the first line.
    EXPECT_EQ(listed(c.source), c.plain);
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    EXPECT_EQ(listed(c.source), c.tagged);
}

// Shows where a blank belongs. The one after "!" is part of the keyword, so "!note" gains a blank,
// "!" alone ends in one, and it stands inside the markers. Further blanks from the source stay
// outside them. REM and END have no blank of their own, whereas RETURN and THEN list one even at
// the end of a line.
const KeywordTextCase keyword_text_cases[] = {
    {"10 ! note", "10 ! note", "10 <R>! </X><R>note</X>"},
    {"10 !note", "10 ! note", "10 <R>! </X><R>note</X>"},
    {"10 !   note", "10 !   note", "10 <R>! </X>  <R>note</X>"},
    {"10 !", "10 ! ", "10 <R>! </X>"},
    {"10 REM text", "10 REM text", "10 <R>REM</X> <R>text</X>"},
    {"10 REM", "10 REM", "10 <R>REM</X>"},
    {"10 GOTO 20", "10 GOTO 20", "10 <P>GOTO </P><N>20</N>"},
    {"10 IF A THEN 20", "10 IF A THEN 20", "10 <P>IF </P><V>A</V><P> THEN </P><N>20</N>"},
    {"10 IF A THEN PRINT B", "10 IF A THEN PRINT B",
     "10 <P>IF </P><V>A</V><P> THEN </P><P>PRINT </P><V>B</V>"},
    {"10 IF A THEN", "10 IF A THEN ", "10 <P>IF </P><V>A</V><P> THEN </P>"},
    {"10 PRINT A", "10 PRINT A", "10 <P>PRINT </P><V>A</V>"},
    {"10 PRINT", "10 PRINT ", "10 <P>PRINT </P>"},
    {"10 RETURN", "10 RETURN ", "10 <P>RETURN </P>"},
    {"10 RETURN ! done", "10 RETURN ! done", "10 <P>RETURN </P><R>! done</X>"},
    {"10 END", "10 END", "10 <P>END</P>"},
};

INSTANTIATE_TEST_SUITE_P(Keywords, KeywordTextTest, ::testing::ValuesIn(keyword_text_cases));

TEST_F(ListerTest, TagMarkupWrapsEachClassAndKeepsColumns)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    // The blanks that hold the source columns stand outside the markers, and so do parentheses and
    // the colon after a label. A comma between PRINT items is marked like a keyword, and in FNA
    // the prefix and the name get separate markers.
    EXPECT_EQ(listed("10   PRINT A,\"X\",SIN(1)+Good ! note"),
              "10   <P>PRINT </P><V>A</V><P>,</P><S>\"X\"</S><P>,</P><P>SIN</P>(<C>1</C>)"
              "<O>+</O><V>Good</V> <R>! note</X>");
    EXPECT_EQ(listed("20 Lbl: GOSUB 10"), "20 <L>Lbl</L>: <P>GOSUB </P><N>10</N>");
    EXPECT_EQ(listed("40 CALL Calc(FNA)"), "40 <P>CALL </P><S>Calc</S>(<P>FN</P><S>A</S>)");
}

TEST_F(ListerTest, ColourMarkupUsesEscPairs)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_colours));
    // The literals are split after \x0e and \x0c because a hexadecimal escape takes in each hex
    // digit that follows: the A or the 1 would otherwise become part of the escape.
    EXPECT_EQ(listed("10 PRINT A;-1"), "10 \x1b\x09PRINT \x1b\x01\x1b\x0e"
                                       "A\x1b\x01\x1b\x09;\x1b\x01\x1b\x0b-\x1b\x01"
                                       "\x1b\x0c"
                                       "1\x1b\x01");
}

TEST_F(ListerTest, ErrorFormsAreMarked)
{
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    // Only the word ERROR or PROTECTED is wrapped. The line number, the star and the error number
    // stay plain.
    EXPECT_EQ(hand({10, 0x0403, 0x0001}), "10 * <E>ERROR</E> 1004");
    m_root->flags = SEG_SECURED;
    EXPECT_STREQ(list_line(m_root, m_root->code, 0), "10 * <E>PROTECTED</E>");
}

TEST_F(ListerTest, OutputCharacterSetConvertsRoman8Text)
{
    int iso = CHARSET_ISO8859_1;
    ASSERT_EQ(list_ctrl(LIST_SET_CHARSET, &iso), 0);
    // The byte C0 stands in a string constant and in a comment, so both kinds of text are checked:
    // each has to come out as E2.
    const std::string source = "10 PRINT \"\xC0\" ! \xC0";
    EXPECT_EQ(listed(source), "10 PRINT \"\xE2\" ! \xE2");
    EXPECT_EQ(listed(source, LIST_NO_CONVERT), source);
    // Conversion depends on the segment's own character set as well as on the output set. With the
    // output still ISO8859_1, a segment whose set is unknown or already ISO8859_1 lists its bytes
    // unchanged.
    m_root->charset = CHARSET_NOT_SET;
    EXPECT_EQ(listed(source), source);
    m_root->charset = CHARSET_ISO8859_1;
    EXPECT_EQ(listed(source), source);
}

// ---- The symbol hook and the declaration context ----------------------------------------

std::vector<std::pair<std::string, int>> hook_calls;

int recording_hook(const Segment *seg, unsigned id, char *buf)
{
    // The name has to be fetched first, as buf is filled by this call. The context is read while
    // the hook runs, because it applies to the name being listed at that moment. The result is
    // passed on unchanged, so recording does not alter the listing.
    const int result = prog_symbol_text(seg, id, buf);
    hook_calls.emplace_back(buf, list_decl_context());
    return result;
}

TEST_F(ListerTest, HookSeesTheDeclarationContextOfEachName)
{
    list_symbol_name = recording_hook;
    const struct {
        const char *source;
        std::vector<std::pair<std::string, int>> calls;
    } cases[] = {
        {"10 A=B", {{"A", LIST_REFERENCE}, {"B", LIST_REFERENCE}}},
        {"20 Lbl: PRINT C", {{"Lbl", LIST_DEFINITION}, {"C", LIST_REFERENCE}}},
        {"30 COM D,E$", {{"D", LIST_COM}, {"E$", LIST_COM}}},
        {"40 DIM F(5)", {{"F", LIST_DECLARATION}}},
        {"50 INTEGER G", {{"G", LIST_DECLARATION}}},
        {"60 NEW P AS Point", {{"P", LIST_DEFINITION}, {"Point", LIST_DEFINITION}}},
        {"70 SUB Calc(H,I$)",
         {{"Calc", LIST_DEFINITION}, {"H", LIST_DEFINITION}, {"I$", LIST_DEFINITION}}},
    };
    for (const auto &c : cases) {
        // The record is global and compiling or listing the previous case added to it, so it is
        // emptied for each source line.
        hook_calls.clear();
        listed(c.source);
        EXPECT_EQ(hook_calls, c.calls) << c.source;
    }
}

// The names the hook is asked for while the line is walked, and the text it lists as.
std::vector<std::pair<std::string, int>> names_met(const Segment *seg, const word_t *lp, int flags,
                                                   std::string *text)
{
    hook_calls.clear();
    *text = list_line(seg, lp, flags);
    // Returned by value, so the next call can clear the record without losing this result.
    return hook_calls;
}

// A cross-reference walks each line silently: it must meet the same names, in the same
// contexts, as the listing does, on a damaged line too up to where the line fails.
void expect_silent_walk_meets_the_listed_names(const Segment *seg, const word_t *lp,
                                               const std::string &what)
{
    // The two walks differ only in LIST_SILENT. LIST_PROTECTED is set in both so that a secured
    // segment would be walked and not answered with the error form, which names no symbols.
    std::string listed_text, silent_text;
    const auto listed_names = names_met(seg, lp, LIST_NO_NUMBER | LIST_PROTECTED, &listed_text);
    const auto silent_names =
        names_met(seg, lp, LIST_NO_NUMBER | LIST_PROTECTED | LIST_SILENT, &silent_text);
    // Order, repetition and context all count in this comparison. For a damaged line it also
    // requires both walks to stop at the same point.
    EXPECT_EQ(silent_names, listed_names) << what << " listed as " << listed_text;
    EXPECT_EQ(silent_text, "") << what;
}

TEST_F(ListerTest, SilentWalkMeetsTheNamesOfTheListing)
{
    list_symbol_name = recording_hook;
    // With markup on, the empty silent text also shows that no markers are written.
    list_ctrl(LIST_SET_MARKUP, const_cast<ListMarkup *>(&list_markup_tags));
    const std::vector<std::string> source = fixture("statement_forms.txt");
    // An absent fixture fails this test and does not skip it, unlike the two tests above that read
    // the same file.
    ASSERT_FALSE(source.empty()) << "no statement-form fixture";
    Segment *current = m_root;
    for (const std::string &text : source) {
        const CompiledLine line = compile_line(current, text);
        ASSERT_TRUE(line.ok) << text << ": " << line.message;
        // Follows the chain as compile_and_list does, so that the last words of current are those
        // of the line just compiled.
        while (line.new_segment && current->next != nullptr)
            current = current->next;
        expect_silent_walk_meets_the_listed_names(
            current, current->code + current->codesz - line.words.size(), text);
    }
    for (const DamagedCase &c : damaged_lines) {
        // Each damaged row needs its own segment: m_root->code has to point at this line, and the
        // ids in the row count from an empty symbol table. The listing made inside hand() adds to
        // hook_calls, but names_met clears the record before each walk.
        harness_free_chain();
        m_root = seg_alloc();
        ASSERT_NE(m_root, nullptr);
        hand(c.code, symbols_ab1);
        expect_silent_walk_meets_the_listed_names(m_root, m_root->code, c.what);
    }
}

int upper_hook(const Segment *seg, unsigned id, char *buf)
{
    const int result = prog_symbol_text(seg, id, buf);
    // Changes the name in place without altering its length, so the result of prog_symbol_text
    // still holds. The cast matters for bytes from 80 up, because std::toupper is undefined for
    // negative values other than EOF.
    for (char *p = buf; *p; ++p)
        *p = char(std::toupper(static_cast<unsigned char>(*p)));
    return result;
}

TEST_F(ListerTest, HostHookPrintsTheNames)
{
    list_symbol_name = upper_hook;
    // The text of a name comes from the hook alone: the compiled symbols are still Total and
    // Count, and only the listing shows capitals.
    EXPECT_EQ(listed("10 Total=Count+1"), "10 TOTAL=COUNT+1");
}

}  // namespace
