/*
 * Exercises the in-memory program model: segments and their chain, the walk over code lines,
 * symbol entries, the texts of constants and symbols, segment names and symbol lookup. The
 * builders named, line_ref and constant produce entries as plain word vectors, which the tests of
 * pure entry functions compare directly. Tests that need a segment use the fixture: they append
 * entries with add_entry and work with the symbol id it returns. The chain is one global list, so
 * segments left over by a test would become the head of the next test's chain. Most tests run a
 * table of cases through one loop.
 */
#include "proglib.h"
#include "progseg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Words = std::vector<word_t>;

// Every test starts and ends with an empty chain.
class ProgModel : public testing::Test {
protected:
    // GoogleTest calls this after a failed ASSERT as well, so a test that returns early still
    // leaves no segments behind for the next one.
    void TearDown() override
    {
        while (seg_chain != nullptr) {
            // The successor is read first because the link lives inside the segment that is about
            // to be released.
            Segment *next = seg_chain->next;
            seg_release(seg_chain);
            seg_chain = next;
        }
    }

    // Appends an entry to the segment's symbol table and returns its symbol id.
    static word_t add_entry(Segment *seg, const Words &entry)
    {
        // The id is taken before the append, while symsz is still the offset at which the new
        // entry will begin. With a 3-word entry already in the table that is offset 3; after the
        // append it would point behind the new entry.
        const word_t id = symtab_id(seg->symsz);
        EXPECT_EQ(seg_append_symtab(seg, entry.data(), int(entry.size())), 0);
        return id;
    }
};

// Builds a label, variable, function or structure entry. The builder returns the number of words
// used, so the vector starts at the largest size and is then cut: "Start" takes two head words and
// three name words, five in total.
Words named(int kind, int subkind, const char *name)
{
    Words w(MAX_SYMBOL_WORDS);
    w.resize(sym_build_named(w.data(), kind, subkind, name));
    return w;
}

// A line reference has a fixed size of three words, the last of which is the line number itself.
Words line_ref(int number)
{
    Words w(3);
    sym_build_line_ref(w.data(), number);
    return w;
}

// Goes through the decimal parser and then packs the number into the entry behind the kind word.
// No dec_round is called here, so the cutting of 1234567890123 to twelve digits that the text
// cases expect has to come from the library calls themselves.
Words constant(const char *text)
{
    decnum value;
    EXPECT_EQ(dec_from_text(text, std::strlen(text), &value), 0) << text;
    Words w(SYM_CONST_WORDS, 0);
    w[1] = SYM_CONST_KIND_WORD;
    EXPECT_EQ(prog_put_const(w.data(), &value), 0) << text;
    return w;
}

// ---- Segments and program lines -------------------------------------------------------

TEST_F(ProgModel, SegAllocAppendsZeroedSegmentsToTheChain)
{
    // seg_alloc links the segment as well as creating it, so the order of the calls is the order
    // of the chain, and the first segment becomes the head only because the chain was empty.
    Segment *root = seg_alloc();
    Segment *second = seg_alloc();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(seg_chain, root);
    EXPECT_EQ(root->next, second);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(second->magic, SEGMENT_MAGIC);
    EXPECT_EQ(second->charset, CHARSET_ROMAN8);
    EXPECT_EQ(second->flags, 0u);
    EXPECT_EQ(second->codesz, 0);
    EXPECT_EQ(second->symsz, 0);
    // There is no code buffer before the first insertion, so code may be read only up to codesz
    // words.
    EXPECT_EQ(second->code, nullptr);
}

