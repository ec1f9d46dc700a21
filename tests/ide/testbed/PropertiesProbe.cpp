/*
 * Opens a text document's properties sheet without a user and records in pages.txt what it shows.
 * RunChecks sets g_check and runs the modal sheet; the sheet calls PropertiesProbe_OnSheetShown,
 * which runs the check inside the modal loop, and the check ends that loop. RunChecks then goes on
 * and compares the results. g_check is the only link between the two sides, so it must be set
 * before the sheet opens.
 */
#include "PropertiesProbe.h"

#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/PropertiesSheet.h"
#include "platform/SettingsStore.h"
#include "shell/Config.h"
#include "shell/PropPages.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

wxString ProbeDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_PROPS_PROBE", &dir) ? dir : wxString();
}

// What the sheet shown next is checked for.
std::function<void(CAppPropertySheet *)> g_check;

void Record(const std::string &key, const std::string &value)
{
    std::ofstream((ProbeDirectory() + "/pages.txt").fn_str(), std::ios::app)
        << key << '=' << value << '\n';
}

std::string PageCaptions(CAppPropertySheet *sheet)
{
    std::string captions;
    for (size_t i = 0; i < sheet->GetBookCtrl()->GetPageCount(); ++i)
        captions += (i ? "," : "") + sheet->GetBookCtrl()->GetPageText(i).utf8_string();
    return captions;
}

// The page's first control of the type: the pages' forms are built in a fixed order.
template <typename Control>
Control *FirstControl(wxWindow *page)
{
    // Looks at direct children only. The callers use the result unchecked, so the page must hold
    // such a control.
    for (wxWindow *child : page->GetChildren())
        if (auto *control = dynamic_cast<Control *>(child))
            return control;
    return nullptr;
}

void Choose(wxChoice *choice, int index)
{
    // SetSelection sends no event, so the one the page reacts to is sent by hand.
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
    // Two lookups: the sheet turns the page id into a window, and the book turns that window into
    // its index.
    book->SetSelection(book->FindPage(sheet->FindPage(AppPropPage_Edit)));
    auto *category = FirstControl<wxChoice>(sheet->FindPage(AppPropPage_Edit));
    Record("doc.edit_category", category->GetStringSelection().utf8_string() +
                                    (category->IsEnabled() ? " (enabled)" : " (disabled)"));
    auto *mode = FirstControl<wxChoice>(sheet->FindPage(AppPropPage_File));
    // The rows count from 0 and the modes from 1, so the mode with value 1 is row 0.
    Choose(mode, CfgFileMode_BinaryPROGv6 - 1);
    Record("doc.program_mode.pages", PageCaptions(sheet));
    Choose(mode, CfgFileMode_Text_CRLF - 1);
    Record("doc.text_mode.pages", PageCaptions(sheet));
    // The value RunChecks reads back as the tab size: 7 is expected in doc.applied_tab_size.
    FirstControl<wxTextCtrl>(sheet->FindPage(AppPropPage_Edit))->SetValue("7");
    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    sheet->ProcessWindowEvent(apply);
    // Ends as cancelled, so only the Apply before it can have carried the 7 into the document's
    // settings.
    sheet->EndModal(wxID_CANCEL);
}

// Binary, so the comparison sees every byte; a missing file reads as empty.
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
    // Taken before the sheet runs, to show whether applying a document's settings touches the
    // user's settings file.
    const std::string before = FileBytes(store);
    g_check = CheckTextDocumentSheet;
    PropertiesSheet_Run(frame, "hello.txt", doc, PropPages_DocumentMask(doc.file.mode));
    // Cleared so that a sheet opened later is not checked and closed.
    g_check = nullptr;
    Record("doc.store_unchanged", FileBytes(store) == before ? "yes" : "no");
    Record("doc.applied_tab_size", std::to_string(doc.edit.items[1].tabSize));
}

}  // namespace

bool PropertiesProbe_Arm(CMainFrame *frame)
{
    if (ProbeDirectory().empty())
        return false;
    // Deferred to the event loop, because RunChecks blocks in a modal sheet and the caller has to
    // finish first.
    frame->CallAfter([frame] {
        RunChecks(frame);
        frame->Close();
    });
    return true;
}

void PropertiesProbe_OnSheetShown(CAppPropertySheet *sheet)
{
    if (g_check)
        g_check(sheet);
}
