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

// Each command has a number that help topics, the settings and the shell's menu builders use;
// wxWidgets takes menu ids only below 32767, so the numbers from 32000 on are shifted down by
// 30000 to make the id. Small numbers (below 2000) stay; no number lies in 34999-35999, which
// would hit the toolkit's own range.
constexpr int kCommandShift = 30000;
constexpr int kShiftedFrom = 32000;

constexpr int KsCommandId(int number)
{
    return number >= kShiftedFrom ? number - kCommandShift : number;
}

constexpr int KsCommandNumber(int id)
{
    return id >= kShiftedFrom - kCommandShift && id < kCommandShift ? id + kCommandShift : id;
}
