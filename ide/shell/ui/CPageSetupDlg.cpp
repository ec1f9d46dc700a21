/*
 * Edits the page setup on a private copy: the constructor fills the controls from m_copy,
 * TransferDataFromWindow reads them back, and OnOk writes the copy to the target and saves it only
 * if something differs. Cancel therefore leaves the configuration untouched. The printer's own
 * settings take a separate path: they live in one shared object and change as soon as the printer
 * dialog is confirmed.
 */
#include "shell/ui/CPageSetupDlg.h"
#include "shell/ui/Workbench.h"

#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/Config.h"
#include "shell/PageSetupFields.h"
#include "shell/ui/PageSetup.h"

namespace {

// The member pointer lets the same loops build, check and store all four margins. The position in
// kMargins is also the index into m_margins.
struct MarginField {
    const char *label;
    int CfgPageSetup::*field;
};
constexpr MarginField kMargins[4] = {
    {"&Left:", &CfgPageSetup::leftMargin},
    {"&Right:", &CfgPageSetup::rightMargin},
    {"&Top:", &CfgPageSetup::topMargin},
    {"&Bottom:", &CfgPageSetup::bottomMargin},
};

// Menu 210: the codes a ">" button inserts; a null label is the separator.
struct CodeItem {
    const char *label;
    const char *code;
};
// An entry's position gives its menu id, and the separator uses up a position too: Left Align is
// at 6, so it gets id 2106, and the handler takes 2106 - 2100 to find "&L" again.
constexpr CodeItem kCodeItems[] = {
    {"&File Name", "&F"},    {"&Page Number", "&P"},  {"T&otal Pages", "&A"},
    {"Current &Date", "&D"}, {"Current &Time", "&T"}, {nullptr, nullptr},
    {"&Left Align", "&L"},   {"&Center", "&C"},       {"&Right Align", "&R"},
};

constexpr int kPrinterButton = 3;
constexpr int kFirstCodeItem = 2100;

bool FlagSet(const CfgPageSetup &setup, uint32_t flag)
{
    return (setup.flags & flag) != 0;
}

void SetFlag(CfgPageSetup &setup, uint32_t flag, bool on)
{
    // Leaves the other bits as they are: with flags 5, switching off flag 4 gives 1.
    setup.flags = on ? (setup.flags | flag) : (setup.flags & ~flag);
}

}  // namespace

wxPageSetupDialogData &PageSetup_PrinterData()
{
    // Created on first use and kept until the program ends, so each printer dialog starts from the
    // last confirmed settings. Nothing here writes them to the configuration.
    static wxPageSetupDialogData data;
    return data;
}

void PageSetup_RunPrinter(wxWindow *parent)
{
    wxPageSetupDialog dialog(parent, &PageSetup_PrinterData());
    if (dialog.ShowModal() == wxID_OK)
        PageSetup_PrinterData() = dialog.GetPageSetupDialogData();
}

int PageSetup_Run(wxWindow *parent)
{
    // The dialog holds a reference to the master configuration, so OK changes that object
    // directly.
    CPageSetupDlg dialog(Workbench::Get().MasterConfig().pageSetup, parent);
    return dialog.ShowModal();
}

CPageSetupDlg::CPageSetupDlg(CfgPageSetup &target, wxWindow *parent)
    : wxDialog(parent, wxID_ANY, "Page Setup"), m_target(target), m_copy(target)
{
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(MakeFormatRow("Hea&der:", m_header), 0, wxEXPAND | wxALL, 6);
    top->Add(MakeFormatRow("&Footer:", m_footer), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto *groups = new wxBoxSizer(wxHORIZONTAL);
    groups->Add(MakeMargins(), 0, wxALL, 6);
    groups->Add(MakeFont(), 0, wxALL, 6);
    top->Add(groups);
    m_lineNumbers = new wxCheckBox(this, wxID_ANY, "Print program files with line &numbers");
    m_lineNumbers->SetValue(FlagSet(m_copy, CfgPageSetup::LineNumbers));
    top->Add(m_lineNumbers, 0, wxALL, 6);
    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxALL, 4);
    buttons->Add(new wxButton(this, kPrinterButton, "&Printer..."), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CPageSetupDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CPageSetupDlg::OnPrinter, this, kPrinterButton);
    // One handler serves both ">" buttons; m_insertTarget tells it which field the code goes to.
    // WriteText inserts at the cursor or replaces the selection. The separator's id lies in the
    // range but belongs to no item, so its null code is not used.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &event) {
            if (m_insertTarget)
                m_insertTarget->WriteText(kCodeItems[event.GetId() - kFirstCodeItem].code);
        },
        kFirstCodeItem, kFirstCodeItem + int(std::size(kCodeItems)) - 1);
}

