// The debugger as the main frame sees it: the session and its commands (server/Debugger.h),
// run over the IDE's documents, windows and event loop.
#pragma once

#include "debug/Debugger.h"
