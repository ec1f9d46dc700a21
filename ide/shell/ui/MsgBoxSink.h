// Draws the IDE's message boxes as wx message dialogs.
#pragma once

// Installs the sink; boxes from other threads are shown later on the UI thread.
void MsgBoxSink_Install();
