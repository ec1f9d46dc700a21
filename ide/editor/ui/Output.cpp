// The Output operations over the tabs' text objects and, while it is open, the window.
#include "editor/ui/Output.h"
#include "shell/PendingOutput.h"
#include "shell/ui/Workbench.h"

#include <wx/docview.h>
#include <wx/window.h>

#include "editor/OutputTabs.h"
#include "editor/TextLine.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/COutputDoc.h"
#include "editor/ui/COutputFrame.h"
#include "editor/ui/CProgDoc.h"

namespace {

constexpr int kBuildTab = 0;

// The document template of the Output window, made at the first use.
wxDocTemplate *OutputTemplate()
{
    static wxDocTemplate *output_template = nullptr;
    if (!output_template && Workbench::Get().ProgramTemplate())
        output_template =
            new wxDocTemplate(Workbench::Get().ProgramTemplate()->GetDocumentManager(), "Output",
                              "", "", "", "Output", "Output View", wxCLASSINFO(COutputDoc),
                              wxCLASSINFO(CEditorView), wxTEMPLATE_INVISIBLE);
    return output_template;
}

COutputFrame *OpenFrame()
{
    COutputDoc *doc = COutputDoc::Get();
    return doc ? doc->Frame() : nullptr;
}

// Gives the keyboard focus back to the window that had it when it goes out of scope.
class FocusKeeper {
public:
    FocusKeeper() : m_focus(wxWindow::FindFocus()) {}
    ~FocusKeeper()
    {
        if (m_focus && m_focus != wxWindow::FindFocus() && !m_focus->IsBeingDeleted())
            m_focus->SetFocus();
    }
    FocusKeeper(const FocusKeeper &) = delete;
    FocusKeeper &operator=(const FocusKeeper &) = delete;

private:
    wxWindow *m_focus;
};

// The open window's view of the tab, the tab selected; none while the window is closed.
CEditorView *SelectedView(int tab)
{
    COutputFrame *frame = Output_IsVisible() ? OpenFrame() : nullptr;
    if (!frame)
        return nullptr;
    frame->SelectTab(tab);
    return frame->ViewOf(tab);
}

}  // namespace

void Output_Show(bool show)
{
    if (COutputFrame *frame = OpenFrame()) {
        if (show)
            frame->Activate();
        else
            frame->Close();
        return;
    }
    if (show && OutputTemplate())
        OutputTemplate()->CreateDocument(wxEmptyString, wxDOC_NEW);
}

bool Output_IsVisible()
{
    COutputFrame *frame = OpenFrame();
    return frame && frame->IsShown();
}

// The pane comes up beside the window worked in, which keeps the focus: a debug stop's output
// must not take it from the program just brought forward.
void Output_ShowTab(int tab)
{
    FocusKeeper focus;
    Output_Show(true);
    if (COutputFrame *frame = OpenFrame())
        frame->SelectTab(tab);
}

void Output_ShowTabOnIdle(int tab)
{
    Workbench::Get().PendingDebugOutput().ShowTabOnIdle(tab);
}

bool Output_IsTabEmpty(int tab)
{
    OutputTab *record = Output_Tab(tab);
    return !record || record->empty;
}

void Output_ClearTab(int tab)
{
    OutputTab *record = Output_Tab(tab);
    if (!record)
        return;
    FocusKeeper focus;
    record->Clear();
    if (CEditorView *view = SelectedView(tab))
        view->RestoreViewState(record->view_state);
}

void Output_SetTabFile(int tab, const char *file)
{
    if (OutputTab *record = Output_Tab(tab))
        record->links.SetFileName(file);
}

// The same lines whether or not the window is open; an open view follows the text, a closed
// one opens at its end.
void Output_AppendText(int tab, const char *text, std::uintptr_t source_line)
{
    OutputTab *record = Output_Tab(tab);
    if (!record || !text)
        return;
    FocusKeeper focus;
    CEditorView *view = SelectedView(tab);
    record->Append(text, static_cast<std::uint32_t>(source_line),
                   view ? CrRule::Drop : CrRule::CutAllButLast);
    const bool scroll = record->text.TestFlag(TextObj_AUTOSCROLL);
    const std::uint32_t last = record->text.NumLines() - 1;
    if (view) {
        view->OnUpdate(nullptr, nullptr);
        if (scroll)
            view->GoToLine(last);
    } else if (scroll) {
        const std::uint32_t at_end[4] = {last, 0, last, 0};
        std::copy(std::begin(at_end), std::end(at_end), record->view_state);
    }
}

void Output_QueueDebugText(const std::string &line)
{
    Workbench::Get().PendingDebugOutput().QueueLine(line);
}

std::string Output_GetTabText(int tab)
{
    OutputTab *record = Output_Tab(tab);
    std::string joined;
    if (!record)
        return joined;
    for (TextLine *line = record->text.FirstLine(); line && line->Next(); line = line->Next()) {
        if (line != record->text.FirstLine())
            joined += '\n';
        joined.append(line->Data(), line->DataSize());
    }
    return joined;
}

bool Output_JumpToSource(CEditorView *view, std::uint32_t line_idx, bool &highlight)
{
    highlight = false;
    COutputFrame *frame = OpenFrame();
    if (!frame || frame->TabOf(view) != kBuildTab)
        return false;
    highlight = true;
    OutputTab *build = Output_Tab(kBuildTab);
    TextLine *line = build->text.Line(line_idx);
    const LocLink *link = line ? build->links.Find(line->Ident()) : nullptr;
    if (!link || build->links.GetFileName(*link).empty())
        return true;
    const std::string file = build->links.GetFileName(*link);
    CProgDoc *doc = CProgDoc::FindByName(file);
    if (!doc && CProgDoc::OpenByPath(file.c_str(), true))
        doc = CProgDoc::FindByName(file);
    if (!doc)
        return true;
    doc->GoToProgLine(0, 0, false, true);
    for (wxObject *source : doc->GetViews()) {
        auto *editor = dynamic_cast<CEditorView *>(source);
        if (editor && editor->GoToIdent(link->source_ident)) {
            highlight = false;
            break;
        }
    }
    return true;
}
