/*
 * Tests the decimal number library on text, 32-bit integers and packed bytes, and on rounding and
 * text output. Small helpers turn a decnum into strings, so that most checks compare readable text
 * and a failed one shows the whole value. One part recomputes the rows of a reference table, found
 * through KEST_SOURCE_DIR, and compares them column by column. The rest are hand-written edge
 * cases, a seeded random round trip, and operands that must end the process with a fatal message.
 */
#include "decnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- helpers shared by the table and the hand-written cases ----

std::string value_fields(const decnum &v)
{
    // Each base-100 digit becomes two characters, so 123 is held as 1 and 23 and comes out as "1 2
    // 2 0123": sign 1, exponent 2, two digits.
    std::string digits;
    for (int i = 0; i < dec_head_count(&v); ++i)
        digits += std::to_string(v.digit[i] / 10) + std::to_string(v.digit[i] % 10);
    // The "-" stands in for an empty digit string, because computed() splits this text at blanks
    // and needs a fourth field for zero too.
    return std::to_string(dec_head_sign(&v)) + " " + std::to_string(dec_head_exponent(&v)) + " " +
           std::to_string(dec_head_count(&v)) + " " + (digits.empty() ? "-" : digits);
}

std::string hex(const std::uint8_t *bytes, int n)
{
    std::string out;
    // Two hex characters and the terminator that snprintf writes.
    char pair[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        out += pair;
    }
    return out;
}

std::vector<std::uint8_t> unhex(const std::string &text)
{
    std::vector<std::uint8_t> bytes;
    // Testing i + 1 rather than size() - 1 keeps empty text from wrapping the unsigned size, and
    // drops an unpaired last character. A pair that doesn't start with a hex digit makes stoul
    // throw.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string packed(const decnum &v, int *result = nullptr)
{
    std::uint8_t buf[DEC_PACKED_SIZE];
    const int r = dec_pack(&v, buf, DEC_PACKED_SIZE);
    if (result)
        *result = r;
    return hex(buf, DEC_PACKED_SIZE);
}

// Hands back the value even when the conversion fails. Callers rely on this to check what a failed
// call leaves behind, for instance the largest value after an overflow.
decnum from_text(const std::string &text, int *result = nullptr)
{
    decnum v;
    const int r = dec_from_text(text.data(), text.size(), &v);
    if (result)
        *result = r;
    return v;
}

// A failed EXPECT_EQ is only recorded and the text is still returned, so the caller's own
// comparison runs as well.
std::string text_of(const decnum &v, int n)
{
    char buf[DEC_TEXT_SIZE];
    EXPECT_EQ(dec_to_text(&v, n, buf, sizeof buf), DEC_OK);
    return buf;
}

// Compares raw bytes, so the digits beyond the count must match too. This is stricter than
// value_fields(), which stops at the count.
bool same(const decnum &a, const decnum &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- the reference table written by tools/decnum_ref.py ----

using Row = std::map<std::string, std::string>;

// The first line of the table names the columns and later lines become maps from column name to
// field. A file that can't be opened gives no rows, which the first reference test turns into a
// failure.
std::vector<Row> reference_rows()
{
    // getenv returns null when the variable is unset, and a std::string must not be built from
    // null.
    const char *source = std::getenv("KEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/math/data/decnum_cases.tsv");
    std::vector<Row> rows;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // getline yields nothing after a final tab, so "a\tb\t" would give two fields. The empty
        // third one is added here to keep the fields in step with the column names.
        if (line.back() == '\t')
            fields.emplace_back();
        if (names.empty()) {
            names = fields;
            continue;
        }
        Row row;
        // A line with too few fields leaves its last columns out of the map, and a later at() on
        // one of them throws instead of comparing with an empty string.
        for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i)
            row[names[i]] = fields[i];
        rows.push_back(row);
    }
    return rows;
}

