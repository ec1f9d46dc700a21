// What the debugger's modules share: the session's context and the remembered locations.
#pragma once

const void *DebugState_Context();
// Forgets the last shown and the last unresolved location.
void DebugState_ForgetLocations();
