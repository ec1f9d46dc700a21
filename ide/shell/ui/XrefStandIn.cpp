/*
 * Implements three browse-tree calls as no-ops; selecting a segment yields null.
 */
#include "shell/ui/Xref.h"

void Xref_AddDoc(CEditorDoc *) {}
void Xref_RemoveDoc(CEditorDoc *) {}

XrefSegment *Xref_SelectSegment(CEditorDoc *, int)
{
    return nullptr;
}
