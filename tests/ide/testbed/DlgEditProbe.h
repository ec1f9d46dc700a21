// A test probe: with KESTIDE_DLGEDIT_PROBE naming a directory that holds plugin.txt (a
// plug-in ident), kestide makes a new document of that plug-in as File New does and
// writes the dialog frames' titles (frames.txt) and a screenshot (dialog.png) there.
#pragma once

void DlgEditProbe_Arm();
