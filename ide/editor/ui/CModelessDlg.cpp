#include "editor/ui/CModelessDlg.h"

#include <algorithm>
#include <vector>

#include "shell/ui/WindowPlacement.h"

namespace {

// The open windows, at most one of a slot; a closing one leaves before it goes.
std::vector<CModelessDlg *> &OpenDialogs()
{
    static std::vector<CModelessDlg *> dialogs;
    return dialogs;
}

}  // namespace

CModelessDlg::CModelessDlg(wxWindow *owner, CfgWindowSlot slot, const wxString &caption)
    : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_slot(slot)
{
    OpenDialogs().push_back(this);
    Bind(wxEVT_CLOSE_WINDOW, &CModelessDlg::OnClose, this);
}

CModelessDlg *CModelessDlg::OpenIn(CfgWindowSlot slot)
{
    for (CModelessDlg *dialog : OpenDialogs())
        if (dialog->m_slot == slot)
            return dialog;
    return nullptr;
}

void CModelessDlg::CloseAll()
{
    for (std::vector<CModelessDlg *> open = OpenDialogs(); CModelessDlg * dialog : open)
        dialog->Close();
}

CModelessDlg::~CModelessDlg()
{
    Unlink();
}

void CModelessDlg::Unlink()
{
    std::erase(OpenDialogs(), this);
}

void CModelessDlg::ShowPlaced()
{
    if (!WindowPlacement_Apply(this, m_slot, true))
        Show();
}

// Cancel, the close box and the main frame's exit all end here: the place is kept, the
// window leaves the open ones first, then goes.
void CModelessDlg::OnClose(wxCloseEvent &)
{
    WindowPlacement_Capture(this, GetRect(), m_slot);
    Unlink();
    Destroy();
}
