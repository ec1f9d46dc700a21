/*
 * Hands the lower layers what they need from the application. One host object forwards the
 * editor's requests to the browse tree, the browse bar, the explorer and the debugger, keeping no
 * state of its own, and a factory makes a browse link for a dialog document. Installing passes the
 * host's address and the factory down; removing clears both again.
 */
#include "app/ui/FeatureLinks.h"

#include "app/ui/CBrowseBar.h"
#include "app/ui/CKsApp.h"
#include "app/ui/DlgBrowseLink.h"
#include "app/ui/Xref.h"
#include "debug/DebugDispatch.h"
#include "debug/RunToCursor.h"
#include "debug/ui/Debugger.h"
#include "editor/ui/EditorHost.h"
#include "explore/ui/Explore.h"

namespace {

class AppEditorHost final : public EditorHost {
public:
    void AddDoc(CEditorDoc *doc) override { Xref_AddDoc(doc); }
    void RedrawDoc(CEditorDoc *doc) override { Xref_RedrawDoc(doc); }
    void ShowSegments(CEditorDoc *doc, const std::vector<ProgSegment> &segments) override
    {
        Xref_ShowSegments(doc, segments);
    }
    std::optional<std::uint16_t> SelectSegment(CEditorDoc *doc, int segment) override
    {
        if (XrefSegment *item = Xref_SelectSegment(doc, segment))
            return item->FirstProgLine();
        return {};
    }
    void SelectDoc(CEditorDoc *doc) override { Xref_SelectDoc(doc); }
    int SelectedSegment(CEditorDoc *doc) override { return Xref_GetSelectedIndex(doc); }
    void ShowDocumentsTab() override { CBrowseBar::ActivateTab(CBrowseBar::TabFiles); }

    bool SaveAs(CEditorDoc *doc, const std::string &path) override
    {
        return Explore_SaveAs(doc, path, nullptr, 0);
    }

    bool CanRunToCursor() override
    {
        const DebugDispatch *debug = DebugDispatch::Main();
        return debug && debug->UpdateCmd(DebugKind_Continue, DebugMode_RunToCursor).enabled;
    }
    void RunToCursor(TextLine &line) override
    {
        // Asks CanDebugCommand, not the update state that CanRunToCursor reads, and does nothing
        // when it refuses. The leading :: below picks the free function; without it the name would
        // find this method.
        DebugDispatch *debug = DebugDispatch::Main();
        if (debug && debug->CanDebugCommand())
            ::RunToCursor(*debug, wxGetApp().Breakpoints(), line);
    }
};

AppEditorHost g_editorHost;

}  // namespace

void FeatureLinks_Install()
{
    EditorHost::Install(&g_editorHost);
    DebugHostWx_Install();
    VariablesHostWx_Install();
    DlgDocBrowse::SetFactory([](CDlgEditDoc &doc) -> std::unique_ptr<DlgDocBrowse> {
        return std::make_unique<DlgBrowseLink>(doc);
    });
}

void FeatureLinks_Remove()
{
    EditorHost::Install(nullptr);
    DlgDocBrowse::SetFactory({});
}
