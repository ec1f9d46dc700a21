// The pages of the properties sheet, each made by a factory registered under its page bit.
#pragma once

#include "app/ui/CAppPropertySheet.h"

#include <map>

class wxChoice;
class wxCheckBox;
class wxSizer;
class wxString;
class wxTextCtrl;
class wxWindow;
struct IntRange;

// The settings pages (General, Edit, Colors, File, Help, Program) and the list pages.
std::map<unsigned, CAppPropertySheet::PageFactory> PropSettingsPages_All();
void PropListPages_Add(std::map<unsigned, CAppPropertySheet::PageFactory> &factories);

template <typename Page>
CAppPropertySheet::PageFactory PropPages_FactoryOf()
{
    return [](wxWindow *parent, CAppPropertySheet *sheet, Config &config) -> CAppPropertyPage * {
        return new Page(parent, sheet, config);
    };
}

// Form helpers of the pages: a labelled row in a two-column sizer.
wxTextCtrl *PropForm_AddText(wxWindow *page, wxSizer *form, const wxString &label, long style = 0);
wxChoice *PropForm_AddChoice(wxWindow *page, wxSizer *form, const wxString &label,
                             const char *const *items, int count);
wxCheckBox *PropForm_AddCheck(wxWindow *page, wxSizer *sizer, const wxString &label);
// The integer in the text; out of range or no number: false, with the range message and the
// focus on the control when report is set.
bool PropForm_ReadInt(wxTextCtrl *text, const IntRange &range, int &out, bool report);
