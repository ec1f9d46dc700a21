/*
 * Lets the user add, edit and remove servers through buttons, a double click or the Insert and
 * Delete keys. New and Edit both go through AskFields, which repeats the dialog until the input
 * validates, and then hand a record to the list. Changes stay in the list and raise m_modified
 * until Apply saves them. OnActivate must have filled the list before any of this has an effect on
 * it.
 */
#include "server/ui/CServerPage.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "platform/MsgBox.h"
#include "server/ui/CServerList.h"
#include "server/ui/CServerSetupDlg.h"

namespace {

enum : int {
    IDC_SERVER_LIST = 1027,
    IDC_NEW_SERVER = 1029,
    IDC_REMOVE_SERVER = 1031,
    IDC_EDIT_SERVER = 1033,
};

constexpr int kGap = 6;

}  // namespace

// The list and the buttons are created as children of this panel, which destroys them, so m_list
// needs no delete.
CServerPage::CServerPage(wxWindow *parent)
    : wxPanel(parent, wxID_ANY), m_list(new CServerList(this, IDC_SERVER_LIST)),
      m_runDialog([](CServerSetupDlg &dialog) { return dialog.ShowModal(); })
{
    auto *buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, IDC_NEW_SERVER, "&New Server..."), 0, wxEXPAND | wxBOTTOM,
                 kGap);
    buttons->Add(new wxButton(this, IDC_EDIT_SERVER, "&Edit..."), 0, wxEXPAND | wxBOTTOM, kGap);
    buttons->Add(new wxButton(this, IDC_REMOVE_SERVER, "&Remove"), 0, wxEXPAND);
    auto *top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, kGap);
    top->Add(buttons, 0, wxALL, kGap);
    SetSizer(top);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnNew(); }, IDC_NEW_SERVER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnEdit(); }, IDC_EDIT_SERVER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnRemove(); }, IDC_REMOVE_SERVER);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) { OnEdit(); });
    // Key events do not travel up to the parent window, so the handler is bound on the list
    // itself.
    m_list->Bind(wxEVT_KEY_DOWN, &CServerPage::OnKey, this);
}

bool CServerPage::OnActivate()
{
    if (!m_list->Init())
        return false;
    m_list->SetFocus();
    return true;
}

void CServerPage::Apply()
{
    // Save does nothing on a list that was never filled, so applying a page that was never
    // activated cannot overwrite the stored servers with an empty list.
    m_list->Save();
}

// Keys other than Insert and Delete are skipped, so that the list still gets its arrow keys and
// other navigation.
void CServerPage::OnKey(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_INSERT)
        OnNew();
    else if (event.GetKeyCode() == WXK_DELETE)
        OnRemove();
    else
        event.Skip();
}

bool CServerPage::AskFields(ServerSetupFields &fields, int edited_row)
{
    for (;;) {
        // A new dialog is built on each round from the fields of the last one, so a rejected entry
        // comes back as the user typed it.
        CServerSetupDlg dialog(this, fields);
        if (m_runDialog(dialog) != wxID_OK)
            return false;
        fields = dialog.GetFields();
        auto problem = ServerSetup_Validate(m_list->Records(), edited_row, fields);
        if (!problem)
            return true;
        MsgBox_Show(problem->message.c_str(), problem->caption.c_str(),
                    MsgBox_Ok | MsgBox_IconWarning);
    }
}

void CServerPage::OnNew()
{
    ServerSetupFields fields;
    fields.service = ServerINFO_DefaultService;
    // The row -1 tells the validation that no existing record is being edited.
    if (!AskFields(fields, -1))
        return;
    m_list->InsertItem(ServerSetup_Record(fields));
    m_modified = true;
}

void CServerPage::OnEdit()
{
    int row = m_list->GetSelectedRow();
    // Without a valid selection the record is null and the command ends silently.
    const ServerINFO *record = m_list->GetRecord(row);
    if (!record)
        return;
    // The dialog works on a copy, so Cancel leaves the record as it was.
    ServerSetupFields fields = ServerSetup_Fields(*record);
    if (!AskFields(fields, row))
        return;
    m_list->UpdateItem(row, ServerSetup_Record(fields));
    m_modified = true;
}

void CServerPage::OnRemove()
{
    int row = m_list->GetSelectedRow();
    const ServerINFO *record = m_list->GetRecord(row);
    if (!record)
        return;
    std::string question =
        "Are you sure you want to remove the server named \"" + record->name + "\"?";
    // The second button, No, is the default, so a stray Enter does not remove the server.
    int answer = MsgBox_Show(question.c_str(), "Remove Server",
                             MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2);
    if (answer != MsgBox_IdYes)
        return;
    // This invalidates record, whose name was copied into the question earlier.
    m_list->DeleteItem(row);
    m_modified = true;
}
