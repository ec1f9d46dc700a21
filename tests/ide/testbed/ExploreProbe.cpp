/*
 * Runs a scripted list of steps against the explorer windows and logs what they show as key=value
 * lines. ExploreProbe_Arm installs the message box sink and starts a StepRunner; each of its ticks
 * takes one line, looks its first word up in kSteps and hands that step the rest. Steps find their
 * target afresh through Current(). A Save As step blocks in its own event loop while the timer
 * keeps ticking, so the steps after it can operate that explorer; g_saveAsDoc and m_running
 * together decide when this is allowed. After the last step the main frame is closed by force.
 */
#include "ExploreProbe.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "ProbeSupport.h"
#include "Screenshot.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CProgDoc.h"
#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/Explore.h"
#include "explore/ui/FileCombos.h"
#include "platform/MsgBox.h"
#include "shell/PluginID.h"

namespace {

// Both the pause between two steps, in which the display settles, and the interval at which a
// blocked runner looks again.
constexpr int kStepMilliseconds = 150;

std::string ProbeDirectory()
{
    return Probe_Directory("KESTIDE_EXPLORE_PROBE");
}

void Write(const std::string &key, const std::string &value)
{
    Probe_Write(ProbeDirectory(), key, value);
}

// Records every box and answers with the next queued answer, else with the default button.
class ProbeBoxes final : public MsgBoxSink {
public:
    // Returns at once without showing anything. With an empty queue a Yes/No box gets Yes, or No
    // when its style makes the second button the default; other button sets get OK.
    int Show(const MsgBoxRequest &box) override
    {
        Write("box", box.caption + "|" + box.text);
        if (!answers.empty()) {
            const int answer = answers.front();
            // Each queued answer serves one box, in the order in which the steps gave them.
            answers.pop_front();
            return answer;
        }
        const long buttons = box.style & MsgBox_ButtonMask;
        if (buttons == MsgBox_YesNo)
            return box.style & MsgBox_DefButton2 ? MsgBox_IdNo : MsgBox_IdYes;
        return MsgBox_IdOk;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }

