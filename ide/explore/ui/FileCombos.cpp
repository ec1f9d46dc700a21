/*
 * Fills the explorer's tool-bar choices and turns the selected row back into a filter, an open
 * mode or a plug-in's file type. The filter and "Open as" boxes keep the plug-in list their rows
 * were made from, because a row number has a meaning only against that list. Their choices go into
 * the settings at once, and the next explorer starts with them. The "Save as" box stores nothing
 * and gets its plug-in through static slots filled before it is constructed. After a choice or a
 * cancel in a combo box the focus goes to the file list.
 */
#include "explore/ui/FileCombos.h"
#include "shell/ui/Workbench.h"

#include <iterator>

#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/Explore.h"
#include "platform/Diag.h"
#include "shell/CfgExplore.h"
#include "shell/CfgRegistry.h"

namespace {

void FocusFileView(wxWindow *control)
{
    Explore_GetFrame(control)->GetFileView()->SetFocus();
}

void FillRows(wxComboBox *box, const std::vector<std::string> &rows)
{
    for (const std::string &row : rows)
        box->Append(wxString::FromUTF8(row));
}

wxRect ControlRect(int width)
{
    return wxRect(wxDefaultPosition, wxSize(width, -1));
}

}  // namespace

bool CFileFilterCB::Create(wxWindow *parent, int id, int width)
{
    if (!CIndicatorCB::Create(parent, id, ControlRect(width), wxCB_READONLY))
        return false;
    // Kept for Match and SetFilter, which must count rows against the same plug-ins as the rows
    // added here.
    m_plugins = FileCombo_LoadedPlugins();
    FillRows(this, FileFilter_Rows(m_plugins));
    SetFilter(Workbench::Get().ExploreSettings().FileFilter());
    return true;
}

void CFileFilterCB::SetFilter(int index)
{
    SetSelection(FileFilter_Row(index, m_plugins));
}

bool CFileFilterCB::Match(const std::string &name) const
{
    return FileFilter_Match(GetSelection(), m_plugins, name);
}

// The row number is stored as it is; on the next Create it goes through SetFilter, which falls
// back to "All Files" if it lies beyond the rows.
void CFileFilterCB::OnSelect(int index)
{
    KS_ASSERT(index >= 0);
    Workbench::Get().ExploreSettings().SetFileFilter(index);
    Explore_GetFrame(this)->GetFileView()->FillList();
    FocusFileView(this);
}

void CFileFilterCB::OnCancel()
{
    FocusFileView(this);
}

bool CFileOpenAsCB::Create(wxWindow *parent, int id, int width)
{
    if (!CIndicatorCB::Create(parent, id, ControlRect(width), wxCB_READONLY))
        return false;
    m_plugins = FileCombo_LoadedPlugins();
    FillRows(this, FileOpenAs_Rows(m_plugins));
    SetSelection(FileOpenAs_Row(Workbench::Get().ExploreSettings().FileMode(), m_plugins));
    return true;
}

int CFileOpenAsCB::GetMode() const
{
    return FileOpenAs_Mode(GetSelection(), m_plugins);
}

// The type is cleared first, so a caller never sees an old value when the row has no plug-in. The
// name is the caller's own string and may come back longer.
const PluginDesc *CFileOpenAsCB::GetPlugin(std::string &name, const PluginFileType **type,
                                           bool add_ext) const
{
    *type = nullptr;
    const PluginDesc *plugin = FileOpenAs_RowPlugin(GetSelection(), m_plugins);
    if (plugin)
        *type = FileOpenAs_PluginType(*plugin, name, add_ext);
    return plugin;
}

PluginMatch CFileOpenAsCB::ChoosePlugin(std::string &name, bool exists) const
{
    return FileOpenAs_Choose(GetMode(), m_plugins, FileOpenAs_RowPlugin(GetSelection(), m_plugins),
                             name, exists);
}

