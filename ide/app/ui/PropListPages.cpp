// The list pages of the properties sheet: debug sessions, environment variables, saved
// program passwords and the loaded plug-ins. The lists are worked on in copies; nothing reaches the
// profile before Apply.
#include "app/ui/PropSettingsPages.h"
#include "editor/RecordLists.h"
#include "editor/ui/CPasswdDlg.h"
#include "platform/MsgBox.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/PluginID.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int IMAGE_SIZE = 16;

// The question ends in a blank because Remove appends the record's name in quotes and a question
// mark.
struct ListButtons {
    const char *newLabel;
    const char *removeCaption;
    const char *removeQuestion;
};

constexpr ListButtons DEBUG_BUTTONS = {"&New Session...", "Remove Session",
                                       "Are you sure you want to remove the session named "};
constexpr ListButtons ENV_BUTTONS = {"&New Variable...", "Remove Environment Variable",
                                     "Are you sure you want to remove variable "};
constexpr ListButtons PASSWD_BUTTONS = {"&New Password...", "Remove Password",
                                        "Are you sure you want to remove the password titled "};

// A dialog of labelled fields that runs until its entry passes the check or is cancelled.
class RecordDialog : public wxDialog {
public:
    RecordDialog(wxWindow *parent, const wxString &caption) : wxDialog(parent, wxID_ANY, caption)
    {
        // Two columns, the label and its field; only the field column grows with the dialog.
        m_form = new wxFlexGridSizer(2, wxSize(8, 6));
        m_form->AddGrowableCol(1);
    }

    wxSizer *Form() const { return m_form; }

    // Shows the dialog until the check passes (true) or the user cancels (false).
    bool RunChecked(const std::function<std::optional<RecordProblem>()> &check)
    {
        // The outer sizer is built here and not in the constructor, because the fit needs the
        // fields that the caller has added to the form by now. Call this once for a dialog.
        auto *outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_form, 1, wxALL | wxEXPAND, 10);
        outer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
        SetSizerAndFit(outer);
        // A failed check only shows its message. The dialog object lives on between the rounds, so
        // the fields keep what was typed and the user can correct it.
        while (ShowModal() == wxID_OK) {
            std::optional<RecordProblem> problem = check();
            if (!problem)
                return true;
            MsgBox_Show(problem->message.c_str(), problem->caption.c_str(),
                        MsgBox_Ok | MsgBox_IconWarning);
        }
        return false;
    }

private:
    wxFlexGridSizer *m_form;
};

// The records hold UTF-8 and the controls hold wxString; Text and Utf8 convert between the two.
// Bytes that are not valid UTF-8 come out as an empty text.
wxString Text(const std::string &text)
{
    return wxString::FromUTF8(text);
}

std::string Utf8(wxTextCtrl *text)
{
    return text->GetValue().utf8_string();
}

