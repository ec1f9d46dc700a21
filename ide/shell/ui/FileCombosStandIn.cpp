/*
 * Fills the explorer's choice controls from fixed row tables and turns the selected row into a
 * filter test or a file mode. The filter and "Open as:" controls start from the stored explorer
 * settings and write each user choice back, then return the keyboard to the file list. Row order
 * carries meaning throughout, so a table and the code that interprets its indexes must change
 * together.
 */
#include "shell/ui/FileCombos.h"

#include "platform/PathUtil.h"
#include "server/ui/CExploreFrame.h"
#include "server/ui/CFileView.h"
#include "server/ui/Explore.h"
#include "shell/CfgExplore.h"
#include "shell/CfgRegistry.h"
#include "shell/Diag.h"
#include "shell/ui/CKsApp.h"

namespace {

const wxString kFilterRows[] = {"Kestrel Program Files", "Text Files", "All Files"};
// Index of the last filter row, which Match() also uses as a case label.
constexpr int kAllFiles = 2;
const wxString kOpenAsRows[] = {"Auto", "Kestrel Program File", "Text File"};
// The mode for each row of kOpenAsRows, in the same order: "Text File" is row 2 but mode 4.
constexpr int kOpenAsModes[] = {0, 1, 4};
// The rows follow the CfgFileMode values upward from CfgFileMode_BinaryPROG without a gap, since
// SetMode and GetMode convert by adding or subtracting that base.
const wxString kSaveAsRows[] = {
    "Kestrel Compatible Program File", "Kestrel A.05.01 Program File",
    "Kestrel A.06.00 Program File",    "Text File (CR-LF line separators)",
    "Text File (LF line separators)",  "Text File (CR line separators)",
};

void FocusFileView(wxWindow *control)
{
    Explore_GetFrame(control)->GetFileView()->SetFocus();
}

}  // namespace

bool CFileFilterCB::Create(wxWindow *parent, int id, int width)
{
    if (!wxChoice::Create(parent, id, wxDefaultPosition, wxSize(width, -1), std::size(kFilterRows),
                          kFilterRows))
        return false;
    SetFilter(wxGetApp().ExploreSettings().FileFilter());
    Bind(wxEVT_CHOICE, &CFileFilterCB::OnSelect, this);
    return true;
}

void CFileFilterCB::SetFilter(int index)
{
    // An index outside the table, such as -1 or 7, falls back to "All Files" instead of leaving
    // nothing selected.
    SetSelection(index < 0 || index >= kAllFiles ? kAllFiles : index);
}

bool CFileFilterCB::Match(const std::string &name) const
{
    switch (GetSelection()) {
    case 0: return DIR_IsProgFile(name);
    case 1: return DIR_IsTextFile(name);
    case kAllFiles: return true;
    default: return false;
    }
}

void CFileFilterCB::OnSelect(wxCommandEvent &event)
{
    KS_ASSERT(event.GetSelection() >= 0);
    wxGetApp().ExploreSettings().SetFileFilter(event.GetSelection());
    // The list is refilled before it gets the focus, so the user lands on the rows that pass the
    // new filter.
    Explore_GetFrame(this)->GetFileView()->FillList();
    FocusFileView(this);
}

bool CFileOpenAsCB::Create(wxWindow *parent, int id, int width)
{
    if (!wxChoice::Create(parent, id, wxDefaultPosition, wxSize(width, -1), std::size(kOpenAsRows),
                          kOpenAsRows))
        return false;
    // The setting holds the row, not the mode: "Text File" is stored as 2, and GetMode() turns it
    // into 4. A stored row beyond the table becomes "Auto".
    const int stored = wxGetApp().ExploreSettings().FileMode();
    SetSelection(stored >= 0 && stored < static_cast<int>(std::size(kOpenAsRows)) ? stored : 0);
    Bind(wxEVT_CHOICE, &CFileOpenAsCB::OnSelect, this);
    return true;
}

int CFileOpenAsCB::GetMode() const
{
    const int row = GetSelection();
    if (row < 0 || row >= static_cast<int>(std::size(kOpenAsModes)))
        Sys_AssertFailed("!\"CFileOpenAsCB::GetMode() index out of range\"", __FILE__, __LINE__);
    return kOpenAsModes[row];
}

void CFileOpenAsCB::OnSelect(wxCommandEvent &event)
{
    KS_ASSERT(event.GetSelection() >= 0);
    wxGetApp().ExploreSettings().SetFileMode(event.GetSelection());
    FocusFileView(this);
}

bool CFileSaveAsCB::Create(wxWindow *parent, int id, int width)
{
    // No row is selected yet; until SetMode or the user selects one, GetMode sees a negative row
    // and asserts.
    return wxChoice::Create(parent, id, wxDefaultPosition, wxSize(width, -1),
                            std::size(kSaveAsRows), kSaveAsRows);
}

void CFileSaveAsCB::SetMode(int file_mode)
{
    if (file_mode < CfgFileMode_BinaryPROG || file_mode > CfgFileMode_Text_CR)
        Sys_AssertFailed("!\"CFileSaveAsCB::SetMode() invalid CfgFileMode\"", __FILE__, __LINE__);
    SetSelection(file_mode - CfgFileMode_BinaryPROG);
}

int CFileSaveAsCB::GetMode() const
{
    const int row = GetSelection();
    if (row < 0 || row >= static_cast<int>(std::size(kSaveAsRows)))
        Sys_AssertFailed("!\"CFileSaveAsCB::GetMode() index out of range\"", __FILE__, __LINE__);
    return row + CfgFileMode_BinaryPROG;
}

bool CFileReadOnlyBN::Create(wxWindow *parent, int id, const wxString &text)
{
    if (!wxCheckBox::Create(parent, id, text))
        return false;
    // The flag is shared by the whole class, so a new box starts with the state last chosen in any
    // of them.
    SetValue(s_checked);
    Bind(wxEVT_CHECKBOX, [](wxCommandEvent &event) { s_checked = event.IsChecked(); });
    return true;
}
