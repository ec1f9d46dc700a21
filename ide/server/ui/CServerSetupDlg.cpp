/*
 * Shows one set of server fields in a two-column form and gives back what the user typed. The
 * constructor builds the label and text box pairs, adds the OK and Cancel buttons and then fills
 * the boxes. Texts are UTF-8 outside the dialog and wxString inside it, converted in SetFields and
 * GetFields. Nothing is checked here, not even that the two passwords match; the caller validates
 * the result.
 */
#include "server/ui/CServerSetupDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum : int {
    IDC_TITLE = 1000,
    IDC_NAME = 1002,
    IDC_SERVICE = 1004,
    IDC_PASSWORD = 1008,
    IDC_CONFIRM = 1014,
    IDC_LOGIN = 1020,
};

constexpr int kFieldWidth = 220;
constexpr int kGap = 6;

std::string ToUtf8(const wxString &text)
{
    return std::string(text.utf8_str());
}

}  // namespace

CServerSetupDlg::CServerSetupDlg(wxWindow *parent, const ServerSetupFields &fields)
    : wxDialog(parent, wxID_ANY, "Server Setup")
{
    auto *grid = new wxFlexGridSizer(2, kGap, kGap);
    // Column 1 holds the text boxes, so they take the extra width while the labels keep theirs.
    grid->AddGrowableCol(1);
    // Creation order is also the Tab order, so moving one of these calls changes keyboard
    // navigation as well as layout.
    m_name = AddField(grid, "&Server Name:", IDC_NAME, 0);
    m_title = AddField(grid, "&Description:", IDC_TITLE, 0);
    m_service = AddField(grid, "S&ervice:", IDC_SERVICE, 0);
    m_login = AddField(grid, "&Login ID:", IDC_LOGIN, 0);
    m_password = AddField(grid, "&Password:", IDC_PASSWORD, wxTE_PASSWORD);
    m_confirm = AddField(grid, "&Confirm Password:", IDC_CONFIRM, wxTE_PASSWORD);
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 2 * kGap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 2 * kGap);
    SetSizerAndFit(top);
    // SetFields writes to all six controls, so it has to come after they are created.
    SetFields(fields);
}

// Each call adds two cells, label then box, which fills exactly one row of the two-column grid.
wxTextCtrl *CServerSetupDlg::AddField(wxSizer *grid, const char *label, int id, long style)
{
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto *field = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(kFieldWidth, -1), style);
    grid->Add(field, 1, wxEXPAND);
    return field;
}

ServerSetupFields CServerSetupDlg::GetFields() const
{
    // The values are matched to the struct's members by position, title before name. All are
    // strings, so a swapped pair would still compile.
    return ServerSetupFields{ToUtf8(m_title->GetValue()),    ToUtf8(m_name->GetValue()),
                             ToUtf8(m_service->GetValue()),  ToUtf8(m_login->GetValue()),
                             ToUtf8(m_password->GetValue()), ToUtf8(m_confirm->GetValue())};
}

void CServerSetupDlg::SetFields(const ServerSetupFields &fields)
{
    m_title->SetValue(wxString::FromUTF8(fields.title.c_str()));
    m_name->SetValue(wxString::FromUTF8(fields.name.c_str()));
    m_service->SetValue(wxString::FromUTF8(fields.service.c_str()));
    m_login->SetValue(wxString::FromUTF8(fields.login.c_str()));
    m_password->SetValue(wxString::FromUTF8(fields.password.c_str()));
    m_confirm->SetValue(wxString::FromUTF8(fields.confirm.c_str()));
}