// 'info' supplies the first values and takes the result; it is left as it was when the user
// cancels. 'row' is the record's place in 'rows', or -1 for a new one. EditVariable and
// EditPassword keep the same contract, which lets RecordListPage call any of the three.
bool EditSession(wxWindow *parent, const std::vector<DebugINFO> &rows, DebugINFO &info, int row)
{
    RecordDialog dialog(parent, "Debug Session Setup");
    wxSizer *form = dialog.Form();
    wxTextCtrl *title = PropForm_AddText(&dialog, form, "&Description:");
    std::vector<std::string> servers = Debug_ServerChoices();
    // These pointers refer to the strings in 'servers', which must not change before the choice is
    // filled.
    std::vector<const char *> server_names;
    for (const std::string &server : servers)
        server_names.push_back(server.c_str());
    wxChoice *server = PropForm_AddChoice(&dialog, form, "&Server:", server_names.data(),
                                          static_cast<int>(server_names.size()));
    wxTextCtrl *command = PropForm_AddText(&dialog, form, "&Command:");
    // Fills the label column, so that the check box, which carries its own label, stands in the
    // field column.
    form->AddSpacer(0);
    wxCheckBox *append = PropForm_AddCheck(&dialog, form, "E&xecute current window");
    form->AddSpacer(0);
    wxCheckBox *hide = PropForm_AddCheck(&dialog, form, "&Hide local KestCORE console window");
    wxTextCtrl *environment = PropForm_AddText(&dialog, form, "&Environment:");
    wxTextCtrl *directory = PropForm_AddText(&dialog, form, "St&art Directory:");
    wxTextCtrl *tty = PropForm_AddText(&dialog, form, "&TTY Device:");
    title->ChangeValue(Text(info.title));
    // The list of servers may be shorter than when the session was stored: index 3 with two
    // servers selects entry 0.
    server->SetSelection(info.serverIndex < static_cast<int>(servers.size()) ? info.serverIndex
                                                                             : 0);
    command->ChangeValue(Text(info.command));
    append->SetValue(info.appendCurrentFile);
    // A server cannot run the program of a window here: the option is for the local system.
    const auto offer_current_window = [server, append] {
        // Entry 0 of the choices is the local system.
        const bool local = server->GetSelection() == 0;
        // The tick is removed and not just greyed out, because the check below reads the box's
        // value whether or not it is enabled.
        if (!local)
            append->SetValue(false);
        append->Enable(local);
    };
    // Setting the selection from code sends no event, so the first state has to be established by
    // hand.
    offer_current_window();
    server->Bind(wxEVT_CHOICE,
                 [offer_current_window](wxCommandEvent &) { offer_current_window(); });
    hide->SetValue(info.hideLocalKestCORE);
    environment->ChangeValue(Text(info.environment));
    directory->ChangeValue(Text(info.startDirectory));
    tty->ChangeValue(Text(info.ttyDevice));
    // Declared outside the check, so that the values that passed are still there after the dialog
    // closes.
    DebugINFO entry;
    bool confirmed = dialog.RunChecked([&] {
        // The values must follow the order of the fields in DebugINFO; the five texts would change
        // places without an error from the compiler.
        entry = {Utf8(title), Utf8(command),          Utf8(environment),  Utf8(directory),
                 Utf8(tty),   server->GetSelection(), append->GetValue(), hide->GetValue()};
        return Debug_CheckEntry(rows, entry, row);
    });
    if (confirmed)
        info = entry;
    return confirmed;
}

bool EditVariable(wxWindow *parent, const std::vector<EnvINFO> &rows, EnvINFO &info, int row)
{
    RecordDialog dialog(parent, "Setup Environment Variable");
    wxTextCtrl *name = PropForm_AddText(&dialog, dialog.Form(), "&Variable:");
    wxTextCtrl *value = PropForm_AddText(&dialog, dialog.Form(), "V&alue:");
    name->ChangeValue(Text(info.name));
    value->ChangeValue(Text(info.value));
    // As in EditSession, the entry is refilled at each OK and copied to the record only after it
    // passed.
    EnvINFO entry;
    bool confirmed = dialog.RunChecked([&] {
        entry = {Utf8(name), Utf8(value)};
        return Env_CheckEntry(rows, entry, row);
    });
    if (confirmed)
        info = entry;
    return confirmed;
}

// The dialog shows the stored digest in both password fields, so that confirming it untouched
// keeps the password.
bool EditPassword(wxWindow *parent, const std::vector<PasswdINFO> &rows, PasswdINFO &info, int row)
{
    CPasswdSetupDlg dialog(parent, {info.description, info.pswdMD5, info.pswdMD5});
    while (dialog.ShowModal() == wxID_OK) {
        const PasswdEntry entry = dialog.Entry();
        // The check and its messages follow the pattern of RecordDialog, but the dialog has its
        // own fields, so the loop is repeated here. The entry is not itself a record:
        // Passwd_ApplyEntry carries it into 'info', and only once it has passed.
        std::optional<RecordProblem> problem = Passwd_CheckEntry(rows, entry, row);
        if (!problem) {
            Passwd_ApplyEntry(info, entry);
            return true;
        }
        MsgBox_Show(problem->message.c_str(), problem->caption.c_str(),
                    MsgBox_Ok | MsgBox_IconWarning);
    }
    return false;
}

