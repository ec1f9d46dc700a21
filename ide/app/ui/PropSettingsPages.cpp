/*
 * Builds the settings pages of the properties sheet and the small form helpers they share. A page
 * copies one part of Config when it is built, and its controls are filled from that copy. Store
 * moves the controls into the copy, Differs compares the copy with the Config part, and Apply
 * writes it back, so Store has to run before the other two can see typed text. Pages also consult
 * each other through the sheet: the File page's mode decides whether the Program page exists and
 * which category the Edit page shows, and the Colors page mirrors a check box of the Program page.
 * The last edit category lives in PropSheetMemory, outside any page.
 */
#include "app/ui/PropSettingsPages.h"

#include "app/ui/CBrowseBar.h"
#include "editor/ui/CPasswdDlg.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/GuiUtil.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <string>

namespace {

// The order is part of the data: file modes count from 1, so a mode is its index here plus 1.
// "Text File (CR-LF line separators)" at index 3 is mode 4.
constexpr std::array<const char *, 6> MODE_NAMES = {
    "Kestrel Compatible Program File", "Kestrel A.05.01 Program File",
    "Kestrel A.06.00 Program File",    "Text File (CR-LF line separators)",
    "Text File (LF line separators)",  "Text File (CR line separators)",
};
// The index is stored directly as the codepage, without the offset of 1 that modes have.
constexpr std::array<const char *, 2> CODEPAGE_NAMES = {"QX Roman-8", "ISO 8859-1"};
// The index doubles as the index into CfgEdit's items, so the order must match both that array and
// the result of PropPages_EditCategory.
constexpr std::array<const char *, 2> EDIT_CATEGORIES = {"Kestrel Program Files", "Text Files"};
// The index is stored as the cursor shape, for the insert and the overwrite cursor alike.
constexpr std::array<const char *, 3> CURSOR_SHAPES = {"Caret", "Block", "Underline"};

// Ties one flag bit to its check box label; a table's position i also belongs to check box i in a
// page's m_checks.
struct FlagLabel {
    uint32_t flag;
    const char *label;
};

// These bits are kept separately in each edit category's item, not once for the page.
constexpr std::array<FlagLabel, 4> EDIT_SWITCHES = {{
    {CfgEditItem::Overwrite, "&Overwrite"},
    {CfgEditItem::LineWrap, "&Line wrap"},
    {CfgEditItem::AutoIndent, "&Automatic line indenting"},
    {CfgEditItem::UseEnhancements, "Use &enhancement characters"},
}};

// Syntax-coloring must stay second, because ProgramPage::SyntaxColorCheck picks its check box by
// index 1.
constexpr std::array<FlagLabel, 6> PROGRAM_SWITCHES = {{
    {CfgProgram::SyntaxCheck, "&On-line syntax-checking"},
    {CfgProgram::SyntaxColor, "&Syntax-coloring"},
    {CfgProgram::SpaceDepend, "Space &dependent typing"},
    {CfgProgram::AutoIndent, "L&anguage-sensitive line indenting"},
    {CfgProgram::ReIndent, "&Re-indent lines"},
    {CfgProgram::ShowLineNumber, "S&how line number"},
}};

void SetFlag(uint32_t &flags, uint32_t flag, bool on)
{
    // Other bits are kept: with flags 5, switching on flag 2 gives 7, and switching off flag 4
    // gives 1.
    flags = on ? flags | flag : flags & ~flag;
}

// Cells fill row by row, a label and then its control, so whatever has no label needs a spacer
// before it or all later rows shift by one cell.
wxFlexGridSizer *NewForm()
{
    auto *form = new wxFlexGridSizer(2, wxSize(8, 6));
    // Column 1 holds the controls; it takes the extra width while the labels keep theirs.
    form->AddGrowableCol(1);
    return form;
}

void SetPageSizer(wxWindow *page, wxSizer *content)
{
    auto *outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxALL | wxEXPAND, 10);
    page->SetSizer(outer);
}

