// The explorer's tool-bar controls: the file filter, the "Open as:" and "Save as:" choices
// and the "Read-only" check box, with a row for each loaded plug-in.
#pragma once

#include <string>

#include <wx/checkbox.h>

#include "shell/FileComboRows.h"
#include "shell/ui/CIndicator.h"

class CFileFilterCB : public CIndicatorCB {
public:
    bool Create(wxWindow *parent, int id, int width);
    // An index beyond the rows selects "All Files".
    void SetFilter(int index);
    void SelectAllFiles() { SetFilter(-1); }
    bool Match(const std::string &name) const;

protected:
    void OnSelect(int index) override;
    void OnCancel() override;

private:
    PluginList m_plugins;
};

class CFileOpenAsCB : public CIndicatorCB {
public:
    bool Create(wxWindow *parent, int id, int width);
    // 0 automatic, 1 program, 4 text, 100 a plug-in.
    int GetMode() const;
    // For a plug-in row: its plug-in and the type the name ends with; with add_ext and no
    // such type, the first type's extension is appended. Null for the other rows.
    const PluginDesc *GetPlugin(std::string &name, const PluginFileType **type, bool add_ext) const;
    // The plug-in and type that open the name by the chosen mode (none: a program or text
    // document); a new name may get the plug-in's extension.
    PluginMatch ChoosePlugin(std::string &name, bool exists) const;

protected:
    void OnSelect(int index) override;
    void OnCancel() override;

private:
    PluginList m_plugins;
};

class CFileSaveAsCB : public CIndicatorCB {
public:
    // What the next Save-As explorer offers: the plug-in's savable types with the document's
    // file type selected, or the program and text file modes (plugin null).
    static void HandOver(const PluginDesc *plugin, int file_type);
    CFileSaveAsCB();

    bool Create(wxWindow *parent, int id, int width);
    void SetMode(int file_mode);
    int GetMode() const;
    // The selected savable type's index in the plug-in's file types.
    int GetPluginFileType() const;

protected:
    void OnSelect(int index) override;
    void OnCancel() override;

private:
    const PluginDesc *m_pCurrPlugin;
    int m_fileType;
    static inline const PluginDesc *s_nextPlugin = nullptr;
    static inline int s_nextFileType = 0;
};

// A check box rather than a button: the toolkit's check boxes are no buttons.
class CFileReadOnlyBN : public wxCheckBox {
public:
    bool Create(wxWindow *parent, int id, const wxString &text);
    static bool IsChecked() { return s_checked; }

private:
    static inline bool s_checked = false;
};
