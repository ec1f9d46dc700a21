// Canonical text of a DlgRoot: every dialog tree with flags, rectangles, rasters and
// property values (constants by name), the constants, fonts and kept text lines. Values
// are listed by name and index, so that two models with the same contents dump the same
// text whatever order their lists were built in. The root's undo and palette bookkeeping
// flags are left out. Process-wide ids (objects, dialogs,
// fonts, constant handles) appear only on request: two loads of one file differ in them.
#pragma once

#include <iosfwd>
#include <string>

class DlgRoot;
struct DlgCoords;

std::string DlgDump(const DlgRoot &root, bool with_ids = false);

// A rectangle in units as the tests' messages show it: "x,y wxh".
void PrintTo(const DlgCoords &coords, std::ostream *out);
