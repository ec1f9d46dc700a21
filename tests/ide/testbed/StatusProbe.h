// A test hook: with KESTIDE_STATUS_PROBE naming a directory, kestide runs a fixed round over
// the status bar, the Edit tool bar's find box and the in-place editors once the first
// document is open, writes what it saw to out.txt and screenshots there, then closes.
// Nothing happens without the variable.
#pragma once

class CMainFrame;

// False (and nothing armed) without the variable.
bool StatusProbe_Arm(CMainFrame *frame);
