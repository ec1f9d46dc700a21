// The explorer's two bars: on top the filter, the list styles and the open or save choices;
// at the bottom the file-name field with its OK and Cancel buttons.
#pragma once

#include <string>

#include <wx/panel.h>
#include <wx/toolbar.h>

#include "files/ExploreNames.h"

class CEditorDoc;
class CFileFilterCB;
class CFileOpenAsCB;
class CFileSaveAsCB;
class CFileReadOnlyBN;
class wxButton;
class wxTextCtrl;

// Its groups (the filter, the buttons, the open or save choices) wrap onto further rows where
// the window is too narrow for one, so every control stays within reach.
class CExploreTopBar : public wxPanel {
public:
    CExploreTopBar(wxWindow *parent, int mode, CEditorDoc *attached);

    CFileFilterCB *Filter() const { return m_filter; }
    CFileOpenAsCB *OpenAs() const { return m_openAs; }
    CFileSaveAsCB *SaveAs() const { return m_saveAs; }
    CFileReadOnlyBN *ReadOnly() const { return m_readOnly; }
    wxToolBar *Buttons() const { return m_buttons; }

private:
    // A labelled control as one group.
    void AddGroup(const char *label, wxWindow *control);
    // A button of the command table's row.
    void AddCommand(int id);
    void OnSize(wxSizeEvent &event);

    wxSizer *m_groups = nullptr;
    wxToolBar *m_buttons = nullptr;
    CFileFilterCB *m_filter = nullptr;
    CFileOpenAsCB *m_openAs = nullptr;
    CFileSaveAsCB *m_saveAs = nullptr;
    CFileReadOnlyBN *m_readOnly = nullptr;
};

class CExploreBottomBar : public wxPanel {
public:
    CExploreBottomBar(wxWindow *parent, int mode);

    wxTextCtrl *GetWndFileName() const { return m_fileName; }
    wxButton *GetWndOkBN() const { return m_ok; }

    void ClearNames();
    void AddName(const std::string &name);
    int GetNameCount() const { return m_names.Count(); }
    // The n-th name, joined to the directory unless it is absolute, "." or "..".
    std::string GetNthName(int n, const std::string &directory) const
    {
        return m_names.GetName(n, directory);
    }

private:
    // Shows the names without reading them back.
    void ShowNames();
    void OnText(wxCommandEvent &event);

    ExploreNames m_names;
    wxTextCtrl *m_fileName = nullptr;
    wxButton *m_ok = nullptr;
};
