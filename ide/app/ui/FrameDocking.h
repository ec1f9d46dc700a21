// The main frame's docking manager: the toolkit's, with the floating windows' captions taught
// the double click that docks their pane again, laying the docks out again only when the
// frame's room changed.
#pragma once

#include <wx/aui/framemanager.h>

class CFrameDocking final : public wxAuiManager {
public:
    CFrameDocking();

protected:
    wxAuiFloatingFrame *CreateFloatingFrame(wxWindow *parent, const wxAuiPaneInfo &pane) override;

private:
    void OnFrameSize(wxSizeEvent &event);

    wxSize m_laidOut;
};
