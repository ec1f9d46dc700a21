/*
 * Opens explorer windows from one shared document template and runs Save As as a call that blocks
 * until its window is finished. A new explorer learns its purpose from a one-shot request, which
 * NewExplorer puts in place before the document is created and empties afterwards. The windows are
 * not listed here: counts, menu numbers and activation all ask the document manager for the
 * documents of that template. Save As pumps a nested event loop, and g_runningSaveAs keeps a
 * second one from starting while that loop is on the stack.
 */
#include "explore/ui/Explore.h"
#include "shell/ui/Workbench.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/menu.h>

#include "editor/ui/CEditorDoc.h"
#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/FileCombos.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "shell/CfgExplore.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/SessionEnding.h"

namespace {

// Null until the first explorer is wanted; ExploreDocs then simply finds no windows.
wxDocTemplate *g_template = nullptr;
ExploreSaveAsRequest g_request;
// Set only while RunSaveAsLoop runs, so a non-null value means a caller further up the stack still
// waits for the result.
CExploreDoc *g_runningSaveAs = nullptr;

// Quiets general failures while the explorer goes to a remembered directory.
class QuietScope {
public:
    QuietScope() { Diag_SetQuiet(true); }
    ~QuietScope() { Diag_SetQuiet(false); }
};

// The manager's order gives each window its number, so an index from the menu fits
// Explore_ActivateWindow only as long as no window opens or closes in between.
std::vector<CExploreDoc *> ExploreDocs()
{
    std::vector<CExploreDoc *> docs;
    if (g_template)
        for (wxDocument *doc : g_template->GetDocumentManager()->GetDocumentsVector())
            if (doc->GetDocumentTemplate() == g_template)
                docs.push_back(static_cast<CExploreDoc *>(doc));
    return docs;
}

CExploreDoc *NewExplorer(const ExploreSaveAsRequest &request)
{
    Explore_InitTemplate();
    // The request has to be in place before CreateDocument, as the document and view are built
    // inside that call and have no other argument to learn the mode from.
    g_request = request;
    wxDocument *doc = g_template->CreateDocument(wxEmptyString, wxDOC_NEW);
    g_request = {};
    // CreateDocument makes the document and its view but does not initialise a new document, so
    // that is done here. Deleting the last view also deletes the document, so doc must not be used
    // after a failure.
    if (doc && !doc->OnNewDocument()) {
        doc->DeleteAllViews();
        return nullptr;
    }
    return static_cast<CExploreDoc *>(doc);
}

// The main window is going away or the session ends: the Save As gives up.
bool AppQuitting()
{
    wxWindow *main = Workbench::Get().MainFrame();
    return !main || main->IsBeingDeleted() || Session_Ending();
}

// Pumps the application's events until the done flag changes or the application quits.
bool RunSaveAsLoop(const bool &done, CExploreDoc *doc)
{
    // Either change of the flag ends the loop. It is held by reference because the explorer
    // changes it from inside a dispatched event.
    const bool start = done;
    wxGUIEventLoop loop;
    // Makes the nested loop the active one and puts the former loop back on every way out.
    wxEventLoopActivator active(&loop);
    while (done == start) {
        // Tested on each round, and a round waits at most 100 ms for an event, so a session that
        // ends without sending one is still noticed soon.
        if (AppQuitting()) {
            if (CExploreFrame *frame = doc->GetFrame())
                frame->Close(true);
            return false;
        }
        if (loop.Pending())
            loop.Dispatch();
        else if (!wxTheApp->ProcessIdle())
            loop.DispatchTimeout(100);
    }
    return true;
}

}  // namespace

ExploreSaveAsRequest Explore_TakeRequest()
{
    // Reading empties the slot, so a request can be taken once only.
    return std::exchange(g_request, {});
}

void Explore_InitTemplate()
{
    // May be called repeatedly. The first call needs the Workbench's program template, whose
    // document manager the explorers share.
    if (g_template)
        return;
    g_template = new wxDocTemplate(
        Workbench::Get().ProgramTemplate()->GetDocumentManager(), "Explore", "", "", "", "Explore",
        "Explore View", wxCLASSINFO(CExploreDoc), wxCLASSINFO(CExploreView), wxTEMPLATE_INVISIBLE);
}

void Explore_Open()
{
    CExploreDoc *doc = NewExplorer({ExploreMode_Open, nullptr, false});
    if (!doc)
        return;
    CExploreFrame *frame = doc->GetFrame();
    frame->GetDriveView()->ShowMyComputer();
    if (const std::string &directory = Workbench::Get().ExploreSettings().OpenDirectory();
        !directory.empty()) {
        // A remembered directory may be gone by now; the explorer then opens without a message
        // about it.
        QuietScope quiet;
        frame->GetDriveView()->SelectPath(directory, false);
    }
    frame->ShowExplorer();
}

