// The Breakpoints dialog: every breakpoint of every file in a list with several selectable
// rows; Remove, Remove all (and the Delete key), Go To (or a double click) and Help.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "shell/ui/CRecordList.h"

class CfgBreakpoint;
class CfgBreakpoints;

// The list's rows are the breakpoint list's entries; removing a row removes the entry and
// its mark in the open documents.
class CBreakpointList : public CRecordList {
public:
    using RemoveMarks = std::function<void(const CfgBreakpoint &)>;

    CBreakpointList(wxWindow *parent, wxWindowID id, CfgBreakpoints &list, RemoveMarks remove);
    ~CBreakpointList() override;

    bool Init();
    bool DeleteRow(int row);
    const CfgBreakpoint *Row(int row) const;
    std::vector<int> SelectedRows() const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    CfgBreakpoints &m_list;
    RemoveMarks m_removeMarks;
    std::vector<CfgBreakpoint *> m_rows;
};

class CBreakpointsDlg : public wxDialog {
public:
    enum : int {
        IDC_BREAKPOINT_LIST = 1075,
        IDC_REMOVE = 1076,
        IDC_REMOVE_ALL = 1077,
        IDC_GOTO = 1078,
    };

    CBreakpointsDlg(wxWindow *parent, CfgBreakpoints &list, CBreakpointList::RemoveMarks remove);

    CBreakpointList &List() { return *m_listCtrl; }
    // The breakpoint chosen with Go To.
    std::string m_fileName;
    std::uint16_t m_segment = 0;
    std::uint16_t m_line = 0;

    void OnGoTo();
    void OnRemove();
    void OnRemoveAll();

private:
    void OnCharHook(wxKeyEvent &event);

    CBreakpointList *m_listCtrl;
};
