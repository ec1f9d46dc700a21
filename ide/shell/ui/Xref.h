// The browse tree's document nodes. This version keeps no tree; the browse tree fills the
// Browse bar's "Files" tab.
#pragma once

#include <cstdint>

class CEditorDoc;

// A program segment's node.
class XrefSegment {
public:
    uint16_t FirstProgLine() const { return m_first_line; }

private:
    uint16_t m_first_line = 0;
};

void Xref_AddDoc(CEditorDoc *doc);
void Xref_RemoveDoc(CEditorDoc *doc);
// Selects the node of the document's segment; null when the segment has none.
XrefSegment *Xref_SelectSegment(CEditorDoc *doc, int segment);