// Returns only when the explorer has finished or the application quits. Events are still handled
// meanwhile, so other windows can run code, including another call of this function.
bool Explore_SaveAs(CEditorDoc *doc, const std::string &path, const PluginDesc *plugin,
                    int file_type)
{
    KS_ASSERT(doc);
    if (g_runningSaveAs) {
        MsgBox_Show("You have already opened a \"Save As\" window.\n"
                    "Please close it first before trying another \"Save As\".",
                    "Save As", MsgBox_Ok | MsgBox_IconWarning);
        return false;
    }
    // The combo box takes these values in its constructor, so they must be set before NewExplorer
    // builds the window.
    CFileSaveAsCB::HandOver(plugin, file_type);
    CExploreDoc *explore = NewExplorer({ExploreMode_SaveAs, doc, plugin != nullptr});
    CFileSaveAsCB::HandOver(nullptr, 0);  // not left for a later explorer when none took it
    if (!explore)
        return false;
    // The explorer writes to these two locals through pointers: done ends the loop below, and
    // saved is read after it.
    bool saved = false;
    bool done = false;
    explore->SetResultSlots(&saved, &done);
    CExploreFrame *frame = explore->GetFrame();
    frame->GetDriveView()->ShowMyComputer();
    {
        QuietScope quiet;
        // An untitled document has no directory yet: it starts in the save directory.
        std::string directory = DIR_GetDirPart(path);
        if (directory.empty())
            directory = Workbench::Get().ExploreSettings().GetSaveDirectory();
        // A path without '/' is the name itself, so "Untitled" is kept whole while "/home/a/x.c"
        // gives "x.c". The name is selected only if its directory could be.
        const std::string name = path.find('/') == std::string::npos ? path : DIR_GetNamePart(path);
        if (frame->GetDriveView()->SelectPath(directory, false))
            frame->GetFileView()->SelectName(name);
    }
    frame->ShowExplorer();
    g_runningSaveAs = explore;
    const bool ended = RunSaveAsLoop(done, explore);
    g_runningSaveAs = nullptr;
    // Closing the explorer without saving ends the loop with saved false; quitting gives false
    // whatever saved holds.
    return ended && saved;
}

bool Explore_CloseSaveAs()
{
    if (!g_runningSaveAs)
        return true;
    // The close is not forced. Even if the frame closes at once the answer is false, because the
    // waiting Save As call must still return first.
    if (CExploreFrame *frame = g_runningSaveAs->GetFrame())
        frame->Close();
    return false;
}

void Explore_WindowMenu(wxWindow *parent)
{
    const std::vector<CExploreDoc *> docs = ExploreDocs();
    if (docs.empty()) {
        Explore_Open();
        return;
    }
    wxMenu menu;
    menu.Append(ID_EXPLORE_NEW, "&Open New Explore Window");
    menu.AppendSeparator();
    // Ids count from 0 and labels from 1, so the first window has ID_EXPLORE_WINDOW_FIRST and the
    // key "1". Windows past the eighth get no entry.
    for (std::size_t i = 0; i < docs.size() && i < Explore_MaxWindows; ++i)
        menu.Append(ID_EXPLORE_WINDOW_FIRST + static_cast<int>(i),
                    wxString::Format("&%d ", static_cast<int>(i + 1)) + docs[i]->GetTitle());
    wxWindow *owner = wxGetTopLevelParent(parent);
    wxPoint at = owner->ScreenToClient(wxGetMousePosition());
    // With the pointer outside the window, as when the command came from the keyboard, the menu
    // opens in the middle.
    if (!owner->GetClientRect().Contains(at))
        at = wxPoint(owner->GetClientSize().x / 2, owner->GetClientSize().y / 2);
    owner->PopupMenu(&menu, at);
}

void Explore_ActivateWindow(int n)
{
    const std::vector<CExploreDoc *> docs = ExploreDocs();
    // A number that no longer has a window is ignored.
    if (n < 0 || n >= static_cast<int>(docs.size()))
        return;
    if (CExploreFrame *frame = docs[static_cast<std::size_t>(n)]->GetFrame()) {
        frame->Restore();
        frame->Activate();
    }
}

// A running Save As explorer is counted too, as it comes from the same template.
int Explore_CountWindows()
{
    return static_cast<int>(ExploreDocs().size());
}

// The search starts at the pane itself. A pane outside an explorer is a program error rather than
// a null result, so callers use the frame without a test.
CExploreFrame *Explore_GetFrame(wxWindow *pane)
{
    KS_ASSERT(pane);
    for (wxWindow *at = pane; at; at = at->GetParent())
        if (auto *frame = dynamic_cast<CExploreFrame *>(at))
            return frame;
    Sys_AssertFailed("pWnd", __FILE__, __LINE__);
}
