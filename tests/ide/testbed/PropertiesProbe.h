// A test hook: with KESTIDE_PROPS_PROBE naming a directory, kestide opens the main properties
// sheet twice once it has started. The first time it shows every page and writes a
// screenshot of each, then leaves the sheet on its Colors page; the second time it notes the
// page the sheet opened on. It writes pages.txt there and a screenshot of the main window
// with the Browse bar's Help tab, and closes as a user would. Nothing
// happens without the variable.
#pragma once

class CMainFrame;
class CAppPropertySheet;

// True when the probe is armed (the caller then arms no other report).
bool PropertiesProbe_Arm(CMainFrame *frame);
// Called by each sheet once it is shown.
void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet);
