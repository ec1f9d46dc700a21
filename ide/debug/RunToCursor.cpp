/*
 * Sets the temporary stop only around the command, so the line is unmarked again once it returns.
 */
#include "debug/RunToCursor.h"

#include "debug/DebugDispatch.h"
#include "editor/TextLine.h"
#include "shell/CfgBreakpoints.h"

void RunToCursor(DebugDispatch &debug, CfgBreakpoints &breakpoints, TextLine &line)
{
    line.SetFlag(TextLine_TEMPSTOP);
    breakpoints.SetModified(true);
    debug.RunToCursor();
    line.ClearFlag(TextLine_TEMPSTOP);
}
