/*
 * Lets the user edit the writer's two numbers and the list of template files that Ascii_Load reads
 * ahead of a dialog file. Ascii_ShowSetup runs the main dialog, which works on copies of the
 * numbers and on the names held in its list control, while a second small dialog asks for one file
 * name. The buttons and the Insert and Delete keys lead to the same handlers. OnOk carries the
 * result out: names and numbers go to the profile, and the numbers also into the caller's struct,
 * from which Setup in dlp_ascii.cpp copies them to the writer's globals.
 */
#include "ascii_setup.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dlp_settings.h"
#include "dlp_setup_ui.h"

namespace {

// Must stay equal to the list name in ascii_format.cpp, or the loader would read a different list
// from the one edited here.
constexpr const char *template_list = "TemplateFiles";

enum {
    id_indent = 1004,
    id_blank_lines = 1005,
    id_file_name = 1112,
    id_list = 1114,
    id_add = 1115,
    id_remove = 1116,
};

// Dialog 250: one file name.
class CAddTemplateDlg : public wxDialog {
public:
    explicit CAddTemplateDlg(wxWindow *parent) : wxDialog(parent, wxID_ANY, "Add Template File")
    {
        auto *sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "&File Name:"), 0, wxLEFT | wxTOP, 8);
        m_name = new wxTextCtrl(this, id_file_name, wxEmptyString, wxDefaultPosition,
                                wxSize(FromDIP(280), -1));
        sizer->Add(m_name, 0, wxEXPAND | wxALL, 8);
        Dlp_AddButtons(this, sizer);
        SetSizerAndFit(sizer);
    }
    wxString Name() const { return m_name->GetValue(); }

private:
    wxTextCtrl *m_name;
};

// Dialog 251.
class CAsciiSetupDlg : public wxDialog {
public:
    CAsciiSetupDlg(wxWindow *parent, AsciiSettings &values);

private:
    void Build();
    void FillList();
    void OnAdd(wxCommandEvent &);
    void OnRemove(wxCommandEvent &);
    void OnKey(wxListEvent &event);
    void OnOk(wxCommandEvent &);
    bool AskName(wxString &name);
    bool InList(const wxString &name) const;

    // Refers to the caller's struct and is assigned in OnOk after validation; until then the edits
    // live in the two int members below.
    AsciiSettings &m_values;
    int m_indent;
    int m_blank_lines;
    wxListCtrl *m_list = nullptr;
};

CAsciiSetupDlg::CAsciiSetupDlg(wxWindow *parent, AsciiSettings &values)
    : wxDialog(parent, wxID_ANY, "Setup ASCII DLG Plug-In"), m_values(values),
      m_indent(values.indent), m_blank_lines(values.blank_lines)
{
    // Build has to come first: FillList and the last Bind use m_list, which is null until Build
    // creates it.
    Build();
    FillList();
    Bind(wxEVT_BUTTON, &CAsciiSetupDlg::OnAdd, this, id_add);
    Bind(wxEVT_BUTTON, &CAsciiSetupDlg::OnRemove, this, id_remove);
    Bind(wxEVT_BUTTON, &CAsciiSetupDlg::OnOk, this, wxID_OK);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &CAsciiSetupDlg::OnKey, this);
}

void CAsciiSetupDlg::Build()
{
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *save = new wxStaticBoxSizer(wxVERTICAL, this, "File-Save Options");
    // The row receives the address of m_indent, so the member must live as long as the dialog's
    // controls.
    Dlp_AddNumberRow(this, save, id_indent, "Nested objects will be &indented by", "columns.",
                     &m_indent, 9);
    Dlp_AddNumberRow(this, save, id_blank_lines, "Objects will be &separated with", "blank lines.",
                     &m_blank_lines, 9);
    sizer->Add(save, 0, wxEXPAND | wxALL, 8);
    auto *files = new wxStaticBoxSizer(wxVERTICAL, this, "Dialog Template Files");
    m_list = new wxListCtrl(this, id_list, wxDefaultPosition, wxSize(FromDIP(320), FromDIP(120)),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn("File Name");
    files->Add(m_list, 1, wxEXPAND | wxALL, 4);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, id_add, "&Add Template File..."), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, id_remove, "&Remove Template File"));
    files->Add(buttons, 0, wxALL, 4);
    sizer->Add(files, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    Dlp_AddButtons(this, sizer);
    SetSizerAndFit(sizer);
    // Measured after SetSizerAndFit, because the list has its final client width only then. The
    // column fills the list but keeps at least the heading's width plus 15 pixels.
    const int heading = GetTextExtent("File Name").x + 15;
    m_list->SetColumnWidth(0, std::max(heading, m_list->GetClientSize().x));
}

