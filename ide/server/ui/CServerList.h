// The Server page's list: one row per configured server, "Server" and "Description".
#pragma once

#include <vector>

#include "server/ServerInfo.h"
#include "shell/ui/CRecordList.h"

class wxImageList;

class CServerList final : public CRecordList {
public:
    CServerList(wxWindow *parent, wxWindowID id);
    ~CServerList() override;

    // Fills the list from the settings once; true when filled.
    bool Init();
    // Rewrites the settings list from the rows; false when not filled.
    bool Save();
    // Appends a row; its index, or -1 when the list is not filled.
    int InsertItem(const ServerINFO &record);
    bool DeleteItem(int row);
    bool UpdateItem(int row, const ServerINFO &record);
    const ServerINFO *GetRecord(int row) const;
    const std::vector<ServerINFO> &Records() const { return m_rows; }

private:
    void ShowRows();
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

    std::vector<ServerINFO> m_rows;
    wxImageList *m_small = nullptr;
    wxImageList *m_large = nullptr;
};
