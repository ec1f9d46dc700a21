// The IDE's compile entries, the segment-chain helpers and the image accessor.
#include "cg_line.h"
#include "ide_compile.h"
#include "keywords.h"
#include "lister.h"
#include "progfile.h"
#include "scanner.h"
#include "seg_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The chain hangs off the global seg_chain, so each test must begin and end with it empty. A test
// builds what it needs with seg_create_root, or lets the first stored line create the root.
class IdeCompileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pkeywd_init();
        skeywd_init();
        // The listing tests compare exact text, so the lister starts each of them from its reset
        // state.
        list_ctrl(LIST_RESET, nullptr);
        seg_free_all();
    }
    void TearDown() override
    {
        // A case may have asked for space-dependent matching, so the scanner is put back in its
        // default mode before the next test.
        scan_set_space_dependent(false);
        seg_free_all();
    }

    // The initial nullptr and -1 stay visible if a store reports no segment or position.
    struct Stored {
        int result;
        Segment *seg = nullptr;
        int pos = -1;
    };

    static int check(const std::string &text, bool space_dependent, Segment *out)
    {
        return cg_ide_check_line(text.data(), int(text.size()), space_dependent, out);
    }
    // Stores in the default mode, so keywords in the test lines must be in capitals.
    static Stored store(const std::string &text)
    {
        Stored s{};
        s.result = cg_ide_store_line(text.data(), int(text.size()), false, &s.seg, &s.pos);
        return s;
    }
    static int segment_count()
    {
        int n = 0;
        for (Segment *seg = seg_chain; seg; seg = seg->next)
            ++n;
        return n;
    }
    // A segment of the chain grown to the given sizes with filler words.
    static void fill(Segment *seg, int code_words, int symbol_words)
    {
        // One zero buffer of the larger size serves both calls. A line of zero words has length 0
        // and cannot be walked or listed, so tests that use it compare sizes and messages only.
        const std::vector<word_t> filler(std::size_t(std::max(code_words, symbol_words)), 0);
        // Inserting at codesz appends. A failed assertion here leaves only fill, not the calling
        // test.
        ASSERT_EQ(seg_insert_code(seg, seg->codesz, filler.data(), code_words), 0);
        ASSERT_EQ(seg_append_symtab(seg, filler.data(), symbol_words), 0);
    }
};

// ---- Checking a line -----------------------------------------------------------------------

struct CheckCase {
    // For an error, a null message means the text is not compared. A checked line needs its
    // listing here, and an empty line ignores the field.
    const char *text;
    bool space_dependent;
    int result;
    const char *message;  // the error, or the listing of a checked line
};

class IdeCheckTest : public IdeCompileTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(IdeCheckTest, LineChecksAsExpected)
{
    const CheckCase &c = GetParam();
    Segment result{};
    // The error text is printed with a failed assertion because the result code alone does not
    // tell which rule stopped the line.
    ASSERT_EQ(check(c.text, c.space_dependent, &result), c.result)
        << c.text << ": " << cg_error_message();
    if (c.result == IDE_LINE_ERROR && c.message != nullptr) {
        EXPECT_STREQ(cg_error_message(), c.message) << c.text;
    }
    if (c.result == IDE_LINE_DONE) {
        // Listing the compiled line back proves the generated code as well as the result code: "A
        // = B +  C" comes back as "A=B+C", so the source's spacing is not kept.
        EXPECT_STREQ(list_line(&result, result.code, LIST_NO_NUMBER), c.message) << c.text;
    }
    // Holds because SetUp emptied the chain and this suite creates no root.
    EXPECT_EQ(seg_chain, nullptr) << "checking never builds a chain";
}

