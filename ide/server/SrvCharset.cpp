/*
 * Converts text between UTF-8 and the one-byte character sets of the wire, with ISO 8859-1 as the
 * middle step for Roman-8. Encoding reads one code point at a time through NextCodePoint, finds
 * its byte with WireCode and stops at the first character that has none. Decoding brings each byte
 * to ISO 8859-1 and writes it as one or two UTF-8 bytes. No state is kept between calls.
 */
#include "server/SrvCharset.h"

#include <cstdint>
#include <cstdio>

#include "charset.h"
#include "platform/SysUtil.h"

namespace {

struct NamedSet {
    const char *name;
    SrvCharset set;
};

// The names as the start-up exchange carries them.
constexpr NamedSet kNamedSets[] = {
    {"ISO8859/1", SrvCharset::Latin1},
    {"QX Roman-8", SrvCharset::Roman8},
};

constexpr char32_t kNoCharacter = 0xFFFFFFFF;
// The smallest code point a sequence of that many bytes may carry (fewer bytes would do).
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// The code point of the UTF-8 sequence at text[at], and its length; kNoCharacter for a
// sequence that is cut short, overlong, a surrogate or beyond U+10FFFF.
char32_t NextCodePoint(std::string_view text, std::size_t at, std::size_t &length)
{
    // The position must lie inside the text. The length stays 1 until the whole sequence has
    // passed, so a caller that goes on after a bad sequence moves by one byte.
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Bytes 0x80 to 0xBF cannot lead, and a lead above 0xF4 would go beyond U+10FFFF. The size is
    // tested before any following byte is read.
    if (need == 0 || lead > 0xF4 || text.size() - at < need)
        return kNoCharacter;
    // The shift leaves the lead's own bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3 A9 the
    // lead gives 3, and 3 << 6 | 0x29 is 0xE9.
    char32_t code = lead & (0x7F >> need);
    for (std::size_t i = 1; i < need; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return kNoCharacter;
        code = code << 6 | (next & 0x3F);
    }
    if (code < kSmallestOfLength[need] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kNoCharacter;
    length = need;
    return code;
}

void AppendLatin1AsUtf8(std::string &out, unsigned char byte)
{
    if (byte < 0x80) {
        out += static_cast<char>(byte);
        return;
    }
    out += static_cast<char>(0xC0 | byte >> 6);
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

// The Roman-8 code of an ISO 8859-1 letter; none when Roman-8 has no such letter.
std::optional<unsigned char> Roman8Of(unsigned char latin1)
{
    // Tested by a round trip: a letter that does not come back as itself has no code of its own,
    // and sending the result would name another character.
    char code = static_cast<char>(latin1);
    Sys_ConvertCharset(CHARSET_ISO8859_1, CHARSET_ROMAN8, &code, 1);
    char back = code;
    Sys_ConvertCharset(CHARSET_ROMAN8, CHARSET_ISO8859_1, &back, 1);
    if (static_cast<unsigned char>(back) != latin1)
        return std::nullopt;
    return static_cast<unsigned char>(code);
}

std::optional<unsigned char> WireCode(SrvCharset set, char32_t code)
{
    if (code > 0xFF)
        return std::nullopt;
    const auto latin1 = static_cast<unsigned char>(code);
    // ISO 8859-1 codes equal the first 256 code points, and ASCII is the same in both sets.
    if (set == SrvCharset::Latin1 || latin1 < 0x80)
        return latin1;
    return Roman8Of(latin1);
}

std::string Unconvertible(SrvCharset set, std::string_view sequence, char32_t code)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  "The character \"%.*s\" (U+%04X) has no code in the character set %s.",
                  static_cast<int>(sequence.size()), sequence.data(), static_cast<unsigned>(code),
                  SrvCharset_Name(set));
    return text;
}

}  // namespace

std::optional<SrvCharset> SrvCharset_Named(std::string_view declared)
{
    for (const NamedSet &named : kNamedSets)
        if (declared == named.name)
            return named.set;
    return std::nullopt;
}

const char *SrvCharset_Name(SrvCharset set)
{
    for (const NamedSet &named : kNamedSets)
        if (named.set == set)
            return named.name;
    return "";
}

bool SrvCharset_Encode(SrvCharset set, std::string_view text, std::string &wire, std::string &why)
{
    wire.clear();
    // Each code point takes one wire byte, so the text's size is enough. After a failure wire
    // holds the part converted so far.
    wire.reserve(text.size());
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t code = NextCodePoint(text, at, length);
        if (code == kNoCharacter) {
            why = "It is no valid UTF-8 text.";
            return false;
        }
        const std::optional<unsigned char> byte = WireCode(set, code);
        if (!byte) {
            why = Unconvertible(set, text.substr(at, length), code);
            return false;
        }
        wire += static_cast<char>(*byte);
    }
    return true;
}

std::string SrvCharset_Decode(SrvCharset set, std::string_view wire)
{
    std::string text;
    text.reserve(wire.size());
    for (char byte : wire) {
        if (set == SrvCharset::Roman8)
            Sys_ConvertCharset(CHARSET_ROMAN8, CHARSET_ISO8859_1, &byte, 1);
        AppendLatin1AsUtf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

std::string SrvCharset_Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        // A lone E9 at the end fails as a cut sequence and becomes C3 A9, while a valid C3 A9 is
        // copied unchanged.
        if (NextCodePoint(text, at, length) == kNoCharacter)
            AppendLatin1AsUtf8(out, static_cast<unsigned char>(text[at]));
        else
            out.append(text.substr(at, length));
    }
    return out;
}
