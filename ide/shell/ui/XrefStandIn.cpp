#include "shell/ui/Xref.h"

void Xref_AddDoc(CEditorDoc *) {}
void Xref_RemoveDoc(CEditorDoc *) {}
