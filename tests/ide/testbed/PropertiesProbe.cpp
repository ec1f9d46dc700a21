#include "PropertiesProbe.h"

#include "Screenshot.h"
#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/PropertiesSheet.h"
#include "platform/SettingsStore.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The display draws a newly shown window a little later; the screenshot waits for it.
constexpr int kSettleMilliseconds = 300;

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
        // A busy display may not have drawn the page yet: it draws it now, before the shot.
        sheet->Refresh();
        sheet->Update();
        const int index = sheet->GetBookCtrl()->GetSelection();
        Screenshot_WriteClient(sheet,
                               wxString::Format("%s/page-%02d-%s.png", ProbeDirectory(), index,
                                                Caption(sheet, static_cast<size_t>(index))));
        then();
    });
}

// What a check sheet does once shown, instead of the screenshot runs.
std::function<void(CAppPropertySheet *)> g_check;

void Record(const std::string &key, const std::string &value)
{
    std::ofstream(PagesFile(ProbeDirectory()).fn_str(), std::ios::app)
        << key << '=' << value << '\n';
}

std::string PageCaptions(CAppPropertySheet *sheet)
{
    std::string captions;
    for (size_t i = 0; i < sheet->GetBookCtrl()->GetPageCount(); ++i)
        captions += (i ? "," : "") + Caption(sheet, i).utf8_string();
    return captions;
}

// The page's first control of the type: the pages' forms are built in a fixed order.
template <typename Control>
Control *FirstControl(wxWindow *page)
{
    for (wxWindow *child : page->GetChildren())
        if (auto *control = dynamic_cast<Control *>(child))
            return control;
    return nullptr;
}

void Choose(wxChoice *choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(index);
    choice->ProcessWindowEvent(chosen);
}

// A text document's sheet: its pages, the Edit category it fixes, the Program page that
// follows a program mode, and an Apply.
void CheckTextDocumentSheet(CAppPropertySheet *sheet)
{
    Record("doc.pages", PageCaptions(sheet));
    wxBookCtrlBase *book = sheet->GetBookCtrl();
    book->SetSelection(book->FindPage(sheet->FindPage(AppPropPage_Edit)));
    auto *category = FirstControl<wxChoice>(sheet->FindPage(AppPropPage_Edit));
    Record("doc.edit_category", category->GetStringSelection().utf8_string() +
                                    (category->IsEnabled() ? " (enabled)" : " (disabled)"));
    auto *mode = FirstControl<wxChoice>(sheet->FindPage(AppPropPage_File));
    Choose(mode, CfgFileMode_BinaryPROGv6 - 1);
    Record("doc.program_mode.pages", PageCaptions(sheet));
    Choose(mode, CfgFileMode_Text_CRLF - 1);
    Record("doc.text_mode.pages", PageCaptions(sheet));
    FirstControl<wxTextCtrl>(sheet->FindPage(AppPropPage_Edit))->SetValue("7");
    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    sheet->ProcessWindowEvent(apply);
    sheet->EndModal(wxID_CANCEL);
}

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunChecks(CMainFrame *frame)
{
    Config doc = Config::ForDocument(wxGetApp().MasterConfig());
    doc.file.mode = CfgFileMode_Text_CRLF;
    const std::string store = SettingsStore::Hive(SettingsHive::CurrentUser).FilePath();
    const std::string before = FileBytes(store);
    g_check = CheckTextDocumentSheet;
    PropertiesSheet_Run(frame, "hello.txt", doc, PropPages_DocumentMask(doc.file.mode));
    g_check = nullptr;
    Record("doc.store_unchanged", FileBytes(store) == before ? "yes" : "no");
    Record("doc.applied_tab_size", std::to_string(doc.edit.items[1].tabSize));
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
    RunChecks(frame);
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
            Screenshot_WriteClient(frame, ProbeDirectory() + "/help-tab.png");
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
    if (g_check) {
        g_check(sheet);
        return;
    }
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
