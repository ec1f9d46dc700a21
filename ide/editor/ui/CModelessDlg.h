// The base of the main frame's modeless tool windows (Find, Replace, Line Draw Characters):
// one of each settings slot at a time, placed from and captured into that slot, and gone for
// good when closed.
#pragma once

#include <wx/dialog.h>

#include "shell/CfgParts.h"

class CModelessDlg : public wxDialog {
public:
    // The open window of a slot, null when none is open.
    static CModelessDlg *OpenIn(CfgWindowSlot slot);
    // Closes every open one, as the main frame does when it closes.
    static void CloseAll();

protected:
    CModelessDlg(wxWindow *owner, CfgWindowSlot slot, const wxString &caption);
    ~CModelessDlg() override;

    // The open window of a slot, brought to the front and focused; null when none is open.
    template <class Dlg>
    static Dlg *Front(CfgWindowSlot slot)
    {
        auto *dialog = dynamic_cast<Dlg *>(OpenIn(slot));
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

    CfgWindowSlot m_slot;
};
