// A test hook: with KESTIDE_PROPS_PROBE naming a directory, kestide opens a text document's
// properties sheet once it has started, checks its pages, its program mode and an Apply,
// writes pages.txt there and closes as a user would. Nothing happens without the variable.
#pragma once

class CMainFrame;
class CAppPropertySheet;

// True when the probe is armed (the caller then arms no other report).
bool PropertiesProbe_Arm(CMainFrame *frame);
// Called by each sheet once it is shown.
void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet);
