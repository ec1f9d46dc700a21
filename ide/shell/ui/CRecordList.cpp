/*
 * The control stores no row texts, just a count, and asks for texts when it draws. The first
 * column fit on a list that has columns also switches on refitting, so the size handler leaves
 * earlier layouts alone.
 */
#include "shell/ui/CRecordList.h"

#include <algorithm>

#include "shell/ui/GuiUtil.h"

namespace {

constexpr int kHeadingMargin = 15;

}  // namespace

CRecordList::CRecordList(wxWindow *parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL)
{
    Bind(wxEVT_SIZE, &CRecordList::OnSize, this);
}

void CRecordList::InsertFittedColumn(const wxString &heading, int column)
{
    InsertColumn(column, heading, wxLIST_FORMAT_LEFT, GetTextExtent(heading).x + kHeadingMargin);
}

void CRecordList::FitLastColumn()
{
    const int columns = GetColumnCount();
    if (columns == 0)
        return;
    m_fitLast = true;
    int used = 0;
    for (int column = 0; column + 1 < columns; ++column)
        used += GetColumnWidth(column);
    const int last = columns - 1;
    // With 500 pixels of client width and 300 used, the last column gets 200, or 240 if its texts
    // need that.
    SetColumnWidth(last, std::max(GetClientSize().x - used, GUI_ListColumnTextWidth(this, last)));
}

void CRecordList::OnSize(wxSizeEvent &event)
{
    // Lets the list control's own size handling run too.
    event.Skip();
    if (m_fitLast)
        FitLastColumn();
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
