#include "shell/ui/CRecordList.h"

namespace {

constexpr int kHeadingMargin = 15;

}  // namespace

CRecordList::CRecordList(wxWindow *parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL)
{
}

void CRecordList::InsertFittedColumn(const wxString &heading, int column)
{
    InsertColumn(column, heading, wxLIST_FORMAT_LEFT, GetTextExtent(heading).x + kHeadingMargin);
}

void CRecordList::FitLastColumn()
{
    int columns = GetColumnCount();
    if (columns == 0)
        return;
    int used = 0;
    for (int column = 0; column + 1 < columns; ++column)
        used += GetColumnWidth(column);
    int rest = GetClientSize().x - used;
    if (rest > 0)
        SetColumnWidth(columns - 1, rest);
}

int CRecordList::GetSelectedRow() const
{
    if (!m_filled)
        return -1;
    return static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CRecordList::RefreshRows(int count)
{
    SetItemCount(count);
    Refresh();
}
