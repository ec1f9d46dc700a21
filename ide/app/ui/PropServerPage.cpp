#include "app/ui/PropServerPage.h"

#include <wx/sizer.h>

#include "app/ui/CAppPropertySheet.h"
#include "app/ui/PropSettingsPages.h"
#include "server/ui/CServerPage.h"
#include "shell/PropPages.h"

namespace {

// Holds the server list's own page; the list edits a copy of the servers until Apply.
class ServerPropertyPage : public CAppPropertyPage {
public:
    ServerPropertyPage(wxWindow *parent, CAppPropertySheet *sheet, Config &)
        : CAppPropertyPage(parent, sheet, AppPropPage_Server), m_page(new CServerPage(this))
    {
        auto *outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_page, 1, wxEXPAND);
        SetSizer(outer);
        // The list's own buttons and keys change the copy; Apply follows at the next idle time.
        Bind(wxEVT_IDLE, [this](wxIdleEvent &event) {
            event.Skip();
            if (m_page->IsModified() != m_modifiedShown) {
                m_modifiedShown = m_page->IsModified();
                Changed();
            }
        });
    }

    bool Store(bool) override { return true; }
    bool Differs() const override { return m_page->IsModified(); }
    void Apply() override { m_page->Apply(); }
    void OnActivate() override { m_page->OnActivate(); }

private:
    CServerPage *m_page;
    bool m_modifiedShown = false;
};

}  // namespace

void PropServerPage_Register()
{
    CAppPropertySheet::RegisterPage(AppPropPage_Server, PropPages_FactoryOf<ServerPropertyPage>());
}
