// Cross-reference tables: a table depends on which lines name which symbols, not on the order
// in which the lines are stored, and symbols of the same class and text share one row.
#include "compile_harness.h"

#include "codewords.h"
#include "list_xref.h"
#include "lister.h"
#include "proglib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ListXrefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness_free_chain();
        list_symbol_name = list_tool_symbol_name;
    }
    void TearDown() override
    {
        list_symbol_name = prog_symbol_text;
        harness_free_chain();
    }

    // A fresh segment holding the lines compiled in the given order.
    Segment *compiled(const std::vector<std::string> &lines)
    {
        harness_free_chain();
        Segment *seg = seg_alloc();
        for (const std::string &text : lines)
            EXPECT_TRUE(compile_line(seg, text).ok) << text;
        return seg;
    }

    // A fresh segment holding hand-built code words after the symbol-table words.
    Segment *hand(const std::vector<word_t> &code, const std::vector<word_t> &symbols)
    {
        harness_free_chain();
        Segment *seg = seg_alloc();
        EXPECT_EQ(seg_append_symtab(seg, symbols.data(), int(symbols.size())), 0);
        EXPECT_EQ(seg_insert_code(seg, 0, code.data(), int(code.size())), 0);
        return seg;
    }

    // The printed table of the segment for the -x letters.
    static std::string table(Segment *seg, const char *letters)
    {
        XrefOptions opt;
        EXPECT_EQ(xref_parse_letters(letters, &opt), '\0');
        char *bytes = nullptr;
        std::size_t size = 0;
        std::FILE *out = open_memstream(&bytes, &size);
        xref_print(out, seg, xref_collect(seg, opt));
        std::fclose(out);
        std::string text(bytes, size);
        std::free(bytes);
        return text;
    }
};

const char *const orders[] = {"", "o"};

TEST_F(ListXrefTest, LinesStoredOutOfOrderGiveTheSameTable)
{
    const std::vector<std::string> in_order = {
        "10 DIM T(5)", "20 Start: A=1", "30 B=A+T(1)", "40 IF A THEN Start", "50 GOTO 20",
    };
    const std::vector<std::string> shuffled = {in_order[3], in_order[1], in_order[4], in_order[0],
                                               in_order[2]};
    for (const char *letters : orders) {
        const std::string expected = table(compiled(in_order), letters);
        EXPECT_NE(expected.find("-10"), std::string::npos) << expected;
        EXPECT_EQ(table(compiled(shuffled), letters), expected) << "-x" << letters;
    }
}

// Two constant entries of the value 1 (at 8000 and 8006) and a variable A (at 800C).
const std::vector<word_t> two_ones_and_a = {0,      0x0006, 0xC101, 0, 0, 0,      0,     0x0006,
                                            0xC101, 0,      0,      0, 0, 0x5003, 0x4100};

// "n PRINT <id>,A"
std::vector<word_t> print_line(word_t number, word_t id)
{
    return {number, 0x0409, 0x051D, CG_NUM_VAR, id, CG_COMMA, CG_NUM_VAR, 0x800C, CG_EOL};
}

TEST_F(ListXrefTest, SymbolsOfTheSameTextShareARow)
{
    std::vector<word_t> one_entry = print_line(10, 0x8000), two_entries = one_entry;
    for (const word_t w : print_line(20, 0x8000))
        one_entry.push_back(w);
    for (const word_t w : print_line(20, 0x8006))
        two_entries.push_back(w);
    for (const char *letters : orders) {
        const std::string expected = table(hand(one_entry, two_ones_and_a), letters);
        EXPECT_NE(expected.find("1                CONST     10     20\n"), std::string::npos)
            << expected;
        EXPECT_EQ(table(hand(two_entries, two_ones_and_a), letters), expected) << "-x" << letters;
    }
}

}  // namespace
