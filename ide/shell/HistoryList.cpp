/*
 * Keeps the history in memory and tracks changes, so that Save touches the profile only after an
 * accepted addition.
 */
#include "shell/HistoryList.h"

#include "shell/CfgRegistry.h"
#include "shell/RecentList.h"

bool HistoryList::AddItem(std::string text, bool at_tail)
{
    auto same = [](const std::string &entry) -> const std::string & { return entry; };
    if (!RecentList_Add(m_texts, std::move(text), at_tail, kMaximum, same))
        return false;
    m_modified = true;
    return true;
}

void HistoryList::RemoveAll()
{
    m_texts.clear();
    m_modified = false;
}

void HistoryList::Load()
{
    RemoveAll();
    // Appending at the tail keeps the stored order. AddItem marks the list modified, hence the
    // reset after the loop.
    for (const std::string &item_key : Cfg_GetListItemKeys(m_section))
        AddItem(Cfg_ListItemName(item_key), true);
    m_modified = false;
}

void HistoryList::Save()
{
    if (!m_modified)
        return;
    CfgWriteBatch batch;
    Cfg_WriteList(m_section, m_texts);
    m_modified = false;
}
