// The setup dialog of the ASCII plug-in: the writer settings and the template file list.
#pragma once

struct AsciiSettings {
    int indent;
    int blank_lines;
};

// Shows the dialog over the values and the profile's template list; after OK the values
// hold the edited numbers and the profile is written. False after Cancel or without an
// application to show it in.
bool Ascii_ShowSetup(AsciiSettings &values);
