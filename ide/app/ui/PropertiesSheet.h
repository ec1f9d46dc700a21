// The application's properties sheet, run modally over a settings object.
#pragma once

class Config;
class wxWindow;

// Page mask of the application's properties sheet: every page but the two File pages.
inline constexpr unsigned kAppPropertiesPages = 0x7DF;

// Over the master settings, which write the profile.
int PropertiesSheet_Run(wxWindow *parent, const char *title, unsigned page_mask);
// Over a document's copy of the settings.
int PropertiesSheet_Run(wxWindow *parent, const char *title, Config &config, unsigned page_mask);
