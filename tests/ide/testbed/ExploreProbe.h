// A test hook: with KESTIDE_EXPLORE_PROBE naming a directory that holds steps.txt, kestide
// carries out the steps on its explorer windows once it has started (open, Save As, select,
// type, OK, expand, collapse, styles, screenshots, removing a test file), answers message boxes
// from the steps and writes what the tests read back to out.txt. Nothing happens without the
// variable.
#pragma once

class CMainFrame;

// True when the probe runs (it then closes the main window at its end).
bool ExploreProbe_Arm(CMainFrame *frame);
