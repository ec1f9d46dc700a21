/*
 * Hosts the browse tree and the help contents as two bottom tabs. Static calls reach the bar
 * through a pointer that the constructor sets and the destructor clears; without a bar, or before
 * Create has made the tabs, they do nothing.
 */
#include "app/ui/CBrowseBar.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "app/ui/CContentWnd.h"
#include "app/ui/CXrefWnd.h"

CBrowseBar *CBrowseBar::s_bar = nullptr;

CBrowseBar::CBrowseBar()
{
    s_bar = this;
}

CBrowseBar::~CBrowseBar()
{
    s_bar = nullptr;
}

bool CBrowseBar::Create(wxWindow *parent)
{
    if (!wxPanel::Create(parent, wxID_ANY))
        return false;
    m_tabs = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
    // The order of the AddPage calls must match the Tab values, which ActivateTab uses as page
    // indices.
    m_tabs->AddPage(new CXrefWnd(m_tabs), "Files");
    m_contents = new CContentWnd(m_tabs);
    m_tabs->AddPage(m_contents, "Help");
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

// The toolkit puts the keyboard into the page it shows; the window the user works in (a
// document that is just opening) keeps it.
void CBrowseBar::ActivateTab(int tab)
{
    wxNotebook *tabs = s_bar ? s_bar->m_tabs : nullptr;
    if (!tabs || tab < 0 || static_cast<size_t>(tab) >= tabs->GetPageCount() ||
        tabs->GetSelection() == tab)
        return;
    wxWindow *focus = wxWindow::FindFocus();
    tabs->SetSelection(tab);
    // Focus is not given back to a window inside the tabs, as it may lie on the page just hidden.
    if (focus && focus != wxWindow::FindFocus() && !tabs->IsDescendant(focus))
        focus->SetFocus();
}

void CBrowseBar::ReloadContents()
{
    if (s_bar && s_bar->m_contents)
        s_bar->m_contents->Reload();
}
