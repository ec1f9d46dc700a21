// The modeless Find dialog: it checks the request, records the search text in the find
// history and the Edit tool bar's find box, and asks the window that had the focus last of
// those that search (SearchTarget) to search. The Replace dialog builds on it.
#pragma once

#include <string>

#include "editor/ui/CModelessDlg.h"

class CEditorView;
class HistoryList;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;

// The fields a dialog starts with (texts in UTF-8).
struct SearchDlgFields {
    std::string find;
    bool match_case = false;
    int direction = 1;  // 0 up, 1 down
    bool whole_word = false;
};

enum : int {
    IDC_FIND_WHAT = 1025,
    IDC_FIND_NEXT = 1024,
    IDC_WHOLE_WORD = 1096,
    IDC_MATCH_CASE = 1026,
    IDC_FIND_UP = 1011,
    IDC_FIND_DOWN = 1017,
};

class CFindDlg : public CModelessDlg {
public:
    // Shows the main frame's Find dialog; an open one comes to the front as it is.
    static CFindDlg *Open(const SearchDlgFields &fields);

protected:
    struct DirectionIds {
        int up;
        int down;
    };

    CFindDlg(wxWindow *owner, CfgWindowSlot slot, const wxString &caption,
             const SearchDlgFields &fields, DirectionIds ids);

    // Rows above the options and buttons below Find Next; the Replace dialog adds its own.
    wxSizer *FieldRows() const { return m_rows; }
    wxComboBox *FindField() const { return m_find; }
    wxSizer *ButtonColumn() const { return m_buttons; }
    // Ends the layout and shows the window at its place.
    void Finish();

    // The request's common part: the text to find recorded in the histories; false (after a
    // beep) when there is none.
    bool Prepare();
    // The editor view that had the focus last, or null (after a beep).
    static CEditorView *TargetView();
    virtual void RecordReplaceText() {}
    bool Forward() const;
    bool IgnoreCase() const;
    bool WholeWord() const;
    void FocusSearch();
    static void Refill(wxComboBox *combo, const HistoryList &history);

private:
    void FindNext();
    void OnCharHook(wxKeyEvent &event);

    std::string m_preset;
    wxComboBox *m_find = nullptr;
    wxCheckBox *m_wholeWord = nullptr;
    wxCheckBox *m_matchCase = nullptr;
    wxRadioButton *m_down = nullptr;
    wxSizer *m_rows = nullptr;
    wxSizer *m_buttons = nullptr;
};