    std::deque<int> answers;
};

// Lives as long as the program because the message box code keeps using it as its sink; the
// "answer" step fills its queue.
ProbeBoxes g_boxes;

// The explorer made last (the Save As one while it runs).
CExploreFrame *Current()
{
    // The loop runs on after a match, so the last explorer in the document list wins. Null when
    // none is open; StepRunner::Run checks for that before any step that relies on a window.
    CExploreFrame *last = nullptr;
    for (wxDocument *doc : wxGetApp().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *explore = dynamic_cast<CExploreDoc *>(doc))
            last = explore->GetFrame();
    return last;
}

std::string Rest(std::istringstream &in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

// Names are split at white space, so a name with a space cannot be given here. Rows are added to
// the selection without clearing it first, and a name that matches no row is passed over.
void SelectRows(const std::string &names)
{
    CFileView *list = Current()->GetFileView();
    std::istringstream words(names);
    std::string name;
    while (words >> name)
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row).utf8_string() == name)
                list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

std::string DocumentNames()
{
    std::string names;
    for (wxDocument *doc : wxGetApp().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *editor = dynamic_cast<CEditorDoc *>(doc))
            names += (names.empty() ? "" : ",") + editor->GetTitle().utf8_string();
    return names;
}

std::string Rows()
{
    CFileView *list = Current()->GetFileView();
    std::string rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
        rows += (row ? "," : "") + list->GetItemText(row).utf8_string();
    return rows;
}

// The document whose Save As is running, null otherwise. RunSaveAs sets and clears it;
// SaveAsWaiting reads it on the timer ticks in between.
CEditorDoc *g_saveAsDoc = nullptr;

// Looks only at the very last document: null when the list is empty or ends with some other kind.
// LastProgDoc, by contrast, finds the last program document even when others follow it.
CEditorDoc *LastEditorDoc()
{
    const wxDocVector docs =
        wxGetApp().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector();
    return docs.empty() ? nullptr : dynamic_cast<CEditorDoc *>(docs.back());
}

CProgDoc *LastProgDoc()
{
    CProgDoc *last = nullptr;
    for (wxDocument *open :
         wxGetApp().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(open))
            last = prog;
    return last;
}

// The Save As explorer waits in its loop once it has disabled its document's window.
bool SaveAsWaiting()
{
    if (!g_saveAsDoc)
        return false;
    // A document without a view or frame counts as not waiting, which holds the next step back.
    wxView *view = g_saveAsDoc->GetFirstView();
    return view && view->GetFrame() && !view->GetFrame()->IsEnabled();
}

// Runs the document's Save As through the explorer; the next steps run while it waits.
void RunSaveAs(CEditorDoc *doc, const std::function<bool()> &save)
{
    // A Save As started while another one waits leaves the outer document in place, and the check
    // after the save lets only the outer call clear it.
    if (!g_saveAsDoc)
        g_saveAsDoc = doc;
    // Without a document the save is never called, so the callers may pass a lambda that uses doc
    // unchecked; the step then reports 0.
    const bool saved = doc && save();
    // Its frames are enabled again only once the explorer's frame is gone, after this.
    if (g_saveAsDoc == doc)
        g_saveAsDoc = nullptr;
    // Written after the save has returned, so the lines of steps that ran meanwhile stand before
    // this one in out.txt.
    Write("saveas", saved ? "1" : "0");
}

// Saves a new program document through a Save As explorer: one that starts at the path, or,
// without a path, the one the document's own Save As opens.
void SaveAs(const std::string &path)
{
    CProgDoc::OpenByPath(nullptr, false);
    CProgDoc *doc = LastProgDoc();
    RunSaveAs(doc,
              [&] { return path.empty() ? doc->SaveAs() : Explore_SaveAs(doc, path, nullptr, 0); });
}

// Saves a new dialog document of the plug-in through its own Save As.
void DialogSaveAs(const std::string &ident)
{
    PluginID *plugin = PluginID::Find(ident.c_str());
    // An unknown identifier or a document that fails to open gives null here, which RunSaveAs
    // reports as saveas=0.
    CEditorDoc *doc = plugin && plugin->OpenDocument(nullptr, nullptr) ? LastEditorDoc() : nullptr;
    RunSaveAs(doc, [doc] { return doc->SaveAs(); });
}

// The last program document's title, file mode and read-only state.
void DocState()
{
    CProgDoc *doc = LastProgDoc();
    if (!doc)
        return;
    Write("doc", doc->GetTitle().utf8_string() + " " + std::to_string(doc->GetFileMode()) + " " +
                     (doc->GetTextObj().TestFlag(TextObj_READONLY) ? "1" : "0"));
}

void CheckReadOnly(bool checked)
{
    CFileReadOnlyBN *box = Current()->TopBar()->ReadOnly();
    // SetValue sends no event, so the click's event is built by hand below, with the new state in
    // its int as a real one has.
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->ProcessWindowEvent(event);
}

// The explorer's panes by the names the steps use.
wxWindow *Pane(const std::string &name)
{
    CExploreFrame *frame = Current();
    if (name == "tree")
        return frame->GetDriveView();
    if (name == "list")
        return frame->GetFileView();
    // Null for an unknown name, which turns the "focus" step into one that does nothing.
    return name == "name" ? frame->BottomBar()->GetWndFileName() : nullptr;
}

std::string FocusedPane()
{
    // Null when no window of the program has the focus; the test in the loop then keeps it from
    // matching a missing pane, and the result is "other".
    const wxWindow *focus = wxWindow::FindFocus();
    for (const char *name : {"tree", "list", "name"})
        if (focus && focus == Pane(name))
            return name;
    return "other";
}

// A key pressed in the explorer, as the frame sees it before its panes.
void PressKey(const std::string &name)
{
    const std::map<std::string, int> codes = {
        {"tab", WXK_TAB}, {"enter", WXK_RETURN}, {"escape", WXK_ESCAPE}};
    const auto code = codes.find(name);
    // Keys outside the table are ignored without a line in the report.
    if (code == codes.end())
        return;
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code->second;
    key.SetEventObject(Current());
    Current()->ProcessWindowEvent(key);
}

using Step = std::function<void(std::istringstream &)>;

// A step that reads one number and hands it on.
Step NumberStep(std::function<void(int)> act)
{
    return [act = std::move(act)](std::istringstream &in) {
        // Stays 0 when the line holds no number, so "openas" alone selects row 0.
        int number = 0;
        in >> number;
        act(number);
    };
}
// A step that uses Current() unchecked must stay out of kNoExplorerSteps, since only then does Run
// make sure that a window exists. A step listed there has to cope with null itself, as "report"
// does.
const std::map<std::string, Step> kSteps = {
    {"open", [](std::istringstream &) { Explore_Open(); }},
    {"saveas", [](std::istringstream &in) { SaveAs(Rest(in)); }},
    {"dlgsaveas", [](std::istringstream &in) { DialogSaveAs(Rest(in)); }},
    {"select", [](std::istringstream &in) { SelectRows(Rest(in)); }},
    {"type",
     [](std::istringstream &in) {
         Current()->BottomBar()->GetWndFileName()->SetValue(wxString::FromUTF8(Rest(in)));
     }},
    {"ok", [](std::istringstream &) { Current()->GetExploreDoc()->DocAction(); }},
    {"cancel", [](std::istringstream &) { Current()->Close(); }},
    {"answer",
     [](std::istringstream &in) {
         // The number is handed to the box's caller as the pressed button's id. The step has to
         // stand before the one that raises the box, because Show never waits for an answer.
         int answer = 0;
         in >> answer;
         g_boxes.answers.push_back(answer);
     }},
    {"report",
     [](std::istringstream &) {
         CExploreFrame *frame = Current();
         // Written even when no explorer is open, so that a test can see that the last one has
         // gone.
         Write("explorers", std::to_string(Explore_CountWindows()));
         if (!frame)
             return;
         Write("title", frame->GetExploreDoc()->GetTitle().utf8_string());
         Write("names", frame->BottomBar()->GetWndFileName()->GetValue().utf8_string());
         Write("rows", Rows());
         Write("report-view", frame->GetFileView()->InReportView() ? "1" : "0");
         // Null when the top bar has no Save As box; the line is then left out of the report.
         if (CFileSaveAsCB *save_as = frame->TopBar()->SaveAs())
             Write("saveas-rows", wxJoin(save_as->GetStrings(), ',').utf8_string());
     }},
    {"docs", [](std::istringstream &) { Write("docs", DocumentNames()); }},
    {"focus",
     [](std::istringstream &in) {
         if (wxWindow *pane = Pane(Rest(in)))
             pane->SetFocus();
     }},
    {"focused", [](std::istringstream &) { Write("focused", FocusedPane()); }},
    {"key", [](std::istringstream &in) { PressKey(Rest(in)); }},
    {"doc", [](std::istringstream &) { DocState(); }},
    {"openas", NumberStep([](int row) { Current()->TopBar()->OpenAs()->SetSelection(row); })},
    {"readonly",
     [](std::istringstream &in) {
         int checked = 0;
         in >> checked;
         CheckReadOnly(checked != 0);
     }},
    {"shot",
     [](std::istringstream &in) {
         Screenshot_Save(CMainFrame::Get(),
                         wxString::FromUTF8(ProbeDirectory() + "/" + Rest(in) + ".png"));
     }},
    {"closemain",
     [](std::istringstream &) { Write("mainclosed", CMainFrame::Get()->Close() ? "1" : "0"); }},
};

// The steps that need no explorer window.
const std::set<std::string> kNoExplorerSteps = {"open", "saveas", "dlgsaveas", "answer",   "report",
                                                "docs", "doc",    "shot",      "closemain"};

// Runs one step after another, each when the display has settled and the step before has
// ended. Only a Save As that waits in its own event loop lets the following steps run.
class StepRunner : public wxTimer {
public:
    explicit StepRunner(std::vector<std::string> steps) : m_steps(std::move(steps)) {}