// Check boxes for a table of flags, in a column.
template <size_t N>
void AddFlagChecks(wxWindow *page, wxSizer *sizer, const std::array<FlagLabel, N> &table,
                   std::array<wxCheckBox *, N> &checks)
{
    // Creation follows the table, which gives the pairing by index that ShowFlags and ReadFlags
    // depend on.
    for (size_t i = 0; i < N; ++i)
        checks[i] = PropForm_AddCheck(page, sizer, table[i].label);
}

template <size_t N>
void ShowFlags(uint32_t flags, const std::array<FlagLabel, N> &table,
               const std::array<wxCheckBox *, N> &checks)
{
    // SetValue sends no check box event, so filling a page does not mark it as changed.
    for (size_t i = 0; i < N; ++i)
        checks[i]->SetValue((flags & table[i].flag) != 0);
}

// Only the bits named in the table are rewritten; other bits in flags pass through unchanged.
template <size_t N>
void ReadFlags(uint32_t &flags, const std::array<FlagLabel, N> &table,
               const std::array<wxCheckBox *, N> &checks)
{
    for (size_t i = 0; i < N; ++i)
        SetFlag(flags, table[i].flag, checks[i]->GetValue());
}

// Used by Store for path fields, so the comparison in Differs sees the normalized path rather than
// the text as typed.
std::string NormalizedPath(const wxString &text)
{
    std::string path = text.utf8_string();
    DIR_NormalizePath(path);
    return path;
}

wxColour ToColour(CfgColorRef color)
{
    return wxColour(Cfg_Red(color), Cfg_Green(color), Cfg_Blue(color));
}

CfgColorRef FromColour(const wxColour &colour)
{
    return Cfg_RGB(colour.Red(), colour.Green(), colour.Blue());
}

// A page whose working copy of a settings part goes back to its target on Apply.
template <typename Part>
class SettingsPage : public CAppPropertyPage {
public:
    // Keeps a reference to target, so the Config part must outlive the page. The handlers sit on
    // the page itself because command events travel up from the child controls.
    SettingsPage(wxWindow *parent, CAppPropertySheet *sheet, unsigned bit, Part &target)
        : CAppPropertyPage(parent, sheet, bit), m_target(target), m_work(target)
    {
        // Pages fill their text fields with ChangeValue, which sends no wxEVT_TEXT, so this runs
        // for edits and not for the initial fill.
        Bind(wxEVT_TEXT, [this](wxCommandEvent &) { Changed(); });
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &event) {
            event.Skip();
            Changed();
        });
        Bind(wxEVT_CHOICE, [this](wxCommandEvent &event) {
            event.Skip();
            Changed();
        });
    }

    // Compares the working copy and not the controls, so an edit counts only once Store has taken
    // it over.
    bool Differs() const override { return m_work.Differs(m_target); }
    void Apply() override
    {
        // Without a difference neither the copy nor the save takes place, so applying a page twice
        // does no extra work.
        if (!Differs())
            return;
        m_target = m_work;
        // Decided at compile time: a Part that has no Save() is just copied back, and the template
        // still compiles for it.
        if constexpr (requires { m_target.Save(); })
            m_target.Save();
    }

protected:
    // The live settings, owned by Config; only Apply writes to them from here.
    Part &m_target;
    // The page's private copy, which can simply be dropped with the page when nothing is applied.
    Part m_work;
};

