// The setup dialog of the IDM plug-in: which font and colour variants are used.
#pragma once

struct IdmSettings {
    int font_variant;
    int color_variant;
};

// Shows the dialog over the values; after OK they hold the edited numbers and the profile
// is written. False after Cancel or without an application to show it in.
bool Idm_ShowSetup(IdmSettings &values);
