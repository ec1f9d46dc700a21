/*
 * Builds the modal password dialogs and runs the loops that show them. Each dialog's constructor
 * lays itself out through a PasswdForm: fields are added first, and Finish, which measures the
 * result, comes last. The dialogs hold pointers to their controls and hand the contents out as
 * UTF-8 strings or a digest, so the free functions read them after ShowModal returns, while the
 * dialog object is still alive. Whether an entry is acceptable is decided by Passwd_AddToList and
 * Pswd_ChangeDigest; the functions here show the problem and, where the answer allows it, open the
 * same dialog again.
 */
#include "editor/ui/CPasswdDlg.h"
#include "shell/ui/Workbench.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "editor/KsProgram.h"
#include "editor/ProgPasswords.h"
#include "platform/MsgBox.h"

namespace {

constexpr int kCaptionButtonsWidth = 120;

// A dialog of labelled fields over OK and Cancel.
class PasswdForm {
public:
    // The form is a local of the dialog's constructor. The controls belong to the dialog as their
    // parent and the sizer passes to it in Finish, so nothing is freed here.
    explicit PasswdForm(wxDialog *dialog) : m_dialog(dialog), m_form(new wxFlexGridSizer(2, 8, 6))
    {
        // The second column, which holds the fields, takes the spare width; the labels keep
        // theirs.
        m_form->AddGrowableCol(1);
    }

