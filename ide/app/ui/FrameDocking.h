// The main frame's docking manager: the toolkit's, with the floating windows' captions taught
// the double click that docks their pane again.
#pragma once

#include <wx/aui/framemanager.h>

class CFrameDocking final : public wxAuiManager {
protected:
    wxAuiFloatingFrame *CreateFloatingFrame(wxWindow *parent, const wxAuiPaneInfo &pane) override;
};