// Defaults for new files and auto-save; the interval is the one field here whose input can be
// refused.
class GeneralPage : public SettingsPage<CfgGeneral> {
public:
    GeneralPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : SettingsPage(parent, sheet, AppPropPage_General, config.general)
    {
        auto *form = NewForm();
        m_mode = PropForm_AddChoice(this, form, "&Mode:", MODE_NAMES.data(), MODE_NAMES.size());
        m_codepage = PropForm_AddChoice(this, form, "&Codepage:", CODEPAGE_NAMES.data(),
                                        CODEPAGE_NAMES.size());
        // Fills the label cell so that the check box lands in the control column.
        form->AddSpacer(0);
        m_autoSave = PropForm_AddCheck(this, form, "Enable &Auto-Save");
        m_interval = PropForm_AddText(this, form, "&Interval (minutes):");
        m_location = PropForm_AddText(this, form,
                                      "&Directory where files will be automatically "
                                      "saved to:");
        SetPageSizer(this, form);
        // Modes count from 1 and selections from 0, so mode 1 selects entry 0; Store adds the 1
        // back.
        m_mode->SetSelection(m_work.newFileMode - 1);
        m_codepage->SetSelection(m_work.codepage);
        m_autoSave->SetValue((m_work.flags & CfgGeneral::AutoSave) != 0);
        m_interval->ChangeValue(wxString::Format("%d", m_work.autoSaveTimeout));
        m_location->ChangeValue(wxString::FromUTF8(m_work.autoSaveLocation));
        m_autoSave->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { EnableAutoSave(); });
    }

    bool Store(bool report) override
    {
        // Read into a local and checked first, so a refused interval leaves the whole working copy
        // as it was.
        int interval = 0;
        if (!PropForm_ReadInt(m_interval, kAutoSaveIntervalRange, interval, report))
            return false;
        m_work.newFileMode = m_mode->GetSelection() + 1;
        m_work.codepage = m_codepage->GetSelection();
        SetFlag(m_work.flags, CfgGeneral::AutoSave, m_autoSave->GetValue());
        m_work.autoSaveTimeout = interval;
        m_work.autoSaveLocation = NormalizedPath(m_location->GetValue());
        return true;
    }

    void OnActivate() override { EnableAutoSave(); }

private:
    void EnableAutoSave()
    {
        // Disabling keeps the text in both fields, and Store still reads them.
        m_interval->Enable(m_autoSave->GetValue());
        m_location->Enable(m_autoSave->GetValue());
    }

    wxChoice *m_mode;
    wxChoice *m_codepage;
    wxCheckBox *m_autoSave;
    wxTextCtrl *m_interval;
    wxTextCtrl *m_location;
};

// Switches and line numbering for program files. The Colors page reads and sets one of its check
// boxes and also calls its Apply, so this page's controls are in use even while another page is in
// front.
class ProgramPage : public SettingsPage<CfgProgram> {
public:
    ProgramPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : SettingsPage(parent, sheet, AppPropPage_Program, config.program)
    {
        auto *column = new wxBoxSizer(wxVERTICAL);
        AddFlagChecks(this, column, PROGRAM_SWITCHES, m_checks);
        auto *form = NewForm();
        m_startLine = PropForm_AddText(this, form, "Start with &line number:");
        m_increment = PropForm_AddText(this, form, "Increment line &number by:");
        column->Add(form, 0, wxTOP | wxEXPAND, 8);
        SetPageSizer(this, column);
        ShowFlags(m_work.flags, PROGRAM_SWITCHES, m_checks);
        m_startLine->ChangeValue(wxString::Format("%u", m_work.startLine));
        m_increment->ChangeValue(wxString::Format("%u", m_work.lineIncrement));
    }

    bool Store(bool report) override
    {
        int start = 0;
        int increment = 0;
        // The second field is read only if the first is valid, so the user gets one message at a
        // time. Nothing is stored until both have passed.
        if (!PropForm_ReadInt(m_startLine, kLineNumberRange, start, report) ||
            !PropForm_ReadInt(m_increment, kLineNumberRange, increment, report))
            return false;
        ReadFlags(m_work.flags, PROGRAM_SWITCHES, m_checks);
        // The cast to 16 bits loses nothing only as long as kLineNumberRange stays within 0 to
        // 65535.
        m_work.startLine = static_cast<uint16_t>(start);
        m_work.lineIncrement = static_cast<uint16_t>(increment);
        return true;
    }

    // The Colors page shows and sets the syntax-colouring switch too.
    wxCheckBox *SyntaxColorCheck() const { return m_checks[1]; }

private:
    std::array<wxCheckBox *, PROGRAM_SWITCHES.size()> m_checks{};
    wxTextCtrl *m_startLine;
    wxTextCtrl *m_increment;
};

// File parts are never saved: the document reads its copy back. Both File pages show the
// document's information texts and its two switches; Read-Only stays fixed while the
// document is locked (a debug session's copy).
class FilePageBase : public SettingsPage<CfgFile> {
protected:
    FilePageBase(wxWindow *parent, CAppPropertySheet *sheet, unsigned bit, Config &config)
        : SettingsPage(parent, sheet, bit, config.file)
    {
    }

