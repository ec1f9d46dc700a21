// The recent-file list behind the File menu: most recent first, at most "FileCount" entries,
// names compared byte for byte. Written to the profile only when it changed.
#pragma once

#include "platform/PathUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CfgMruItem {
public:
    explicit CfgMruItem(std::string file_name);

    const std::string &FileName() const { return m_fileName; }
    // The name shortened to fit the menu, made on first use and kept.
    const std::string &GetMenuText(const DirTextMeasure &measure);

private:
    std::string m_fileName;
    std::optional<std::string> m_menuText;
};

class CfgMruFiles {
public:
    static constexpr int kDefaultMaximum = 4;
    static constexpr int kMaximumLimit = 8;
    static constexpr int kMenuTextWidth = 192;  // pixels

    void RemoveAll();
    // Puts the item at the head (at the tail while loading), dropping an equal entry further
    // down and the oldest entries beyond the maximum. False, and nothing changes, when the item
    // is already the most recent entry.
    bool AddItem(std::unique_ptr<CfgMruItem> item, bool at_tail = false);
    // The index-th entry from the most recent; index must lie within the count.
    CfgMruItem &GetItem(int index);
    int Count() const { return static_cast<int>(m_items.size()); }
    int Maximum() const { return m_maximum; }
    bool IsModified() const { return m_modified; }

    void Load();
    // Writes the list when it was modified.
    void Save();

private:
    std::vector<std::unique_ptr<CfgMruItem>> m_items;  // most recent first
    bool m_modified = false;
    int m_maximum = kDefaultMaximum;
};
