/*
 * Builds a modal prompt around one text box whose integer validator is bound to m_index. Opening
 * the dialog copies m_index into the box, and OK copies the parsed number back, so the index must
 * be set before the dialog is shown.
 */
#include "dialog/ui/CArrayMemberDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

CArrayMemberDlg::CArrayMemberDlg(wxWindow *parent)
    : wxDialog(parent, wxID_ANY, "Create New Array Member")
{
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "&Index:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(new wxTextCtrl(this, IDC_INDEX, wxEmptyString, wxDefaultPosition,
                            wxSize(FromDIP(80), -1), 0, wxIntegerValidator<int32_t>(&m_index)),
             1, wxALIGN_CENTER_VERTICAL);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}

bool CArrayMemberDlg::TransferDataFromWindow()
{
    // The validator fails on text it can't parse, such as an empty box; returning false then keeps
    // OK from closing the dialog.
    if (wxDialog::TransferDataFromWindow())
        return true;
    wxMessageBox("Please enter an integer.", GetTitle(), wxOK | wxICON_EXCLAMATION, this);
    return false;
}