    // Takes the texts from the working copy once, at construction; they are shown and never read
    // back.
    void AddInfoTexts(wxSizer *form)
    {
        AddInfo(form, "File name:", m_work.fileNameText);
        AddInfo(form, "Size:", m_work.sizeText);
        AddInfo(form, "Status:", m_work.statusText);
    }

    // Must be called in the constructor of the derived page, since StoreSwitches uses the two
    // check boxes it creates.
    void AddSwitches(wxSizer *form)
    {
        form->AddSpacer(0);
        m_autoSave = PropForm_AddCheck(this, form, "Enable &Auto-Save");
        form->AddSpacer(0);
        m_readOnly = PropForm_AddCheck(this, form, "&Read-Only");
        m_autoSave->SetValue((m_work.flags & CfgFile::AutoSave) != 0);
        m_readOnly->SetValue((m_work.flags & CfgFile::ReadOnly) != 0);
        m_readOnly->Enable((m_work.flags & CfgFile::Locked) == 0);
    }

    // The switches into the working copy, and the changed flag once mode, codepage or
    // password differ from the document's (a new password must be saved like a new mode).
    void StoreSwitches()
    {
        // The caller must put mode, codepage and password into m_work first, because the
        // comparison below reads them from there.
        SetFlag(m_work.flags, CfgFile::AutoSave, m_autoSave->GetValue());
        SetFlag(m_work.flags, CfgFile::ReadOnly, m_readOnly->GetValue());
        const bool changed = m_work.mode != m_target.mode || m_work.codepage != m_target.codepage ||
                             m_work.password != m_target.password;
        // Changed is sticky through the target's flag: going from mode 4 to 5 sets it, and going
        // back to 4 clears it again unless the document already had it set.
        SetFlag(m_work.flags, CfgFile::Changed, changed || (m_target.flags & CfgFile::Changed));
    }

private:
    // ChangeValue fills the field without an event, so showing information does not count as an
    // edit.
    void AddInfo(wxSizer *form, const wxString &label, const std::string &text)
    {
        PropForm_AddText(this, form, label, wxTE_READONLY)->ChangeValue(wxString::FromUTF8(text));
    }

    wxCheckBox *m_autoSave = nullptr;
    wxCheckBox *m_readOnly = nullptr;
};

// A program or text document: also its file mode, codepage and program password.
class FilePage : public FilePageBase {
public:
    FilePage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : FilePageBase(parent, sheet, AppPropPage_File, config)
    {
        auto *form = NewForm();
        AddInfoTexts(form);
        m_mode = PropForm_AddChoice(this, form, "&Mode:", MODE_NAMES.data(), MODE_NAMES.size());
        m_codepage = PropForm_AddChoice(this, form, "&Codepage:", CODEPAGE_NAMES.data(),
                                        CODEPAGE_NAMES.size());
        form->AddSpacer(0);
        // The label stays empty until UpdatePasswordButton chooses between "Set" and "Change".
        m_password = new wxButton(this, wxID_ANY, "");
        form->Add(m_password);
        AddSwitches(form);
        SetPageSizer(this, form);
        m_password->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ChangePassword(); });
        m_mode->SetSelection(m_work.mode - 1);
        m_codepage->SetSelection(m_work.codepage);
        UpdatePasswordButton();
        // Runs before the page's own choice handler, which is reached through Skip and reports the
        // change. Store comes first because IsProgramMode looks at m_work, which still holds the
        // previous mode until then.
        m_mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent &event) {
            event.Skip();
            Store(false);
            if (m_work.IsProgramMode())
                Sheet()->AddPage(AppPropPage_Program);
            else
                Sheet()->RemovePage(AppPropPage_Program);
        });
    }

    // Order matters: StoreSwitches compares the new mode and codepage with the document's, and the
    // password button depends on the new mode. There is no input to refuse, so the result is true
    // in every case.
    bool Store(bool) override
    {
        m_work.mode = m_mode->GetSelection() + 1;
        m_work.codepage = m_codepage->GetSelection();
        StoreSwitches();
        UpdatePasswordButton();
        return true;
    }

    // Reads the control and not m_work, so the Edit page gets the mode now selected even if it has
    // not been stored yet.
    int Mode() const { return m_mode->GetSelection() + 1; }