void CAsciiSetupDlg::FillList()
{
    const int count = Dlp_ListCount(template_list);
    for (int index = 0; index < count; ++index)
        m_list->InsertItem(index, wxString::FromUTF8(Dlp_ListEntry(template_list, index)));
}

// Ignores case, so "Forms/A.dlg" matches "forms/a.DLG". On a case-sensitive file system these can
// be two files, which is why AskName asks about a match instead of refusing it.
bool CAsciiSetupDlg::InList(const wxString &name) const
{
    for (long item = 0; item < m_list->GetItemCount(); ++item) {
        if (m_list->GetItemText(item).CmpNoCase(name) == 0)
            return true;
    }
    return false;
}

// Asks until a name is accepted; false on Cancel.
bool CAsciiSetupDlg::AskName(wxString &name)
{
    for (;;) {
        // A new dialog for each round, so the field starts empty again after a refused name.
        CAddTemplateDlg ask(this);
        if (ask.ShowModal() != wxID_OK)
            return false;
        name = ask.Name();
        // Done before the duplicate check, so that "forms\main.dlg" is found when the list holds
        // "forms/main.dlg".
        name.Replace("\\", "/");
        if (name.empty()) {
            wxMessageBox("An entry in the field named \"File Name\" is required.", "Missing Entry",
                         wxOK | wxICON_EXCLAMATION, this);
            continue;
        }
        if (!InList(name))
            return true;
        const wxString question = "This file name seems to be already in the list:\n\"" + name +
                                  "\"\n\nDo you want to add it anyway?";
        if (wxMessageBox(question, "Duplicate Template File Name",
                         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES)
            return true;
    }
}

void CAsciiSetupDlg::OnAdd(wxCommandEvent &)
{
    wxString name;
    if (AskName(name))
        m_list->InsertItem(m_list->GetItemCount(), name);
}

void CAsciiSetupDlg::OnRemove(wxCommandEvent &)
{
    // Gives -1 when nothing is selected, as can happen with the Delete key; the handler then
    // returns without a question.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0)
        return;
    const wxString question =
        "Are you sure you want to remove template file\n\"" + m_list->GetItemText(item) + "\"?";
    if (wxMessageBox(question, "Remove Template File", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                     this) == wxYES)
        m_list->DeleteItem(item);
}

void CAsciiSetupDlg::OnKey(wxListEvent &event)
{
    // The handlers ignore their event argument, so an empty one will do. Other keys are skipped
    // on, which keeps the list's own keyboard navigation working.
    wxCommandEvent none;
    if (event.GetKeyCode() == WXK_INSERT)
        OnAdd(none);
    else if (event.GetKeyCode() == WXK_DELETE)
        OnRemove(none);
    else
        event.Skip();
}

void CAsciiSetupDlg::OnOk(wxCommandEvent &)
{
    // The stored list is replaced as a whole, in the order shown. ReadTemplates loads the files in
    // that same order, so a template that builds on another must stand below it.
    Dlp_ListClear(template_list);
    for (long item = 0; item < m_list->GetItemCount(); ++item)
        Dlp_ListAppend(template_list, m_list->GetItemText(item).utf8_string());
    // This handler does not skip the event, so the default OK handling does not run: returning
    // here leaves the dialog open, and closing it takes the EndModal below.
    if (!Validate() || !TransferDataFromWindow())
        return;
    m_values = {m_indent, m_blank_lines};
    Dlp_WriteSetting("Indent", m_indent);
    Dlp_WriteSetting("BlankLines", m_blank_lines);
    EndModal(wxID_OK);
}

}  // namespace

bool Ascii_ShowSetup(AsciiSettings &values)
{
    wxWindow *parent = nullptr;
    if (!Dlp_SetupParent(parent))
        return false;
    CAsciiSetupDlg dialog(parent, values);
    return dialog.ShowModal() == wxID_OK;
}
