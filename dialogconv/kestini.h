// The configuration file "kest.ini" (sections, "key = value" lines, '#' and ';' comments)
// and the product's etc directory it lives in.
#pragma once

#include <cstddef>

// Looks key up in section of the file (a name without a leading '/' lies in the etc
// directory). The buffer receives the value, or the default when the key is not found, cut
// to size - 1 characters. Returns whether the key was found.
bool ini_get_value(const char *file, const char *section, const char *key, const char *fallback,
                   char *buffer, std::size_t size);

// A product directory from the settings store (or the executable's place). When not even the
// base directory can be found, the process ends with exit code 2 after a message.
void get_directory(const char *name, char *buffer, std::size_t size);
