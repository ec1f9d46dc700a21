// The line driver: numbering, the insertion rule across segments, segments opened by SUB and
// DEF FN, and lines that fail without changing the program.
#include "cg_line.h"
#include "console.h"
#include "keywords.h"
#include "progseg.h"
#include "store_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a case: a source line and the error it must give (none: it is stored), or, with
// no line, a restart of the numbering as the $LINE directive does it.
struct Step {
    const char *line;
    const char *error = nullptr;
    int renumber = 0;
    int increment = 1;
};

struct DriverCase {
    const char *name;
    int first_line;
    int increment;
    std::vector<Step> steps;
    const char *chain;  // line numbers per segment, segments split by " | ", "()" an empty one
};

Step renumber(int first, int increment = 1)
{
    return {nullptr, nullptr, first, increment};
}

const DriverCase cases[] = {
    {"unnumbered lines count from the first number", 1, 1, {{"PRINT 1"}, {"PRINT 2"}}, "1 2"},
    {"a first numbered line is taken with any increment",
     1,
     10,
     {{"10 PRINT"}, {"PRINT"}},
     "10 20"},
    {"unnumbered lines continue from a numbered one", 1, 1, {{"100 PRINT"}, {"PRINT"}}, "100 101"},
    {"a lower number is out of order",
     1,
     1,
     {{"20 PRINT"}, {"10 PRINT", "LINE NUMBERS NOT IN ORDER"}},
     "20"},
    {"the same number twice",
     1,
     1,
     {{"10 PRINT"}, renumber(10), {"PRINT", "DUPLICATE LINE NUMBER"}},
     "10"},
    {"a restarted numbering inserts between lines",
     1,
     1,
     {{"10 PRINT"}, {"30 PRINT"}, renumber(20), {"PRINT"}},
     "10 20 30"},
    {"lines above the highest still go to the end after an insertion",
     1,
     1,
     {{"10 PRINT"}, {"30 PRINT"}, renumber(20), {"PRINT"}, {"40 PRINT"}},
     "10 20 30 40"},
    {"a line below the root's first line starts the root",
     1,
     1,
     {{"10 PRINT"}, renumber(5), {"PRINT"}},
     "5 10"},
    {"a line before a segment's first line ends the segment before it",
     1,
     1,
     {{"10 PRINT"}, {"100 SUB X"}, {"110 SUBEND"}, renumber(50), {"PRINT"}},
     "10 50 | 100 110"},
    {"a line inside a segment's range goes into it",
     1,
     1,
     {{"10 PRINT"}, {"100 SUB X"}, {"120 SUBEND"}, renumber(110), {"PRINT"}},
     "10 | 100 110 120"},
    {"a segment's first number is a duplicate",
     1,
     1,
     {{"10 PRINT"}, {"100 SUB X"}, renumber(100), {"PRINT", "DUPLICATE LINE NUMBER"}},
     "10 | 100"},
    {"a header that is not at the end of the program",
     1,
     1,
     {{"10 PRINT"}, {"20 PRINT"}, renumber(15), {"SUB X", "SEGMENT CHANGE NOT ALLOWED HERE"}},
     "10 20"},
    {"a header first leaves the root empty until a lower line comes",
     1,
     1,
     {{"100 SUB X"}, {"110 SUBEND"}, renumber(10), {"PRINT"}},
     "10 | 100 110"},
    {"only the multi-line DEF FN opens a segment",
     1,
     1,
     {{"10 DEF FNA(X)=X*2"}, {"20 DEF FNB(X)"}, {"30 FNEND"}, {"40 SUB Y"}},
     "10 | 20 30 | 40"},
    {"a header that fails opens no segment",
     1,
     1,
     {{"10 PRINT"}, {"20 SUB 5", "IMPROPER STATEMENT"}},
     "10"},
    {"a failed unnumbered line uses up its number",
     1,
     1,
     {{"PRINT 1"}, {"PRINT \"x", "MISSING QUOTE"}, {"PRINT 3"}},
     "1 3"},
    {"automatic numbers end at 32767",
     32767,
     1,
     {{"PRINT 1"}, {"PRINT 2", "IMPROPER LINE NUMBER"}, {"PRINT 3", "IMPROPER LINE NUMBER"}},
     "32767"},
    {"a line number alone", 1, 1, {{"10", "SYNTAX ERROR"}}, "()"},
};