// A page with a report list of records and New, Edit and Remove buttons.
template <typename Record>
class RecordListPage : public CAppPropertyPage {
public:
    using Editor = bool (*)(wxWindow *, const std::vector<Record> &, Record &, int);

    // Leaves the list without columns and rows. ShowRow is pure virtual and cannot be called from
    // here, so a derived constructor inserts its columns first and then calls Fill. 'buttons' is
    // kept by reference and must outlive the page, as the constants above do.
    RecordListPage(wxWindow *parent, CAppPropertySheet *sheet, unsigned bit,
                   const ListButtons &buttons, Editor editor, std::vector<Record> rows)
        : CAppPropertyPage(parent, sheet, bit), m_rows(std::move(rows)), m_buttons(buttons),
          m_editor(editor)
    {
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL);
        row->Add(m_list, 1, wxEXPAND | wxRIGHT, 8);
        auto *column = new wxBoxSizer(wxVERTICAL);
        AddButton(column, buttons.newLabel, [this] { New(); });
        AddButton(column, "&Edit...", [this] { Edit(); });
        AddButton(column, "&Remove", [this] { Remove(); });
        row->Add(column);
        auto *outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(row, 1, wxALL | wxEXPAND, 10);
        SetSizer(outer);
        m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) { Edit(); });
        m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent &event) { OnKey(event); });
    }

    // Nothing to collect, since each confirmed dialog has already put its record into m_rows.
    bool Store(bool) override { return true; }
    bool Differs() const override { return m_modified; }
    void OnActivate() override { m_list->SetFocus(); }

protected:
    // Writes the texts of m_rows[row] into a list item that must exist already.
    virtual void ShowRow(long row) = 0;
    // The row Edit works on.
    virtual long EditRow() const { return Selected(); }
    virtual std::string NameOf(const Record &record) const = 0;
    // A row was made or edited; a row was removed.
    virtual void RowChanged(long row) { (void)row; }
    // 'row' is the index the record had; by now both the list and m_rows are one shorter.
    virtual void RowRemoved(long row) { (void)row; }

    void Fill()
    {
        // Each item is inserted empty and filled by ShowRow, the same way New does it, so only
        // ShowRow knows the columns.
        m_list->DeleteAllItems();
        for (size_t row = 0; row < m_rows.size(); ++row) {
            m_list->InsertItem(static_cast<long>(row), "");
            ShowRow(static_cast<long>(row));
        }
    }

    long Selected() const
    {
        // The search starts before the first item and gives -1 when nothing is selected.
        return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    wxListCtrl *m_list;
    // Item n of the list shows record n here. New, Remove and Fill change both sides alike;
    // sorting the list alone would make Edit and Remove hit the wrong record.
    std::vector<Record> m_rows;
    // Set by a confirmed change and cleared by the derived page's Apply; it stays set even if a
    // later edit restores the old values.
    bool m_modified = false;

private:
    void AddButton(wxSizer *column, const wxString &label, std::function<void()> action)
    {
        auto *button = new wxButton(this, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [action](wxCommandEvent &) { action(); });
        column->Add(button, 0, wxBOTTOM | wxEXPAND, 4);
    }

    void New()
    {
        Record record;
        // The -1 tells the editor that the record has no row yet.
        if (!m_editor(this, m_rows, record, -1))
            return;
        // Must come before ShowRow, which reads the record from m_rows. With three records the new
        // one gets index 3 in both places.
        m_rows.push_back(record);
        long row = m_list->InsertItem(static_cast<long>(m_rows.size() - 1), "");
        ShowRow(row);
        RowChanged(row);
        Modified();
    }

    void Edit()
    {
        long row = EditRow();
        if (row < 0)
            return;
        // The editor works on a copy, while the list it checks against still holds the old record
        // at this row.
        Record record = m_rows[row];
        if (!m_editor(this, m_rows, record, static_cast<int>(row)))
            return;
        m_rows[row] = record;
        ShowRow(row);
        RowChanged(row);
        Modified();
    }

    void Remove()
    {
        long row = Selected();
        if (row < 0)
            return;
        std::string question =
            std::string(m_buttons.removeQuestion) + "\"" + NameOf(m_rows[row]) + "\"?";
        // The second button, No, is the default, so that a hasty Enter removes nothing.
        long style = MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2;
        if (MsgBox_Show(question.c_str(), m_buttons.removeCaption, style) != MsgBox_IdYes)
            return;
        // The record leaves both sides before RowRemoved runs, because the debug page then checks
        // its current row against the shortened list.
        m_rows.erase(m_rows.begin() + row);
        m_list->DeleteItem(row);
        RowRemoved(row);
        Modified();
    }

    void OnKey(wxListEvent &event)
    {
        // Insert and Delete act like the New and Remove buttons, with the same dialogs; other keys
        // go on to the list itself.
        if (event.GetKeyCode() == WXK_INSERT)
            New();
        else if (event.GetKeyCode() == WXK_DELETE)
            Remove();
        else
            event.Skip();
    }

    void Modified()
    {
        // Set first, so that Differs already answers true while Changed runs.
        m_modified = true;
        Changed();
    }

    const ListButtons &m_buttons;
    Editor m_editor;
};

