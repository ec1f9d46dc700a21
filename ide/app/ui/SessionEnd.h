// The end of the desktop session (SIGTERM, SIGHUP, the session manager's end): the IDE
// ends without asking from whatever state it is in. The loops running inside the main one (a
// box, a sheet or dialog, a popup menu, a save's or a request's wait) are ended first, the
// innermost first, and a held mouse capture released; only then, from the main loop, the
// modified documents keep their work in their auto-save copies and the main window closes as
// Exit closes it, the settings saved, so that nothing is destroyed under a running loop.
#pragma once

class wxApp;

// Installs the signal handlers and the watch on modal dialogs.
void SessionEnd_Install(wxApp &app);
// Whether the toolkit runs a loop inside the main loop now.
bool SessionEnd_InNestedLoop();
