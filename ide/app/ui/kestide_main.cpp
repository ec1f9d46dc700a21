// kestide: the IDE's program. The application object holds everything else.
#include "app/ui/CKsApp.h"

int main(int argc, char **argv)
{
    wxApp::SetInitializerFunction([]() -> wxAppConsole * { return new CKsApp; });
    return wxEntry(argc, argv);
}
