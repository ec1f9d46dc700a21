// The Server Setup dialog: server name, description, service, login and the password twice
// (masked).
#pragma once

#include <wx/dialog.h>

#include "server/ServerInfo.h"

class wxTextCtrl;

class CServerSetupDlg final : public wxDialog {
public:
    CServerSetupDlg(wxWindow *parent, const ServerSetupFields &fields);

    ServerSetupFields GetFields() const;
    void SetFields(const ServerSetupFields &fields);

private:
    wxTextCtrl *AddField(wxSizer *grid, const char *label, int id, long style);

    wxTextCtrl *m_name;
    wxTextCtrl *m_title;
    wxTextCtrl *m_service;
    wxTextCtrl *m_login;
    wxTextCtrl *m_password;
    wxTextCtrl *m_confirm;
};