// Computes every column of a row with the library.
Row computed(const Row &ref)
{
    Row out;
    decnum v;
    // Only dec_from_text is given cc, so rows of the other kinds report 0 in that column.
    int cc = 0, result = 0;
    const std::string &input = ref.at("input");
    if (ref.at("kind") == "T") {
        result = dec_from_text(input.data(), input.size(), &v, &cc);
    } else if (ref.at("kind") == "I") {
        result = dec_from_int(std::int32_t(std::stol(input)), &v);
    } else {
        const std::vector<std::uint8_t> bytes = unhex(input);
        result = dec_unpack(bytes.data(), int(bytes.size()), &v);
    }
    out["cc"] = std::to_string(cc);
    out["result"] = std::to_string(result);
    std::stringstream fields(value_fields(v));
    fields >> out["sign"] >> out["exp"] >> out["count"] >> out["digits"];

    int pack_result = 0;
    const std::string bytes = packed(v, &pack_result);
    out["pack"] = std::to_string(pack_result) + " " + bytes;

    // Rounding works in place, so it gets a copy; the digits12, text12 and text16 columns below
    // still need the unrounded v.
    decnum rounded = v;
    const int round_result = dec_round(&rounded, 12);
    out["round12"] = std::to_string(round_result) + " " + value_fields(rounded);
    out["scanned"] = packed(rounded);

    // Twelve digits and the terminator.
    char digits[13];
    int exponent = 0, sign = 0;
    dec_to_digits(&v, 12, digits, &exponent, &sign);
    out["digits12"] = std::string(digits) + " " + std::to_string(exponent);
    out["text12"] = text_of(v, 12);
    out["text16"] = text_of(v, 16);
    return out;
}

TEST(DecnumReference, EveryColumnMatchesTheTable)
{
    const std::vector<Row> rows = reference_rows();
    ASSERT_FALSE(rows.empty()) << "reference table not found; is KEST_SOURCE_DIR set?";
    for (const Row &ref : rows) {
        const Row got = computed(ref);
        // The loop runs over the computed columns, so a table column that computed() doesn't
        // produce is not compared, while a computed column absent from the table makes at() throw.
        for (const auto &[column, value] : got)
            EXPECT_EQ(value, ref.at(column))
                << ref.at("kind") << " \"" << ref.at("input") << "\", column " << column;
    }
}

// A normalised record has zeros in every digit past the count and non-zero first and last digits.
// Without this, equal values could have different bytes and same() would tell them apart. Zero has
// count 0, so all its digits must be 0.
TEST(DecnumReference, ValuesAreNormalisedRecords)
{
    for (const Row &ref : reference_rows()) {
        if (ref.at("kind") != "T")
            continue;
        const decnum v = from_text(ref.at("input"));
        const int n = dec_head_count(&v);
        for (int i = n; i < DEC_DIGITS; ++i)
            EXPECT_EQ(v.digit[i], 0) << ref.at("input");
        if (n > 0) {
            EXPECT_NE(v.digit[0], 0) << ref.at("input");
            EXPECT_NE(v.digit[n - 1], 0) << ref.at("input");
        }
    }
}

// ---- text in ----

TEST(DecnumText, ReadsOnlyTheGivenLength)
{
    const char text[] = "12345";
    decnum v;
    ASSERT_EQ(dec_from_text(text, 3, &v), DEC_OK);
    EXPECT_EQ(value_fields(v), "1 2 2 0123");
    // The literal is split so that the 5 is not taken into the octal escape. The zero byte lies
    // inside the given length and must be refused, not treated as the end of the text.
    EXPECT_EQ(dec_from_text("1\0"
                            "5",
                            3, &v),
              DEC_NOT_NUMBER);
    EXPECT_EQ(dec_from_text(nullptr, 0, &v), DEC_NOT_NUMBER);
    EXPECT_EQ(dec_from_text("\t5", 2, &v), DEC_NOT_NUMBER) << "only the blank is skipped";
}

