/*
 * Keeps the recent-file list in memory and moves it to and from the profile. Load fixes the
 * maximum, empties the list and refills it through AddItem, which leaves ordering, duplicates and
 * trimming to RecentList_Add. Save writes names and maximum back, but only after a successful
 * AddItem has set m_modified.
 */
#include "shell/CfgMruFiles.h"

#include "platform/Diag.h"
#include "shell/CfgRegistry.h"
#include "shell/RecentList.h"

namespace {

constexpr const char kSection[] = "Recent File List";

}  // namespace

CfgMruItem::CfgMruItem(std::string file_name) : m_fileName(std::move(file_name)) {}

const std::string &CfgMruItem::GetMenuText(const DirTextMeasure &measure)
{
    // The first measure decides the text; later calls return it whatever measure they pass.
    if (!m_menuText)
        m_menuText = DIR_ShortenPath(m_fileName, measure, CfgMruFiles::kMenuTextWidth);
    return *m_menuText;
}

void CfgMruFiles::RemoveAll()
{
    m_items.clear();
    m_modified = false;
}

bool CfgMruFiles::AddItem(std::unique_ptr<CfgMruItem> item, bool at_tail)
{
    auto name_of = [](const std::unique_ptr<CfgMruItem> &entry) -> const std::string & {
        return entry->FileName();
    };
    if (!RecentList_Add(m_items, std::move(item), at_tail, static_cast<size_t>(m_maximum), name_of))
        return false;
    m_modified = true;
    return true;
}

CfgMruItem &CfgMruFiles::GetItem(int index)
{
    KS_ASSERT(index >= 0 && index < Count());
    return *m_items[static_cast<size_t>(index)];
}

void CfgMruFiles::Load()
{
    Cfg_GetInt(kSection, "FileCount", m_maximum);
    // A list that can hold no entry is no setting anyone makes: take the default.
    if (m_maximum < 1)
        m_maximum = kDefaultMaximum;
    // Clamping comes before the refill because AddItem passes m_maximum on as the limit: a stored
    // 0 becomes 4, a stored 20 becomes 8.
    if (m_maximum > kMaximumLimit)
        m_maximum = kMaximumLimit;
    RemoveAll();
    // Names are stored most recent first, so appending at the tail keeps their order.
    for (const std::string &item_key : Cfg_GetListItemKeys(kSection)) {
        std::string name = Cfg_ListItemName(item_key);
        if (!name.empty())
            AddItem(std::make_unique<CfgMruItem>(name), true);
    }
}

void CfgMruFiles::Save()
{
    if (!m_modified)
        return;
    CfgWriteBatch batch;
    std::vector<std::string> names;
    for (const auto &item : m_items)
        names.push_back(item->FileName());
    Cfg_WriteList(kSection, names);
    Cfg_WriteInt(kSection, "FileCount", m_maximum);
    m_modified = false;
}
