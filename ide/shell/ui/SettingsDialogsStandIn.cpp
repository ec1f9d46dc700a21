/*
 * Shows no dialogs; each call answers wxID_CANCEL and leaves the breakpoint choice untouched.
 */
#include "shell/ui/SettingsDialogs.h"

#include <wx/defs.h>

int PropertiesSheet_Run(wxWindow *, const char *, unsigned)
{
    return wxID_CANCEL;
}

int PageSetup_Run(wxWindow *)
{
    return wxID_CANCEL;
}

int Breakpoints_Run(wxWindow *, BreakpointChoice &)
{
    return wxID_CANCEL;
}