// The two "print a" rows differ only in the mode: lower case is an error by default and a PRINT
// statement when space-dependent. Blanks alone are an empty line, while a number with no statement
// after it is an error.
const CheckCase check_cases[] = {
    {"10 GOTO 20", false, IDE_LINE_ERROR, "LINE REFERENCE NOT ALLOWED IN IDE MODE"},
    {"ON X GOSUB 100,200", false, IDE_LINE_ERROR, "LINE REFERENCE NOT ALLOWED IN IDE MODE"},
    {"IF A THEN 40", false, IDE_LINE_ERROR, "LINE REFERENCE NOT ALLOWED IN IDE MODE"},
    {"GOTO Start", false, IDE_LINE_DONE, "GOTO Start"},
    {"Start: PRINT A", false, IDE_LINE_DONE, "Start: PRINT A"},
    {"print a", false, IDE_LINE_ERROR, nullptr},
    {"print a", true, IDE_LINE_DONE, "PRINT A"},
    {"   ", false, IDE_LINE_EMPTY, nullptr},
    {"10", false, IDE_LINE_ERROR, "SYNTAX ERROR"},
    {"A = B +  C", false, IDE_LINE_DONE, "A=B+C"},
    {"SUB Calc(X)", false, IDE_LINE_DONE, "SUB Calc(X)"},
};
INSTANTIATE_TEST_SUITE_P(Lines, IdeCheckTest, ::testing::ValuesIn(check_cases));

TEST_F(IdeCompileTest, CheckResultHoldsTheLineAndItsNewSymbols)
{
    ASSERT_TRUE(seg_create_root());
    ASSERT_EQ(store("A=1").result, IDE_LINE_DONE);
    // A is already in the chain's symbol table from the stored line, which lets the test show that
    // the check does not look there.
    const int symsz = seg_chain->symsz;
    Segment result{};
    ASSERT_EQ(check("A=A+2", false, &result), IDE_LINE_DONE);
    EXPECT_EQ(result.magic, SEGMENT_MAGIC);
    EXPECT_EQ(result.charset, CHARSET_NOT_SET);
    EXPECT_EQ(result.next, nullptr);
    // The segment's code is exactly one line, with no slack after it.
    EXPECT_EQ(result.codesz, pl_length(result.code));
    // With no current segment A counts as new again: a variable (3 words) and a constant (6).
    EXPECT_EQ(result.symsz, 9);
    EXPECT_EQ(seg_chain->symsz, symsz) << "the chain is untouched";
    EXPECT_EQ(seg_chain->next, nullptr);
}

// ---- Storing lines -----------------------------------------------------------------------

TEST_F(IdeCompileTest, LinesAppendInEditorOrderAndHeadersStartSegments)
{
    const Stored first = store("PRINT A");
    ASSERT_EQ(first.result, IDE_LINE_DONE) << cg_error_message();
    EXPECT_EQ(first.seg, seg_chain) << "the first line makes the root";
    EXPECT_EQ(first.pos, 0);
    // No order or duplicate check: the editor numbers the lines itself.
    const Stored numbered = store("50 PRINT B");
    const Stored lower = store("20 PRINT C");
    ASSERT_EQ(lower.result, IDE_LINE_DONE) << cg_error_message();
    // Positions are word offsets into the segment's code. Each line starts where the one before it
    // ends, so the expected offset is the sum of the preceding line lengths.
    EXPECT_EQ(numbered.pos, pl_length(seg_chain->code));
    EXPECT_EQ(lower.pos, numbered.pos + pl_length(seg_chain->code + numbered.pos));
    EXPECT_EQ(pl_number(seg_chain->code + lower.pos), 20);
    EXPECT_EQ(pl_number(seg_chain->code), 0) << "an unnumbered line keeps number 0";

    const Stored header = store("SUB Calc(X)");
    ASSERT_EQ(header.result, IDE_LINE_DONE) << cg_error_message();
    EXPECT_NE(header.seg, seg_chain);
    // A SUB header opens a new segment behind the root, so its line is at offset 0 there. The
    // lines stored next go to that last segment until another header arrives.
    EXPECT_EQ(header.seg, seg_chain->next);
    EXPECT_EQ(header.pos, 0);
    const Stored body = store("X=X+1");
    ASSERT_EQ(body.result, IDE_LINE_DONE);
    EXPECT_EQ(body.seg, header.seg);
    EXPECT_EQ(body.pos, pl_length(header.seg->code));
    EXPECT_EQ(ide_last_segment(), header.seg);
    EXPECT_EQ(std::string(list_line(body.seg, body.seg->code + body.pos, LIST_NO_NUMBER)), "X=X+1");

    // A function header opens a segment too: the root, Calc and this one make three.
    EXPECT_EQ(store("DEF FNA$").result, IDE_LINE_DONE);
    EXPECT_EQ(segment_count(), 3);
}

