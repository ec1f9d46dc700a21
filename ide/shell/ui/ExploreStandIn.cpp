/*
 * Shows a modal file chooser over the main window and passes the chosen path, as UTF-8, to
 * CProgDoc::OpenByPath; cancelling opens nothing. The chooser accepts existing files only, so a
 * mistyped name never reaches the document code.
 */
#include "shell/ui/Explore.h"

#include <wx/filedlg.h>

#include "platform/SysUtil.h"
#include "editor/ui/CProgDoc.h"

void Explore_Open()
{
    wxFileDialog dialog(static_cast<wxWindow *>(Sys_GetMainWnd()), "Open",
                        wxEmptyString, wxEmptyString,
                        "Kestrel Programs (*.prog)|*.prog;*.PROG|All Files|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        CProgDoc::OpenByPath(dialog.GetPath().utf8_str().data(), true);
}

bool Explore_CloseSaveAs()
{
    return true;
}

void Explore_WindowMenu(wxWindow *) {}

void Explore_ActivateWindow(int) {}

int Explore_CountWindows()
{
    return 0;
}
