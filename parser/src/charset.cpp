/*
 * Translates text byte for byte through two 256-entry maps, one per direction, both derived from
 * the single table of codes 160 to 255. The maps are built once, on first use, and are read-only
 * from then on, so calling charset_init_maps early only moves that cost. charset_convert picks the
 * map and apply_map overwrites the buffer, whose length never changes.
 */
#include "charset.h"

#include <cerrno>

namespace {

struct CharsetMaps {
    unsigned char roman8_to_iso[256];
    unsigned char iso_to_roman8[256];
};

}  // namespace

const charset_name charset_names[CHARSET_NAME_COUNT] = {
    {"QXROMAN8", "roman8", CHARSET_ROMAN8, "qx-roman8"},
    {"QX-ROMAN8", "roman8", CHARSET_ROMAN8, "qx-roman8"},
    {"ROMAN8", "roman8", CHARSET_ROMAN8, "qx-roman8"},
    {"ISO8859/1", "iso88591", CHARSET_ISO8859_1, "iso-8859-1"},
    {"ISO88591", "iso88591", CHARSET_ISO8859_1, "iso-8859-1"},
    {"ISO8859-1", "iso88591", CHARSET_ISO8859_1, "iso-8859-1"},
    {"ISO-8859-1", "iso88591", CHARSET_ISO8859_1, "iso-8859-1"},
};

const unsigned char charset_roman8_to_iso_table[256 - CHARSET_TABLE_FIRST] = {
    0x20, 0xC0, 0xC2, 0xC8, 0xCA, 0xCB, 0xCE, 0xCF, 0x27, 0x60, 0x88, 0xA8, 0x98, 0xD9, 0xDB, 0xA3,
    0xAF, 0xDD, 0xFD, 0xB0, 0xC7, 0xE7, 0xD1, 0xF1, 0xA1, 0xBF, 0xA4, 0xA3, 0xA5, 0xA7, 0x83, 0xA2,
    0xE2, 0xEA, 0xF4, 0xFB, 0xE1, 0xE9, 0xF3, 0xFA, 0xE0, 0xE8, 0xF2, 0xF9, 0xE4, 0xEB, 0xF6, 0xFC,
    0xC5, 0xEE, 0xD8, 0xC6, 0xE5, 0xED, 0xF8, 0xE6, 0xC4, 0xEC, 0xD6, 0xDC, 0xC9, 0xEF, 0xDF, 0xD4,
    0xC1, 0xC3, 0xE3, 0xD0, 0xF0, 0xCD, 0xCC, 0xD3, 0xD2, 0xD5, 0xF5, 0x8A, 0x9A, 0xDA, 0x9F, 0xFF,
    0xDE, 0xFE, 0xB7, 0xB5, 0xB6, 0xBE, 0x2D, 0xBC, 0xBD, 0xAA, 0xBA, 0xAB, 0x20, 0xBB, 0xB1, 0x20,
};

namespace {

// Table values below 128 (blanks, quote, grave accent, hyphen) stand for characters that
// ISO 8859-1 has in its 7-bit half; mapping them back would change plain ASCII text.
CharsetMaps build_maps()
{
    CharsetMaps maps{};
    for (int code = 0; code < 256; ++code) {
        const bool shared = code < CHARSET_TABLE_FIRST;
        maps.roman8_to_iso[code] =
            shared ? code : charset_roman8_to_iso_table[code - CHARSET_TABLE_FIRST];
        // An ISO code from 160 up that no Roman-8 code maps to keeps this blank, so converting it
        // loses the character.
        maps.iso_to_roman8[code] = shared ? code : ' ';
    }
    // Codes run upwards, so where two share an ISO value the later one wins: 175 and 187 both give
    // 0xA3, which maps back to 187. Table values from 128 to 159 also replace the identity set
    // above: 0x88 now gives 170.
    for (int code = CHARSET_TABLE_FIRST; code < 256; ++code) {
        const unsigned char iso = maps.roman8_to_iso[code];
        if (iso >= 128)
            maps.iso_to_roman8[iso] = code;
    }
    return maps;
}

const CharsetMaps &charset_maps()
{
    static const CharsetMaps maps = build_maps();
    return maps;
}

void apply_map(const unsigned char (&map)[256], char *buf, std::size_t len)
{
    // The index goes through unsigned char because bytes above 127 are negative where char is
    // signed.
    for (std::size_t i = 0; i < len; ++i)
        buf[i] = static_cast<char>(map[static_cast<unsigned char>(buf[i])]);
}

}  // namespace

void charset_init_maps()
{
    charset_maps();
}

int charset_convert(charset_id from, charset_id to, char *buf, std::size_t len)
{
    if (from == to)
        return 0;
    const CharsetMaps &maps = charset_maps();
    if (from == CHARSET_ROMAN8 && to == CHARSET_ISO8859_1)
        apply_map(maps.roman8_to_iso, buf, len);
    else if (from == CHARSET_ISO8859_1 && to == CHARSET_ROMAN8)
        apply_map(maps.iso_to_roman8, buf, len);
    else {
        errno = EINVAL;
        return -1;
    }
    return 0;
}
