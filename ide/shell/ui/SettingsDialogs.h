// The modal settings dialogs that the application and the main frame start: the
// properties sheet, Page Setup and the Breakpoints dialog. This version shows none of
// them; each returns as if cancelled.
#pragma once

class wxWindow;

// Page mask of the application's properties sheet: every page but the two File pages.
inline constexpr unsigned kAppPropertiesPages = 0x7DF;

int PropertiesSheet_Run(wxWindow *parent, const char *title, unsigned page_mask);
int PageSetup_Run(wxWindow *parent);
int Breakpoints_Run(wxWindow *parent);
