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
    m_tabs->AddPage(new CXrefWnd(m_tabs), "Files");
    m_contents = new CContentWnd(m_tabs);
    m_tabs->AddPage(m_contents, "Help");
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

void CBrowseBar::ActivateTab(int tab)
{
    if (s_bar && s_bar->m_tabs && tab >= 0 &&
        static_cast<size_t>(tab) < s_bar->m_tabs->GetPageCount())
        s_bar->m_tabs->SetSelection(tab);
}

void CBrowseBar::ReloadContents()
{
    if (s_bar && s_bar->m_contents)
        s_bar->m_contents->Reload();
}
