/*
 * Reports the main frame's state after start-up into the directory named by KESTIDE_STATE_REPORT,
 * as key=value lines and a screenshot, then closes the program. StateReport_CaptureBoxes installs
 * a sink that answers message boxes without showing them, and it must run before the boxes it is
 * to record. StateReport_Arm starts a timer whose handler writes the report, recorded boxes
 * included. Without the variable neither does anything.
 */
#include "shell/ui/StateReport.h"

#include <csignal>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "platform/MsgBox.h"
#include "platform/SysUtil.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/MainToolBars.h"

namespace {

constexpr int kSettleMilliseconds = 800;

class RecordingSink final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        // The default answer is returned at once, so no box waits for a user.
        const int result = MsgBox_DefaultResult(box.style);
        std::string line = box.caption + "|" + std::to_string(result) + "|" + box.text;
        // Keeps each box on one line of the report: caption "A", result 1 and text "x\ny" become
        // "A|1|x y".
        for (char &c : line)
            if (c == '\n')
                c = ' ';
        // ShowForThread runs Show on the calling thread, so several threads may add lines.
        std::lock_guard guard(m_mutex);
        m_lines.push_back(std::move(line));
        return result;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }

    // Returns a copy, which the caller can read without holding the lock.
    std::vector<std::string> Lines()
    {
        std::lock_guard guard(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

RecordingSink g_boxes;

wxString ReportDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_STATE_REPORT", &dir) ? dir : wxString();
}

void WriteState(CMainFrame *frame, const wxString &dir, bool splash_shown)
{
    std::ofstream out((dir + "/state.txt").fn_str());
    out << "title=" << frame->GetTitle().utf8_str() << '\n';
    out << "icons=" << frame->GetIcons().GetIconCount() << '\n';
    const char *bin = Sys_GetBinDir();
    out << "bindir=" << (bin ? bin : "(none)") << '\n';
    out << "splash=" << (splash_shown ? "shown" : "none") << '\n';
    for (const ToolBarDef &def : kMainToolBars)
        out << "pane." << def.title << '=' << (frame->IsPaneShown(def.title) ? "shown" : "hidden")
            << '\n';
    out << "pane.Browse=" << (frame->IsPaneShown("Browse") ? "shown" : "hidden") << '\n';
    const wxAuiPaneInfo &browse = frame->Panes().GetPane("Browse");
    // Relies on a pane named Browse: for an unknown name GetPane returns an invalid pane without a
    // window.
    const wxSize browse_size = browse.window->GetSize();
    out << "browse=" << (browse.IsFloating() ? "floating " : "docked ") << browse_size.x << 'x'
        << browse_size.y << '\n';
    for (wxDocument *doc : frame->GetDocumentManager()->GetDocumentsVector())
        out << "document=" << doc->GetFilename().utf8_str() << '\n';
    // The recent-file items as drawn, before any update pass.
    wxMenuBar *menus = frame->GetMenuBar();
    // Taken by position, so the File menu has to stay first in the menu bar.
    wxMenu *file = menus->GetMenu(0);
    for (int id = ID_RECENT_FIRST; id <= ID_RECENT_LAST; ++id)
        if (wxMenuItem *item = file->FindChildItem(id))
            out << "recent=" << item->GetItemLabel().utf8_str()
                << (item->IsEnabled() ? "" : " (disabled)") << '\n';
    // Has to stay below the recent-file loop, because the update can change the items' enabled
    // state.
    menus->UpdateMenus();  // as when the user opens the menus
    out << "remove_breakpoints="
        << (menus->IsEnabled(ID_DEBUG_REMOVE_BREAKPOINTS) ? "enabled" : "disabled") << '\n';
    for (const std::string &line : g_boxes.Lines())
        out << "box=" << line << '\n';
}

}  // namespace

void StateReport_Screenshot(CMainFrame *frame, const std::string &file)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxRect rect = frame->GetScreenRect();
    wxBitmap shot(rect.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
}

void StateReport_CaptureBoxes()
{
    if (!ReportDirectory().empty())
        MsgBox_SetSink(&g_boxes);
}

void StateReport_Arm(CMainFrame *frame, bool splash_shown)
{
    const wxString dir = ReportDirectory();
    if (dir.empty())
        return;
    auto *timer = new wxTimer;
    // Captures by value, since StateReport_Arm has returned by the time this runs; the frame must
    // still exist then.
    timer->Bind(wxEVT_TIMER, [=](wxTimerEvent &) {
        // A file of this name asks for the Browse pane to be floated; the pane manager applies the
        // change only on Update.
        if (wxFileExists(dir + "/float-browse")) {
            frame->Panes().GetPane("Browse").Float();
            frame->Panes().Update();
        }
        // The screenshot copies the screen, so a window lying over the frame would be in the
        // picture.
        frame->Raise();
        frame->Update();
        WriteState(frame, dir, splash_shown);
        StateReport_Screenshot(frame, (dir + "/mainframe.png").utf8_string());
        // A test may ask for the ending a SIGTERM brings instead of the user's close.
        if (wxFileExists(dir + "/close-by-sigterm"))
            std::raise(SIGTERM);
        else
            frame->Close();
        // Deleting the timer inside its own handler would destroy the running lambda, so it is put
        // off.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(kSettleMilliseconds);
}
