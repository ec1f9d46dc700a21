// The Breakpoints dialog, run modally over the application's breakpoint list.
#pragma once

#include <cstdint>
#include <string>

class wxWindow;

// The dialog ends with this result when the user chose a breakpoint to go to.
inline constexpr int kBreakpointsGoTo = 1078;

struct BreakpointChoice {
    std::string file;
    uint16_t segment = 0;
    uint16_t line = 0;
};

int Breakpoints_Run(wxWindow *parent, BreakpointChoice &choice);
