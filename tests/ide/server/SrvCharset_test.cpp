// The codec between the IDE's UTF-8 texts and the character sets of the wire.
#include <gtest/gtest.h>

#include <string>

#include "server/SrvCharset.h"

namespace {

TEST(SrvCharset, DeclaredNamesAreKnownExactly)
{
    // The names are matched letter by letter, case included; a name that differs only in case
    // counts as unknown, not as a near match.
    EXPECT_EQ(SrvCharset_Named("ISO8859/1"), SrvCharset::Latin1);
    EXPECT_EQ(SrvCharset_Named("QX Roman-8"), SrvCharset::Roman8);
    EXPECT_EQ(SrvCharset_Named("iso8859/1"), std::nullopt);
    EXPECT_EQ(SrvCharset_Named(""), std::nullopt);
}

// Every byte of either set stands for a letter the other direction gives back.
TEST(SrvCharset, EveryLatin1ByteMakesTheRoundTrip)
{
    std::string all;
    // Starts at 1, so the string holds 255 bytes and no NUL.
    for (int code = 1; code < 256; ++code)
        all += static_cast<char>(code);
    const std::string text = SrvCharset_Decode(SrvCharset::Latin1, all);
    std::string wire;
    std::string why;
    ASSERT_TRUE(SrvCharset_Encode(SrvCharset::Latin1, text, wire, why)) << why;
    EXPECT_EQ(wire, all);
}

TEST(SrvCharset, TextsThatCannotBeEncodedSayWhy)
{
    // Each reason is searched for a part of its text. The malformed cases follow the UTF-8 rules:
    // C0 AF would spell "/" (2F) in two bytes, ED A0 80 would be U+D800, and F4 90 80 80 would be
    // U+110000, one past the last code point.
    const struct {
        const char *what;
        SrvCharset set;
        std::string text;
        const char *why;
    } cases[] = {
        {"beyond ISO 8859-1", SrvCharset::Latin1, "a\u0100", "\"\u0100\" (U+0100)"},
        {"four-byte letter", SrvCharset::Latin1, "\U0001F600", "(U+1F600)"},
        {"no Roman-8 code", SrvCharset::Roman8, "\u00d7", "(U+00D7) has no code"},
        {"cut short", SrvCharset::Latin1, "a\xC3", "no valid UTF-8"},
        {"lone continuation byte", SrvCharset::Latin1, "\x80", "no valid UTF-8"},
        {"overlong slash", SrvCharset::Latin1, "\xC0\xAF", "no valid UTF-8"},
        {"surrogate", SrvCharset::Latin1, "\xED\xA0\x80", "no valid UTF-8"},
        {"beyond U+10FFFF", SrvCharset::Latin1, "\xF4\x90\x80\x80", "no valid UTF-8"},
    };
    for (const auto &c : cases) {
        // Fresh strings for each case, so a reason left by the case before can't satisfy this one.
        std::string wire;
        std::string why;
        EXPECT_FALSE(SrvCharset_Encode(c.set, c.text, wire, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST(SrvCharset, Roman8LettersComeBackAsTheirUtf8)
{
    std::string wire;
    std::string why;
    ASSERT_TRUE(SrvCharset_Encode(SrvCharset::Roman8, "caf\u00e9 \u00fc", wire, why)) << why;
    // One byte per letter on the wire, where UTF-8 takes two for each accented one.
    EXPECT_EQ(wire, "caf\xC5 \xCF");
    EXPECT_EQ(SrvCharset_Decode(SrvCharset::Roman8, wire), "caf\u00e9 \u00fc");
}

TEST(SrvCharset, PrintableKeepsUtf8AndReadsStrayBytesAsLatin1)
{
    // E9 opens a three-byte sequence, but C3 can't continue it, so E9 is read alone as U+00E9; the
    // final C3 lacks its second byte and becomes U+00C3. The leading pair C3 A9 is valid and stays
    // as it is.
    EXPECT_EQ(SrvCharset_Printable("\u00e9\xE9\xC3"), "\u00e9\u00e9\u00c3");
    EXPECT_EQ(SrvCharset_Printable("plain"), "plain");
}

}  // namespace
