// kestide: the IDE's program. The application object holds everything else.
#include "app/ui/CKsApp.h"

wxIMPLEMENT_APP(CKsApp);
