#include "shell/CfgMruFiles.h"

#include "shell/CfgRegistry.h"
#include "shell/Diag.h"

namespace {

constexpr const char kSection[] = "Recent File List";

}  // namespace

CfgMruItem::CfgMruItem(std::string file_name) : m_fileName(std::move(file_name)) {}

const std::string &CfgMruItem::GetMenuText(const DirTextMeasure &measure)
{
    if (!m_menuText)
        m_menuText = DIR_ShortenPath(m_fileName, measure, CfgMruFiles::kMenuTextWidth);
    return *m_menuText;
}

void CfgMruFiles::RemoveAll()
{
    m_items.clear();
    m_modified = false;
}

void CfgMruFiles::Remove(size_t index)
{
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    m_modified = true;
}

bool CfgMruFiles::AddItem(std::unique_ptr<CfgMruItem> item, bool at_tail)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->FileName() == item->FileName()) {
            if (i == 0)
                return false;
            Remove(i);
            break;
        }
    }
    while (Count() >= m_maximum && !m_items.empty())
        Remove(m_items.size() - 1);
    m_items.insert(at_tail ? m_items.end() : m_items.begin(), std::move(item));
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
    if (m_maximum > kMaximumLimit)
        m_maximum = kMaximumLimit;
    RemoveAll();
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