// Failed conversions still store a value: zero, or after an overflow the largest magnitude with
// the sign of the input. An underflow of a negative number gives plain positive zero.
TEST(DecnumText, FailureLeavesZeroAndReportsTheInternalCode)
{
    struct Case {
        const char *text;
        int result, cc;
        const char *value;
    };
    const Case cases[] = {
        {"1..2", DEC_NOT_NUMBER, DEC_ERR_BAD_TEXT, "1 0 0 -"},
        {"1E1000", DEC_NOT_NUMBER, DEC_ERR_EXPONENT, "1 0 0 -"},
        {"-1E200", DEC_RANGE, DEC_ERR_OVERFLOW, "0 63 8 9999999999999999"},
        {"-1E-200", DEC_RANGE, DEC_ERR_UNDERFLOW, "1 0 0 -"},
    };
    for (const Case &c : cases) {
        // Starting from the largest value and a cc of 1 exposes a call that returns an error
        // without writing its outputs.
        decnum v = dec_largest;
        int cc = 1;
        EXPECT_EQ(dec_from_text(c.text, std::strlen(c.text), &v, &cc), c.result) << c.text;
        EXPECT_EQ(cc, c.cc) << c.text;
        EXPECT_EQ(value_fields(v), c.value) << c.text;
    }
}

TEST(DecnumText, VeryLongDigitRunsOnlyMoveThePoint)
{
    // A 1 with 125 zeros is 1E125, held as digit 10 with exponent 63, the top of the range. One
    // more zero overflows.
    std::string big = "1" + std::string(125, '0');
    EXPECT_EQ(value_fields(from_text(big)), "1 63 1 10");
    int result = 0;
    from_text(big + "0", &result);
    EXPECT_EQ(result, DEC_RANGE);
    EXPECT_EQ(value_fields(from_text("0." + std::string(100000, '0') + "1E99", &result)),
              "1 0 0 -");
    EXPECT_EQ(result, DEC_RANGE);
    // The value itself would be about 7.8, since 100,000 digits are shifted by 99,999 places, yet
    // the exponent alone makes the text invalid.
    EXPECT_EQ(value_fields(from_text(std::string(100000, '7') + "E-99999", &result)), "1 0 0 -");
    EXPECT_EQ(result, DEC_NOT_NUMBER) << "exponent of 1000 or more";
    EXPECT_EQ(value_fields(from_text(std::string(100000, '7') + "E-999", &result)),
              "1 63 8 9999999999999999");
    EXPECT_EQ(result, DEC_RANGE) << "99,001 integer digits overflow whatever the exponent";
}

// ---- integers ----

TEST(DecnumInt, ConstantsMatchTheirValues)
{
    decnum v;
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negated the
    // int32_t first would overflow.
    dec_from_int(INT32_MIN, &v);
    EXPECT_TRUE(same(v, dec_int_min));
    dec_from_int(0, &v);
    EXPECT_TRUE(same(v, dec_zero));
    EXPECT_EQ(value_fields(dec_largest), "1 63 8 9999999999999999");
    EXPECT_EQ(value_fields(dec_zero), "1 0 0 -");
}

// Negating twice must restore the same bytes, not just the same value. Zero has no negative form,
// so its negation is compared with dec_zero.
TEST(DecnumInt, SignTestAndNegate)
{
    struct Case {
        std::int32_t i;
        int sign;
    };
    for (const Case c : {Case{0, 0}, Case{7, 1}, Case{-7, -1}, Case{INT32_MIN, -1}}) {
        decnum v, negated, back;
        dec_from_int(c.i, &v);
        EXPECT_EQ(dec_sign_test(&v), c.sign) << c.i;
        dec_negate(&v, &negated);
        EXPECT_EQ(dec_sign_test(&negated), -c.sign) << c.i;
        dec_negate(&negated, &back);
        EXPECT_TRUE(same(back, v)) << c.i;
    }
    decnum negated;
    dec_negate(&dec_zero, &negated);
    EXPECT_TRUE(same(negated, dec_zero)) << "zero stays positive";
}

// ---- rounding and digits out ----

