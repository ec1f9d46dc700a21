// Whether the desktop session is ending: the IDE then closes without asking, and a loop of
// its own (a save's explorer, a wait for a server) gives up so that the ending reaches the
// main loop.
#pragma once

bool Session_Ending();
void Session_SetEnding();
