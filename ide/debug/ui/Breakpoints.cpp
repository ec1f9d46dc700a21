/*
 * Shows the breakpoint dialog over the workbench's list; choice is filled only when the user
 * picked one to go to, else left untouched.
 */
#include "debug/ui/Breakpoints.h"
#include "shell/ui/Workbench.h"

#include "debug/ui/CBreakpointsDlg.h"
#include "editor/ui/CProgDoc.h"

int Breakpoints_Run(wxWindow *parent, BreakpointChoice &choice)
{
    CBreakpointsDlg dialog(parent, Workbench::Get().Breakpoints(), &CProgDoc::RemoveBreakpointAll);
    const int result = dialog.ShowModal();
    if (result == kBreakpointsGoTo)
        choice = {dialog.m_fileName, dialog.m_segment, dialog.m_line};
    return result;
}