std::string chain_text()
{
    std::string text;
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        if (!text.empty())
            text += " | ";
        std::string lines;
        for (int pos = 0, length; (length = seg_line_length(seg, pos)) > 0; pos += length)
            lines += (lines.empty() ? "" : " ") + std::to_string(pl_number(seg->code + pos));
        text += lines.empty() ? "()" : lines;
    }
    return text;
}

class StoreDriver : public testing::Test {
protected:
    void SetUp() override
    {
        pkeywd_init();
        skeywd_init();
        ASSERT_TRUE(store_begin());
    }
    void TearDown() override { store_end(); }

    static int store(const std::string &text) { return store_line(text.data(), int(text.size())); }
};

TEST_F(StoreDriver, NumberingAndInsertion)
{
    for (const DriverCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store_begin());
        cg_set_numbering(c.first_line, c.increment);
        for (const Step &step : c.steps) {
            if (step.line == nullptr) {
                cg_set_numbering(step.renumber, step.increment);
                continue;
            }
            SCOPED_TRACE(step.line);
            const int result = store(step.line);
            if (step.error == nullptr) {
                EXPECT_EQ(result, STORE_LINE_STORED) << cg_error_message();
            } else {
                EXPECT_EQ(result, STORE_LINE_ERROR);
                EXPECT_STREQ(cg_error_message(), step.error);
            }
        }
        EXPECT_EQ(chain_text(), c.chain);
    }
}

TEST_F(StoreDriver, BlankLineStoresNothing)
{
    cg_set_numbering(1, 1);
    EXPECT_EQ(store("   "), STORE_LINE_EMPTY);
    EXPECT_EQ(store("PRINT"), STORE_LINE_STORED);
    EXPECT_EQ(chain_text(), "1");
}

// The columns of the errors that the driver finds itself: at the line number when the source
// has one, unknown for an automatic number, at the statement for a segment change.
TEST_F(StoreDriver, ErrorColumns)
{
    cg_set_numbering(1, 1);
    ASSERT_EQ(store("20 PRINT"), STORE_LINE_STORED);
    EXPECT_EQ(store("  10 PRINT"), STORE_LINE_ERROR);
    EXPECT_EQ(cg_error_column(), 2);
    cg_set_numbering(20, 1);
    EXPECT_EQ(store("PRINT"), STORE_LINE_ERROR);
    EXPECT_EQ(cg_error_column(), -1);
    ASSERT_EQ(store("30 PRINT"), STORE_LINE_STORED);
    cg_set_numbering(25, 1);
    EXPECT_EQ(store("   SUB X"), STORE_LINE_ERROR);
    EXPECT_STREQ(cg_error_message(), "SEGMENT CHANGE NOT ALLOWED HERE");
    EXPECT_EQ(cg_error_column(), 3);
}

// A line that would take a segment past its code or symbol-table limit is a line error that
// changes nothing; the next segment is not affected.
TEST_F(StoreDriver, SegmentLimitsAreLineErrors)
{
    struct Limit {
        const char *what;
        std::string (*line)(int i);  // the i-th line, each adding the same number of words
        const char *message;
    };
    // 243 code words a line; 40 new constants (240 symbol-table words) a line.
    const Limit limits[] = {
        {"code",
         [](int) {
             std::string line = "PRINT A";
             for (int k = 1; k < 80; ++k)
                 line += ",A";
             return line;
         },
         "Code size exceeds maximum"},
        {"symbol table",
         [](int i) {
             std::string line = "PRINT 0.5";
             for (int k = 1; k < 40; ++k)
                 line += "," + std::to_string(40 * i + k) + ".5";
             return line;
         },
         "Symbol table size exceeds maximum"},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE(limit.what);
        ASSERT_TRUE(store_begin());
        cg_set_numbering(1, 1);
        int i = 0;
        int result;
        while ((result = store(limit.line(i))) == STORE_LINE_STORED)
            ++i;
        EXPECT_EQ(result, STORE_LINE_ERROR);
        EXPECT_STREQ(cg_error_message(), limit.message);
        const Segment *root = seg_chain;
        EXPECT_LE(root->codesz, SEG_MAX_CODE);
        EXPECT_LE(root->symsz, SEG_MAX_SYMTAB);
        const int codesz = root->codesz;
        const int symsz = root->symsz;
        EXPECT_EQ(store(limit.line(i)), STORE_LINE_ERROR);
        EXPECT_EQ(root->codesz, codesz);
        EXPECT_EQ(root->symsz, symsz);
        EXPECT_EQ(store("SUB Next"), STORE_LINE_STORED);
        EXPECT_EQ(store(limit.line(i)), STORE_LINE_STORED);
    }
}

