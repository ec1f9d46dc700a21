// The modeless Replace dialog: the Find dialog with a replacement text (recorded in the
// replace history) and the Replace and Replace All buttons.
#pragma once

#include "editor/ui/CFindDlg.h"

enum : int {
    IDC_REPLACE_WITH = 1012,
    IDC_REPLACE = 1028,
    IDC_REPLACE_ALL = 1018,
    IDC_REPLACE_UP = 1021,
    IDC_REPLACE_DOWN = 1023,
};

class CReplaceDlg : public CFindDlg {
public:
    // Shows the main frame's Replace dialog; an open one comes to the front as it is.
    static CReplaceDlg *Open(const SearchDlgFields &fields);

private:
    CReplaceDlg(wxWindow *owner, const SearchDlgFields &fields);
    void RecordReplaceText() override;
    std::string ReplaceText() const;
    void Replace();
    void ReplaceAll();

    wxComboBox *m_replace = nullptr;
};
