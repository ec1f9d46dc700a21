// The properties sheet: the pages of a mask over one settings object, the master's (which
// writes the profile) or a document's copy. Each page edits a working copy and hands it to
// its target on Apply or OK; Apply is enabled while a working copy differs from its target.
#pragma once

#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <functional>
#include <map>
#include <vector>

class Config;
class CAppPropertySheet;

class CAppPropertyPage : public wxPanel {
public:
    CAppPropertyPage(wxWindow *parent, CAppPropertySheet *sheet, unsigned bit);

    unsigned Bit() const { return m_bit; }
    // Fields into the working copy; false when a field is out of range (told to the user
    // when report is set).
    virtual bool Store(bool report) = 0;
    virtual bool Differs() const = 0;
    virtual void Apply() = 0;
    virtual void OnActivate() {}

protected:
    CAppPropertySheet *Sheet() const { return m_sheet; }
    // Call from a control's change: Apply follows the working copies.
    void Changed();

private:
    CAppPropertySheet *m_sheet;
    unsigned m_bit;
};

class CAppPropertySheet : public wxPropertySheetDialog {
public:
    using PageFactory =
        std::function<CAppPropertyPage *(wxWindow *parent, CAppPropertySheet *sheet, Config &)>;

    CAppPropertySheet(wxWindow *parent, const wxString &title, Config &config, unsigned mask);

    // Pages built elsewhere (the Server and Passwords pages) join the sheet through here.
    static void RegisterPage(unsigned bit, PageFactory factory);

    CAppPropertyPage *FindPage(unsigned bit) const;
    void AddPage(unsigned bit);
    void RemovePage(unsigned bit);
    void UpdateApply();
    std::vector<unsigned> ShownPages() const;

private:
    void OnPageChanging(wxBookCtrlEvent &event);
    void OnPageChanged(wxBookCtrlEvent &event);
    void OnOK(wxCommandEvent &event);
    void OnApply(wxCommandEvent &event);
    bool ApplyAll();
    CAppPropertyPage *CurrentPage() const;

    Config &m_config;
    std::map<unsigned, CAppPropertyPage *> m_pages;  // every page made, shown or not
    bool m_building = true;
};
