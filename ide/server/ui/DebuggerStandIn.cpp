/*
 * Keeps DebugQueue null and starts nothing, so the commands and the session check report false.
 */
#include "server/ui/Debugger.h"

SrvQueue *DebugQueue = nullptr;

SrvQueue *Debug_StartSession(CMainFrame *, bool)
{
    return nullptr;
}

bool Debug_Cmd_CONT(int)
{
    return false;
}

bool Debug_Cmd_BREAK()
{
    return false;
}

bool Debug_CheckSession()
{
    return DebugQueue != nullptr;
}

void Debug_EndSession() {}
