// The program password dialogs: asking for the password of a protected program, saving its
// digest in the password list, changing a program's password, and the Password Setup dialog
// of the Passwords page. Every password field is masked; passwords are handled as their
// digests and never shown or logged.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "editor/RecordLists.h"

class wxCheckBox;
class wxTextCtrl;

enum : int {
    IDC_PASSWD_DESCRIPTION = 1101,
    IDC_PASSWD_PASSWORD = 1102,
    IDC_PASSWD_CONFIRM = 1103,
    IDC_PASSWD_ADD_TO_LIST = 1104,
    IDC_PASSWD_OLD = 1104,
    IDC_PASSWD_NEW = 1105,
    IDC_PASSWD_CONFIRM_NEW = 1106,
    IDC_PASSWD_FILE_NAME = 1044,
};

// Dialog 246 for the file: on OK the digest of the password and the "Add to password list"
// check, true; on Cancel an empty digest, false.
bool AskProgramPassword(const std::string &file_name, std::string &digest, bool &add_to_list);
// Dialog 247: saves the digest in the password list under a description the user gives,
// asking again while the description is taken. False on Cancel.
bool AddToPasswordList(const std::string &digest);
// Dialog 248 on a program's digest: sets, changes or (with empty new fields) removes the
// password. False on Cancel and after a wrong old password.
bool DoChangePassword(std::string &digest);

// Dialog 245, the Password Setup of the Passwords page.
class CPasswdSetupDlg : public wxDialog {
public:
    CPasswdSetupDlg(wxWindow *parent, const PasswdEntry &entry);
    PasswdEntry Entry() const;

private:
    wxTextCtrl *m_description;
    wxTextCtrl *m_password;
    wxTextCtrl *m_confirm;
};
