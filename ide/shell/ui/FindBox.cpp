/*
 * Reads and refills the main frame's find combo box from the find history. The box is looked up by
 * id on each call, so without a frame or box reading gives an empty string and the rest does
 * nothing.
 */
#include "shell/ui/FindBox.h"

#include <wx/combobox.h>

#include "shell/HistoryList.h"
#include "shell/ui/CKsApp.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"

namespace {

wxComboBox *FindBox()
{
    CMainFrame *frame = CMainFrame::Get();
    return frame ? wxDynamicCast(wxWindow::FindWindowById(ID_EDIT_FIND_BOX, frame), wxComboBox)
                 : nullptr;
}

}  // namespace

std::string FindBox_GetText()
{
    wxComboBox *box = FindBox();
    return box ? std::string(box->GetValue().utf8_str()) : std::string();
}

void FindBox_Reload()
{
    wxComboBox *box = FindBox();
    if (!box)
        return;
    // Clearing also drops the typed text; SelectFirst then shows the first history text, if there
    // is one.
    box->Clear();
    for (const std::string &text : wxGetApp().FindHistory().Texts())
        box->Append(wxString::FromUTF8(text));
    FindBox_SelectFirst();
}

void FindBox_SelectFirst()
{
    wxComboBox *box = FindBox();
    if (box && box->GetCount() > 0)
        box->SetSelection(0);
}
