/*
 * Checks the in-place conversion between character sets 0 (Roman-8) and 1 (ISO). The main tests
 * send all 256 byte values through one direction and back, then compare the set of changed bytes
 * with an exact list, so an extra loss fails as surely as a missing one. The remaining tests cover
 * single letters, equal and unknown set pairs, and an empty buffer.
 */
#include "charset.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

namespace {

// Each byte equals its own index, which lets changed_bytes() use the index as the original code.
std::string all_bytes()
{
    std::string s(256, '\0');
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<char>(i);
    return s;
}

std::string converted(charset_id from, charset_id to, std::string s)
{
    EXPECT_EQ(charset_convert(from, to, s.data(), s.size()), 0);
    return s;
}

// Byte -> what it comes back as, for every byte that a round trip changes.
std::map<int, int> changed_bytes(const std::string &before, const std::string &after)
{
    std::map<int, int> changed;
    // Both strings must hold 256 bytes. The cast to unsigned char matters where plain char is
    // signed: 187 would otherwise be stored as -69.
    for (int i = 0; i < 256; ++i)
        if (before[i] != after[i])
            changed[i] = static_cast<unsigned char>(after[i]);
    return changed;
}

TEST(Charset, Roman8RoundTripLosesExactlyTheKnownBytes)
{
    const std::string roman8 = all_bytes();
    const std::string back = converted(1, 0, converted(0, 1, roman8));
    // Two traces: 175 and 187 both become A3 hex, which can only return as one of them, 187. Code
    // 131 passes to ISO unchanged, but ISO 131 is where Roman-8 190 is mapped, so it returns as
    // 190.
    const std::map<int, int> expected = {
        // ISO values below 128 are not mapped back: the byte returns as its ISO value.
        {160, 0x20},
        {168, 0x27},
        {169, 0x60},
        {246, 0x2D},
        {252, 0x20},
        {255, 0x20},
        // 175 and 187 share the pound sign; the later code wins.
        {175, 187},
        // Codes below 160 that are ISO values of Roman-8 letters.
        {131, 190},
        {136, 170},
        {138, 235},
        {152, 172},
        {154, 236},
        {159, 238},
    };
    EXPECT_EQ(changed_bytes(roman8, back), expected);
}

TEST(Charset, IsoRoundTripBlanksExactlyTheUnmappedCodes)
{
    const std::string iso = all_bytes();
    const std::string back = converted(0, 1, converted(1, 0, iso));
    // An ISO code with no Roman-8 counterpart turns into a space, and a space stays one on the way
    // back.
    std::map<int, int> expected;
    for (int code : {0xA0, 0xA6, 0xA9, 0xAC, 0xAD, 0xAE, 0xB2, 0xB3, 0xB4, 0xB8, 0xB9, 0xD7, 0xF7})
        expected[code] = ' ';
    EXPECT_EQ(changed_bytes(iso, back), expected);
}

// This holds in one direction only: ISO 131 converts to Roman-8 190.
TEST(Charset, BytesBelow160PassRoman8ToIsoUnchanged)
{
    const std::string low = all_bytes().substr(0, 160);
    EXPECT_EQ(converted(0, 1, low), low);
}

TEST(Charset, SingleLettersBothWays)
{
    struct Case {
        unsigned char roman8, iso;
    };
    // Only pairs that map one to one belong here, since the same byte is converted back. AF hex
    // would fail, as its A3 returns as BB.
    const Case cases[] = {{0xA1, 0xC0}, {0xBB, 0xA3}, {0xBE, 0x83}, {0xEF, 0xFF}, {0xFE, 0xB1}};
    for (const Case &c : cases) {
        char byte = static_cast<char>(c.roman8);
        ASSERT_EQ(charset_convert(0, 1, &byte, 1), 0);
        EXPECT_EQ(static_cast<unsigned char>(byte), c.iso) << int(c.roman8);
        ASSERT_EQ(charset_convert(1, 0, &byte, 1), 0);
        EXPECT_EQ(static_cast<unsigned char>(byte), c.roman8) << int(c.roman8);
    }
}

TEST(Charset, SamePairChangesNothing)
{
    // Equal ids succeed even for -1 and 2, which the next test has refused when paired with a
    // different set.
    for (charset_id set : {-1, 0, 1, 2}) {
        std::string s = all_bytes();
        EXPECT_EQ(charset_convert(set, set, s.data(), s.size()), 0);
        EXPECT_EQ(s, all_bytes()) << set;
    }
}

TEST(Charset, UnknownPairFailsWithEinvalAndKeepsBuffer)
{
    const std::pair<charset_id, charset_id> pairs[] = {{0, 2},  {2, 0},  {1, 2},
                                                       {-1, 0}, {0, -1}, {-1, 1}};
    for (const auto &[from, to] : pairs) {
        std::string s = all_bytes();
        // Clearing errno first keeps an EINVAL from the previous pair from satisfying the check.
        errno = 0;
        EXPECT_EQ(charset_convert(from, to, s.data(), s.size()), -1) << from << "->" << to;
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(s, all_bytes());
    }
}

TEST(Charset, EmptyBufferIsFine)
{
    // A null pointer is accepted when the size is 0.
    EXPECT_EQ(charset_convert(0, 1, nullptr, 0), 0);
}

}  // namespace
