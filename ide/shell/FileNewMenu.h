// The File New choices: the current new-file mode first, then the other modes, then one
// entry per loaded plug-in; and the decoding of the chosen command id.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/MenuEntry.h"

enum : int {
    ID_FILE_NEW_FIRST = 57696,
    ID_FILE_NEW_LAST = 57727,
};

struct FileNewMode {
    const char *name;  // null in the end row
    int mode;
};

// The program and text modes in menu order, closed by a row without a name.
extern const FileNewMode FileNewModes[];

// The entries for the current mode and the plug-ins' file-kind texts. A current mode that
// is not in the table is an assertion failure.
MenuEntries FileNew_BuildMenu(int current_mode, const std::vector<std::string> &plugin_types);

struct FileNewChoice {
    enum Kind { None, Mode, Plugin } kind = None;
    int mode = 0;             // Mode: the file mode to create
    bool is_current = false;  // Mode: it is the current new-file mode
    std::size_t plugin = 0;   // Plugin: index in the plug-in list
};

// What a File New command id stands for, for the same current mode and plug-in count that
// built the menu.
FileNewChoice FileNew_Decode(int id, int current_mode, std::size_t plugin_count);
