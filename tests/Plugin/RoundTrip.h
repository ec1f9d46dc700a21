// The round trip a user makes in the dialog editor: open a file, maybe change one value, save,
// open the save again. Every file that opens must save, open again into the same objects and
// save the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ks_plugin.h"  // the native property numbers of the edits

struct RoundTripEdit {
    const char *path = nullptr;  // null: saved as opened
    std::int32_t native = 0;     // the native property set
    std::int32_t value = 0;
};

struct RoundTripCase {
    const char *text;
    RoundTripEdit edit;
    const char *saved;  // what the first save writes
};

// Runs each case through the plug-in of that ident (the build tree's) as a file of that name,
// with gtest expectations.
void ExpectRoundTrips(const char *ident, const char *name, std::span<const RoundTripCase> cases);
