// The Page Setup dialog: header and footer formats, margins in centimetres, the print font's
// size and weight, and line numbers. It edits a copy; OK writes a changed copy back and saves.
#pragma once

#include <wx/dialog.h>

#include "shell/CfgParts.h"

class wxComboBox;
class wxCheckBox;
class wxTextCtrl;
class wxSizer;

class CPageSetupDlg : public wxDialog {
public:
    CPageSetupDlg(CfgPageSetup &target, wxWindow *parent);

    bool TransferDataFromWindow() override;

private:
    wxSizer *MakeFormatRow(const wxString &label, wxTextCtrl *&edit);
    wxSizer *MakeMargins();
    wxSizer *MakeFont();
    void ShowCodeMenu(wxTextCtrl *edit, wxWindow *button);
    void OnOk(wxCommandEvent &event);
    void OnPrinter(wxCommandEvent &event);

    CfgPageSetup &m_target;
    CfgPageSetup m_copy;
    wxTextCtrl *m_header = nullptr;
    wxTextCtrl *m_footer = nullptr;
    wxTextCtrl *m_margins[4] = {};
    wxComboBox *m_fontSize = nullptr;
    wxCheckBox *m_bold = nullptr;
    wxCheckBox *m_lineNumbers = nullptr;
    wxTextCtrl *m_insertTarget = nullptr;
};
