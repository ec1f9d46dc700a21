// What an Open explorer hands to the document it opens or creates: set for the time of one
// open and then cleared. Program and dialog documents created or opened while it is active
// take their name, open mode and read-only state from it.
#pragma once

#include <string>

// The "Open as:" choices.
enum ExploreOpenMode : int {
    ExploreOpen_Auto = 0,
    ExploreOpen_Program = 1,
    ExploreOpen_Text = 4,
    ExploreOpen_Plugin = 100,
};

struct ExploreOpenRequestData {
    bool active = false;
    std::string file_name;
    int open_mode = ExploreOpen_Auto;
    bool read_only = false;
};

extern ExploreOpenRequestData ExploreOpenRequest;

// The file mode a program document takes from the request: the "Open as:" program or text
// choice; Auto (the name decides) without an active request or with Auto or a plug-in.
int ExploreRequest_FileMode(const ExploreOpenRequestData &request);
