// The editor probe's search and password steps: the find box's text, the Find and Replace
// dialogs (opened, keyed, clicked, counted, photographed), the status bar's text, and modal
// password dialogs answered as they appear.
#pragma once

#include <sstream>
#include <string>

class CEditorView;

// Carries out one step; false when the verb is not a search or password step.
bool SearchProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                      std::istringstream &args);
