// Debug sessions and the commands that drive them. A session is one dedicated connection and
// its one transaction, DebugQueue, which every command reuses: a local runtime started as a
// child process connects back to us, or a runtime server starts the program. Every command
// returns false after a failure it has shown; the caller then asks Debug_CheckSession.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "debug/DebugLocation.h"
#include "debug/Variable.h"

class SrvQueue;

// The one transaction of the current debug session; null while there is none.
extern SrvQueue *DebugQueue;

enum : int {
    DebugCont_Run = 0,
    DebugCont_StepInto = 1,
    DebugCont_StepOver = 2,
    DebugCont_StepOut = 3,
};

// Starts the current session; step: the first statement is shown as a stop. context: the
// main frame, which owns the session's transactions.
SrvQueue *Debug_StartSession(const void *context, bool step);
SrvQueue *Debug_StartLocal(bool step);
SrvQueue *Debug_StartRemote(int server_index, bool step);
void Debug_EndSession();
bool Debug_CheckSession();
void Debug_DeleteQueue();
void Debug_ResetState();

// The text with $(NAME), $H, $I, $L replaced; host and login may be null.
std::string Debug_ExpandVars(const std::string &text, const char *host, const char *login);

// The Debug tab's line for a local runtime's exit; none when nothing is to be said.
std::optional<std::string> Debug_ExitLine(long exit_code, bool tab_empty);
// A local runtime ended with that code: its line goes to the Debug tab (on the UI thread,
// before the cancel that ends any wait for it).
void Debug_ReportLocalExit(long exit_code);

bool Debug_Cmd_CONT(int mode);
bool Debug_Cmd_BREAK();
bool Debug_Cmd_CALLSTACK();
bool Debug_Cmd_GET_ELEMENTS(Variable *parent, int index);
bool Debug_Cmd_SET_ELEMENT(Variable *element);
bool Debug_Cmd_SET_BREAKPT();
bool Debug_UpdateBreakpoints();
// Reads and shows a stop report; throws UserException when any part fails.
void Debug_ReportStop();
bool Debug_GetLocation(DebugLocation &location);
bool Debug_ShowLocation(const DebugLocation &location, bool stop, bool from_list);
bool Debug_GetRuntimeFileName(const std::string &path, std::string &name);

void Debug_PutElementPath(SrvQueue &queue, const Variable *element);
std::unique_ptr<Variable> Debug_GetElement(SrvQueue &queue, std::int32_t root_handle);
