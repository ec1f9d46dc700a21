// The File menu's recent-file items, built from the recent-file list's menu texts.
#pragma once

#include <string>
#include <vector>

#include "shell/MenuEntry.h"

enum : int {
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_LAST = 57631,
};

// "&1 name", "&2 name", ... with ids from ID_FILE_MRU_FILE1 (at most 16 entries); with no
// recent file the single item "Recent File", which the application keeps disabled.
MenuEntries Mru_BuildMenu(const std::vector<std::string> &menu_texts);