private:
    // Only the newest program format stores a password.
    void UpdatePasswordButton()
    {
        m_password->SetLabel(m_work.password.empty() ? "Set &Password..." : "Change &Password...");
        // Both conditions must hold: the mode has to be able to store a password, and the document
        // must not be locked.
        m_password->Enable(m_work.mode == CfgFileMode_BinaryPROGv6 &&
                           (m_work.flags & CfgFile::Locked) == 0);
    }

    // The password has no control to be read from; the dialog works on m_work.password, and
    // StoreSwitches later finds the difference from the document's password.
    void ChangePassword()
    {
        // Apply's update stores the page, which relabels the button.
        if (DoChangePassword(m_work.password))
            Changed();
    }

    wxChoice *m_mode;
    wxChoice *m_codepage;
    wxButton *m_password;
};

// A dialog document: its information texts and switches only.
class DialogFilePage : public FilePageBase {
public:
    DialogFilePage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : FilePageBase(parent, sheet, AppPropPage_DialogFile, config)
    {
        auto *form = NewForm();
        AddInfoTexts(form);
        AddSwitches(form);
        SetPageSizer(this, form);
    }

    // Mode, codepage and password have no controls here, so StoreSwitches compares the values the
    // page was built with.
    bool Store(bool) override
    {
        StoreSwitches();
        return true;
    }
};

// One set of controls serves both edit categories. m_shown tells which item the controls stand
// for, and they must be stored into that item before another one is shown.
class EditPage : public SettingsPage<CfgEdit> {
public:
    EditPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : SettingsPage(parent, sheet, AppPropPage_Edit, config.edit)
    {
        auto *form = NewForm();
        m_category = PropForm_AddChoice(this, form, "&Category:", EDIT_CATEGORIES.data(),
                                        EDIT_CATEGORIES.size());
        m_tabSize = PropForm_AddText(this, form, "Tab stops &Size:");
        m_indentSize = PropForm_AddText(this, form, "Tab stops &Indent:");
        m_insertShape = PropForm_AddChoice(this, form, "Cursor I&nsert:", CURSOR_SHAPES.data(),
                                           CURSOR_SHAPES.size());
        m_overwriteShape = PropForm_AddChoice(
            this, form, "Cursor O&verwrite:", CURSOR_SHAPES.data(), CURSOR_SHAPES.size());
        auto *column = new wxBoxSizer(wxVERTICAL);
        column->Add(form, 0, wxEXPAND);
        AddFlagChecks(this, column, EDIT_SWITCHES, m_checks);
        SetPageSizer(this, column);
        // Starts with the category used last, which is kept across sheets, and sets m_shown to
        // match the controls.
        ShowItem(PropSheetMemory::lastEditCategory);
        m_category->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { OnCategory(); });
    }

    bool Store(bool report) override
    {
        // Goes by m_shown and not by the category choice: when the user switches, the choice
        // already names the new category while the fields still hold the old one's values.
        CfgEditItem &item = m_work.items[m_shown];
        int tab_size = 0;
        int indent_size = 0;
        // Both sizes are checked before the item is touched, so a refused value never leaves it
        // half updated.
        if (!PropForm_ReadInt(m_tabSize, kTabSizeRange, tab_size, report) ||
            !PropForm_ReadInt(m_indentSize, kIndentSizeRange, indent_size, report))
            return false;
        item.tabSize = tab_size;
        item.indentSize = indent_size;
        item.insertCursorShape = m_insertShape->GetSelection();
        item.overwriteCursorShape = m_overwriteShape->GetSelection();
        ReadFlags(item.flags, EDIT_SWITCHES, m_checks);
        return true;
    }

    // With a File page in the sheet, its mode dictates the category and the choice is locked;
    // without one the user chooses freely.
    void OnActivate() override
    {
        // The cast yields null when the sheet has no File page, which is what the test below
        // relies on.
        auto *file = dynamic_cast<FilePage *>(Sheet()->FindPage(AppPropPage_File));
        m_category->Enable(file == nullptr);
        if (!file) {
            ShowItem(PropSheetMemory::lastEditCategory);
            return;
        }
        // Saves the fields into the item shown so far before ShowItem overwrites them. It does so
        // silently, so values out of range are dropped in favour of the item's stored ones.
        Store(false);
        PropSheetMemory::lastEditCategory = PropPages_EditCategory(file->Mode());
        ShowItem(PropSheetMemory::lastEditCategory);
    }