TEST(DecnumRound, OtherDigitCounts)
{
    // The digit count n means significant decimal digits, not base-100 digits. Halves go away from
    // zero, so -255 to two digits is -260. In 0.95 to one digit the carry runs into a new leading
    // digit and gives 1. The same carry in 9.5E125 would need 1E126, so the result is DEC_RANGE
    // with the largest value. An n beyond the held digits changes nothing.
    struct Case {
        const char *text;
        int n, result;
        const char *text16;
    };
    const Case cases[] = {
        {"0.95", 1, DEC_OK, "1"},
        {"0.94", 1, DEC_OK, "0.9"},
        {"-250", 2, DEC_OK, "-250"},
        {"-255", 2, DEC_OK, "-260"},
        {"1234567890123456", 15, DEC_OK, "1234567890123460"},
        {"1234567890123456", 16, DEC_OK, "1234567890123456"},
        {"1234567890123456", 40, DEC_OK, "1234567890123456"},
        {"9.5E125", 1, DEC_RANGE, "9.999999999999999E+125"},
        {"0", 3, DEC_OK, "0"},
    };
    for (const Case &c : cases) {
        decnum v = from_text(c.text);
        EXPECT_EQ(dec_round(&v, c.n), c.result) << c.text << " to " << c.n;
        EXPECT_EQ(text_of(v, 16), c.text16) << c.text << " to " << c.n;
    }
}

// The digits are read as a fraction scaled by the exponent: 1.5 is 0.15 times ten to the 1, hence
// "15..." with exponent 1. Missing places are filled with zeros, and asking for one digit rounds
// 1.5 to 2.
TEST(DecnumDigits, PadsBeyondTheHeldDigits)
{
    const decnum v = from_text("-1.5");
    char digits[21];
    int exponent = 0, sign = -1;
    dec_to_digits(&v, 20, digits, &exponent, &sign);
    EXPECT_STREQ(digits, "15000000000000000000");
    EXPECT_EQ(exponent, 1);
    EXPECT_EQ(sign, DEC_NEGATIVE);
    dec_to_digits(&v, 1, digits, &exponent, &sign);
    EXPECT_STREQ(digits, "2");
}

// ---- text out ----

