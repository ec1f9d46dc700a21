/*
 * Converts text in place between Roman-8 and ISO 8859-1 through two 256-entry maps. They are
 * derived from one table on first use and only read afterwards.
 */
#include "platform/SysUtil.h"

#include <mutex>

#include "charset.h"

namespace {

struct DisplayMaps {
    unsigned char roman8ToIso[256];
    unsigned char isoToRoman8[256];
};

DisplayMaps g_maps;
std::once_flag g_mapsBuilt;

void BuildMaps()
{
    for (int code = 0; code < 256; ++code) {
        auto same = static_cast<unsigned char>(code <= 127 ? code : ' ');
        g_maps.roman8ToIso[code] = same;
        g_maps.isoToRoman8[code] = same;
    }
    for (int roman8 = CHARSET_TABLE_FIRST; roman8 < 256; ++roman8) {
        unsigned char iso = charset_roman8_to_iso_table[roman8 - CHARSET_TABLE_FIRST];
        g_maps.roman8ToIso[roman8] = iso;
        // Results below 128 are not entered in reverse, so the ASCII entries of isoToRoman8 keep
        // mapping to themselves. ISO codes that no Roman-8 code yields stay a space.
        if (iso >= 128)
            g_maps.isoToRoman8[iso] = static_cast<unsigned char>(roman8);
    }
}

}  // namespace

// Conversions may run on any thread; the maps are built once, by whoever comes first.
void Sys_InitCharsetMaps()
{
    std::call_once(g_mapsBuilt, BuildMaps);
}

// Returns 0 on success and -1 for an unsupported pair, leaving the buffer untouched. Exactly
// length bytes are converted; a NUL does not end the loop.
int Sys_ConvertCharset(int from, int to, char *buffer, std::size_t length)
{
    const unsigned char *map = nullptr;
    if (from == to)
        return 0;
    Sys_InitCharsetMaps();
    if (from == CHARSET_ROMAN8 && to == CHARSET_ISO8859_1)
        map = g_maps.roman8ToIso;
    else if (from == CHARSET_ISO8859_1 && to == CHARSET_ROMAN8)
        map = g_maps.isoToRoman8;
    else
        return -1;
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(map[static_cast<unsigned char>(buffer[i])]);
    return 0;
}
