/*
 * Drives Cfg_MigrateRegistry with a stored profile and a screen size, then compares the whole
 * profile text, so a leftover value shows up as well as a missing one. Two stored facts steer the
 * outcome: the configuration number, which triggers the change of layout, and the screen
 * resolution, which is weighed against the size passed in. The file's inode tells whether a
 * repeated call wrote at all, since a write replaces the file.
 */
#include "shell/CfgRegistry.h"

#include "cfgtestprofile.h"

namespace {

using CfgMigrateTest = CfgProfileTest;

// A profile as the previous configuration version left it.
const char kOldProfile[] = R"(# Kestrel settings
[~\Diagnostics]
"LogFile"="/tmp/kest.log"
[~\Passwords]
"1"="clear"
"2"="digest"
"Total"=dword:00000002
[~\Passwords\clear]
"Password"="secret"
[~\Passwords\digest]
"Password"="0123456789ABCDEF0123456789ABCDEF"
[~\Recent File List]
"1"="/src/a.prog"
"FileCount"=dword:00000004
"Total"=dword:00000001
[~\Server]
"1"="host"
"Total"=dword:00000001
[~\Server\host]
"Password"="x"
"PswdMD5"="y"
"Title"="Main host"
[~\Settings\Colors]
"BgColor_HALFBRIGHT_TEXT"="1,2,3"
"FgColor_INVERSE_TEXT"="1,2,3"
"FgColor_TEXT"="10,20,30"
"SyntaxColoring"="Off"
[~\Settings\Debug]
"Command"="run"
[~\Settings\Edit]
"IndentSize"=dword:00000000
"InsertCursorShape"="Underline"
"LineWrap"=""
"Overwrite"="On"
"TabSize"=dword:00000004
[~\Settings\General]
"NewFileMode"="Text_LF"
"ReloadWorkspace"="On"
"SaveModifications"="On"
"SyntaxCheck"="Off"
[~\Settings\Help]
"ConfigLocation"="/old/help.cfg"
"ConfigURL"="http://docs.example/kest"
[~\ToolBars-Bar0]
"barID"=dword:0000e800
[~\ToolBars-Bar1]
"barID"=dword:00000000
[~\ToolBars-Bar2]
"barID"=dword:00000005
[~\ToolBars-Summary]
"Bars"=dword:00000003
[~\Version]
"Configuration"=dword:0000000a
"ScreenResolution"="0x400,0x300"
[~\WindowPositions]
"BrowseBarVisible"="False"
"MainFrame"="0x0,0x1,0x0,0x0,0x0,0x0,0x10,0x10,0x300,0x200"
[~\WindowPositions\ControlBars-Bar0]
"barID"=dword:00000000
[~\WindowPositions\ControlBars-Summary]
"Bars"=dword:00000001
)";

// The same profile in the current layout. The help configuration file is known (the html
// directory beside the program), so the old location is dropped; the documentation URL was
// not set, so the old one becomes the product's.
const char kMigratedProfile[] = R"(# Kestrel settings
[Software\Vandrell\Kestrel\Manuals]
"URL"="http://docs.example/kest"
[~\Diagnostics]
"LogFile"="/tmp/kest.log"
"LogFlags"=""
[~\Passwords]
"1"="clear"
"2"="digest"
"Total"=dword:00000002
[~\Passwords\clear]
[~\Passwords\digest]
"PswdMD5"="0123456789abcdef0123456789abcdef"
[~\Server]
"1"="host"
"Total"=dword:00000001
[~\Server\host]
"Title"="Main host"
[~\Settings\Colors]
"FgColor_TEXT"="10,20,30"
[~\Settings\Edit\ProgramFiles]
"InsertCursorShape"="Underline"
"Overwrite"="On"
"TabSize"=dword:00000004
[~\Settings\Edit\TextFiles]
"InsertCursorShape"="Underline"
"Overwrite"="On"
"TabSize"=dword:00000004
[~\Settings\General]
"NewFileMode"="Text_LF"
[~\Settings\Program]
"SyntaxCheck"="Off"
"SyntaxColor"="Off"
[~\ToolBars-Bar2]
"barID"=dword:00000005
[~\Version]
"Configuration"=dword:0000000b
"ScreenResolution"="0x780,0x438"
)";

