// The browse tree's operations as documents, the main frame and the debugger call them: the
// document's node, its segments, a dialog document's dialogs and objects, lookups and
// selections. Without the Browse bar's pane they
// do nothing and return null or -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/XrefTree.h"

class CEditorDoc;
class DlgAnchor;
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

// A dialog document's nodes: a real object's node added or replaced (a root object's is its
// dialog's), repainted with its ancestors expanded, removed with everything below it.
void Xref_AddDlgObject(CEditorDoc *doc, DlgObject &obj);
// As Xref_AddDlgObject, but a node the object has is kept and repainted, with the items
// made below it.
void Xref_ShowDlgObject(CEditorDoc *doc, DlgObject &obj);
void Xref_RedrawDlgObject(CEditorDoc *doc, DlgObject &obj);
void Xref_RemoveDlgObject(CEditorDoc *doc, DlgObject &obj);
// The dialog of the document node's first child, or null.
DlgAnchor *Xref_GetFirstAnchor(CEditorDoc *doc);
// Expands the ancestors of the dialog's node and selects it.
void Xref_SelectAnchor(CEditorDoc *doc, DlgAnchor &anchor);
// Selects the dialog object's node, found through the document that owns its dialog;
// nothing when the object has none.
void Xref_SelectDlgObject(DlgObject &obj);
