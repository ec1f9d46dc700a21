/*
 * Drives the debugger windows from a script: the first word of a step picks an action from a
 * table, and the action reads its arguments from the rest of the line. A timer runs one step per
 * tick, which leaves the event loop free to handle the program's own events in between. The
 * actions share the current program and the open breakpoints dialog through two globals, so a
 * script has to open these before the steps that use them. Once the steps run out, the end is
 * reported and the main window closed.
 */
#include "DebugWindowsProbe.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dataview.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>

#include "ProbeSupport.h"
#include "Screenshot.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "debug/Callstack.h"
#include "debug/DebugDispatch.h"
#include "debug/Variables.h"
#include "debug/ui/CBreakpointsDlg.h"
#include "debug/ui/CVariableDoc.h"
#include "debug/ui/CVariableView.h"
#include "editor/EditorViewModel.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/Output.h"
#include "shell/CfgBreakpoints.h"

namespace {

// The pause between two steps, and also the wait before another try when a step is still running.
constexpr int kStepMilliseconds = 200;
constexpr int kDebugTab = 1;

std::string ProbeDirectory()
{
    return Probe_Directory("KESTIDE_DEBUG_PROBE");
}

void Write(const std::string &key, const std::string &value)
{
    Probe_Write(ProbeDirectory(), key, value);
}

// Takes the remainder of the line after leading blanks, so a path with blanks inside stays whole:
// " /a/my file" gives "/a/my file". Nothing left gives an empty string.
std::string Rest(std::istringstream &in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

// Set by the "dialog" step and null again after "closedialog"; "rows", "select", "goto" and
// "remove" need it set.
CBreakpointsDlg *g_dialog = nullptr;
// The program found by the latest "open" step, null when that found none.
CProgDoc *g_doc = nullptr;

std::string CallstackLines()
{
    std::string lines;
    // The length goes along with the data, so the line's text needs no closing zero. Two lines a
    // and b give "a|b".
    for (TextLine *line = Callstack_Text().FirstLine(); line; line = line->Next())
        lines += (lines.empty() ? "" : "|") + std::string(line->Data(), line->DataSize());
    return lines;
}

// name=value per row, '*' after a changed value, [+] or [-] for containers, '.' per level.
std::string VariableRows()
{
    std::string rows;
    for (Variable *var : Variables_Tree().Rows()) {
        // A changed, expanded container "pt" at depth 1 with an empty value gives ".pt=*[-]".
        rows += (rows.empty() ? "" : "|") + std::string(var->Depth(), '.') + var->Name() + "=" +
                var->ValueText() + (var->TestFlag(Variable_CHANGED) ? "*" : "");
        if (var->IsContainer())
            rows += var->TestFlag(Variable_EXPANDED) ? "[-]" : "[+]";
    }
    return rows;
}

std::string DialogRows()
{
    // Joins the first three columns of a row with ';' and the rows with '|'. The dialog must be
    // open.
    CBreakpointList &list = g_dialog->List();
    std::string rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows += (row ? "|" : "") + list.GetItemText(row, 0).utf8_string() + ";" +
                list.GetItemText(row, 1).utf8_string() + ";" +
                list.GetItemText(row, 2).utf8_string();
    return rows;
}

// Counts the marked lines of the open program; -1 means that no program is open, which differs
// from 0 for a program without marks.
int MarkCount()
{
    int marks = 0;
    if (!g_doc)
        return -1;
    for (TextLine *line = g_doc->GetTextObj().FirstLine(); line; line = line->Next())
        marks += line->TestFlag(TextLine_BREAKPOINT) ? 1 : 0;
    return marks;
}

// The line index of the current-statement mark and of the caret in the open program, -1 for
// none.
std::string StoppedAt()
{
    std::uint16_t exec = 0;
    long marked = -1;
    // The mark is found by the program line number stored in each text line, but reported as the
    // line's index in the text. Without a current statement the loop is skipped and -1 stays.
    if (g_doc && g_doc->GetExecLine(exec))
        for (TextLine *line = g_doc->GetTextObj().FirstLine(); line; line = line->Next())
            if (line->prog_line == exec)
                marked = static_cast<long>(line->Index());
    auto *view = g_doc ? dynamic_cast<CEditorView *>(g_doc->GetFirstView()) : nullptr;
    const long caret = view ? static_cast<long>(view->Model().Caret().line) : -1;
    return std::to_string(marked) + " " + std::to_string(caret);
}

void Expand(const std::string &name)
{
    // Acts on each row with exactly this name, whatever its depth, and does nothing while the
    // Variables view is absent. The variable's address serves as the item's id in the control.
    for (Variable *var : Variables_Tree().Rows())
        if (var->Name() == name && CVariableView::Get())
            CVariableView::Get()->Control()->Expand(wxDataViewItem(var));
}

void OpenDialog()
{
    g_dialog = new CBreakpointsDlg(CMainFrame::Get(), wxGetApp().Breakpoints(),
                                   &CProgDoc::RemoveBreakpointAll);
    // Shown without a modal loop, so this step returns and later steps can work on the open
    // dialog.
    g_dialog->Show();
}

// Selects the rows of the files whose names end in the words given.
void SelectRows(std::istringstream &in)
{
    CBreakpointList &list = g_dialog->List();
    std::vector<std::string> names;
    for (std::string name; in >> name;)
        names.push_back(name);
    for (long row = 0; row < list.GetItemCount(); ++row) {
        const std::string &file = list.Row(static_cast<int>(row))->FileName();
        bool chosen = false;
        // Matching by ending means that "b.prg" selects "/x/b.prg" but also "/x/ab.prg".
        for (const std::string &name : names)
            chosen = chosen || file.ends_with(name);
        // Rows that don't match are deselected, so a "select" step without names clears the
        // selection.
        list.SetItemState(row, chosen ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

using Step = std::function<void(std::istringstream &)>;

// The step's word is already read from the stream when an action gets it. A new step only needs an
// entry here.
const std::map<std::string, Step> kSteps = {
    {"step", [](std::istringstream &) { CMainFrame::Get()->Debugger().Step(DebugMode_StepInto); }},
    {"over", [](std::istringstream &) { CMainFrame::Get()->Debugger().Step(DebugMode_StepOver); }},
    {"run", [](std::istringstream &) { CMainFrame::Get()->Debugger().Run(); }},
    {"stop", [](std::istringstream &) { CMainFrame::Get()->Debugger().Stop(); }},
    {"callstack", [](std::istringstream &) { Callstack_Show(true); }},
    {"variables", [](std::istringstream &) { Variables_Show(true); }},
    {"expand", [](std::istringstream &in) { Expand(Rest(in)); }},
    {"report",
     [](std::istringstream &) {
         Write("callstack", CallstackLines());
         Write("variables", VariableRows());
     }},
    {"stopped", [](std::istringstream &) { Write("stopped", StoppedAt()); }},
    {"debugtab",
     [](std::istringstream &) {
         Output_ShowTab(kDebugTab);
         Write("debugtab", Output_GetTabText(kDebugTab));
     }},
    {"front", [](std::istringstream &) { g_doc->GoToProgLine(0, 0, false, true); }},
    // So that closing the IDE at the end asks nothing.
    {"unmodified",
     [](std::istringstream &) {
         // The text object and the document each keep a modified state, so both are cleared.
         g_doc->GetTextObj().ClearFlag(TextObj_MODIFIED);
         g_doc->Modify(false);
     }},
    {"open",
     [](std::istringstream &in) {
         const std::string path = Rest(in);
         CProgDoc::OpenByPath(path.c_str(), false);
         // The document is fetched by name after opening, and the report tells whether one was
         // found.
         g_doc = CProgDoc::FindByName(path);
         Write("opened", g_doc ? "1" : "0");
     }},
    {"filemode",
     [](std::istringstream &in) {
         int mode = 0;
         in >> mode;
         g_doc->SetFileMode(mode);
     }},
    {"compile", [](std::istringstream &) { Write("compiled", g_doc->Compile() ? "1" : "0"); }},
    {"mark",
     [](std::istringstream &in) {
         std::uint32_t line = 0;
         in >> line;
         Write("marked", g_doc && g_doc->ToggleBreakpoint(line) ? "1" : "0");
     }},
    {"bp",
     [](std::istringstream &in) {
         std::string path, name;
         unsigned segment = 0, line = 0;
         in >> path >> segment >> line >> name;
         // The fields are split at blanks, so the path can't contain any; the segment name at the
         // end is optional. Segment and line are cut to 16 bits: 65537 would become 1.
         CfgBreakpoint &entry =
             wxGetApp().Breakpoints().Add(path, std::uint16_t(segment), std::uint16_t(line));
         if (!name.empty())
             entry.SetSegmentName(name);
     }},
    {"dialog", [](std::istringstream &) { OpenDialog(); }},
    {"rows", [](std::istringstream &) { Write("rows", DialogRows()); }},
    {"select", SelectRows},
    {"goto",
     [](std::istringstream &) {
         g_dialog->OnGoTo();
         // Whether the dialog is still shown tells if going to the breakpoint has ended it.
         Write("dialog", g_dialog->IsShown() ? "shown" : "ended");
     }},
    {"remove",
     [](std::istringstream &) {
         // Cleared first, so that the "resend" result below reflects this removal and not an
         // earlier change.
         wxGetApp().Breakpoints().ClearResend();
         g_dialog->OnRemove();
         Write("rows", DialogRows());
         Write("marks", std::to_string(MarkCount()));
         Write("resend", wxGetApp().Breakpoints().NeedsResend() ? "1" : "0");
     }},
    {"closedialog",
     [](std::istringstream &) {
         g_dialog->Destroy();
         // Reset so that "shot" goes back to the main window and the end of the run doesn't
         // destroy the dialog a second time.
         g_dialog = nullptr;
     }},
    {"shot",
     [](std::istringstream &in) {
         wxWindow *window = g_dialog ? static_cast<wxWindow *>(g_dialog) : CMainFrame::Get();
         Screenshot_Save(window, wxString::FromUTF8(ProbeDirectory() + "/" + Rest(in) + ".png"));
     }},
};

// Runs one step after another, each when the one before has ended and the display settled.
class StepRunner : public wxTimer {
public:
    explicit StepRunner(std::vector<std::string> steps) : m_steps(std::move(steps)) {}

    void Notify() override
    {
        // A tick that comes while a step is still running, for instance in an event loop of that
        // step, only starts the timer again. Steps therefore never nest.
        if (m_running) {
            StartOnce(kStepMilliseconds);
            return;
        }
        if (m_next == m_steps.size()) {
            if (g_dialog)
                g_dialog->Destroy();
            // The end is written before the window closes. The close is forced, so it can't be
            // refused, and the timer isn't started again.
            Write("end", "1");
            CMainFrame::Get()->Close(true);
            return;
        }
        // The index moves on before the step runs, so no step is carried out twice.
        std::istringstream line(m_steps[m_next++]);
        std::string word;
        line >> word;
        m_running = true;
        if (const auto step = kSteps.find(word); step != kSteps.end())
            step->second(line);
        else
            Write("unknown", word);
        m_running = false;
        // Started only after the step has returned: one that takes three seconds is still followed
        // by the full 200 milliseconds.
        StartOnce(kStepMilliseconds);
    }

private:
    std::vector<std::string> m_steps;
    std::size_t m_next = 0;
    bool m_running = false;
};

}  // namespace

bool DebugWindowsProbe_Arm(CMainFrame *frame)
{
    // An empty directory name means the probe is off; nothing has been created by then.
    const std::string dir = ProbeDirectory();
    if (dir.empty())
        return false;
    Probe_EnablePng();
    auto *runner = new StepRunner(Probe_ReadSteps(dir));
    Probe_StartWithFrame(*frame, runner, kStepMilliseconds);
    return true;
}
