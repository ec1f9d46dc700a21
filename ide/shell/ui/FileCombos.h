// The explorer's tool-bar controls: the file filter, the "Open as:" and "Save as:" choices
// and the "Read-only" check box. This version offers no plug-in rows.
#pragma once

#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>

class CFileFilterCB : public wxChoice {
public:
    bool Create(wxWindow *parent, int id, int width);
    void SetFilter(int index);
    bool Match(const std::string &name) const;

private:
    void OnSelect(wxCommandEvent &event);
};

class CFileOpenAsCB : public wxChoice {
public:
    bool Create(wxWindow *parent, int id, int width);
    int GetMode() const;

private:
    void OnSelect(wxCommandEvent &event);
};

class CFileSaveAsCB : public wxChoice {
public:
    bool Create(wxWindow *parent, int id, int width);
    void SetMode(int file_mode);
    int GetMode() const;
};

class CFileReadOnlyBN : public wxCheckBox {
public:
    bool Create(wxWindow *parent, int id, const wxString &text);
    static bool IsChecked() { return s_checked; }

private:
    static inline bool s_checked = false;
};
