// The Browse bar: a docking pane with the tabs "Files" (the browse tree) and "Help" (the
// help contents).
#pragma once

#include <wx/panel.h>

class CContentWnd;
class wxNotebook;

class CBrowseBar : public wxPanel {
public:
    enum Tab { TabFiles = 0, TabHelp = 1 };

    CBrowseBar();
    ~CBrowseBar() override;
    bool Create(wxWindow *parent);

    static void ActivateTab(int tab);
    static void ReloadContents();

private:
    static CBrowseBar *s_bar;
    wxNotebook *m_tabs = nullptr;
    CContentWnd *m_contents = nullptr;
};
