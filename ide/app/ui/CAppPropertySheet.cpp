/*
 * Runs a modal dialog of property pages that share one settings object. Factories keyed by page
 * bit make the pages, and the book control holds those currently shown. Edits flow in two stages:
 * Store moves a page's fields into its working copy, and Apply hands that copy to the target once
 * every shown page has stored successfully. Leaving a page, Apply and OK all demand a valid Store
 * with a report, while refreshing the Apply button stores silently. The last active page is
 * remembered outside the sheet, so it outlives the dialog.
 */
#include "app/ui/CAppPropertySheet.h"

#include "app/ui/CKsApp.h"
#include "app/ui/PropSettingsPages.h"
#include "app/ui/PropertiesSheet.h"
#include "shell/Config.h"
#include "shell/PropPages.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>

namespace {

std::map<unsigned, CAppPropertySheet::PageFactory> &Factories()
{
    // Filled on the first call, so a page registered early joins the built-in ones instead of
    // being overwritten by them.
    static std::map<unsigned, CAppPropertySheet::PageFactory> factories = PropSettingsPages_All();
    return factories;
}

}  // namespace

CAppPropertyPage::CAppPropertyPage(wxWindow *parent, CAppPropertySheet *sheet, unsigned bit)
    : wxPanel(parent), m_sheet(sheet), m_bit(bit)
{
}

void CAppPropertyPage::Changed()
{
    m_sheet->UpdateApply();
}

CAppPropertySheet::CAppPropertySheet(wxWindow *parent, const wxString &title, Config &config,
                                     unsigned mask)
    : m_config(config)
{
    Create(parent, wxID_ANY, title);
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    for (const AppPropPageInfo &info : PropPages_InOrder(mask))
        AddPage(info.bit);
    // The pages' bits in tab order let the opening page be chosen from what was really added; a
    // bit without a factory has added none.
    std::vector<unsigned> shown = ShownPages();
    if (!shown.empty())
        GetBookCtrl()->SetSelection(PropPages_FirstShown(shown));
    // From here on AddPage may select the page it inserts; during building that would switch pages
    // before all were present.
    m_building = false;
    if (CAppPropertyPage *page = CurrentPage()) {
        PropSheetMemory::lastActivePage = page->Bit();
        page->OnActivate();
    }
    LayoutDialog();
    UpdateApply();
    // Bound after the opening selection, so that selecting it neither validates nor activates a
    // page; the lines above do the activation once by hand.
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CAppPropertySheet::OnPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CAppPropertySheet::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CAppPropertySheet::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CAppPropertySheet::OnApply, this, wxID_APPLY);
}

void CAppPropertySheet::RegisterPage(unsigned bit, PageFactory factory)
{
    Factories()[bit] = std::move(factory);
}

CAppPropertyPage *CAppPropertySheet::FindPage(unsigned bit) const
{
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        auto *page = static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i));
        if (page->Bit() == bit)
            return page;
    }
    return nullptr;
}

std::vector<unsigned> CAppPropertySheet::ShownPages() const
{
    std::vector<unsigned> shown;
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        shown.push_back(static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i))->Bit());
    return shown;
}

void CAppPropertySheet::AddPage(unsigned bit)
{
    if (FindPage(bit))
        return;
    auto factory = Factories().find(bit);
    if (factory == Factories().end())
        return;
    // A reference into the map: null for a bit not seen before, and filled by the factory below. A
    // page taken out earlier is found here and returns with its controls and edits intact.
    CAppPropertyPage *&page = m_pages[bit];
    if (!page)
        page = factory->second(GetBookCtrl(), this, m_config);
    const char *caption = PropPages_InOrder(bit).front().caption;
    // The position is worked out from the pages now in the book, so a page added later still lands
    // in its ordered place.
    size_t position = PropPages_InsertPosition(ShownPages(), bit);
    bool select = !m_building && bit == PropSheetMemory::lastActivePage;
    GetBookCtrl()->InsertPage(position, page, caption, select);
}

void CAppPropertySheet::RemovePage(unsigned bit)
{
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        auto *page = static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i));
        if (page->Bit() == bit) {
            // The book only lets go of the page and does not destroy it, so m_pages stays valid
            // for AddPage. Out of the book, the page no longer takes part in UpdateApply or
            // ApplyAll.
            GetBookCtrl()->RemovePage(i);
            page->Hide();
            return;
        }
    }
}

void CAppPropertySheet::UpdateApply()
{
    bool differs = false;
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        auto *page = static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i));
        // Store stands first so that every page's working copy is refreshed even after a
        // difference was found. A page with a field out of range counts as not differing.
        differs = (page->Store(false) && page->Differs()) || differs;
    }
    if (wxWindow *apply = FindWindow(wxID_APPLY))
        apply->Enable(differs);
}

CAppPropertyPage *CAppPropertySheet::CurrentPage() const
{
    return static_cast<CAppPropertyPage *>(GetBookCtrl()->GetCurrentPage());
}

void CAppPropertySheet::OnPageChanging(wxBookCtrlEvent &event)
{
    CAppPropertyPage *page = CurrentPage();
    if (!page || page->Store(true))
        return;
    event.Veto();
    // The desktop's notebook may change the page regardless: the page to mend comes back.
    const int old = event.GetOldSelection();
    CallAfter([this, page, old] {
        if (GetBookCtrl()->GetSelection() == old)
            return;
        // ChangeSelection sends no page events, so the page is not validated again, and the
        // remembered page must be set by hand.
        GetBookCtrl()->ChangeSelection(static_cast<size_t>(old));
        PropSheetMemory::lastActivePage = page->Bit();
    });
}

void CAppPropertySheet::OnPageChanged(wxBookCtrlEvent &event)
{
    event.Skip();
    if (CAppPropertyPage *page = CurrentPage()) {
        PropSheetMemory::lastActivePage = page->Bit();
        page->OnActivate();
    }
}

bool CAppPropertySheet::ApplyAll()
{
    CAppPropertyPage *current = CurrentPage();
    // The current page goes first: its error is reported where the user is, without a jump to an
    // earlier faulty page.
    if (current && !current->Store(true))
        return false;
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        auto *page = static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i));
        if (!page->Store(true)) {
            GetBookCtrl()->SetSelection(i);
            return false;
        }
    }
    // Reached only when all pages stored, so a bad field on one page leaves every target
    // unchanged.
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        static_cast<CAppPropertyPage *>(GetBookCtrl()->GetPage(i))->Apply();
    UpdateApply();
    return true;
}

void CAppPropertySheet::OnOK(wxCommandEvent &)
{
    // The event is not skipped, so the dialog's own OK handling does not close the sheet after a
    // failed Store.
    if (ApplyAll())
        EndModal(wxID_OK);
}

void CAppPropertySheet::OnApply(wxCommandEvent &)
{
    ApplyAll();
}

int PropertiesSheet_Run(wxWindow *parent, const char *title, Config &config, unsigned page_mask)
{
    CAppPropertySheet sheet(parent, wxString::FromUTF8(title), config, page_mask);
    return sheet.ShowModal();
}

int PropertiesSheet_Run(wxWindow *parent, const char *title, unsigned page_mask)
{
    return PropertiesSheet_Run(parent, title, wxGetApp().MasterConfig(), page_mask);
}
