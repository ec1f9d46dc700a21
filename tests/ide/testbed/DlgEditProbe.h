// A test probe: with KESTIDE_DLGEDIT_PROBE naming a directory that holds plugin.txt (a
// plug-in ident), kestide makes a new document of that plug-in as File New does, then runs
// the browse tree's dialog scenario there.
#pragma once

void DlgEditProbe_Arm();