TEST_F(IdeCompileTest, FailedAndEmptyLinesLeaveTheChainAsItWas)
{
    ASSERT_EQ(store("PRINT A").result, IDE_LINE_DONE);
    const int codesz = seg_chain->codesz, symsz = seg_chain->symsz;
    // One line fails for its line reference, one for its unfinished expression and one for a
    // number without a statement. The saved sizes must hold after each, so no partly stored code
    // or symbols remain.
    const char *bad[] = {"GOSUB 100", "PRINT (", "10"};
    for (const char *text : bad) {
        EXPECT_EQ(store(text).result, IDE_LINE_ERROR) << text;
        EXPECT_EQ(seg_chain->codesz, codesz) << text;
        EXPECT_EQ(seg_chain->symsz, symsz) << text;
    }
    EXPECT_EQ(store("").result, IDE_LINE_EMPTY);
    EXPECT_EQ(seg_chain->codesz, codesz);
    EXPECT_EQ(segment_count(), 1);
}

TEST_F(IdeCompileTest, EmptyLineWithoutChainMakesNoRoot)
{
    // The root is made for a line that has code, not merely because the store was called.
    EXPECT_EQ(store("  ").result, IDE_LINE_EMPTY);
    EXPECT_EQ(seg_chain, nullptr);
}

// ---- Limits --------------------------------------------------------------------------------

TEST_F(IdeCompileTest, CodeLimitIsALineErrorThatChangesNothing)
{
    ASSERT_TRUE(seg_create_root());
    // Leaves room for exactly 3 words. PRINT A needs more and is refused; STOP takes 3 and brings
    // the size to SEG_MAX_CODE, so the limit itself is still allowed.
    fill(seg_chain, SEG_MAX_CODE - 3, 0);
    EXPECT_EQ(store("PRINT A").result, IDE_LINE_ERROR);
    EXPECT_STREQ(cg_error_message(), "Code size exceeds maximum");
    EXPECT_EQ(seg_chain->codesz, SEG_MAX_CODE - 3);
    // The refused line's variable must not stay behind in the symbol table either.
    EXPECT_EQ(seg_chain->symsz, 0);
    EXPECT_EQ(store("STOP").result, IDE_LINE_DONE) << "a 3-word line still fits";
    EXPECT_EQ(seg_chain->codesz, SEG_MAX_CODE);
}

TEST_F(IdeCompileTest, SymbolLimitIsALineErrorThatChangesNothing)
{
    ASSERT_TRUE(seg_create_root());
    // Leaves 4 words. Two new variables need 3 + 3 = 6 and fail together, so A is not kept
    // although it would fit alone; a single variable needs 3.
    fill(seg_chain, 0, SEG_MAX_SYMTAB - 4);
    EXPECT_EQ(store("PRINT A,B").result, IDE_LINE_ERROR);
    EXPECT_STREQ(cg_error_message(), "Symbol table size exceeds maximum");
    // The code would have fitted, but it must not be stored without its symbols.
    EXPECT_EQ(seg_chain->codesz, 0);
    EXPECT_EQ(seg_chain->symsz, SEG_MAX_SYMTAB - 4);
    EXPECT_EQ(store("PRINT A").result, IDE_LINE_DONE) << "one variable (3 words) still fits";
}

