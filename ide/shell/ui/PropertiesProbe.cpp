#include "shell/ui/PropertiesProbe.h"

#include "shell/PropPages.h"
#include "shell/ui/CAppPropertySheet.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include <fstream>

namespace {

// The display draws a newly selected page a little later; the screenshot waits for it.
constexpr int kSettleRounds = 10;
constexpr int kSettleMilliseconds = 20;

wxString ProbeDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_PROPS_PROBE", &dir) ? dir : wxString();
}

void Screenshot(wxWindow *window, const wxString &path)
{
    window->Raise();
    window->Refresh();
    for (int round = 0; round < kSettleRounds; ++round) {
        window->Update();
        wxYield();
        wxMilliSleep(kSettleMilliseconds);
    }
    const wxRect rect = window->GetScreenRect();
    wxBitmap shot(rect.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}

wxString Caption(CAppPropertySheet *sheet, size_t index)
{
    return sheet->GetBookCtrl()->GetPageText(index);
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
        frame->ProcessWindowEvent(open);
        frame->ProcessWindowEvent(open);
        frame->Close();
    });
    return true;
}

void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet)
{
    const wxString dir = ProbeDirectory();
    if (dir.empty())
        return;
    static int run = 0;
    std::ofstream out((dir + "/pages.txt").fn_str(), std::ios::app);
    wxBookCtrlBase *book = sheet->GetBookCtrl();
    out << "run" << ++run << ".open=" << Caption(sheet, book->GetSelection()).utf8_str() << '\n';
    if (run == 1) {
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            book->SetSelection(i);
            out << "run1.page=" << Caption(sheet, i).utf8_str() << '\n';
            Screenshot(sheet, wxString::Format("%s/page-%02zu-%s.png", dir, i, Caption(sheet, i)));
        }
        if (CAppPropertyPage *colors = sheet->FindPage(AppPropPage_Colors))
            book->SetSelection(book->FindPage(colors));
    }
    sheet->EndModal(wxID_CANCEL);
}
