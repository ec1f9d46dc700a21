/*
 * Carries a document's settings over into its text object and returns the auto-save interval and
 * modified state for the caller to act on.
 */
#include "editor/DocSettings.h"

#include "editor/TextObj.h"
#include "shell/Config.h"

void DocSettings_ApplyTextModes(Config &doc, TextObj &text)
{
    const CfgEditItem &item = doc.edit.GetItemFor(doc.file);
    text.SetAttrMode((item.flags & CfgEditItem::UseEnhancements) != 0);
    text.SetColorMode(doc.file.IsProgramMode());
}

DocSettingsEffect DocSettings_Apply(const CfgGeneral &master, Config &doc, TextObj &text)
{
    DocSettings_ApplyTextModes(doc, text);
    if (doc.file.flags & CfgFile::ReadOnly)
        text.SetFlag(TextObj_READONLY);
    else
        text.ClearFlag(TextObj_READONLY);
    return {doc.file.AutoSaveMinutes(master), (doc.file.flags & CfgFile::Changed) != 0};
}