// The appenders on their own, as a host calls them inside a line's recovery point.
TEST_F(IdeCompileTest, AppendersReportTheirLimitsAtColumnZero)
{
    ASSERT_TRUE(seg_create_root());
    fill(seg_chain, SEG_MAX_CODE - 2, SEG_MAX_SYMTAB - 2);
    // Word 0 is the line number, and the low byte of word 1 is the length in words, here 3. With 2
    // words left the line is one too long.
    const word_t line[] = {0, 0x0403, 0x0227};
    // These functions report a limit by throwing, where the compile entries turn it into
    // IDE_LINE_ERROR. A direct caller must therefore be ready to catch CgLineError.
    EXPECT_THROW(ide_add_code(seg_chain, line), CgLineError);
    EXPECT_STREQ(cg_error_message(), "Code size exceeds maximum");
    EXPECT_EQ(cg_error_column(), 0);
    const word_t symbols[] = {0, 0x5003, 0x4100};
    EXPECT_THROW(ide_add_symtab(seg_chain, symbols, 3), CgLineError);
    EXPECT_STREQ(cg_error_message(), "Symbol table size exceeds maximum");
    EXPECT_EQ(seg_chain->codesz, SEG_MAX_CODE - 2);
    EXPECT_EQ(seg_chain->symsz, SEG_MAX_SYMTAB - 2);

    const word_t small[] = {0, 0x0402};
    // A 2-word line fills the segment exactly. The value returned is the offset where the line was
    // put, which is the size before the call.
    EXPECT_EQ(ide_add_code(seg_chain, small), SEG_MAX_CODE - 2);
    EXPECT_NO_THROW(ide_add_symtab(seg_chain, symbols, 2));
    // The table is full by now, yet adding zero words is still accepted.
    EXPECT_NO_THROW(ide_add_symtab(seg_chain, symbols, 0));
}

// ---- Segment-chain helpers ----------------------------------------------------------------

TEST_F(IdeCompileTest, SegFreeUnlinksOnlySegmentsOfTheChain)
{
    ASSERT_TRUE(seg_create_root());
    Segment *second = seg_alloc();
    Segment *third = seg_alloc();
    ASSERT_TRUE(second && third);

    Segment *foreign = seg_alloc();  // appended, then taken out by hand
    // seg_alloc appends, so the chain is root, second, third, foreign. Clearing third's link takes
    // foreign out while its memory stays valid.
    second->next->next = nullptr;
    EXPECT_EQ(seg_free(foreign), -1);
    EXPECT_EQ(foreign->magic, SEGMENT_MAGIC) << "a foreign segment is not freed";
    // Out of the chain, the segment is beyond the reach of seg_free and seg_free_all, so the test
    // has to release it itself.
    seg_release(foreign);

    // Removing a middle segment must join its neighbours: the root then links straight to third.
    EXPECT_EQ(seg_free(second), 0);
    EXPECT_EQ(seg_chain->next, third);
    EXPECT_EQ(seg_free(seg_chain), 0);
    EXPECT_EQ(seg_chain, third) << "freeing the root makes the next segment the root";
    seg_free_all();
    EXPECT_EQ(seg_chain, nullptr);
    seg_free_all();  // nothing to free: no effect
}

TEST_F(IdeCompileTest, SegCreateRootReplacesTheChain)
{
    ASSERT_TRUE(seg_create_root());
    ASSERT_EQ(store("PRINT A").result, IDE_LINE_DONE);
    // The SUB adds a second segment, so the count of 1 below shows that the whole old chain is
    // gone and not just the root's contents.
    ASSERT_EQ(store("SUB X").result, IDE_LINE_DONE);
    ASSERT_TRUE(seg_create_root());
    EXPECT_EQ(segment_count(), 1);
    EXPECT_EQ(seg_chain->codesz, 0);
}

// Returns 42 on the call that brings the caller's counter to zero, and 0 before that. The counter
// afterwards tells how many segments were visited.
int count_until(Segment *, void *user)
{
    int &left = *static_cast<int *>(user);
    return --left == 0 ? 42 : 0;
}

// Returns 0 so that only the walk's own checks can end it.
int collect_line(Segment *, word_t *line, void *user)
{
    static_cast<std::vector<int> *>(user)->push_back(pl_number(line));
    return 0;
}

TEST_F(IdeCompileTest, WalksStopAtTheFirstNonZeroResult)
{
    ASSERT_TRUE(seg_create_root());
    seg_alloc();
    seg_alloc();
    // The second visit brings 2 down to 0 and returns 42; the third segment is not visited, or the
    // counter would be -1.
    int left = 2;
    EXPECT_EQ(seg_for_each(count_until, &left), 42);
    EXPECT_EQ(left, 0);
    left = 5;
    EXPECT_EQ(seg_for_each(count_until, &left), 0);
    EXPECT_EQ(left, 2) << "each of the three segments visited once";
}

