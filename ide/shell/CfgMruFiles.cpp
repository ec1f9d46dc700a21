#include "shell/CfgMruFiles.h"

#include "shell/CfgRegistry.h"
#include "shell/Diag.h"

namespace {

constexpr const char kSection[] = "Recent File List";

} // namespace

CfgMruItem::CfgMruItem(std::string fileName) : fileName_(std::move(fileName)) {}

const std::string &CfgMruItem::GetMenuText(const DirTextMeasure &measure)
{
    if (!menuText_)
        menuText_ = DIR_ShortenPath(fileName_, measure, CfgMruFiles::kMenuTextWidth);
    return *menuText_;
}

void CfgMruFiles::RemoveAll()
{
    items_.clear();
    modified_ = false;
}

void CfgMruFiles::Remove(size_t index)
{
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    modified_ = true;
}

bool CfgMruFiles::AddItem(std::unique_ptr<CfgMruItem> item, bool atTail)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->FileName() == item->FileName()) {
            if (i == 0)
                return false;
            Remove(i);
            break;
        }
    }
    while (Count() >= maximum_ && !items_.empty())
        Remove(items_.size() - 1);
    items_.insert(atTail ? items_.end() : items_.begin(), std::move(item));
    modified_ = true;
    return true;
}

CfgMruItem &CfgMruFiles::GetItem(int index)
{
    KS_ASSERT(index >= 0 && index < Count());
    return *items_[static_cast<size_t>(index)];
}

void CfgMruFiles::Load()
{
    Cfg_GetInt(kSection, "FileCount", maximum_);
    // A list that can hold no entry is no setting anyone makes: take the default.
    if (maximum_ < 1)
        maximum_ = kDefaultMaximum;
    if (maximum_ > kMaximumLimit)
        maximum_ = kMaximumLimit;
    RemoveAll();
    for (int index = 0, count = Cfg_GetListCount(kSection); index < count; ++index) {
        std::string name = Cfg_ListItemName(Cfg_GetListItemKey(kSection, index));
        if (!name.empty())
            AddItem(std::make_unique<CfgMruItem>(name), true);
    }
}

void CfgMruFiles::Save()
{
    if (!modified_)
        return;
    CfgWriteBatch batch;
    Cfg_ClearList(kSection);
    for (const auto &item : items_)
        Cfg_AppendListItem(kSection, item->FileName());
    Cfg_WriteInt(kSection, "FileCount", maximum_);
    modified_ = false;
}
