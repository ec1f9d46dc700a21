// The plug-in's settings in the IDE's profile: integer items of the plug-in's section and
// numbered lists (item "Total" with the count, items "1" to "N" with the texts).
#pragma once

#include <string>

// Longest text of a list entry.
inline constexpr std::size_t dlp_max_entry = 1023;

// Writes an integer item of the plug-in's section.
void Dlp_WriteSetting(const char *item, int value);

int Dlp_ListCount(const char *section);
// The entry at index (from 0); empty outside the list.
std::string Dlp_ListEntry(const char *section, int index);
void Dlp_ListAppend(const char *section, const std::string &text);
// Removes every entry with the sub-section named after it, then sets the count to 0.
void Dlp_ListClear(const char *section);
