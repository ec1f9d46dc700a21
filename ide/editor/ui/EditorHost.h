// What the editor's documents and views ask of the layers above them: the browse tree (a
// program or dialog document has a node, a program's node holds its segments), the Save As
// explorer, and the debugger's run to cursor. The application installs it; until it does,
// nothing shows in a tree, Save As saves nothing and run to cursor is disabled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CEditorDoc;
class TextLine;
struct ProgSegment;

class EditorHost {
public:
    // The installed host, or one that does nothing; installing null removes it.
    static EditorHost &Get();
    static void Install(EditorHost *host);

    virtual void AddDoc(CEditorDoc *doc) = 0;
    virtual void RedrawDoc(CEditorDoc *doc) = 0;
    // The document's children replaced by the segments, the node expanded when it has any.
    virtual void ShowSegments(CEditorDoc *doc, const std::vector<ProgSegment> &segments) = 0;
    // Selects the node of the document's segment and gives its first program line; none when
    // the segment has no node.
    virtual std::optional<std::uint16_t> SelectSegment(CEditorDoc *doc, int segment) = 0;
    // The document's node selected, or a child of it left selected; the selected child's
    // index, -1 when the selection lies elsewhere.
    virtual void SelectDoc(CEditorDoc *doc) = 0;
    virtual int SelectedSegment(CEditorDoc *doc) = 0;
    // The Browse bar turns to its tab of documents.
    virtual void ShowDocumentsTab() = 0;

    // Runs a Save As explorer for the document, the path proposed; true only after a save.
    virtual bool SaveAs(CEditorDoc *doc, const std::string &path) = 0;

    // Run to cursor: whether the debugger can run now, and the run to the line.
    virtual bool CanRunToCursor() = 0;
    virtual void RunToCursor(TextLine &line) = 0;

protected:
    ~EditorHost() = default;
};
