// A list control whose rows are records owned by the list and whose texts are asked for on
// demand. The Debug, Environment, Passwords and Server pages each use a subclass.
#pragma once

#include <wx/listctrl.h>

class CRecordList : public wxListCtrl {
public:
    CRecordList(wxWindow *parent, wxWindowID id);

    // A column as wide as its heading plus a margin.
    void InsertFittedColumn(const wxString &heading, int column);
    // Gives the last column the rest of the client width, or the width of its texts when
    // that is more; from then on again whenever the list changes its size.
    void FitLastColumn();
    // The first selected row; -1 when none or the list is not filled.
    int GetSelectedRow() const;
    bool IsFilled() const { return m_filled; }

protected:
    void SetFilled(bool filled) { m_filled = filled; }
    // The rows changed: show the new count and texts.
    void RefreshRows(int count);

private:
    void OnSize(wxSizeEvent &event);

    bool m_filled = false;
    bool m_fitLast = false;
};