wxSizer *CPageSetupDlg::MakeFormatRow(const wxString &label, wxTextCtrl *&edit)
{
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The address of the reference tells which field is being built. Callers have to pass m_header
    // or m_footer itself; any other variable would be filled with the footer.
    const std::string &format = &edit == &m_header ? m_copy.pageHeader : m_copy.pageFooter;
    edit = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(format), wxDefaultPosition,
                          wxSize(320, -1));
    row->Add(edit, 1, wxEXPAND);
    auto *button =
        new wxButton(this, wxID_ANY, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The lambda outlives this call, so it takes the pointer's value and not the reference
    // parameter.
    wxTextCtrl *target = edit;
    button->Bind(wxEVT_BUTTON,
                 [this, target, button](wxCommandEvent &) { ShowCodeMenu(target, button); });
    row->Add(button, 0, wxLEFT, 4);
    return row;
}

wxSizer *CPageSetupDlg::MakeMargins()
{
    auto *box = new wxStaticBoxSizer(wxVERTICAL, this, "Margins (cm)");
    auto *grid = new wxFlexGridSizer(2, 4, 6);
    for (std::size_t i = 0; i < std::size(kMargins); ++i) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, kMargins[i].label), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_margins[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY,
                                      PageSetup_ShowMargin(m_copy.*kMargins[i].field));
        grid->Add(m_margins[i]);
    }
    box->Add(grid, 0, wxALL, 4);
    return box;
}

wxSizer *CPageSetupDlg::MakeFont()
{
    auto *box = new wxStaticBoxSizer(wxVERTICAL, this, "Font");
    auto *row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "&Size (pt):"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    wxArrayString sizes;
    // Offers the even sizes from 6 to 24; the drop-down style also lets the user type another one.
    for (int points = 6; points <= 24; points += 2)
        sizes.Add(wxString::Format("%d", points));
    m_fontSize =
        new wxComboBox(box->GetStaticBox(), wxID_ANY, PageSetup_ShowFontSize(m_copy.fontSize),
                       wxDefaultPosition, wxDefaultSize, sizes, wxCB_DROPDOWN);
    row->Add(m_fontSize);
    box->Add(row, 0, wxALL, 4);
    m_bold = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "B&old");
    m_bold->SetValue(FlagSet(m_copy, CfgPageSetup::BoldFont));
    box->Add(m_bold, 0, wxALL, 4);
    return box;
}

void CPageSetupDlg::ShowCodeMenu(wxTextCtrl *edit, wxWindow *button)
{
    // The button took the focus when it was clicked; it goes back to the field so that typing can
    // continue after the inserted code.
    edit->SetFocus();
    m_insertTarget = edit;
    wxMenu menu;
    for (std::size_t i = 0; i < std::size(kCodeItems); ++i) {
        if (kCodeItems[i].label)
            menu.Append(kFirstCodeItem + int(i), kCodeItems[i].label);
        else
            menu.AppendSeparator();
    }
    // The button is a direct child of the dialog, so its rectangle is already in the coordinates
    // PopupMenu expects. The menu opens at the button's upper right corner.
    const wxRect rect = button->GetRect();
    PopupMenu(&menu, rect.GetRight(), rect.GetTop());
}

bool CPageSetupDlg::TransferDataFromWindow()
{
    // The margins are collected here first and stored only after all four are valid. If the third
    // one fails, m_copy still has its old values for the first two.
    int margins[4] = {};
    for (std::size_t i = 0; i < std::size(kMargins); ++i) {
        const std::optional<int> value =
            PageSetup_ReadMargin(m_margins[i]->GetValue().ToStdString());
        if (!value) {
            wxMessageBox("Please enter a number between 0 and 15.", "Page Setup",
                         wxOK | wxICON_EXCLAMATION, this);
            // The rejected field is focused and selected, so the next typed text replaces it.
            // Returning false keeps the dialog open.
            m_margins[i]->SetFocus();
            m_margins[i]->SelectAll();
            return false;
        }
        margins[i] = *value;
    }
    for (std::size_t i = 0; i < std::size(kMargins); ++i)
        m_copy.*kMargins[i].field = margins[i];
    m_copy.pageHeader = m_header->GetValue().ToStdString();
    m_copy.pageFooter = m_footer->GetValue().ToStdString();
    m_copy.fontSize = PageSetup_ReadFontSize(m_fontSize->GetValue().ToStdString());
    SetFlag(m_copy, CfgPageSetup::BoldFont, m_bold->GetValue());
    SetFlag(m_copy, CfgPageSetup::LineNumbers, m_lineNumbers->GetValue());
    return true;
}

void CPageSetupDlg::OnOk(wxCommandEvent &)
{
    // A failed check returns without EndModal, and the user can correct the entry.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // An unchanged setup is neither assigned nor saved, but the dialog still ends with OK.
    if (m_copy.Differs(m_target)) {
        m_target = m_copy;
        m_target.Save();
    }
    EndModal(wxID_OK);
}

void CPageSetupDlg::OnPrinter(wxCommandEvent &)
{
    // Takes effect independently of this dialog's own OK or Cancel.
    PageSetup_RunPrinter(this);
}
