/*
 * Runs the breakpoint dialog modally on the application's breakpoints and copies the chosen
 * position out only when it ends with kBreakpointsGoTo.
 */
#include "server/ui/Breakpoints.h"

#include "editor/ui/CProgDoc.h"
#include "server/ui/CBreakpointsDlg.h"
#include "shell/ui/CKsApp.h"

int Breakpoints_Run(wxWindow *parent, BreakpointChoice &choice)
{
    CBreakpointsDlg dialog(parent, wxGetApp().Breakpoints(), &CProgDoc::RemoveBreakpointAll);
    const int result = dialog.ShowModal();
    if (result == kBreakpointsGoTo)
        choice = {dialog.m_fileName, dialog.m_segment, dialog.m_line};
    return result;
}