private:
    // The event is not skipped, so merely looking at the other category does not reach the page's
    // change handler.
    void OnCategory()
    {
        if (!Store(true)) {
            // The choice has already moved, so it is set back to fit the fields. If category 0 is
            // shown, 1 is picked and the tab size is invalid, 0 is selected again and the bad
            // field stays open for correction.
            m_category->SetSelection(m_shown);
            return;
        }
        PropSheetMemory::lastEditCategory = m_category->GetSelection();
        ShowItem(PropSheetMemory::lastEditCategory);
    }

    // Overwrites the controls without storing them, so callers that want to keep edits call Store
    // first. The index must be valid for m_work.items.
    void ShowItem(int index)
    {
        m_shown = index;
        const CfgEditItem &item = m_work.items[index];
        m_category->SetSelection(index);
        m_tabSize->ChangeValue(wxString::Format("%d", item.tabSize));
        m_indentSize->ChangeValue(wxString::Format("%d", item.indentSize));
        m_insertShape->SetSelection(item.insertCursorShape);
        m_overwriteShape->SetSelection(item.overwriteCursorShape);
        ShowFlags(item.flags, EDIT_SWITCHES, m_checks);
    }

    // Index of the item whose values the controls hold; only ShowItem changes it.
    int m_shown = 0;
    wxChoice *m_category;
    wxTextCtrl *m_tabSize;
    wxTextCtrl *m_indentSize;
    wxChoice *m_insertShape;
    wxChoice *m_overwriteShape;
    std::array<wxCheckBox *, EDIT_SWITCHES.size()> m_checks{};
};

// Edits a table of colour pairs with a live sample. Colours go into the working copy as soon as
// they are picked, and the syntax-coloring box is only a second view of the Program page's box.
class ColorsPage : public SettingsPage<CfgColors> {
public:
    ColorsPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : SettingsPage(parent, sheet, AppPropPage_Colors, config.colors)
    {
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        m_list = new wxListBox(this, wxID_ANY);
        // The list entries follow m_work.rows one for one, because SelectedRow uses the list index
        // as the row index; a sorted list would break this.
        for (const CfgColorEntry &entry : m_work.rows)
            m_list->Append(entry.displayName);
        row->Add(m_list, 1, wxEXPAND | wxRIGHT, 8);
        auto *side = new wxBoxSizer(wxVERTICAL);
        auto *form = NewForm();
        form->Add(new wxStaticText(this, wxID_ANY, "&Text"), 0, wxALIGN_CENTER_VERTICAL);
        m_foreground = new wxColourPickerCtrl(this, wxID_ANY, *wxWHITE);
        form->Add(m_foreground);
        form->Add(new wxStaticText(this, wxID_ANY, "&Background"), 0, wxALIGN_CENTER_VERTICAL);
        m_background = new wxColourPickerCtrl(this, wxID_ANY, *wxWHITE);
        form->Add(m_background);
        side->Add(form);
        m_sample = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, 40));
        side->Add(m_sample, 0, wxTOP | wxEXPAND, 8);
        m_syntaxColor = PropForm_AddCheck(this, side, "&Syntax-coloring");
        row->Add(side, 1, wxEXPAND);
        SetPageSizer(this, row);
        m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { ShowSample(); });
        m_foreground->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent &event) {
            SetRowColour(&CfgColorEntry::foreground, event.GetColour());
        });
        m_background->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent &event) {
            SetRowColour(&CfgColorEntry::background, event.GetColour());
        });
        m_sample->Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintSample(); });
        // Passes the state on to the Program page's box, from where ProgramPage::Store takes it.
        // Skip lets the event go on to the page's handler, which reports the change.
        m_syntaxColor->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &event) {
            event.Skip();
            if (ProgramPage *program = Program())
                program->SyntaxColorCheck()->SetValue(m_syntaxColor->GetValue());
        });
    }

    // Nothing is left to collect: SetRowColour has already written the colours, and the check box
    // belongs to the Program page's data.
    bool Store(bool) override { return true; }

    void OnActivate() override
    {
        ProgramPage *program = Program();
        m_syntaxColor->Enable(program != nullptr);
        // Copies the Program page's control rather than the stored flag, so a switch changed there
        // but not yet applied shows here too.
        if (program)
            m_syntaxColor->SetValue(program->SyntaxColorCheck()->GetValue());
        ShowSample();
    }

    // The switch on this page is part of the program settings, so those are applied as well.
    // ProgramPage::Apply writes only what its Store has taken over, and does nothing if that
    // equals the target.
    void Apply() override
    {
        SettingsPage::Apply();
        if (ProgramPage *program = Program())
            program->Apply();
    }