    void Notify() override
    {
        // Normally no step may be running, but one may while a Save As waits. Its step makes
        // m_running 1: until the document's window is disabled the limit is 0 and the tick only
        // tries again; afterwards 1 > 1 is false and the next step runs inside it.
        if (m_running > (SaveAsWaiting() ? 1 : 0)) {
            StartOnce(kStepMilliseconds);
            return;
        }
        // The timer is not started again here, so "end" is the runner's last line. Close(true)
        // keeps the close handlers from vetoing.
        if (m_next == m_steps.size()) {
            Write("end", "1");
            CMainFrame::Get()->Close(true);
            return;
        }
        // m_next moves on before the step runs, or a tick inside a waiting Save As would take the
        // same line again.
        std::istringstream line(m_steps[m_next++]);
        std::string word;
        line >> word;
        // These steps return only when their explorer is gone, so the timer must be started
        // beforehand for ticks to arrive in their loop. Other steps start it after they end.
        if (word == "saveas" || word == "dlgsaveas")
            StartOnce(kStepMilliseconds);
        ++m_running;
        Run(word, line);
        --m_running;
        // Ticks inside a Save As may have started the timer already; starting it again would only
        // push the next step back.
        if (!IsRunning())
            StartOnce(kStepMilliseconds);
    }

private:
    // A word that is unknown or lacks its explorer is logged and skipped, and the script goes on.
    static void Run(const std::string &word, std::istringstream &line)
    {
        if (const auto step = kSteps.find(word); step == kSteps.end())
            Write("unknown", word);
        else if (!Current() && !kNoExplorerSteps.contains(word))
            Write("no-explorer", word);
        else
            step->second(line);
    }

    std::vector<std::string> m_steps;
    // Index of the next line to run; equal to the size once all have been started.
    std::size_t m_next = 0;
    // Depth of steps on the call stack: 0 between steps, 1 in a step, 2 in a step that runs while
    // a Save As waits.
    int m_running = 0;
};

}  // namespace

bool ExploreProbe_Arm(CMainFrame *frame)
{
    const std::string dir = ProbeDirectory();
    if (dir.empty())
        return false;
    Probe_EnablePng();
    // Comes before the first step, since a real message box would wait for a user.
    MsgBox_SetSink(&g_boxes);
    // On the heap because it has to go on ticking after this function has returned.
    auto *runner = new StepRunner(Probe_ReadSteps(dir));
    Probe_StartWithFrame(*frame, runner, kStepMilliseconds);
    return true;
}
