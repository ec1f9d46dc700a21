// A test hook: with KESTIDE_STATE_REPORT naming a directory, kestide writes a short report
// of its main window (title, panes shown, splash, open documents, recent-file menu items) and a
// screenshot there once it has started, then closes as a user would.
#pragma once

class CMainFrame;

// Arms the report when the environment asks for it; nothing otherwise.
void StateReport_Arm(CMainFrame *frame, bool splash_shown);
