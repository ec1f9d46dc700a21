/*
 * Answers each request as cancelled, leaving the caller's choice untouched.
 */
#include "server/ui/Breakpoints.h"

#include <wx/defs.h>

int Breakpoints_Run(wxWindow *, BreakpointChoice &)
{
    return wxID_CANCEL;
}
