// A search history behind the find box and the Find and Replace dialogs: the newest text first,
// at most 15, kept in the profile list of its section and written only when it changed.
#pragma once

#include <string>
#include <vector>

class HistoryList {
public:
    static constexpr size_t kMaximum = 15;

    explicit HistoryList(std::string section) : m_section(std::move(section)) {}

    // A new search goes to the head; loading appends at the tail. False when the text is
    // already the newest entry.
    bool AddItem(std::string text, bool at_tail = false);
    void RemoveAll();
    const std::vector<std::string> &Texts() const { return m_texts; }
    int Count() const { return static_cast<int>(m_texts.size()); }
    bool IsModified() const { return m_modified; }
    const std::string &Section() const { return m_section; }

    void Load();
    void Save();

private:
    std::string m_section;
    std::vector<std::string> m_texts;  // newest first
    bool m_modified = false;
};
