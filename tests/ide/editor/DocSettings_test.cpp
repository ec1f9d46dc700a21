/*
 * Each table row builds a master and a document configuration, puts a text object into the
 * opposite attribute and colour state, and runs DocSettings_Apply once over the three. The text is
 * then checked for its modes and read-only flag, and the returned effect for the auto-save
 * interval and the modified mark.
 */
#include "editor/DocSettings.h"

#include <gtest/gtest.h>

#include "editor/TextObj.h"
#include "shell/Config.h"

namespace {

struct ApplyCase {
    const char *what;
    int mode;
    std::uint32_t fileFlags;
    bool masterAutoSave;
    bool textReadOnlyBefore;
    // expected
    bool attrMode;
    bool colorMode;
    bool readOnly;
    // Expected interval: the master's 7 only when both the file flags and the master carry
    // AutoSave, otherwise 0. With AutoSave in the file but not in the master, the row expects 0.
    int minutes;
    bool modified;
};

// The program item uses enhancement characters and the text item does not, so the attribute
// mode shows which item the mode picked.
Config DocumentSettings(int mode, std::uint32_t file_flags)
{
    Config doc;
    doc.edit.items[0].flags = CfgEditItem::UseEnhancements;
    doc.edit.items[1].flags = 0;
    doc.file.mode = mode;
    doc.file.flags = file_flags;
    return doc;
}

TEST(DocSettings, TheTextAndTheIntervalFollowTheSettings)
{
    constexpr std::uint32_t kAutoSave = CfgFile::AutoSave;
    const ApplyCase cases[] = {
        {"a program", CfgFileMode_BinaryPROGv6, kAutoSave, true, false, true, true, false, 7,
         false},
        {"a text file", CfgFileMode_Text_LF, kAutoSave, true, false, false, false, false, 7, false},
        {"read-only switched on", CfgFileMode_Text_CRLF, CfgFile::ReadOnly, true, false, false,
         false, true, 0, false},
        {"read-only switched off", CfgFileMode_BinaryPROG, 0, true, true, true, true, false, 0,
         false},
        {"auto-save off in the master", CfgFileMode_BinaryPROGv5, kAutoSave, false, false, true,
         true, false, 0, false},
        {"mode or codepage changed", CfgFileMode_Text_CR, kAutoSave | CfgFile::Changed, true, false,
         false, false, false, 7, true},
    };
    for (const ApplyCase &c : cases) {
        // Fresh objects for each row keep flags set by one case from reaching the next.
        CfgGeneral master;
        master.autoSaveTimeout = 7;
        master.flags = c.masterAutoSave ? std::uint32_t{CfgGeneral::AutoSave} : 0;
        Config doc = DocumentSettings(c.mode, c.fileFlags);
        TextObj text;
        // The text starts in the other state, so that nothing passes by being left alone.
        text.SetAttrMode(!c.attrMode);
        text.SetColorMode(!c.colorMode);
        if (c.textReadOnlyBefore)
            text.SetFlag(TextObj_READONLY);

        const DocSettingsEffect effect = DocSettings_Apply(master, doc, text);

        // The row's text is streamed into each check because the loop gives no other hint of which
        // case failed.
        EXPECT_EQ(text.AttrMode(), c.attrMode) << c.what;
        EXPECT_EQ(text.ColorMode(), c.colorMode) << c.what;
        EXPECT_EQ(text.TestFlag(TextObj_READONLY), c.readOnly) << c.what;
        EXPECT_EQ(effect.autoSaveMinutes, c.minutes) << c.what;
        EXPECT_EQ(effect.modified, c.modified) << c.what;
    }
}

}  // namespace