// The picture in front of a session: a blue triangle pointing right for the current one, plain
// white for the others.
wxBitmap CurrentMark(bool current)
{
    wxBitmap bitmap(IMAGE_SIZE, IMAGE_SIZE);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (current) {
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.SetPen(*wxBLUE_PEN);
        const wxPoint arrow[] = {{4, 3}, {12, 8}, {4, 13}};
        dc.DrawPolygon(3, arrow);
    }
    // A bitmap still selected into a device context cannot be used elsewhere, such as in the image
    // list.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Two things can change independently here: the list of sessions, tracked by m_modified, and the
// debug settings with the current session, tracked by comparing m_work with m_target. Differs and
// Apply must look at both.
class DebugPage : public RecordListPage<DebugINFO> {
public:
    DebugPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : RecordListPage(parent, sheet, AppPropPage_Debug, DEBUG_BUTTONS, EditSession,
                         Debug_LoadSessions()),
          m_target(config.debug), m_work(config.debug)
    {
        // The order fixes the image numbers that ShowRow and SetCurrent use: 0 for the blank, 1
        // for the arrow.
        m_images.Add(CurrentMark(false));
        m_images.Add(CurrentMark(true));
        // SetImageList does not take ownership, which is why the images are a member of the page.
        m_list->SetImageList(&m_images, wxIMAGE_LIST_SMALL);
        m_list->InsertColumn(0, "Session Description", wxLIST_FORMAT_LEFT, 240);
        Fill();
        // Needs the filled list, as it checks the index against the rows and marks the items. It
        // sets images only and selects nothing; the handler is bound afterwards, so opening the
        // page reports no change.
        SetCurrent(m_work.currentSession);
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent &event) {
            // Selecting a session makes it the current one, which by itself is a change to apply,
            // without touching m_modified.
            SetCurrent(event.GetIndex());
            Changed();
        });
    }

    bool Differs() const override { return m_modified || m_work.Differs(m_target); }

    void Apply() override
    {
        // Each half is saved only if it changed. The working copy is written back first, so that
        // Differs answers false afterwards.
        if (m_work.Differs(m_target)) {
            m_target = m_work;
            m_target.Save();
        }
        if (m_modified)
            Debug_SaveSessions(m_rows);
        m_modified = false;
    }

