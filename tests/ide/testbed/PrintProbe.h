// The editor probe's printing steps: page setup, raw line bytes, printing into a PDF file,
// the preview's pages as bitmaps, and screenshots of the print-related dialogs.
#pragma once

#include <sstream>
#include <string>

class CEditorView;

// Carries out one step; false when the verb is not a printing step.
bool PrintProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                     std::istringstream &args);
