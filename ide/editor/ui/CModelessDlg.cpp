#include "editor/ui/CModelessDlg.h"

#include "shell/ui/WindowPlacement.h"

CModelessDlg::CModelessDlg(wxWindow *owner, wxWindow *&link, CfgWindowSlot slot,
                           const wxString &caption)
    : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_link(&link), m_slot(slot)
{
    link = this;
    Bind(wxEVT_CLOSE_WINDOW, &CModelessDlg::OnClose, this);
}

CModelessDlg::~CModelessDlg()
{
    Unlink();
}

void CModelessDlg::Unlink()
{
    if (m_link && *m_link == this)
        *m_link = nullptr;
    m_link = nullptr;
}

void CModelessDlg::ShowPlaced()
{
    if (!WindowPlacement_Apply(this, m_slot, true))
        Show();
}

// Cancel, the close box and the main frame's exit all end here: the place is kept, the
// main frame's link goes first, then the window.
void CModelessDlg::OnClose(wxCloseEvent &)
{
    WindowPlacement_Capture(this, GetRect(), m_slot);
    Unlink();
    Destroy();
}
