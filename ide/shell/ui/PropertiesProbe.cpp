/*
 * Walks through the properties sheet unattended when KESTIDE_PROPS_PROBE names a directory,
 * leaving screenshots and a log there. PropertiesProbe_Arm queues two openings of the sheet, and
 * PropertiesProbe_OnSheetShown handles each: the first visits the pages by timer, the second only
 * logs the selected page and closes. The log thus tells which page the sheet reopens on.
 */
#include "shell/ui/PropertiesProbe.h"

#include "shell/PropPages.h"
#include "shell/ui/CAppPropertySheet.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Screenshot.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <fstream>

namespace {

// The display draws a newly selected page a little later; the screenshot waits for it.
constexpr int kPageSettleMilliseconds = 300;

wxString ProbeDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_PROPS_PROBE", &dir) ? dir : wxString();
}

wxString Caption(CAppPropertySheet *sheet, size_t index)
{
    return sheet->GetBookCtrl()->GetPageText(index);
}

wxString PagesFile(const wxString &dir)
{
    return dir + "/pages.txt";
}

// Shows the page, and once the display has drawn it writes its screenshot and goes on with
// the next; after the last it leaves the sheet on its Colors page.
void ShowPage(CAppPropertySheet *sheet, size_t index)
{
    wxBookCtrlBase *book = sheet->GetBookCtrl();
    // The index one past the last page ends the walk: with 9 pages, 0 to 8 are shown and 9 closes
    // the sheet.
    if (index == book->GetPageCount()) {
        if (CAppPropertyPage *colors = sheet->FindPage(AppPropPage_Colors))
            book->SetSelection(book->FindPage(colors));
        sheet->EndModal(wxID_CANCEL);
        return;
    }
    book->SetSelection(index);
    // On the heap because ShowPage returns before the timer fires.
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [sheet, index, timer](wxTimerEvent &) {
        const wxString dir = ProbeDirectory();
        std::ofstream(PagesFile(dir).fn_str(), std::ios::app)
            << "run1.page=" << Caption(sheet, index).utf8_str() << '\n';
        Screenshot_Save(
            sheet, wxString::Format("%s/page-%02zu-%s.png", dir, index, Caption(sheet, index)));
        // The timer is still running its own handler here, so its deletion waits until the handler
        // has returned.
        wxTheApp->CallAfter([timer] { delete timer; });
        ShowPage(sheet, index + 1);
    });
    timer->StartOnce(kPageSettleMilliseconds);
}

}  // namespace

bool PropertiesProbe_Arm(CMainFrame *frame)
{
    if (ProbeDirectory().empty())
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    frame->CallAfter([frame] {
        wxCommandEvent open(wxEVT_MENU, ID_APP_PROPERTIES);
        // Returns only when the modal sheet has closed, so the second opening starts after the
        // first walk is over.
        frame->ProcessWindowEvent(open);
        frame->ProcessWindowEvent(open);
        Screenshot_Save(frame, ProbeDirectory() + "/help-tab.png");
        frame->Close();
    });
    return true;
}

void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet)
{
    const wxString dir = ProbeDirectory();
    if (dir.empty())
        return;
    // Counts openings for the life of the process.
    static int run = 0;
    ++run;
    std::ofstream(PagesFile(dir).fn_str(), std::ios::app)
        << "run" << run
        << ".open=" << Caption(sheet, sheet->GetBookCtrl()->GetSelection()).utf8_str() << '\n';
    if (run == 1)
        ShowPage(sheet, 0);
    else
        sheet->EndModal(wxID_CANCEL);
}
