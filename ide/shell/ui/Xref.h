// The browse tree's document nodes. This version keeps no tree; the browse tree fills the
// Browse bar's "Files" tab.
#pragma once

class CEditorDoc;

void Xref_AddDoc(CEditorDoc *doc);
void Xref_RemoveDoc(CEditorDoc *doc);
