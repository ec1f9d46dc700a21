/*
 * Shows no dialog and reports the page setup as cancelled.
 */
#include "shell/ui/PageSetup.h"

#include <wx/defs.h>

int PageSetup_Run(wxWindow *)
{
    return wxID_CANCEL;
}
