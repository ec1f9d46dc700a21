// The window kinds with menus of their own; the main frame shows the menus of the active
// window, its own when none is active.
#pragma once

enum class MenuKind : unsigned {
    MainFrame,
    DialogEditor,
    Explorer,
    ProgramEditor,
    Output,
    Variables,
    CallStack,
    DialogProperties,
    DialogPalette,
    Count
};
