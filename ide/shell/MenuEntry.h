// One item of a menu that the shell builds from data (File New choices, recent files);
// the window code turns the list into real menu items.
#pragma once

#include <string>
#include <vector>

struct MenuEntry {
    int id = 0;  // 0: a separator
    std::string text;

    bool IsSeparator() const { return id == 0; }
    bool operator==(const MenuEntry &) const = default;
};

using MenuEntries = std::vector<MenuEntry>;