private:
    // Looked up at each use instead of being kept, because the File page can add or remove the
    // Program page while the sheet is open. Null when there is none.
    ProgramPage *Program() const
    {
        return dynamic_cast<ProgramPage *>(Sheet()->FindPage(AppPropPage_Program));
    }

    // Points into the working copy, so writing through it is an edit; null while no row is
    // selected, which callers must test.
    CfgColorEntry *SelectedRow()
    {
        int row = m_list->GetSelection();
        return row == wxNOT_FOUND ? nullptr : &m_work.rows[row];
    }

    // The member pointer selects foreground or background, so both pickers share this code.
    // Without a selected row the picked colour is ignored.
    void SetRowColour(CfgColorRef CfgColorEntry::*which, const wxColour &colour)
    {
        CfgColorEntry *row = SelectedRow();
        if (!row)
            return;
        row->*which = FromColour(colour);
        Changed();
        m_sample->Refresh();
    }

    // Brings the pickers and the sample in line with the selection, with white standing in when no
    // row is selected.
    void ShowSample()
    {
        CfgColorEntry *row = SelectedRow();
        m_foreground->SetColour(row ? ToColour(row->foreground) : *wxWHITE);
        m_background->SetColour(row ? ToColour(row->background) : *wxWHITE);
        m_sample->Refresh();
    }

    void PaintSample()
    {
        // A paint handler has to create its wxPaintDC even if it then draws nothing, so this comes
        // before the test for a row.
        wxPaintDC dc(m_sample);
        CfgColorEntry *row = SelectedRow();
        dc.SetBackground(wxBrush(row ? ToColour(row->background) : *wxWHITE));
        dc.Clear();
        if (!row)
            return;
        // The font must be set before the text is measured, since the extent depends on it.
        dc.SetFont(GUI_SetEditFont(nullptr));
        dc.SetTextForeground(ToColour(row->foreground));
        wxString text = wxString::FromUTF8(row->sampleText ? row->sampleText : "");
        wxSize extent = dc.GetTextExtent(text);
        wxSize size = m_sample->GetClientSize();
        // Half the spare space goes on each side: in a 200 by 40 panel a text of 60 by 16 starts
        // at (70, 12). A text wider than the panel gets a negative x and is cut at both ends.
        dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }

    wxListBox *m_list;
    wxColourPickerCtrl *m_foreground;
    wxColourPickerCtrl *m_background;
    wxPanel *m_sample;
    wxCheckBox *m_syntaxColor;
};

class HelpPage : public SettingsPage<CfgHelp> {
public:
    HelpPage(wxWindow *parent, CAppPropertySheet *sheet, Config &config)
        : SettingsPage(parent, sheet, AppPropPage_Help, config.help)
    {
        auto *form = NewForm();
        m_configFile =
            PropForm_AddText(this, form, "&Location of on-line help configuration file:");
        m_documentationURL =
            PropForm_AddText(this, form, "&URL if documentation is installed on a Web server:");
        SetPageSizer(this, form);
        m_configFile->ChangeValue(wxString::FromUTF8(m_work.configFile));
        m_documentationURL->ChangeValue(wxString::FromUTF8(m_work.documentationURL));
    }

