/*
 * Shows no sheet and answers as if the user had cancelled.
 */
#include "shell/ui/PropertiesSheet.h"

#include <wx/defs.h>

int PropertiesSheet_Run(wxWindow *, const char *, unsigned)
{
    return wxID_CANCEL;
}
