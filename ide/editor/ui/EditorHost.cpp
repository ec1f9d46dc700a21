/*
 * Keeps the one installed host behind a pointer that is never null: it starts at a do-nothing
 * object and returns to it when null is installed, so callers use Get() without a test. The
 * installed host is not owned here.
 */
#include "editor/ui/EditorHost.h"

namespace {

class NoHost final : public EditorHost {
public:
    void AddDoc(CEditorDoc *) override {}
    void RedrawDoc(CEditorDoc *) override {}
    void ShowSegments(CEditorDoc *, const std::vector<ProgSegment> &) override {}
    std::optional<std::uint16_t> SelectSegment(CEditorDoc *, int) override { return {}; }
    void SelectDoc(CEditorDoc *) override {}
    int SelectedSegment(CEditorDoc *) override { return -1; }
    void ShowDocumentsTab() override {}
    bool SaveAs(CEditorDoc *, const std::string &) override { return false; }
    bool CanRunToCursor() override { return false; }
    void RunToCursor(TextLine &) override {}
};

NoHost g_none;
EditorHost *g_host = &g_none;

}  // namespace

EditorHost &EditorHost::Get()
{
    return *g_host;
}

void EditorHost::Install(EditorHost *host)
{
    g_host = host ? host : &g_none;
}