// The screen grows here, from 0x400,0x300 (1024 by 768) to 1920 by 1080, so it is the step from
// configuration 0x0a to 0x0b that removes the window positions and recent files. Passwords show
// both outcomes: 32 hex digits become a lower-case PswdMD5, while plain text is dropped and its
// key stays, because the list still names it. Edit settings are copied to both file kinds, except
// the zero IndentSize and the empty LineWrap.
TEST_F(CfgMigrateTest, OldProfileTakesTheCurrentLayoutOnce)
{
    WriteProfile(UnderProfile(kOldProfile));
    Cfg_MigrateRegistry({1920, 1080});
    EXPECT_EQ(ReadProfile(), UnderProfile(kMigratedProfile));

    ino_t migrated = ProfileInode();
    Cfg_MigrateRegistry({1920, 1080});
    EXPECT_EQ(ProfileInode(), migrated);  // not even written again
    EXPECT_EQ(ReadProfile(), UnderProfile(kMigratedProfile));
}

// Already at configuration 0x0b and saved on a 1920 by 1080 screen (0x780,0x438), so the screen
// size is the one thing left to react to.
const char kCurrentProfile[] = R"(# Kestrel settings
[~\Recent File List]
"1"="/src/a.prog"
"Total"=dword:00000001
[~\ToolBars-Bar0]
"barID"=dword:00000000
[~\Version]
"Configuration"=dword:0000000b
"ScreenResolution"="0x780,0x438"
[~\WindowPositions]
"MainFrame"="0x0,0x1,0x0,0x0,0x0,0x0,0x10,0x10,0x300,0x200"
)";

// The width shrinks from 1920 to 1280 (0x500) while the height stays 1080: one smaller dimension
// is enough to drop the tool bar and window sections.
TEST_F(CfgMigrateTest, SmallerScreenDropsOnlyTheWindowLayout)
{
    WriteProfile(UnderProfile(kCurrentProfile));
    Cfg_MigrateRegistry({1280, 1080});
    EXPECT_EQ(ReadProfile(), UnderProfile(R"(# Kestrel settings
[~\Recent File List]
"1"="/src/a.prog"
"Total"=dword:00000001
[~\Version]
"Configuration"=dword:0000000b
"ScreenResolution"="0x500,0x438"
)"));
}

TEST_F(CfgMigrateTest, LargerScreenIsOnlyRecorded)
{
    WriteProfile(UnderProfile(kCurrentProfile));
    Cfg_MigrateRegistry({1920, 1200});
    std::string expected = UnderProfile(kCurrentProfile);
    // Eleven is the length of 0x780,0x438, and 1200 is 0x4b0. The rest of the text, window layout
    // included, must come through unchanged.
    expected.replace(expected.find("0x780,0x438"), 11, "0x780,0x4b0");
    EXPECT_EQ(ReadProfile(), expected);

    ino_t recorded = ProfileInode();
    Cfg_MigrateRegistry({1920, 1200});
    EXPECT_EQ(ProfileInode(), recorded);
}

TEST_F(CfgMigrateTest, FirstStartWritesTheVersionAndTheDiagnosticsValues)
{
    Cfg_MigrateRegistry({800, 600});
    EXPECT_EQ(ReadProfile(), UnderProfile(R"(# Kestrel settings
[~\Diagnostics]
"LogFile"=""
"LogFlags"=""
[~\Version]
"Configuration"=dword:0000000b
"ScreenResolution"="0x320,0x258"
)"));
    // The profile may be read and written by its owner alone; it can hold password digests.
    EXPECT_EQ(ProfileMode(), 0600u);
}

}  // namespace
