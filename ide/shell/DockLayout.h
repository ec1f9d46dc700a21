// The remembered places of the docked tool windows as one stored value, in the docking
// manager's layout form: "layout2|" followed by one "name=...;key=value;..." entry per window,
// each ended by "|". Only entries the manager can read back without complaint are kept, so a
// damaged value loses the damaged windows' places and nothing else.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DockLayout {
public:
    // Replaces what is remembered by the value's well-formed entries.
    void Parse(const std::string &value);
    std::string Value() const;
    bool Empty() const { return m_panes.empty(); }

    // Remembers an entry as the manager writes it, replacing the window's earlier one; a
    // malformed entry is refused (false).
    bool Set(const std::string &entry);
    // The window's entry; empty when none is remembered.
    std::string Get(const std::string &name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_panes;  // name, entry
};
