// A test hook: with KESTIDE_STATE_REPORT naming a directory, kestide writes a short report
// of its main window (title, panes shown, splash, open documents, recent-file menu items, the
// message boxes raised, the RUN pane through a lent debug session, a right-click on a tool bar)
// and a screenshot there once it has started, then closes as a user would
// (or, when the directory holds a file "close-by-sigterm", by raising SIGTERM). A file
// "float-browse" there floats the Browse bar first.
#pragma once

class CMainFrame;

// When the environment asks for a report: message boxes are answered with their default button
// and kept for the report, so that nothing waits for a user. Nothing otherwise.
void StateReport_CaptureBoxes();
// Arms the report when the environment asks for it; nothing otherwise.
void StateReport_Arm(CMainFrame *frame, bool splash_shown);
// While a probe holds the report, it waits: a probe that lets the display draw (screenshots
// of dialogs) must not see the main window close under it.
void StateReport_Hold(bool hold);