private:
    void ShowRow(long row) override
    {
        // Names the image along with the text, so that a row shown again keeps its mark.
        m_list->SetItem(row, 0, Text(m_rows[row].title), row == m_work.currentSession ? 1 : 0);
    }

    std::string NameOf(const DebugINFO &record) const override { return record.title; }

    // The row marked current is the one the user sees chosen, also before any click.
    long EditRow() const override
    {
        // Without a selection this gives the current session, or -1 when there is none, at which
        // Edit stops.
        const long selected = Selected();
        return selected >= 0 ? selected : m_work.currentSession;
    }

    // A session just made or edited becomes the current one.
    void RowChanged(long row) override { SetCurrent(row); }
    void RowRemoved(long row) override
    {
        // Gets the current index from before the removal together with the removed one; SetCurrent
        // then checks the answer against the rows that are left.
        SetCurrent(Debug_CurrentAfterRemoval(m_work.currentSession, static_cast<int>(row)));
    }

    void SetCurrent(long row)
    {
        // An index past the end becomes -1: with two sessions a stored 5 marks none, while 1 marks
        // the second. All items are gone over again, so the old mark disappears.
        m_work.currentSession = row < static_cast<long>(m_rows.size()) ? static_cast<int>(row) : -1;
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            m_list->SetItemImage(i, i == m_work.currentSession ? 1 : 0);
    }

    // Refers to the live settings, which change only in Apply; everything before that happens in
    // m_work.
    CfgDebug &m_target;
    CfgDebug m_work;
    wxImageList m_images{IMAGE_SIZE, IMAGE_SIZE, true};
};

// The simplest use of the list page: two columns, and m_modified alone tells whether there is
// anything to save.
class EnvironmentPage : public RecordListPage<EnvINFO> {
public:
    EnvironmentPage(wxWindow *parent, CAppPropertySheet *sheet, Config &)
        : RecordListPage(parent, sheet, AppPropPage_Environment, ENV_BUTTONS, EditVariable,
                         Env_LoadVariables())
    {
        m_list->InsertColumn(0, "Variable", wxLIST_FORMAT_LEFT, 80);
        m_list->InsertColumn(1, "Value", wxLIST_FORMAT_LEFT, 240);
        Fill();
    }

    void Apply() override
    {
        // Hands over the whole list, not single changes, so removed variables need no record of
        // their own.
        if (m_modified)
            Env_SaveVariables(m_rows);
        m_modified = false;
    }

private:
    void ShowRow(long row) override
    {
        m_list->SetItem(row, 0, Text(m_rows[row].name));
        m_list->SetItem(row, 1, Text(m_rows[row].value));
    }

    std::string NameOf(const EnvINFO &record) const override { return record.name; }
};

// Lists the descriptions only; the stored digest goes to the edit dialog but never to a column.
class PasswordsPage : public RecordListPage<PasswdINFO> {
public:
    PasswordsPage(wxWindow *parent, CAppPropertySheet *sheet, Config &)
        : RecordListPage(parent, sheet, AppPropPage_Passwords, PASSWD_BUTTONS, EditPassword,
                         Passwd_LoadList())
    {
        m_list->InsertColumn(0, "Description", wxLIST_FORMAT_LEFT, 240);
        Fill();
    }

    void Apply() override
    {
        // The list is written only after a change, and clearing the flag makes the page count as
        // unchanged again.
        if (m_modified)
            Passwd_SaveList(m_rows);
        m_modified = false;
    }

private:
    void ShowRow(long row) override { m_list->SetItem(row, 0, Text(m_rows[row].description)); }

    std::string NameOf(const PasswdINFO &record) const override { return record.description; }
};

// The descriptor's texts of one plug-in, all read-only, with an OK button only.
class PluginInfoDialog : public wxDialog {
public:
    PluginInfoDialog(wxWindow *parent, PluginID &plugin)
        : wxDialog(parent, wxID_ANY, "Plug-In Info")
    {
        const PluginDesc *desc = plugin.Plugin();
        // The texts are copied into strings, which cannot be made from a null pointer; the module
        // path is the one tested for null here.
        const std::pair<const char *, std::string> fields[] = {
            {"&Description:", desc->description},
            {"&Module File:", desc->modpath ? desc->modpath : ""},
            {"File &Types:", plugin.FileTypesText()},
            {"&Identification:", desc->ident},
            {"&Category:", desc->category},
            {"&Revision:", desc->revision},
            {"D&ate:", desc->date},
        };
        auto *form = new wxFlexGridSizer(2, 6, 8);
        form->AddGrowableCol(1);
        for (const auto &[label, value] : fields) {
            form->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            // A read-only text field instead of a label, so that a long path can be scrolled and
            // copied.
            form->Add(new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(value), wxDefaultPosition,
                                     wxSize(320, -1), wxTE_READONLY),
                      1, wxEXPAND);
        }
        auto *outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(form, 1, wxALL | wxEXPAND, 10);
        outer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxEXPAND, 10);
        SetSizerAndFit(outer);
    }
};