// The symbol-table offsets that the stored line of the number names, in its order.
std::vector<int> symbol_offsets(const Segment *seg, int number)
{
    std::vector<int> offsets;
    for (int pos = 0, length; (length = seg_line_length(seg, pos)) > 0; pos += length) {
        if (pl_number(seg->code + pos) != number)
            continue;
        for (int i = 2; i < length; ++i)
            if (is_symtab_id(seg->code[pos + i]))
                offsets.push_back(symtab_offset(seg->code[pos + i]));
    }
    return offsets;
}

int variable_offset(const Segment *seg, const char *name)
{
    word_t entry[MAX_SYMBOL_WORDS];
    sym_build_named(entry, SYM_REAL, 0, name);
    return sym_find(seg->symtab, seg->symsz, entry);
}

// A line stored back into an earlier segment names that segment's symbols, not those that
// the lines before it found at other offsets in the segment they went to.
TEST_F(StoreDriver, LineBackInAnEarlierSegmentNamesItsSymbols)
{
    cg_set_numbering(10, 1);
    for (const char *line :
         {"A=1", "B=2", "PRINT 3,4,5,6,7,8,9,10,11,12", "100 SUB P", "C=1", "B=2", "A=B"}) {
        SCOPED_TRACE(line);
        ASSERT_EQ(store(line), STORE_LINE_STORED) << cg_error_message();
    }
    cg_set_numbering(20, 1);
    ASSERT_EQ(store("A=B"), STORE_LINE_STORED) << cg_error_message();
    const Segment *root = seg_chain;
    const std::vector<int> expected{variable_offset(root, "A"), variable_offset(root, "B")};
    ASSERT_NE(expected[0], expected[1]);
    EXPECT_EQ(symbol_offsets(root, 20), expected);
}

TEST(StoreValues, Ranges)
{
    struct ValueCase {
        const char *text;
        const StoreRange *range;
        bool ok;
        long value;
    };
    // clang-format off
    const ValueCase values[] = {
        {"0", &STORE_TAB_WIDTH, true, 0},       {"20", &STORE_TAB_WIDTH, true, 20},
        {"21", &STORE_TAB_WIDTH, false, 0},     {"-1", &STORE_TAB_WIDTH, false, 0},
        {"1", &STORE_FIRST_LINE, true, 1},      {"32767", &STORE_FIRST_LINE, true, 32767},
        {"0", &STORE_FIRST_LINE, false, 0},     {"32768", &STORE_FIRST_LINE, false, 0},
        {"100", &STORE_INCREMENT, true, 100},   {"101", &STORE_INCREMENT, false, 0},
        {"2", &STORE_REVISION, true, 2},        {"3", &STORE_REVISION, false, 0},
        {"", &STORE_TAB_WIDTH, false, 0},       {"8x", &STORE_TAB_WIDTH, false, 0},
        {"99999999999999999999", &STORE_FIRST_LINE, false, 0},
    };
    // clang-format on
    for (const ValueCase &v : values) {
        SCOPED_TRACE(v.text);
        long value = 0;
        EXPECT_EQ(console_parse_long(v.text, v.range->low, v.range->high, &value), v.ok);
        if (v.ok) {
            EXPECT_EQ(value, v.value);
        }
    }
}

}  // namespace
