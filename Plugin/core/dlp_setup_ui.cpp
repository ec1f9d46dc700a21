#include "dlp_setup_ui.h"

#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

bool Dlp_SetupParent(wxWindow *&parent)
{
    if (!wxTheApp)
        return false;
    parent = wxTheApp->GetTopWindow();
    return true;
}

void Dlp_AddNumberRow(wxWindow *dialog, wxSizer *sizer, int id, const wxString &label,
                      const wxString &trailing, int *value, int max)
{
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    wxIntegerValidator<int> validator(value);
    validator.SetRange(0, max);
    auto *edit = new wxTextCtrl(dialog, id, wxEmptyString, wxDefaultPosition,
                                wxSize(dialog->FromDIP(40), -1), 0, validator);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    if (!trailing.empty())
        row->Add(new wxStaticText(dialog, wxID_ANY, trailing), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                 6);
    sizer->Add(row, 0, wxALL, 4);
}

void Dlp_AddButtons(wxDialog *dialog, wxSizer *sizer)
{
    sizer->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
}