// The loaded plug-ins in the host's order, with their Info and Setup; nothing to apply.
class PlugInPage : public CAppPropertyPage {
public:
    PlugInPage(wxWindow *parent, CAppPropertySheet *sheet, Config &)
        : CAppPropertyPage(parent, sheet, AppPropPage_PlugIn)
    {
        m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL);
        m_list->InsertColumn(0, "Installed Plug-In Modules", wxLIST_FORMAT_LEFT, 320);
        for (PluginID *plugin = PluginID::First(); plugin; plugin = plugin->next) {
            // The item's index is the number of plug-ins stored so far, so the first gets 0, and
            // row n stays the index of its record in m_plugins.
            m_list->InsertItem(static_cast<long>(m_plugins.size()),
                               wxString::FromUTF8(plugin->Plugin()->description));
            m_plugins.push_back(plugin);
        }
        m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) { ShowInfo(); });
        auto *column = new wxBoxSizer(wxVERTICAL);
        const std::pair<const char *, void (PlugInPage::*)()> buttons[] = {
            {"&Info...", &PlugInPage::ShowInfo},
            {"&Setup...", &PlugInPage::Setup},
        };
        for (const auto &button_def : buttons) {
            auto *button = new wxButton(this, wxID_ANY, button_def.first);
            // Copied for the handler, because the table of buttons is local to the constructor and
            // gone when a button is pressed.
            auto action = button_def.second;
            button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent &) { (this->*action)(); });
            column->Add(button, 0, wxBOTTOM | wxEXPAND, 6);
        }
        auto *outer = new wxBoxSizer(wxHORIZONTAL);
        outer->Add(m_list, 1, wxALL | wxEXPAND, 10);
        outer->Add(column, 0, wxTOP | wxRIGHT, 10);
        SetSizer(outer);
    }

    bool Store(bool) override { return true; }
    bool Differs() const override { return false; }
    void Apply() override {}

private:
    PluginID *Selected() const
    {
        const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // Null when no row is selected; both commands then do nothing.
        return row < 0 ? nullptr : m_plugins[static_cast<size_t>(row)];
    }

    void ShowInfo()
    {
        // The temporary dialog lives until the end of the statement, that is until ShowModal
        // returns.
        if (PluginID *plugin = Selected())
            PluginInfoDialog(this, *plugin).ShowModal();
    }

    // A module without a setup of its own offers nothing here.
    void Setup()
    {
        if (PluginID *plugin = Selected())
            plugin->RunSetup();
    }

    wxListCtrl *m_list;
    // The page does not own them, so the host's records must stay in place for as long as the page
    // is open.
    std::vector<PluginID *> m_plugins;  // the host's records, in the rows' order
};

}  // namespace

void PropListPages_Add(std::map<unsigned, CAppPropertySheet::PageFactory> &factories)
{
    // Each key is the same page bit that the page's constructor passes to its base class, and the
    // two must agree. An entry already present under a key is replaced.
    factories[AppPropPage_Debug] = PropPages_FactoryOf<DebugPage>();
    factories[AppPropPage_Environment] = PropPages_FactoryOf<EnvironmentPage>();
    factories[AppPropPage_Passwords] = PropPages_FactoryOf<PasswordsPage>();
    factories[AppPropPage_PlugIn] = PropPages_FactoryOf<PlugInPage>();
}
