// The debugger as the main frame sees it: the session and its commands (debug/Debugger.h),
// run over the IDE's documents, windows and event loop once the application installs the
// hosts that join them.
#pragma once

#include "debug/Debugger.h"

// The session's host (documents, Output window, status bar, locations) and the Variables and
// Call Stack windows' host (the main frame's dispatcher, the status bar).
void DebugHostWx_Install();
void VariablesHostWx_Install();
