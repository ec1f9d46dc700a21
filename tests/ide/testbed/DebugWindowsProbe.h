// A test hook: with KESTIDE_DEBUG_PROBE naming a directory that holds steps.txt, kestide
// carries out the steps on the Call Stack and Variables windows and the Breakpoints dialog
// once it has started (steps of a debug session, opening the windows, expanding, marks,
// removing breakpoints, screenshots) and writes what the tests read back to out.txt.
// Nothing happens without the variable.
#pragma once

class CMainFrame;

// True when the probe runs (it then closes the main window at its end).
bool DebugWindowsProbe_Arm(CMainFrame *frame);