TEST(DecnumTextOut, FixedUpToNDigitsBeforeThePointThenExponentForm)
{
    // The form is chosen after rounding to n digits. 999.5 to three digits becomes 1000, which has
    // four digits before the point and so turns into 1E+03. With n = 12, 1E11 has twelve digits
    // and stays fixed, while 1E12 has thirteen. Small fractions stay fixed too, as 0.00015 shows.
    struct Case {
        const char *text;
        int n;
        const char *expected;
    };
    const Case cases[] = {
        {"123", 3, "123"},     {"1234", 3, "1.23E+03"},      {"1235", 3, "1.24E+03"},
        {"999.5", 3, "1E+03"}, {"0.00015", 2, "0.00015"},    {"-2E-5", 1, "-0.00002"},
        {"1E12", 12, "1E+12"}, {"1E11", 12, "100000000000"}, {"1.25", 1, "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text_of(from_text(c.text), c.n), c.expected) << c.text << " with " << c.n;
}

// Tries every buffer size from 0 up to the one that holds the fixed form. That form has 137
// characters and needs 138 bytes; the exponent form has 12 and needs 13. Sizes 1 to 12 therefore
// give cut-off text and DEC_RANGE, 13 to 137 the exponent form, and 138 the fixed form.
TEST(DecnumTextOut, NeverWritesPastTheBuffer)
{
    const decnum tiny = from_text("-1.2345E-130");
    const std::string fixed = text_of(tiny, 16);
    const std::string exponent_form = "-1.2345E-130";
    ASSERT_EQ(fixed, "-0." + std::string(129, '0') + "12345");
    for (std::size_t size = 0; size <= fixed.size() + 1; ++size) {
        // Eight guard bytes follow the size that dec_to_text is told about; any change in them is
        // an overrun.
        std::vector<char> buf(size + 8, '#');
        const int result = dec_to_text(&tiny, 16, buf.data(), size);
        for (std::size_t i = size; i < buf.size(); ++i)
            ASSERT_EQ(buf[i], '#') << "size " << size << " overwritten at " << i;
        // With no room even for a terminator there is no string to compare, only the result.
        if (size == 0)
            EXPECT_EQ(result, DEC_RANGE);
        else if (size <= exponent_form.size())
            EXPECT_EQ(std::pair(result, std::string(buf.data())),
                      std::pair(DEC_RANGE, exponent_form.substr(0, size - 1)));
        else if (size <= fixed.size())
            EXPECT_EQ(std::pair(result, std::string(buf.data())), std::pair(DEC_OK, exponent_form));
        else
            EXPECT_EQ(std::pair(result, std::string(buf.data())), std::pair(DEC_OK, fixed));
    }
}

// ---- packed form ----

TEST(DecnumPacked, NoValueOnlyWhenAllBytesAreZero)
{
    const std::uint8_t none[8] = {};
    // The first byte of this value is zero as well, so a check of that byte alone would mistake
    // -1E125 for no value.
    const std::uint8_t minus_big[8] = {0x00, 0x5A};
    decnum v = dec_largest;
    EXPECT_EQ(dec_unpack(none, 8, &v), DEC_NO_VALUE);
    EXPECT_TRUE(same(v, dec_zero));
    EXPECT_EQ(dec_unpack(minus_big, 8, &v), DEC_OK);
    EXPECT_EQ(text_of(v, 12), "-1E+125");
    EXPECT_EQ(packed(v), "005A000000000000");
}

TEST(DecnumPacked, ShortBuffersReadAsZeroFilled)
{
    // Two bytes are enough for -5, as the rest counts as zero. With a length of zero or less
    // nothing is read, and the outcome is the same as for all zero bytes.
    const std::uint8_t minus_five[2] = {0x3E, 0x5F};
    decnum v;
    EXPECT_EQ(dec_unpack(minus_five, 2, &v), DEC_OK);
    EXPECT_EQ(value_fields(v), "0 1 1 05");
    EXPECT_EQ(dec_unpack(minus_five, 0, &v), DEC_NO_VALUE);
    EXPECT_EQ(dec_unpack(minus_five, -3, &v), DEC_NO_VALUE);
}

// Seven base-100 digits hold fourteen decimals here, so the fifteenth decides. A 5 carries through
// all the nines and past the top exponent, leaving the largest packed magnitude with DEC_RANGE; a
// 4 is dropped and the nines stay, 63 hex being 99.
TEST(DecnumPacked, CarryPastTheLargestExponentIsRangeError)
{
    int result = 0;
    EXPECT_EQ(packed(from_text("-9.99999999999995E125"), &result), "0000000000000001");
    EXPECT_EQ(result, DEC_RANGE);
    EXPECT_EQ(packed(from_text("9.99999999999994E125"), &result), "FF63636363636363");
    EXPECT_EQ(result, DEC_OK);
}

// Random values: text out reads back exactly; packing keeps the value rounded to seven
// base-100 digits, and a packed value is never all zero bytes.
TEST(DecnumPacked, RandomRoundTrips)
{
    // A fixed seed repeats the same values on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(1105);
    std::uniform_int_distribution<int> digit(0, 99), count(1, DEC_DIGITS),
        exponent(DEC_EXP_MIN, DEC_EXP_MAX), sign(0, 1);
    for (int i = 0; i < 20000; ++i) {
        // Clearing the record zeroes the digits past n, which the byte comparison in same()
        // depends on.
        decnum v = {};
        const int n = count(random);
        for (int k = 0; k < n; ++k)
            v.digit[k] = std::uint8_t(digit(random));
        // Maps 0..99 onto 1..99, so that neither end digit is zero and the record is normalised.
        // With n = 1 both lines act on the same digit, which stays in that range.
        v.digit[0] = std::uint8_t(v.digit[0] % 99 + 1);
        v.digit[n - 1] = std::uint8_t(v.digit[n - 1] % 99 + 1);
        v.head = dec_head(sign(random), exponent(random), n);

        char text[DEC_TEXT_SIZE];
        ASSERT_EQ(dec_to_text(&v, DEC_MAX_DECIMALS, text, sizeof text), DEC_OK);
        EXPECT_TRUE(same(from_text(text), v)) << text;

        decnum expected = v, back;
        // Seven base-100 digits carry fourteen significant decimals when the first is 10 or more,
        // but thirteen when it is below 10, because its leading zero uses up a place.
        const int round_result = dec_round(&expected, v.digit[0] >= 10 ? 14 : 13);
        std::uint8_t buf[DEC_PACKED_SIZE];
        EXPECT_EQ(dec_pack(&v, buf, sizeof buf), round_result) << text;
        EXPECT_FALSE(std::all_of(buf, buf + sizeof buf, [](std::uint8_t b) { return b == 0; }));
        ASSERT_EQ(dec_unpack(buf, sizeof buf, &back), DEC_OK) << text;
        // After a carry out of range, dec_round leaves eight digits of 99 but the packed form has
        // room for seven, so expected can't be compared directly.
        if (round_result == DEC_OK)
            EXPECT_TRUE(same(back, expected)) << text;
        else
            EXPECT_EQ(value_fields(back),
                      std::to_string(dec_head_sign(&v)) + " 63 7 99999999999999");
    }
}

// ---- invalid operands ----

TEST(DecnumDeathTest, InvalidValuesEndTheProcess)
{
    // This style starts the test binary afresh for each death test instead of carrying on in a
    // forked copy, which is slower but doesn't depend on what other threads are doing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each record breaks one rule: an invalid sign, a count of 9 where the largest value fills 8
    // digits, a digit of 100 in base 100, and a count of 1 whose only digit is zero.
    decnum bad_sign = dec_zero, bad_count = dec_zero, bad_digit, unnormalised = dec_zero;
    bad_sign.head = dec_head(DEC_INVALID, 1, 1);
    bad_sign.digit[0] = 5;
    bad_count.head = dec_head(DEC_POSITIVE, 1, 9);
    bad_digit = from_text("5");
    bad_digit.digit[0] = 100;
    unnormalised.head = dec_head(DEC_POSITIVE, 1, 1);
    // The pattern accepts any line number, so edits to decnum.cpp that move its checks don't break
    // the test.
    const char *fatal = "fatal math error cc #-1299\nfile = .*decnum\\.cpp, line = [0-9]+\n";
    for (const decnum *v : {&bad_sign, &bad_count, &bad_digit, &unnormalised}) {
        decnum out;
        std::uint8_t buf[8];
        char text[32];
        int exponent, sign;
        EXPECT_EXIT(dec_sign_test(v), testing::ExitedWithCode(1), fatal);
        EXPECT_EXIT(dec_negate(v, &out), testing::ExitedWithCode(1), fatal);
        EXPECT_EXIT(dec_pack(v, buf, 8), testing::ExitedWithCode(1), fatal);
        EXPECT_EXIT(dec_to_text(v, 12, text, sizeof text), testing::ExitedWithCode(1), fatal);
        EXPECT_EXIT(dec_to_digits(v, 12, text, &exponent, &sign), testing::ExitedWithCode(1),
                    fatal);
        // dec_round changes its operand and v points to const, so it gets a copy.
        out = *v;
        EXPECT_EXIT(dec_round(&out, 12), testing::ExitedWithCode(1), fatal);
    }
    // Here the number is valid and the other argument is wrong: no digits requested, or a pack
    // buffer one byte too short.
    decnum five = from_text("5");
    std::uint8_t buf[8];
    char digits[4];
    int exponent, sign;
    EXPECT_EXIT(dec_round(&five, 0), testing::ExitedWithCode(1), fatal);
    EXPECT_EXIT(dec_to_digits(&five, 0, digits, &exponent, &sign), testing::ExitedWithCode(1),
                fatal);
    EXPECT_EXIT(dec_pack(&five, buf, 7), testing::ExitedWithCode(1), fatal);
}

}  // namespace
