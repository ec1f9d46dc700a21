// The debugger's host in the IDE: program documents, the Output window's Debug tab, the
// breakpoint list, the status bar, and the worker threads' messages to the main window.
#include <algorithm>
#include <map>
#include <memory>

#include <wx/docview.h>

#include "debug/DebugDispatch.h"
#include "debug/DebugHost.h"
#include "debug/DebugLocal.h"
#include "debug/ui/Debugger.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/EditorHost.h"
#include "editor/ui/Output.h"
#include "files/FileAccess.h"
#include "shell/CfgRegistry.h"
#include "shell/Config.h"
#include "shell/PendingOutput.h"
#include "shell/ui/KsEvents.h"
#include "shell/ui/StatusBar.h"
#include "shell/ui/Workbench.h"

namespace {

constexpr int kDebugTab = 1;

// Gives one open program document the face the debugger works with, and remembers the name the
// runtime knows it by. It does not own the document; WxDebugHost drops the adapter after the
// document has closed.
class ProgDocAdapter final : public DebugDoc {
public:
    explicit ProgDocAdapter(CProgDoc *doc) : m_doc(doc) {}

    void SetDebugName(const std::string &runtime_name) override { m_debugName = runtime_name; }
    const std::string &DebugName() const { return m_debugName; }

    bool GoToLocation(std::uint16_t segment, std::uint16_t line, bool mark, bool activate) override
    {
        // The segment number is turned into the program line where that segment begins; line
        // counts within the segment. No result means the document has no such segment, and the
        // caller gets false.
        const std::optional<std::uint16_t> first_line =
            EditorHost::Get().SelectSegment(m_doc, segment);
        if (!first_line)
            return false;
        m_doc->GoToProgLine(*first_line, line, mark, activate);
        // The main window comes forward when a line is marked, not on a plain jump.
        if (mark && Workbench::Get().MainFrame())
            Workbench::Get().MainFrame()->Raise();
        return true;
    }

private:
    CProgDoc *m_doc;
    std::string m_debugName;
};

std::vector<CProgDoc *> OpenProgDocs()
{
    std::vector<CProgDoc *> docs;
    wxDocManager *manager = wxDocManager::GetDocumentManager();
    // No manager means no documents, so callers get an empty list.
    if (!manager)
        return docs;
    // The manager also holds documents of other kinds, such as the tool windows', and the cast
    // filters them out.
    for (wxDocument *doc : manager->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            docs.push_back(prog);
    return docs;
}

CProgDoc *ActiveProgDoc()
{
    wxDocManager *manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<CProgDoc *>(manager->GetCurrentDocument()) : nullptr;
}

// Serves both as the session's host and as the sink for its worker threads. Documents are handed
// out as adapters kept in m_adapters, made on first use and found again by document address, so a
// debug name set once is still there at the next lookup.
class WxDebugHost final : public DebugHost, public DebugThreadSink {
public:
    int CurrentSession() override { return Workbench::Get().MasterConfig().debug.currentSession; }
    bool TraceOn() override { return DebugDispatch::Main() && DebugDispatch::Main()->Trace(); }
    CfgBreakpoints &Breakpoints() override { return Workbench::Get().Breakpoints(); }

    DebugDoc *FindByDebugName(const std::string &runtime_name) override
    {
        // Closed documents go first, so that a name cannot lead to an adapter whose document is
        // gone. Known is used rather than Adapter because a document without an adapter has no
        // debug name to match.
        Forget();
        for (CProgDoc *doc : OpenProgDocs())
            if (ProgDocAdapter *adapter = Known(doc);
                adapter && adapter->DebugName() == runtime_name)
                return adapter;
        return nullptr;
    }

    DebugDoc *FindByPath(const std::string &path) override
    {
        // Adapter passes a null document on as null, so a path that is not open needs no test
        // here.
        return Adapter(CProgDoc::FindByName(path));
    }

    DebugDoc *OpenByPath(const std::string &path) override
    {
        return CProgDoc::OpenByPath(path.c_str(), false) ? FindByPath(path) : nullptr;
    }

    // A new document for the runtime's copy; closed again when the copy cannot be read.
    DebugDoc *OpenDebugCopy(const std::string &runtime_name, FileReader &reader) override
    {
        CProgDoc *doc = CProgDoc::CreateNew();
        if (!doc)
            return nullptr;
        if (!doc->OpenDebugFile(runtime_name, reader)) {
            // Deleting a document's last view deletes the document too, so doc must not be used
            // after this.
            doc->DeleteAllViews();
            return nullptr;
        }
        return Adapter(doc);
    }

    void ClearExecLineAll() override
    {
        for (CProgDoc *doc : OpenProgDocs()) {
            std::uint16_t line = 0;
            // Documents without an execution line are left alone, which spares them a redraw.
            if (doc->GetExecLine(line)) {
                doc->SetExecLine(0);
                doc->UpdateAllViews();
            }
        }
    }

    // The open documents' marks, with their temporary stops, become the records to send.
    void CollectBreakpointsAll() override
    {
        for (CProgDoc *doc : OpenProgDocs())
            doc->StoreBreakpoints(true);
    }
    // Once sent, the temporary stops leave the list: the open documents' records are their
    // lasting marks again.
    void DropBreakpointRecordsAll() override
    {
        for (CProgDoc *doc : OpenProgDocs())
            doc->StoreBreakpoints(false);
    }

    DebugActiveProgram ActiveProgram() override
    {
        CProgDoc *doc = ActiveProgDoc();
        if (!doc)
            return {};
        // With no active program the result above is value-initialized, so its first member is
        // false. Here the members are set in order: present, whether the file mode is a program's,
        // and the path.
        return {true, CfgFileMode_IsProgram(doc->GetFileMode()), doc->GetFilename().utf8_string()};
    }

    bool SaveActiveProgram() override
    {
        CProgDoc *doc = ActiveProgDoc();
        // True means there is nothing left to save: no active program, no changes, or a successful
        // save. False comes from a save that did not go through.
        return !doc || !doc->IsModified() || doc->SaveDoc(false);
    }

    void ClearDebugTab() override { Output_ClearTab(kDebugTab); }
    bool DebugTabEmpty() override
    {
        // Text still waiting to be written counts as content, so the tab is not called empty just
        // before it fills.
        return Output_IsTabEmpty(kDebugTab) && !Workbench::Get().PendingDebugOutput().HasText();
    }
    void QueueDebugText(const char *text) override { Output_QueueDebugText(text); }
    void ShowTabOnIdle() override { Output_ShowTabOnIdle(kDebugTab); }

    void ShowWarning(const char *text) override
    {
        if (StatusBar *bar = Workbench::Get().Status())
            bar->ShowWarning("%s", text);
    }

    void BringMainWindowToFront() override
    {
        if (Workbench::Get().MainFrame())
            Workbench::Get().MainFrame()->Raise();
    }

    void PostOutput(const std::string &line) override { Ks_PostDebugOutput(line); }
    void PostExit(long exit_code) override { Ks_PostDebugCancel(exit_code); }

private:
    // Looks up without creating; null means the document has not been given an adapter.
    ProgDocAdapter *Known(CProgDoc *doc)
    {
        auto found = m_adapters.find(doc);
        return found == m_adapters.end() ? nullptr : found->second.get();
    }

    ProgDocAdapter *Adapter(CProgDoc *doc)
    {
        if (!doc)
            return nullptr;
        // Must come before the lookup. A new document can get the address of a closed one and
        // would otherwise inherit that one's adapter and debug name.
        Forget();
        auto &slot = m_adapters[doc];
        if (!slot)
            slot = std::make_unique<ProgDocAdapter>(doc);
        // The adapter is held by a unique_ptr, so this pointer stays good while other entries come
        // and go, until Forget drops its own.
        return slot.get();
    }

    // Drops the adapters of documents that were closed.
    void Forget()
    {
        // The addresses in the map are compared with those of the open documents and never
        // dereferenced, since the documents behind them may be gone.
        const std::vector<CProgDoc *> open = OpenProgDocs();
        std::erase_if(m_adapters, [&](const auto &entry) {
            return std::find(open.begin(), open.end(), entry.first) == open.end();
        });
    }

    std::map<CProgDoc *, std::unique_ptr<ProgDocAdapter>> m_adapters;
};

// Lives as long as the program, so the pointers handed over below do not dangle while the session
// runs.
WxDebugHost g_host;

}  // namespace

void DebugHostWx_Install()
{
    // One object is installed in both roles.
    Debug_SetHost(&g_host);
    Debug_SetThreadSink(&g_host);
}
