// The Server page of the properties sheet: the configured servers with New, Edit and Remove.
// Nothing reaches the settings before Apply.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "server/ServerInfo.h"

class CServerList;
class CServerSetupDlg;
class wxListEvent;
class wxKeyEvent;

class CServerPage final : public wxPanel {
public:
    explicit CServerPage(wxWindow *parent);

    // Fills the list on first activation and focuses it; false when it cannot be filled.
    bool OnActivate();
    void Apply();
    bool IsModified() const { return m_modified; }
    CServerList *GetList() const { return m_list; }

    // How the Server Setup dialog is run (tests answer it without a modal loop).
    using DialogRunner = std::function<int(CServerSetupDlg &)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    void OnNew();
    void OnEdit();
    void OnRemove();

private:
    // Shows the dialog until its fields pass the checks; false on Cancel.
    bool AskFields(ServerSetupFields &fields, int edited_row);
    void OnKey(wxKeyEvent &event);

    CServerList *m_list;
    bool m_modified = false;
    DialogRunner m_runDialog;
};
