// The links the layers below the application declare for what they need from above (the
// editor's host, the debugger's hosts, the dialog documents' browse links), installed at
// start-up and removed at exit.
#pragma once

void FeatureLinks_Install();
void FeatureLinks_Remove();
