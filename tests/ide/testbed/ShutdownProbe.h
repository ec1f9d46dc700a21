// The editor probe's ways of ending the IDE as a user or the desktop does: a right-click in
// the text, Escape and File > Exit; or a SIGTERM. Each holds the state report for good, so
// that only the ending under test closes the main window.
#pragma once

#include <string>

class CEditorView;

// Carries out one step; false when the verb is not an ending step.
bool ShutdownProbe_Step(CEditorView &view, const std::string &verb);
