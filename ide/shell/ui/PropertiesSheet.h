// The application's properties sheet. This version shows none; it returns as if cancelled.
#pragma once

class wxWindow;

// Page mask of the application's properties sheet: every page but the two File pages.
inline constexpr unsigned kAppPropertiesPages = 0x7DF;

int PropertiesSheet_Run(wxWindow *parent, const char *title, unsigned page_mask);
