// The contents pane (the Browse bar's Help tab): the manuals' books and pages read from the
// help project file. A double click opens a page; F1 asks for the pane's own topic.
#pragma once

#include <wx/treectrl.h>

#include <string>

class CContentWnd : public wxTreeCtrl {
public:
    explicit CContentWnd(wxWindow *parent);

    // Reads the project file again; a malformed line is reported and ends the reading.
    void Reload();

private:
    void OnActivated(wxTreeEvent &event);
    void OnKey(wxTreeEvent &event);
};