    // A style given by the caller replaces the masking default, it is not added to it: 0 gives a
    // plain text field.
    wxTextCtrl *AddField(int id, const wxString &label, long style = wxTE_PASSWORD)
    {
        m_form->Add(new wxStaticText(m_dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto *field = new wxTextCtrl(m_dialog, id, "", wxDefaultPosition, wxSize(220, -1), style);
        m_form->Add(field, 1, wxEXPAND);
        return field;
    }

    wxCheckBox *AddCheck(int id, const wxString &label)
    {
        // An empty cell under the labels puts the check box in the field column; without it the
        // cells that follow would shift by one.
        m_form->AddSpacer(0);
        auto *check = new wxCheckBox(m_dialog, id, label);
        m_form->Add(check);
        return check;
    }

    void Finish()
    {
        auto *outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_form, 1, wxALL | wxEXPAND, 10);
        outer->Add(m_dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
        // The window manager cuts a caption longer than the window: the form is as wide as
        // its title in a bold face, with room for the caption's buttons.
        const wxFont bold = m_dialog->GetFont().Bold();
        int title = 0;
        m_dialog->GetTextExtent(m_dialog->GetTitle(), &title, nullptr, nullptr, nullptr, &bold);
        // A lower bound only: a title 300 pixels wide asks for 420, and a form that is wider by
        // itself stays so. The -1 leaves the height to the contents.
        outer->SetMinSize(wxSize(title + kCaptionButtonsWidth, -1));
        m_dialog->SetSizerAndFit(outer);
        m_dialog->CentreOnParent();
    }

private:
    wxDialog *m_dialog;
    wxFlexGridSizer *m_form;
};

std::string Utf8(const wxTextCtrl *field)
{
    return field->GetValue().utf8_string();
}

void ShowProblem(const RecordProblem &problem)
{
    MsgBox_Show(problem.message.c_str(), problem.caption.c_str(), MsgBox_Ok | MsgBox_IconWarning);
}

// OK closes the dialog only when the field holds text; otherwise it beeps.
void RequireText(wxDialog *dialog, wxTextCtrl *field)
{
    // A handler bound this way runs before the dialog's own handling of OK, so returning without
    // Skip keeps the dialog open. The test is for an empty field: a single blank counts as text.
    dialog->Bind(
        wxEVT_BUTTON,
        [field](wxCommandEvent &event) {
            if (field->IsEmpty()) {
                wxBell();
                field->SetFocus();
                return;
            }
            // Lets the event go on to wxDialog, which ends the modal loop; without it OK would do
            // nothing.
            event.Skip();
        },
        wxID_OK);
}

class CPasswdAskDlg : public wxDialog {
public:
    CPasswdAskDlg(wxWindow *parent, const std::string &file_name)
        : wxDialog(parent, wxID_ANY, "Program is password-protected, please enter password")
    {
        PasswdForm form(this);
        m_password = form.AddField(IDC_PASSWD_PASSWORD, "&Password:");
        m_add = form.AddCheck(IDC_PASSWD_ADD_TO_LIST, "&Add to password list");
        form.AddField(IDC_PASSWD_FILE_NAME, "File name:", wxTE_READONLY)
            ->ChangeValue(wxString::FromUTF8(file_name));
        form.Finish();
        RequireText(this, m_password);
    }

    // Hashed on request, so the typed password itself does not leave the dialog.
    std::string Digest() const { return GetPswdMD5(Utf8(m_password)); }
    bool AddToList() const { return m_add->GetValue(); }

private:
    wxTextCtrl *m_password;
    wxCheckBox *m_add;
};

class CPasswdAddDlg : public wxDialog {
public:
    explicit CPasswdAddDlg(wxWindow *parent) : wxDialog(parent, wxID_ANY, "Add to password list")
    {
        PasswdForm form(this);
        m_description =
            form.AddField(IDC_PASSWD_DESCRIPTION, "Enter a &description for the new password:", 0);
        form.Finish();
        RequireText(this, m_description);
    }

    std::string Description() const { return Utf8(m_description); }

private:
    wxTextCtrl *m_description;
};

class CPasswdChangeDlg : public wxDialog {
public:
    CPasswdChangeDlg(wxWindow *parent, bool protected_program)
        : wxDialog(parent, wxID_ANY, "Change Password")
    {
        PasswdForm form(this);
        m_old = form.AddField(IDC_PASSWD_OLD, "&Old Password:");
        m_new = form.AddField(IDC_PASSWD_NEW, "&New Password:");
        m_confirm = form.AddField(IDC_PASSWD_CONFIRM_NEW, "&Confirm New Password:");
        form.Finish();
        // With no password set there is no old one to enter; Fields still returns it, as an empty
        // string.
        m_old->Enable(protected_program);
    }

    PasswordChangeFields Fields() const { return {Utf8(m_old), Utf8(m_new), Utf8(m_confirm)}; }

private:
    wxTextCtrl *m_old;
    wxTextCtrl *m_new;
    wxTextCtrl *m_confirm;
};

}  // namespace

bool AskProgramPassword(const std::string &file_name, std::string &digest, bool &add_to_list)
{
    CPasswdAskDlg dialog(Workbench::Get().MainFrame(), file_name);
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    // Both outputs are written on Cancel too, so values the caller passed in do not survive.
    digest = confirmed ? dialog.Digest() : std::string();
    add_to_list = confirmed && dialog.AddToList();
    return confirmed;
}

bool AddToPasswordList(const std::string &digest)
{
    CPasswdAddDlg dialog(Workbench::Get().MainFrame());
    // The same dialog object is shown again after a problem, so the rejected description is still
    // there to be corrected.
    while (dialog.ShowModal() == wxID_OK) {
        const auto problem = Passwd_AddToList(dialog.Description(), digest);
        if (!problem)
            return true;
        ShowProblem(*problem);
    }
    return false;
}

bool DoChangePassword(std::string &digest)
{
    CPasswdChangeDlg dialog(Workbench::Get().MainFrame(), !digest.empty());
    while (dialog.ShowModal() == wxID_OK) {
        const PasswordChangeResult result = Pswd_ChangeDigest(digest, dialog.Fields());
        if (result.problem)
            ShowProblem(*result.problem);
        // A problem is shown whatever the outcome; only AskAgain leads to another round. Other
        // outcomes end the loop, and the result is true for Changed alone.
        if (result.change != PasswordChange::AskAgain)
            return result.change == PasswordChange::Changed;
    }
    return false;
}

CPasswdSetupDlg::CPasswdSetupDlg(wxWindow *parent, const PasswdEntry &entry)
    : wxDialog(parent, wxID_ANY, "Password Setup")
{
    PasswdForm form(this);
    m_description = form.AddField(IDC_PASSWD_DESCRIPTION, "&Description:", 0);
    m_password = form.AddField(IDC_PASSWD_PASSWORD, "&Password:");
    m_confirm = form.AddField(IDC_PASSWD_CONFIRM, "&Confirm Password:");
    form.Finish();
    m_description->ChangeValue(wxString::FromUTF8(entry.description));
    m_password->ChangeValue(wxString::FromUTF8(entry.password));
    m_confirm->ChangeValue(wxString::FromUTF8(entry.confirm));
}

PasswdEntry CPasswdSetupDlg::Entry() const
{
    return {Utf8(m_description), Utf8(m_password), Utf8(m_confirm)};
}
