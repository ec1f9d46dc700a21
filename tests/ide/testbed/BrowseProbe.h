// The editor probe's steps on the program window's frame and the Browse bar: splitting,
// the captions, the browse tree's items, the Browse bar's tabs and the list-column fit.
#pragma once

#include <sstream>
#include <string>

class CEditorView;

// Carries out one step; false when the verb is not one of these.
bool BrowseProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                      std::istringstream &args);