// The stored value is the selected row, not the number GetMode gives; Create turns it into a row
// again through FileOpenAs_Row.
void CFileOpenAsCB::OnSelect(int index)
{
    KS_ASSERT(index >= 0);
    Workbench::Get().ExploreSettings().SetFileMode(index);
    FocusFileView(this);
}

void CFileOpenAsCB::OnCancel()
{
    FocusFileView(this);
}

// The values wait in static slots because the box is constructed deep inside the new frame, where
// this caller cannot pass arguments.
void CFileSaveAsCB::HandOver(const PluginDesc *plugin, int file_type)
{
    s_nextPlugin = plugin;
    s_nextFileType = file_type;
}

// The members are set before the body empties the slots, so each hand-over serves one box; a box
// made without one offers the program and text modes.
CFileSaveAsCB::CFileSaveAsCB() : m_pCurrPlugin(s_nextPlugin), m_fileType(s_nextFileType)
{
    HandOver(nullptr, 0);
}

bool CFileSaveAsCB::Create(wxWindow *parent, int id, int width)
{
    if (!CIndicatorCB::Create(parent, id, ControlRect(width), wxCB_READONLY))
        return false;
    // No row is selected here: SetMode has to follow before GetMode may be called.
    if (!m_pCurrPlugin) {
        for (const char *row : kSaveAsModeRows)
            Append(row);
        return true;
    }
    // A type without a name still gets an empty row, since leaving it out would shift the later
    // rows against the plug-in's savable types.
    for (const PluginFileType *type : FileSaveAs_SavableTypes(*m_pCurrPlugin))
        Append(wxString::FromUTF8(type->name ? type->name : ""));
    if (!IsListEmpty())
        SetSelection(FileSaveAs_Row(*m_pCurrPlugin, m_fileType));
    return true;
}

// Does nothing for a plug-in's box, whose rows are file types. Otherwise the row is the distance
// from CfgFileMode_BinaryPROG, so the modes up to CfgFileMode_Text_CR must stay consecutive and in
// the order of kSaveAsModeRows.
void CFileSaveAsCB::SetMode(int file_mode)
{
    if (m_pCurrPlugin)
        return;
    if (file_mode < CfgFileMode_BinaryPROG || file_mode > CfgFileMode_Text_CR)
        Sys_AssertFailed("!\"CFileSaveAsCB::SetMode() invalid CfgFileMode\"", __FILE__, __LINE__);
    SetSelection(file_mode - CfgFileMode_BinaryPROG);
}

int CFileSaveAsCB::GetMode() const
{
    KS_ASSERT(!m_pCurrPlugin);
    // With nothing selected the row is -1 and fails the range test below.
    const int row = GetSelection();
    if (row < 0 || row >= static_cast<int>(std::size(kSaveAsModeRows)))
        Sys_AssertFailed("!\"CFileSaveAsCB::GetMode() index out of range\"", __FILE__, __LINE__);
    return row + CfgFileMode_BinaryPROG;
}

int CFileSaveAsCB::GetPluginFileType() const
{
    KS_ASSERT(m_pCurrPlugin);
    // Rows count only the savable types, the result counts all of them: if type 0 cannot be saved
    // and type 1 can, row 0 stands for type 1.
    const int file_type = FileSaveAs_FileType(*m_pCurrPlugin, GetSelection());
    if (file_type < 0)
        Sys_AssertFailed("!\"CFileSaveAsCB::GetPluginFileType() index out of range\"", __FILE__,
                         __LINE__);
    return file_type;
}

void CFileSaveAsCB::OnSelect(int)
{
    FocusFileView(this);
}

void CFileSaveAsCB::OnCancel()
{
    FocusFileView(this);
}

bool CFileReadOnlyBN::Create(wxWindow *parent, int id, const wxString &text)
{
    if (!wxCheckBox::Create(parent, id, text))
        return false;
    // The state is shared by all explorers and outlives them, so a new box starts as the last one
    // was left and IsChecked works without a window.
    SetValue(s_checked);
    Bind(wxEVT_CHECKBOX, [](wxCommandEvent &event) { s_checked = event.IsChecked(); });
    return true;
}
