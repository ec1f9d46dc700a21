// What an open program or text document takes from its settings: the text's attribute and
// colour-code modes, its read-only state, its auto-save interval, and whether a change of
// file mode or codepage made through the properties leaves it modified.
#pragma once

class CfgGeneral;
class Config;
class TextObj;

struct DocSettingsEffect {
    int autoSaveMinutes;  // 0: no auto-save
    bool modified;        // mode, codepage or password changed since the last save
};

// The edit item of the document's mode decides the attribute mode; program listings carry
// colour codes.
void DocSettings_ApplyTextModes(Config &doc, TextObj &text);
// The text modes and the read-only state into the text; the auto-save interval comes from
// the master's general part and the document's own auto-save switch.
DocSettingsEffect DocSettings_Apply(const CfgGeneral &master, Config &doc, TextObj &text);