TEST_F(IdeCompileTest, LineWalkStepsByLengthAndStopsAtADamagedLine)
{
    ASSERT_TRUE(seg_create_root());
    // Three lines of 2, 3 and 2 words; then one whose length byte is 0.
    const std::vector<word_t> code = {10, 0x0402, 20, 0x0403, 0x0227, 30, 0x0402, 40, 0x0400};
    ASSERT_EQ(seg_insert_code(seg_chain, 0, code.data(), int(code.size())), 0);
    std::vector<int> numbers;
    // A damaged line ends the walk with result 0, just as the end of the code does. A length of 0
    // would otherwise keep the walk on the same line for good.
    EXPECT_EQ(seg_for_each_line(collect_line, &numbers, seg_chain), 0);
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30}));

    // Word 8 is the length word of the line that starts at word 7. A length of 9 would end it at
    // word 16, but the segment has 9 words, so the line must not reach the callback.
    seg_chain->code[8] = 0x0409;  // runs past the end of the code
    numbers.clear();
    seg_for_each_line(collect_line, &numbers, seg_chain);
    EXPECT_EQ(numbers.size(), 3u);
}

// ---- Image accessor ----------------------------------------------------------------------

TEST_F(IdeCompileTest, StoreImageFillsACheckedBuffer)
{
    ASSERT_TRUE(seg_create_root());
    ASSERT_EQ(store("A=B+C*D").result, IDE_LINE_DONE);
    ProgHdr hdr;
    ProgInfo info;
    ks__prog_init_info(&info);
    info.format = PROG_FORMAT_TAGGED;
    ASSERT_EQ(ks__prog_init_store(&hdr, &info), 0);
    const std::size_t size = ks__prog_image_size(&hdr);

    // One byte short is enough to be refused; the size from ks__prog_image_size is the exact need.
    std::vector<std::uint8_t> small(size - 1);
    EXPECT_EQ(ks__prog_store_image(&hdr, small.data(), small.size()), -1);
    EXPECT_STREQ(ks__prog_get_error(&hdr)->message, "Image buffer too small");

    // The four extra bytes hold a marker value, so a write past the image would show.
    std::vector<std::uint8_t> image(size + 4, 0xEE);
    ASSERT_EQ(ks__prog_store_image(&hdr, image.data(), image.size()), 0);
    EXPECT_EQ(image[size], 0xEE) << "nothing written past the image";
    ProgHdr in;
    // Opened with the exact image size, not the buffer's, so the spare bytes are not taken as part
    // of the program.
    ASSERT_EQ(ks__prog_open_image(image.data(), size, &in), 0);
    ASSERT_EQ(ks__prog_read_segments(&in), 0);
    EXPECT_EQ(std::string(list_line(seg_chain, seg_chain->code, LIST_NO_NUMBER)), "A=B+C*D");
}

TEST_F(IdeCompileTest, StoreImageRefusesAProgramThatGrewAfterSizing)
{
    ASSERT_TRUE(seg_create_root());
    ASSERT_EQ(store("PRINT A").result, IDE_LINE_DONE);
    ProgHdr hdr;
    ASSERT_EQ(ks__prog_init_store(&hdr, nullptr), 0);
    // The size belongs to the program as it was at ks__prog_init_store. The line stored next makes
    // the chain larger than that header describes.
    const std::size_t size = ks__prog_image_size(&hdr);
    ASSERT_EQ(store("PRINT B").result, IDE_LINE_DONE);
    // Four times the size rules out the "too small" error, so the refusal can only come from the
    // changed program.
    std::vector<std::uint8_t> image(4 * size);
    EXPECT_EQ(ks__prog_store_image(&hdr, image.data(), image.size()), -1);
    EXPECT_STREQ(ks__prog_get_error(&hdr)->message, "Program changed since its image was sized");
}

}  // namespace
