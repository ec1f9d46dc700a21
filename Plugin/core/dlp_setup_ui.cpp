/*
 * Builds the shared parts of a setup dialog on wxWidgets. Dlp_AddNumberRow ties an edit to the
 * caller's integer through DlpRangeValidator, which the toolkit runs when the dialog opens and
 * when OK is pressed, so that integer must outlive the dialog.
 */
#include "dlp_setup_ui.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

namespace {

// The toolkit's number validator refuses an out-of-range entry silently; this one tells
// the user the range and keeps the dialog open.
class DlpRangeValidator : public wxIntegerValidator<int> {
public:
    DlpRangeValidator(int *value, int max) : wxIntegerValidator<int>(value), m_max(max)
    {
        SetRange(0, max);
    }
    // The edit keeps a clone and not the validator it was given, so the local one in
    // Dlp_AddNumberRow may go out of scope. Without this override the clone would lose the range
    // message.
    wxObject *Clone() const override { return new DlpRangeValidator(*this); }

    bool Validate(wxWindow *parent) override
    {
        auto *edit = dynamic_cast<wxTextCtrl *>(GetWindow());
        long value = -1;
        // Text that is no number is refused like one out of range: with a maximum of 100, "" and
        // "101" bring the message, "0" and "100" pass.
        if (!edit || (edit->GetValue().ToLong(&value) && value >= 0 && value <= m_max))
            return true;
        wxMessageBox(wxString::Format("Please enter an integer between 0 and %d.", m_max),
                     parent->GetLabel(), wxOK | wxICON_EXCLAMATION, parent);
        edit->SelectAll();
        edit->SetFocus();
        return false;
    }

private:
    int m_max;
};

}  // namespace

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
    DlpRangeValidator validator(value, max);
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
