// The modal settings dialogs that the application and the main frame start: the
// properties sheet, Page Setup and the Breakpoints dialog. This version shows none of
// them; each returns as if cancelled.
#pragma once

#include <cstdint>
#include <string>

class wxWindow;

// Page mask of the application's properties sheet: every page but the two File pages.
inline constexpr unsigned kAppPropertiesPages = 0x7DF;

int PropertiesSheet_Run(wxWindow *parent, const char *title, unsigned page_mask);
int PageSetup_Run(wxWindow *parent);
// The Breakpoints dialog ends with this result when the user chose a breakpoint to go to.
inline constexpr int kBreakpointsGoTo = 1078;

struct BreakpointChoice {
    std::string file;
    uint16_t segment = 0;
    uint16_t line = 0;
};

int Breakpoints_Run(wxWindow *parent, BreakpointChoice &choice);
