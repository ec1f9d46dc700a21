// The two 8-bit character sets that program text (strings, comments, names) is stored in,
// and the in-place conversion between them.
#pragma once

#include <cstddef>

// 0 QX Roman-8 (the default of every program file), 1 ISO 8859-1; -1 in a segment or as the
// lister's output set means "not set": nothing is converted.
typedef int charset_id;

constexpr charset_id CHARSET_NOT_SET = -1;
constexpr charset_id CHARSET_ROMAN8 = 0;
constexpr charset_id CHARSET_ISO8859_1 = 1;

// Names under which configuration texts may name a set.
struct charset_name {
    const char *name;
    const char *short_name;
    charset_id id;
    const char *mime_name;
};
constexpr std::size_t CHARSET_NAME_COUNT = 7;
extern const charset_name charset_names[CHARSET_NAME_COUNT];

// ISO 8859-1 code of each Roman-8 code 160..255 (below 160 the two sets agree). The IDE's
// display converter builds its own maps from this same table.
constexpr int CHARSET_TABLE_FIRST = 160;
extern const unsigned char charset_roman8_to_iso_table[256 - CHARSET_TABLE_FIRST];

// Builds both 256-byte maps; later calls do nothing. charset_convert calls it itself.
void charset_init_maps();

// Converts len bytes of buf in place from one set to the other. from == to: nothing, 0.
// Any pair other than 0->1 or 1->0: errno = EINVAL, -1, and the buffer is left as it was.
int charset_convert(charset_id from, charset_id to, char *buf, std::size_t len);
