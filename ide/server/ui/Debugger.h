// The debug-session operations the main frame calls. This version has no debug session:
// starting one does nothing, so every debug command ends at once.
#pragma once

class SrvQueue;
class CMainFrame;

// The one transaction of the current debug session; null while there is none.
extern SrvQueue *DebugQueue;

SrvQueue *Debug_StartSession(CMainFrame *frame, bool step);
bool Debug_Cmd_CONT(int mode);
bool Debug_Cmd_BREAK();
bool Debug_CheckSession();
void Debug_EndSession();
