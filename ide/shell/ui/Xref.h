// The browse tree's operations as documents, the main frame and the debugger call them: the
// document's node, its segments, lookups and selections. Without the Browse bar's pane they
// do nothing and return null or -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/XrefTree.h"

class CEditorDoc;
class DlgObject;

// Program and dialog documents get a node; other documents none.
void Xref_AddDoc(CEditorDoc *doc);
void Xref_RemoveDoc(CEditorDoc *doc);
XrefDoc *Xref_SelectDoc(CEditorDoc *doc);
void Xref_ExpandDoc(CEditorDoc *doc);
void Xref_RedrawDoc(CEditorDoc *doc);
XrefHandle Xref_AddSegment(CEditorDoc *doc, const std::string &name, int segment,
                           std::uint16_t first_line);
void Xref_ClearSegments(CEditorDoc *doc);
// The document's children replaced by the segments, the node expanded when it has any.
void Xref_ShowSegments(CEditorDoc *doc, const std::vector<ProgSegment> &segments);
XrefSegment *Xref_FindSegment(CEditorDoc *doc, int segment);
XrefSegment *Xref_FindSegmentByLine(CEditorDoc *doc, unsigned line);
// Selects the node of the document's segment; null when the segment has none.
XrefSegment *Xref_SelectSegment(CEditorDoc *doc, int segment);
int Xref_GetSelectedIndex(CEditorDoc *doc);

// Selects the dialog object's node; nothing when the object has none.
void Xref_SelectDlgObject(DlgObject &obj);
