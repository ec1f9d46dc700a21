/*
 * Has a plug-in open a document and, after a pause for painting, runs the browse scenario on the
 * same directory. The work is posted to the event loop in two parts: a first call reads the
 * plug-in's name and opens the document, then a one-shot timer runs the scenario. The state report
 * is held from the start, so both the early return and the timer's handler have to release it.
 */
#include "DlgEditProbe.h"

#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>

<<<<<<< HEAD
#include "BrowseProbe.h"
=======
#include "DlgViewProbe.h"
#include "Screenshot.h"
>>>>>>> wip/fE1
#include "StateReport.h"
#include "app/ui/CMainFrame.h"
#include "dialog/DlgFileLayer.h"
#include "shell/PluginID.h"

namespace {

constexpr int kPaintMilliseconds = 300;

<<<<<<< HEAD
=======
void Report(const std::string &dir)
{
    DlgViewProbe_Run(dir);
    std::ofstream out(dir + "/frames.txt");
    for (wxDocument *doc : DlgEdit_GetTemplate()->GetDocumentManager()->GetDocumentsVector()) {
        for (wxView *view : doc->GetViewsVector()) {
            if (dynamic_cast<CDlgEditView *>(view) && view->GetFrame())
                out << "frame=" << view->GetFrame()->GetLabel().utf8_string() << '\n';
        }
    }
    out << "clipformat=" << CDlgEditDoc::LocalClipFormat().GetId().utf8_string() << '\n';
    CMainFrame *frame = CMainFrame::Get();
    frame->Raise();
    frame->Update();
    Screenshot_Write(frame, wxString::FromUTF8(dir + "/dialog.png"));
}

>>>>>>> wip/fE1
}  // namespace

void DlgEditProbe_Arm()
{
    wxString value;
    if (!wxGetEnv("KESTIDE_DLGEDIT_PROBE", &value) || value.empty())
        return;
    const std::string dir = value.utf8_string();
    // The state report waits for this one: its ending must not meet the probe half-way.
    StateReport_Hold(true);
    // The directory is captured by value, since this function has returned by the time the call
    // runs.
    wxTheApp->CallAfter([dir] {
        // Until the file layer has its local half, no local file reads: the report says so.
        std::string ident;
        if (!DlgFileLayer_Read(dir + "/plugin.txt", ident, CMainFrame::Get())) {
            std::ofstream(dir + "/opened.txt") << "nolayer\n";
            StateReport_Hold(false);
            return;
        }
        // Cuts blanks and line ends after the name: "abc \n" becomes "abc". If nothing else is
        // there, the search gives npos, npos + 1 is 0, and the whole string is erased.
        ident.erase(ident.find_last_not_of(" \n") + 1);
        PluginID *plugin = PluginID::Find(ident.c_str());
        std::ofstream(dir + "/opened.txt")
            << (plugin && plugin->OpenDocument(nullptr, nullptr) ? "yes" : "no") << '\n';
        // On the heap because it has to outlive this call.
        auto *timer = new wxTimer;
        timer->Bind(wxEVT_TIMER, [dir, timer](wxTimerEvent &) {
            BrowseProbe_RunDialog(dir);
            StateReport_Hold(false);
            // Deletion is posted, as the timer and the handler it owns are still in use here.
            wxTheApp->CallAfter([timer] { delete timer; });
        });
        timer->StartOnce(kPaintMilliseconds);
    });
}
