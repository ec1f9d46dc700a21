#include "shell/ui/StateReport.h"

#include <fstream>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/MainToolBars.h"

namespace {

constexpr int kSettleMilliseconds = 800;

void WriteState(CMainFrame *frame, const wxString &dir, bool splash_shown)
{
    std::ofstream out((dir + "/state.txt").fn_str());
    out << "title=" << frame->GetTitle().utf8_str() << '\n';
    out << "splash=" << (splash_shown ? "shown" : "none") << '\n';
    for (const ToolBarDef &def : kMainToolBars)
        out << "pane." << def.title << '=' << (frame->IsPaneShown(def.title) ? "shown" : "hidden")
            << '\n';
    out << "pane.Browse=" << (frame->IsPaneShown("Browse") ? "shown" : "hidden") << '\n';
    for (wxDocument *doc : frame->GetDocumentManager()->GetDocumentsVector())
        out << "document=" << doc->GetFilename().utf8_str() << '\n';
    frame->GetMenuBar()->UpdateMenus();  // as when the user opens the menus
    wxMenu *file = frame->GetMenuBar()->GetMenu(0);
    for (int id = ID_RECENT_FIRST; id <= ID_RECENT_LAST; ++id)
        if (wxMenuItem *item = file->FindChildItem(id))
            out << "recent=" << item->GetItemLabel().utf8_str()
                << (item->IsEnabled() ? "" : " (disabled)") << '\n';
}

void WriteScreenshot(CMainFrame *frame, const wxString &dir)
{
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(dir + "/mainframe.png", wxBITMAP_TYPE_PNG);
}

}  // namespace

void StateReport_Arm(CMainFrame *frame, bool splash_shown)
{
    wxString dir;
    if (!wxGetEnv("KESTIDE_STATE_REPORT", &dir) || dir.empty())
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [=](wxTimerEvent &) {
        frame->Raise();
        frame->Update();
        WriteState(frame, dir, splash_shown);
        WriteScreenshot(frame, dir);
        frame->Close();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(kSettleMilliseconds);
}
