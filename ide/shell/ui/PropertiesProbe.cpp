#include "shell/ui/PropertiesProbe.h"

#include "shell/PropPages.h"
#include "shell/ui/CAppPropertySheet.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <fstream>
#include <functional>
#include <vector>

namespace {

// The display draws a newly shown window a little later; the screenshot waits for it.
constexpr int kSettleMilliseconds = 300;

wxString ProbeDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_PROPS_PROBE", &dir) ? dir : wxString();
}

void Screenshot(wxWindow *window, const wxString &path)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    wxClientDC source(window);
    memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}

wxString Caption(CAppPropertySheet *sheet, size_t index)
{
    return sheet->GetBookCtrl()->GetPageText(index);
}

wxString PagesFile(const wxString &dir)
{
    return dir + "/pages.txt";
}

std::vector<unsigned> g_pageBits;  // the pages of the first sheet, in their order

// Runs 'then' once the display has drawn what changed.
void AfterSettling(std::function<void()> then)
{
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, then](wxTimerEvent &) {
        wxTheApp->CallAfter([timer] { delete timer; });
        then();
    });
    timer->StartOnce(kSettleMilliseconds);
}

// Once the display has drawn the sheet, shoots the page it shows and runs 'then'.
void AfterDrawn(CAppPropertySheet *sheet, std::function<void()> then)
{
    AfterSettling([sheet, then] {
        const int index = sheet->GetBookCtrl()->GetSelection();
        Screenshot(sheet, wxString::Format("%s/page-%02d-%s.png", ProbeDirectory(), index,
                                           Caption(sheet, static_cast<size_t>(index))));
        then();
    });
}

// The first sheet lists its pages and is left on its Colors page, which the second must open
// on. Each further sheet opens on the next page (as the last one seen) for its screenshot.
void OpenSheets(CMainFrame *frame)
{
    wxCommandEvent open(wxEVT_MENU, ID_APP_PROPERTIES);
    frame->ProcessWindowEvent(open);
    frame->ProcessWindowEvent(open);
    for (size_t i = 1; i < g_pageBits.size(); ++i) {
        PropSheetMemory::lastActivePage = g_pageBits[i];
        frame->ProcessWindowEvent(open);
    }
}

}  // namespace

bool PropertiesProbe_Arm(CMainFrame *frame)
{
    if (ProbeDirectory().empty())
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    frame->CallAfter([frame] {
        OpenSheets(frame);
        // The frame redraws what the sheets covered before its screenshot.
        AfterSettling([frame] {
            Screenshot(frame, ProbeDirectory() + "/help-tab.png");
            frame->Close();
        });
    });
    return true;
}

void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet)
{
    const wxString dir = ProbeDirectory();
    if (dir.empty())
        return;
    static int run = 0;
    ++run;
    std::ofstream pages(PagesFile(dir).fn_str(), std::ios::app);
    pages << "run" << run
          << ".open=" << Caption(sheet, sheet->GetBookCtrl()->GetSelection()).utf8_str() << '\n';
    switch (run) {
    case 1:
        for (size_t i = 0; i < sheet->GetBookCtrl()->GetPageCount(); ++i)
            pages << "run1.page=" << Caption(sheet, i).utf8_str() << '\n';
        g_pageBits = sheet->ShownPages();
        AfterDrawn(sheet, [sheet] {
            wxBookCtrlBase *book = sheet->GetBookCtrl();
            if (CAppPropertyPage *colors = sheet->FindPage(AppPropPage_Colors))
                book->SetSelection(book->FindPage(colors));
            sheet->EndModal(wxID_CANCEL);
        });
        break;
    case 2: sheet->EndModal(wxID_CANCEL); break;
    default: AfterDrawn(sheet, [sheet] { sheet->EndModal(wxID_CANCEL); }); break;
    }
}