TEST_F(ProgModel, InsertedCodeMovesLaterWordsUp)
{
    Segment *seg = seg_alloc();
    const Words first = {10, pl_head_word(3, 1), 0x0522}, third = {30, pl_head_word(3, 1), 0x0522};
    const Words second = {20, pl_head_word(4, 3), 0x0690, EOL};
    ASSERT_EQ(seg_insert_code(seg, 0, first.data(), 3), 0);
    ASSERT_EQ(seg_insert_code(seg, 3, third.data(), 3), 0);
    ASSERT_EQ(seg_insert_code(seg, 3, second.data(), 4), 0);
    // The second word of a line holds the column in its high byte and the length in its low byte,
    // so length 4 at column 3 is 0x0304.
    EXPECT_EQ(Words(seg->code, seg->code + seg->codesz),
              (Words{10, 0x0103, 0x0522, 20, 0x0304, 0x0690, EOL, 30, 0x0103, 0x0522}));
    // codemax is the room in the buffer and codesz the part in use; they need not be equal.
    EXPECT_GE(seg->codemax, seg->codesz);

    std::vector<int> numbers;
    // The walk visits words 0, 3 and 7 and asks once more at word 10, the end of the code, where a
    // length of 0 ends the loop.
    for (int pos = 0, len; (len = seg_line_length(seg, pos)) != 0; pos += len)
        numbers.push_back(pl_number(seg->code + pos));
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(pl_column(seg->code + 3), 3);
}

TEST_F(ProgModel, SizeLimitsRefuseAndKeepTheSegment)
{
    Segment *seg = seg_alloc();
    // Shared by both limits: the symbol-table step below reads SEG_MAX_SYMTAB words from this
    // vector, so that limit must not exceed SEG_MAX_CODE.
    const Words big(SEG_MAX_CODE, 0);
    ASSERT_EQ(seg_insert_code(seg, 0, big.data(), SEG_MAX_CODE), 0);
    const word_t one = 0;
    // The limit itself still fits and one word more is refused. After the refusal codesz must be
    // as before, so a caller can go on using the segment.
    EXPECT_EQ(seg_insert_code(seg, 0, &one, 1), SEG_TOO_BIG);
    EXPECT_EQ(seg->codesz, SEG_MAX_CODE);

    ASSERT_EQ(seg_append_symtab(seg, big.data(), SEG_MAX_SYMTAB), 0);
    EXPECT_EQ(seg_append_symtab(seg, &one, 1), SEG_TOO_BIG);
    // Appending nothing succeeds with a null pointer, even to a full table, so callers need no
    // special case for an empty one.
    EXPECT_EQ(seg_append_symtab(seg, nullptr, 0), 0);
    EXPECT_EQ(seg->symsz, SEG_MAX_SYMTAB);
}

TEST_F(ProgModel, DamagedLinesStopTheWalk)
{
    // A length of 0 is the answer both at the end of the code and for a damaged line, so a walker
    // stops either way but cannot tell which it met. The smallest line is its two head words,
    // hence length 1 is refused; length 4 is refused because only three words are stored.
    struct Case {
        Words code;
        int pos;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {{10, 0x0003, 0x0522}, 0, 3},
        {{10, 0x0000, 0x0522}, 0, 0},  // length 0 would never advance
        {{10, 0x0001, 0x0522}, 0, 0},
        {{10, 0x0004, 0x0522}, 0, 0},  // runs past the code
        {{10}, 0, 0},
        {{10, 0x0003, 0x0522}, 3, 0},
        {{10, 0x0003, 0x0522}, -1, 0},
    };
    // clang-format on
    Segment *seg = seg_alloc();
    for (const Case &c : cases) {
        // Setting the size back discards the previous case. The insertion must accept damaged
        // lines, since the length is judged only when the line is walked.
        seg->codesz = 0;
        ASSERT_EQ(seg_insert_code(seg, 0, c.code.data(), int(c.code.size())), 0);
        EXPECT_EQ(seg_line_length(seg, c.pos), c.expected) << c.code.size() << " @" << c.pos;
    }
}

// ---- Symbol-table entries, names and identity ------------------------------------------

