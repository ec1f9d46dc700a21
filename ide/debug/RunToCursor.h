// Run to cursor: the program runs until it reaches one line of the editor.
#pragma once

class CfgBreakpoints;
class DebugDispatch;
class TextLine;

// The line carries a temporary stop while the command is issued, and the breakpoint list is
// marked for sending again so that the session learns of the stop.
void RunToCursor(DebugDispatch &debug, CfgBreakpoints &breakpoints, TextLine &line);