    // The file path is normalized, but the URL is kept as typed, because path rules do not apply
    // to it.
    bool Store(bool) override
    {
        m_work.configFile = NormalizedPath(m_configFile->GetValue());
        m_work.documentationURL = m_documentationURL->GetValue().utf8_string();
        return true;
    }

    void Apply() override
    {
        // Tested here as well because after the base Apply the copy equals the target, and it
        // would be too late to tell whether a reload is needed.
        if (!Differs())
            return;
        SettingsPage::Apply();
        // Comes after the base Apply so that the new help settings are already in Config when the
        // contents are reloaded.
        CBrowseBar::ReloadContents();
    }

private:
    wxTextCtrl *m_configFile;
    wxTextCtrl *m_documentationURL;
};

}  // namespace

// Keyed by page bit, so a bit can have only one factory; PropListPages_Add puts further pages into
// the same map.
std::map<unsigned, CAppPropertySheet::PageFactory> PropSettingsPages_All()
{
    std::map<unsigned, CAppPropertySheet::PageFactory> factories = {
        {AppPropPage_General, PropPages_FactoryOf<GeneralPage>()},
        {AppPropPage_Edit, PropPages_FactoryOf<EditPage>()},
        {AppPropPage_Colors, PropPages_FactoryOf<ColorsPage>()},
        {AppPropPage_File, PropPages_FactoryOf<FilePage>()},
        {AppPropPage_DialogFile, PropPages_FactoryOf<DialogFilePage>()},
        {AppPropPage_Help, PropPages_FactoryOf<HelpPage>()},
        {AppPropPage_Program, PropPages_FactoryOf<ProgramPage>()},
    };
    PropListPages_Add(factories);
    return factories;
}

wxTextCtrl *PropForm_AddText(wxWindow *page, wxSizer *form, const wxString &label, long style)
{
    // The label is created just before its field because on Windows the "&" key of a static text
    // moves the focus to the next control in tab order.
    form->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto *text = new wxTextCtrl(page, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, style);
    form->Add(text, 1, wxEXPAND);
    return text;
}

wxChoice *PropForm_AddChoice(wxWindow *page, wxSizer *form, const wxString &label,
                             const char *const *items, int count)
{
    form->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto *choice = new wxChoice(page, wxID_ANY);
    // Appending in table order makes the selection index equal the table index, which the pages
    // store. Nothing is selected until the caller does so.
    for (int i = 0; i < count; ++i)
        choice->Append(items[i]);
    form->Add(choice, 1, wxEXPAND);
    return choice;
}

// Takes up a single cell, so in a form from NewForm the caller adds a spacer first to keep the
// columns aligned.
wxCheckBox *PropForm_AddCheck(wxWindow *page, wxSizer *sizer, const wxString &label)
{
    auto *check = new wxCheckBox(page, wxID_ANY, label);
    sizer->Add(check, 0, wxTOP, 4);
    return check;
}

// Writes out only on success, so callers can keep their old value. With report false it fails
// silently, which suits calls made while the user is not finishing the field.
bool PropForm_ReadInt(wxTextCtrl *text, const IntRange &range, int &out, bool report)
{
    long value = 0;
    // ToLong refuses empty text and trailing characters such as "12x". The last comparison catches
    // numbers too big for int where long is wider: 4294967300 is cut to 4, which may lie in the
    // range, but 4 differs from the full value and the input is refused.
    if (text->GetValue().ToLong(&value) && range.Contains(static_cast<int>(value)) &&
        value == static_cast<int>(value)) {
        out = static_cast<int>(value);
        return true;
    }
    if (report) {
        std::string message = "Please enter an integer between " + std::to_string(range.low) +
                              " and " + std::to_string(range.high) + ".";
        MsgBox_Show(message.c_str(), nullptr, MsgBox_Ok | MsgBox_IconWarning);
        // Puts the user back in the refused field with its text selected, so typing replaces it.
        text->SetFocus();
        text->SelectAll();
    }
    return false;
}