TEST(SymbolEntries, KindWordsOfNewEntries)
{
    // The second word of an entry packs the kind in the top four bits, the sub-kind in the next
    // three and the word count in the low four. SUB Calc has kind 1, sub-kind 7 and four words:
    // 0x1000 + 0x0E00 + 4 = 0x1E04. Names go two characters to a word, high byte first, and an odd
    // length leaves a zero low byte. Word 0 is 0xFFFF for labels and line numbers and 0 for
    // variables.
    struct Case {
        Words entry;
        Words expected;
    };
    const Case cases[] = {
        {line_ref(100), {0xFFFF, 0x1003, 100}},
        {named(SYM_LABEL, SYM_NAMED_LABEL, "Start"), {0xFFFF, 0x1205, 0x5374, 0x6172, 0x7400}},
        {named(SYM_LABEL, SYM_FN, "X"), {0xFFFF, 0x1803, 0x5800}},
        {named(SYM_LABEL, SYM_FN_STRING, "X"), {0xFFFF, 0x1A03, 0x5800}},
        {named(SYM_LABEL, SYM_SUB, "Calc"), {0xFFFF, 0x1E04, 0x4361, 0x6C63}},
        {named(SYM_REAL, 0, "C"), {0, 0x5003, 0x4300}},
        {named(SYM_DINTEGER, 0, "D"), {0, 0x3003, 0x4400}},
        {named(SYM_STRING, 2, "S"), {0, 0x4403, 0x5300}},
        {named(SYM_SHORT, 1, "Ab"), {0, 0x6203, 0x4162}},
        {named(SYM_INTEGER, 6, "I"), {0, 0x7C03, 0x4900}},
        {named(SYM_STRUCT, 0, "Rec"), {0, 0x8004, 0x5265, 0x6300}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.entry, c.expected) << std::hex << c.expected[1];
}

TEST(SymbolEntries, NamePackingAndUnpacking)
{
    // Fourteen characters fill seven words and leave no zero byte, so unpacking must go by the
    // word count and not look for a terminator. Fifteen need an eighth word whose low byte is
    // zero.
    struct Case {
        const char *name;
        Words words;
    };
    const Case cases[] = {
        {"A", {0x4100}},
        {"Ab", {0x4162}},
        {"Abcdefghijklmn", {0x4162, 0x6364, 0x6566, 0x6768, 0x696A, 0x6B6C, 0x6D6E}},
        {"Abcdefghijklmno", {0x4162, 0x6364, 0x6566, 0x6768, 0x696A, 0x6B6C, 0x6D6E, 0x6F00}},
    };
    for (const Case &c : cases) {
        word_t words[MAX_NAME_WORDS + 1] = {};
        const int count = prog_pack_name(words, c.name);
        EXPECT_EQ(Words(words, words + count), c.words) << c.name;
        char text[MAX_SYMBOL_NAME + 2];
        // With the buffer full of x, a terminator that is not written shows up as trailing
        // characters in the comparison.
        std::memset(text, 'x', sizeof text);
        prog_unpack_name(text, words, count);
        EXPECT_STREQ(text, c.name);
    }
}

TEST(SymbolEntries, Identity)
{
    struct Case {
        Words a, b;
        bool same;
        const char *why;
    };
    const Case cases[] = {
        {named(SYM_LABEL, SYM_NAMED_LABEL, "A"), named(SYM_REAL, 0, "A"), false,
         "label A: and variable A"},
        {named(SYM_REAL, 0, "A"), named(SYM_REAL, 1, "A"), false, "A and A(1)"},
        {named(SYM_REAL, 1, "A"), named(SYM_REAL, 2, "A"), true, "A(1) and A(1,2)"},
        {named(SYM_INTEGER, 0, "A"), named(SYM_REAL, 0, "A"), true, "INTEGER A, then undeclared A"},
        {named(SYM_DINTEGER, 0, "A"), named(SYM_SHORT, 0, "A"), true, "numeric kinds share names"},
        {named(SYM_STRING, 0, "A"), named(SYM_REAL, 0, "A"), false, "A$ and A"},
        {named(SYM_STRING, 0, "A"), named(SYM_STRING, 1, "A"), false, "A$ and A$(1)"},
        {named(SYM_STRING, 1, "A"), named(SYM_STRING, 3, "A"), true, "string arrays"},
        {named(SYM_STRUCT, 0, "A"), named(SYM_REAL, 0, "A"), false, "structure and variable"},
        {named(SYM_STRUCT, 0, "A"), named(SYM_STRUCT, 0, "A"), true, "structure"},
        {named(SYM_STRUCT, 0, "A"), named(SYM_STRUCT, 1, "A"), false, "structure array-ness"},
        {named(SYM_LABEL, SYM_FN, "A"), named(SYM_LABEL, SYM_FN_STRING, "A"), false,
         "FN A and FN A$"},
        {named(SYM_LABEL, SYM_SUB, "Calc"), named(SYM_LABEL, SYM_SUB, "Calc"), true, "SUB names"},
        {named(SYM_LABEL, SYM_SUB, "Calc"), named(SYM_LABEL, SYM_SUB, "CALC"), false,
         "case counts"},
        {named(SYM_REAL, 0, "Ab"), named(SYM_REAL, 0, "Abc"), false, "name length"},
        {named(SYM_REAL, 0, "Abcdefghijklmno"), named(SYM_REAL, 0, "Abcdefghijklmnp"), false,
         "15th character"},
        {line_ref(10), line_ref(10), true, "line numbers"},
        {line_ref(10), line_ref(20), false, "other line number"},
        {line_ref(0x4100), named(SYM_LABEL, SYM_NAMED_LABEL, "A"), false,
         "line number and label words alike"},
        {constant("0.5"), constant("0.5"), true, "constants"},
        {constant("0.5"), constant("-0.5"), false, "constant sign"},
        {constant("0.5"), named(SYM_REAL, 0, "A"), false, "constant and variable"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sym_same(c.a.data(), c.b.data()), c.same) << c.why;
        // The relation has to be symmetric; a comparison led by the first entry's length alone
        // could pass one way and fail the other.
        EXPECT_EQ(sym_same(c.b.data(), c.a.data()), c.same) << c.why << " (swapped)";
    }
}

TEST(SymbolEntries, ConstantFromAFileMatchesByValue)
{
    // The two entries differ in word 1 only. The low four bits still say six words and the kind is
    // still 0, so the comparison must leave out the bits between them, or a constant read from a
    // file would be entered a second time.
    Words compiled = constant("1234.5");
    Words from_file = compiled;
    from_file[1] = 0x00A6;  // digit count and exponent-form bits of the file form
    EXPECT_TRUE(sym_same(compiled.data(), from_file.data()));
}

TEST(SymbolEntries, FindReturnsTheFirstMatchAndStopsAtDamage)
{
    // Three entries of three words: the label at 0, INTEGER A at 3, REAL A at 6.
    Words table;
    for (const Words &e : {named(SYM_LABEL, SYM_NAMED_LABEL, "A"), named(SYM_INTEGER, 0, "A"),
                           named(SYM_REAL, 0, "A")})
        table.insert(table.end(), e.begin(), e.end());
    const Words real_a = named(SYM_REAL, 0, "A");
    // The label is passed over, and INTEGER A at 3 wins over the exact REAL A at 6 because numeric
    // kinds share names.
    EXPECT_EQ(sym_find(table.data(), int(table.size()), real_a.data()), 3);
    EXPECT_EQ(sym_find(table.data(), int(table.size()), named(SYM_REAL, 1, "A").data()), -1);
    EXPECT_EQ(sym_find(table.data(), 0, real_a.data()), -1);

    Words damaged = table;
    // The first entry now ends the search, so even the intact match at 3 is out of reach.
    damaged[1] = 0x1200;  // length 0: the walk cannot advance
    EXPECT_EQ(sym_find(damaged.data(), int(damaged.size()), real_a.data()), -1);
    damaged = table;
    // Word 7 is the kind word of the entry at 6; nine words from there would end at 15 in a table
    // of 9. The search is for B, which matches nothing earlier, so the walk really gets to this
    // entry.
    damaged[7] = 0x5009;  // the last entry runs past the table
    EXPECT_EQ(sym_find(damaged.data(), int(damaged.size()), named(SYM_INTEGER, 0, "B").data()), -1);
}

// ---- Texts --------------------------------------------------------------------------------

TEST(ConstText, FixedAndExponentForms)
{
    // In the notes, e is the decimal exponent of the first digit and n the index of the last
    // nonzero digit, counted from 0. The cases pin the change to exponent form at e-n of 6, e of
    // 12, e of -6 and n-e of 13. For 1200000, e is 6 and n is 1, so e-n is 5 and the text stays
    // fixed; 12000000 gives 7-1 = 6 and becomes 1.2E7.
    struct Case {
        const char *value;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"0.5", "0.5"},
        {"-0.5", "-0.5"},
        {"1234.5", "1234.5"},
        {"100000", "100000"},            // e 5, last digit 0: e-n = 5
        {"1000000", "1E6"},              // e-n = 6
        {"1200000", "1200000"},          // e-n = 5
        {"12000000", "1.2E7"},
        {"-1000000", "-1E6"},
        {"123456789012", "123456789012"},  // e 11
        {"123456700000", "123456700000"},  // e 11, e-n = 5
        {"123456000000", "1.23456E11"},    // e 11, e-n = 6
        {"100000000000", "1E11"},
        {"1234567890120", "1.23456789012E12"},  // e 12
        {"1234567890123", "1.23456789012E12"},  // rounded to 12 digits
        {"9999999999999", "1E13"},              // rounding carries into the exponent
        {"0.00001", "0.00001"},                 // e -5
        {"0.000001", "1E-6"},                   // e -6
        {"-0.000001", "-1E-6"},
        {"0.0000123", "0.0000123"},
        {"0.000012345678", "0.000012345678"},     // n-e = 12
        {"0.0000123456789", "1.23456789E-5"},     // n-e = 13
        {"0.123456789012", "0.123456789012"},     // e -1, n-e = 12
        {"0.0123456789012", "1.23456789012E-2"},  // e -2, n-e = 13
        {"1E125", "1E125"},
        {"1E-130", "1E-130"},
        {"-1.23456789012E-125", "-1.23456789012E-125"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char text[PROG_TEXT_SIZE];
        // The temporary vector lives until the call is over, so the pointer into it stays valid
        // while the text is made.
        prog_const_text(constant(c.value).data(), text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST_F(ProgModel, SymbolTextsAndArrayResult)
{
    Segment *seg = seg_alloc();
    struct Case {
        Words entry;
        const char *text;
        // 1 for an array and for a structure, even one with sub-kind 0; otherwise 0.
        int result;
    };
    const Case cases[] = {
        {constant("1.5"), "1.5", 0},
        {line_ref(32767), "32767", 0},
        {named(SYM_LABEL, SYM_NAMED_LABEL, "Start"), "Start", 0},
        {named(SYM_LABEL, SYM_FN, "Calc"), "Calc", 0},
        {named(SYM_LABEL, SYM_FN_STRING, "X"), "X$", 0},
        {named(SYM_LABEL, SYM_SUB, "Abcdefghijklmno"), "Abcdefghijklmno", 0},
        {named(SYM_REAL, 0, "A"), "A", 0},
        {named(SYM_INTEGER, 2, "A"), "A", 1},
        {named(SYM_STRING, 0, "Abcdefghijklmno"), "Abcdefghijklmno$", 0},
        {named(SYM_STRING, 1, "B"), "B$", 1},
        {named(SYM_STRUCT, 0, "Rec"), "Rec", 1},
    };
    for (const Case &c : cases) {
        const word_t id = add_entry(seg, c.entry);
        char text[PROG_TEXT_SIZE];
        EXPECT_EQ(prog_symbol_text(seg, id, text), c.result) << c.text;
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(ProgModel, SymbolTextOfDamagedEntriesFails)
{
    Segment *seg = seg_alloc();
    // clang-format off
    const Words damaged[] = {
        {0, 0x200B, 1, 2, 3, 4, 5, 6, 7, 8, 9},        // a kind that does not exist
        {0, 0x500B, 1, 2, 3, 4, 5, 6, 7, 8, 9},        // 9 name words: more than 15 characters
        {0, 0x5002},                                    // no name
        {0, 0x1404, 0x4100, 0},                         // label sub-kind 2
        {0xFFFF, 0x1004, 10, 0},                        // line number entry of 4 words
        {0, 0x0005, 0xC105, 0, 0},                      // constant of 5 words
    };
    // clang-format on
    for (const Words &entry : damaged) {
        // The length in each damaged entry agrees with the words stored, so it lies wholly inside
        // the table and the failure has to come from its contents, not from a bounds check.
        const word_t id = add_entry(seg, entry);
        // Starts out non-empty to show that a failure clears the caller's buffer.
        char text[PROG_TEXT_SIZE] = "x";
        EXPECT_EQ(prog_symbol_text(seg, id, text), -1) << std::hex << entry[1];
        EXPECT_STREQ(text, "");
    }
    char text[PROG_TEXT_SIZE];
    EXPECT_EQ(prog_symbol_text(seg, symtab_id(seg->symsz), text), -1);  // past the table
    // The last word of the table is inside it, but leaves no room for the kind word that would
    // follow.
    EXPECT_EQ(prog_symbol_text(seg, symtab_id(seg->symsz - 1), text), -1);
}

// ---- Segment names ------------------------------------------------------------------------

constexpr word_t SUB_TOKEN = 0x0690;
constexpr word_t DEF_FN_TOKEN = 0x02ED;

TEST_F(ProgModel, SegmentNames)
{
    // The head of the chain is called main even without code, so it must be allocated before the
    // segments whose names come from their first line.
    Segment *root = seg_alloc();
    EXPECT_STREQ(segname(root), "main");

    struct Case {
        Words entry;
        // Puts a label id between the line head and the statement, which the name lookup has to
        // step over.
        bool labelled;
        word_t token;
        const char *name;
    };
    const Case cases[] = {
        {named(SYM_LABEL, SYM_SUB, "Calc"), false, SUB_TOKEN, "SUB Calc"},
        {named(SYM_LABEL, SYM_SUB, "Calc"), true, SUB_TOKEN, "SUB Calc"},
        {named(SYM_LABEL, SYM_FN_STRING, "X"), false, DEF_FN_TOKEN, "FN$ X"},
        {named(SYM_LABEL, SYM_FN, "Abcdefghijklmno"), false, DEF_FN_TOKEN, "FN  Abcdefghijklmno"},
        {named(SYM_LABEL, SYM_NAMED_LABEL, "Here"), false, SUB_TOKEN, "* Illegal segment type"},
        {line_ref(10), false, SUB_TOKEN, "* Illegal segment type"},
        {named(SYM_REAL, 0, "A"), false, SUB_TOKEN, "* Inconsistent symtab"},
    };
    for (const Case &c : cases) {
        Segment *seg = seg_alloc();
        // Added even when the line does not use it, so the naming symbol sits at offset 3 and a
        // lookup that just took the first entry would be caught.
        const word_t label = add_entry(seg, named(SYM_LABEL, SYM_NAMED_LABEL, "L"));
        const word_t id = add_entry(seg, c.entry);
        Words line = {100, 0, c.token, id, 0, EOL};
        if (c.labelled)
            line.insert(line.begin() + 2, label);
        // The length is filled in last because the label changes it: six words without, seven
        // with.
        line[1] = pl_head_word(int(line.size()), 1);
        ASSERT_EQ(seg_insert_code(seg, 0, line.data(), int(line.size())), 0);
        EXPECT_STREQ(segname(seg), c.name);
    }
}

TEST_F(ProgModel, SegmentNameOfDamagedFirstLine)
{
    // Takes the place of the main program; otherwise the first damaged segment would simply be
    // called main.
    seg_alloc();
    // clang-format off
    const Words lines[] = {
        {},                                    // no code
        {100, pl_head_word(2, 1)},              // nothing after the head
        {100, pl_head_word(5, 1), SUB_TOKEN, 42, EOL},  // operand is not a symbol
        {100, pl_head_word(0, 1), SUB_TOKEN, 0x8000, EOL},  // length 0
        {100, pl_head_word(4, 1), SUB_TOKEN, 0x8040},       // id outside the table
    };
    // clang-format on
    for (const Words &line : lines) {
        Segment *seg = seg_alloc();
        ASSERT_EQ(seg_insert_code(seg, 0, line.data(), int(line.size())), 0);
        EXPECT_STREQ(segname(seg), "* Inconsistent symtab") << line.size();
    }
}

// The segment's lookup index must answer exactly as the linear search does while the table
// grows, and after the table was replaced or cut behind its back (as the reader does).
TEST_F(ProgModel, SymbolIndexAgreesWithLinearSearch)
{
    // A appears twice, so it is drawn more often and gives more repeated lookups.
    static const char *const names[] = {"A", "B", "TOTAL", "X1", "NAME", "A", "LONGNAME15CHARS"};
    static const int kinds[] = {SYM_REAL, SYM_STRING, SYM_INTEGER, SYM_SHORT, SYM_DINTEGER};
    Segment *seg = seg_alloc();
    std::vector<Words> probes;
    // The fixed seed repeats the sequence on every run of the same build, so a failing i can be
    // reproduced.
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        // Unsigned overflow wraps by definition. The division drops the low 16 bits, which repeat
        // with short periods in a generator of this type.
        return (state = state * 1103515245u + 12345u) / 65536u % n;
    };
    for (int i = 0; i < 400; ++i) {
        Words w;
        if (next(3) == 0) {
            w.resize(MAX_SYMBOL_WORDS);
            w.resize(sym_build_line_ref(w.data(), int(next(200)) + 1));
        } else {
            w = named(kinds[next(5)], int(next(2)), names[next(7)]);
        }
        probes.push_back(w);
        const int linear = sym_find(seg->symtab, seg->symsz, w.data());
        // Checked before the entry may be added, so the loop covers misses, hits and lookups right
        // after the table has grown.
        ASSERT_EQ(seg_find_symbol(seg, w.data()), linear) << i;
        // Only misses are added, and only about half of them, so some probes stay absent and no
        // symbol is stored twice.
        if (linear < 0 && next(2) == 0)
            add_entry(seg, w);
    }
    const int full = seg->symsz;
    // Half the words may end in the middle of an entry; the index then has to give up at the same
    // place as the linear walk and must not return an id beyond the cut.
    seg->symsz = full / 2;  // cut, as a reader refilling the table would
    for (const Words &w : probes)
        ASSERT_EQ(seg_find_symbol(seg, w.data()), sym_find(seg->symtab, seg->symsz, w.data()));
    // The words behind the cut were not touched, so restoring the size brings the entries back
    // without an append that could tell the index about them.
    seg->symsz = full;
    for (const Words &w : probes)
        ASSERT_EQ(seg_find_symbol(seg, w.data()), sym_find(seg->symtab, seg->symsz, w.data()));
}

}  // namespace
