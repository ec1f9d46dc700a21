// The base of the main frame's modeless tool windows (Find, Replace, Line Draw Characters):
// one of each at a time, linked from the main frame, placed from and captured into a
// settings slot, and gone for good when closed.
#pragma once

#include <wx/dialog.h>

#include "shell/CfgParts.h"

class CModelessDlg : public wxDialog {
protected:
    // link is the owner's (the main frame's) pointer to this kind of window; it points here
    // until the window goes.
    CModelessDlg(wxWindow *owner, wxWindow *&link, CfgWindowSlot slot, const wxString &caption);
    ~CModelessDlg() override;

    // The open window of a kind, brought to the front and focused; null when none is open.
    template <class Dlg>
    static Dlg *Front(wxWindow *link)
    {
        auto *dialog = dynamic_cast<Dlg *>(link);
        if (dialog) {
            dialog->Raise();
            dialog->SetFocus();
        }
        return dialog;
    }

    // Shows the laid-out window at its stored place.
    void ShowPlaced();

private:
    void OnClose(wxCloseEvent &event);
    void Unlink();

    wxWindow **m_link;
    CfgWindowSlot m_slot;
};
