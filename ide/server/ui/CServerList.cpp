/*
 * Keeps the server records in memory and lets the control ask for cell texts and icons as it
 * draws, so no row text is stored in the control. Init has to run first, because until then edits
 * are refused, Save writes nothing and lookups give null. Each edit changes the vector and then
 * calls ShowRows to bring the row count and column widths back in step. The settings change only
 * in Save.
 */
#include "server/ui/CServerList.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/imaglist.h>

#include "shell/ui/GuiUtil.h"

namespace {

constexpr int kServerColumnWidth = 80;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;

wxImageList *ServerImages(int size)
{
    auto *images = new wxImageList(size, size, true);
    images->Add(wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_LIST, wxSize(size, size)));
    return images;
}

wxString FromUtf8(const std::string &text)
{
    return wxString::FromUTF8(text.c_str());
}

}  // namespace

CServerList::CServerList(wxWindow *parent, wxWindowID id) : CRecordList(parent, id) {}

CServerList::~CServerList()
{
    // SetImageList leaves ownership with the caller, so the control is detached from both lists
    // before they are deleted.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    delete m_small;
    delete m_large;
}

bool CServerList::Init()
{
    if (IsFilled())
        return true;
    // Set before the rows are shown, since GetRecord answers null while the flag is down and the
    // cells would come out blank.
    SetFilled(true);
    m_small = ServerImages(kSmallIcon);
    m_large = ServerImages(kLargeIcon);
    SetImageList(m_small, wxIMAGE_LIST_SMALL);
    SetImageList(m_large, wxIMAGE_LIST_NORMAL);
    InsertColumn(0, "Server", wxLIST_FORMAT_LEFT, kServerColumnWidth);
    InsertColumn(1, "Description");
    m_rows = ServerList_Load();
    ShowRows();
    return true;
}

bool CServerList::Save()
{
    if (!IsFilled())
        return false;
    ServerList_Save(m_rows);
    return true;
}

int CServerList::InsertItem(const ServerINFO &record)
{
    if (!IsFilled())
        return -1;
    m_rows.push_back(record);
    ShowRows();
    return static_cast<int>(m_rows.size()) - 1;
}

bool CServerList::DeleteItem(int row)
{
    // GetRecord doubles as the range check, so -1 or a row past the end changes nothing.
    if (!GetRecord(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    ShowRows();
    return true;
}

bool CServerList::UpdateItem(int row, const ServerINFO &record)
{
    if (!GetRecord(row))
        return false;
    m_rows[static_cast<std::size_t>(row)] = record;
    ShowRows();
    return true;
}

const ServerINFO *CServerList::GetRecord(int row) const
{
    // The pointer handed out goes into m_rows, so an insert or a delete can leave it dangling.
    if (!IsFilled() || row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

// The server names are shown whole, the descriptions take the rest of the width.
void CServerList::ShowRows()
{
    RefreshRows(static_cast<int>(m_rows.size()));
    // With names 50 pixels wide the column stays at 80; with names 130 wide it grows to 130.
    SetColumnWidth(0, std::max(kServerColumnWidth, GUI_ListColumnTextWidth(this, 0)));
    FitLastColumn();
}

wxString CServerList::OnGetItemText(long item, long column) const
{
    const ServerINFO *record = GetRecord(static_cast<int>(item));
    if (!record)
        return {};
    return FromUtf8(column == 0 ? record->name : record->title);
}

int CServerList::OnGetItemImage(long) const
{
    return 0;
}
