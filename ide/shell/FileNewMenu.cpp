#include "shell/FileNewMenu.h"

#include "platform/Diag.h"

const FileNewMode FileNewModes[] = {
    {"Kestrel Compatible Program File", 1},
    {"Kestrel A.05.01 Program File", 2},
    {"Kestrel A.06.00 Program File", 3},
    {"Text File (CR-LF line separators)", 4},
    {"Text File (LF line separators)", 5},
    {"Text File (CR line separators)", 6},
    {nullptr, 0},
};

namespace {

constexpr std::size_t kModeCount = sizeof FileNewModes / sizeof FileNewModes[0] - 1;

std::size_t CurrentModeIndex(int current_mode)
{
    std::size_t idx = 0;
    while (FileNewModes[idx].name && FileNewModes[idx].mode != current_mode)
        ++idx;
    KS_ASSERT(FileNewModes[idx].name);
    return idx;
}

}  // namespace

MenuEntries FileNew_BuildMenu(int current_mode, const std::vector<std::string> &plugin_types)
{
    const std::size_t current = CurrentModeIndex(current_mode);
    int id = ID_FILE_NEW_FIRST;
    MenuEntries menu{{id++, FileNewModes[current].name}, {}};
    for (std::size_t idx = 0; idx < kModeCount; ++idx)
        if (idx != current)
            menu.push_back({id++, FileNewModes[idx].name});
    if (!plugin_types.empty())
        menu.push_back({});
    for (const std::string &type : plugin_types) {
        if (id > ID_FILE_NEW_LAST)
            break;
        menu.push_back({id++, type});
    }
    return menu;
}

FileNewChoice FileNew_Decode(int id, int current_mode, std::size_t plugin_count)
{
    FileNewChoice choice;
    if (id < ID_FILE_NEW_FIRST || id > ID_FILE_NEW_LAST)
        return choice;
    const std::size_t current = CurrentModeIndex(current_mode);
    std::size_t n = static_cast<std::size_t>(id - ID_FILE_NEW_FIRST);
    if (n == 0)
        return {FileNewChoice::Mode, FileNewModes[current].mode, true, 0};
    // The other modes follow in table order, the current one left out.
    if (n < kModeCount) {
        std::size_t idx = n - 1;
        if (idx >= current)
            ++idx;
        return {FileNewChoice::Mode, FileNewModes[idx].mode, false, 0};
    }
    n -= kModeCount;
    if (n < plugin_count)
        return {FileNewChoice::Plugin, 0, false, n};
    return choice;
}
