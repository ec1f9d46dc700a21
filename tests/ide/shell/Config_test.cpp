/*
 * Tests the settings object and its parts: their defaults, how they load from and save to the
 * profile, and the helpers for auto-save names, tab stops, colours, help addresses and window
 * placement. A part starts from its defaults, Load replaces just the values that are present and
 * acceptable, and Save writes only when the part is persistent. The master object is made
 * persistent and then loaded, while copies made for documents can be changed freely without
 * reaching the file. Many tests therefore compare the stored text, or the file's inode, before and
 * after a save.
 */
#include "shell/Config.h"

#include "MsgBoxCapture.h"
#include "cfgtestprofile.h"

namespace {

constexpr CfgPoint kScreen{1024, 768};

// Saves part by part so the same sequence can run on a master, where it writes, and on a document
// copy, where it must not.
void SaveStoredParts(const Config &config)
{
    config.general.Save();
    config.edit.Save();
    config.program.Save();
    config.debug.Save();
    config.colors.Save();
    config.pageSetup.Save();
    config.windowPositions.Save();
}

// What saving every stored part of a default object writes (the help part lives in the
// product key and is left out here).
const char kDefaultProfile[] = R"(# Kestrel settings
[~\Debug]
"CurrentSession"=dword:ffffffff
[~\Settings\Colors]
"BgColor_BLINK_TEXT"="0,128,128"
"BgColor_COMMENT"="255,255,255"
"BgColor_CONST"="255,255,255"
"BgColor_ERROR"="255,255,255"
"BgColor_LABEL"="255,255,255"
"BgColor_LINE_NUMBER"="255,255,255"
"BgColor_OPERATOR"="255,255,255"
"BgColor_PRIMARY_KEY"="255,255,255"
"BgColor_SECOND_KEY"="255,255,255"
"BgColor_SELECTION"="0,0,128"
"BgColor_STRING"="255,255,255"
"BgColor_SUB_FN"="255,255,255"
"BgColor_TEXT"="255,255,255"
"BgColor_VARIABLE"="255,255,255"
"FgColor_BLINK_TEXT"="255,255,255"
"FgColor_COMMENT"="0,128,0"
"FgColor_CONST"="0,0,0"
"FgColor_ERROR"="255,0,0"
"FgColor_LABEL"="128,0,128"
"FgColor_LINE_NUMBER"="255,0,0"
"FgColor_OPERATOR"="0,0,0"
"FgColor_PRIMARY_KEY"="0,0,255"
"FgColor_SECOND_KEY"="0,0,255"
"FgColor_SELECTION"="255,255,255"
"FgColor_STRING"="128,128,128"
"FgColor_SUB_FN"="128,0,128"
"FgColor_TEXT"="0,0,0"
"FgColor_VARIABLE"="0,0,0"
[~\Settings\Edit\ProgramFiles]
"AutoIndent"="On"
"IndentSize"=dword:0000000a
"InsertCursorShape"="Caret"
"LineWrap"="Off"
"Overwrite"="Off"
"OverwriteCursorShape"="Block"
"TabSize"=dword:00000003
"UseEnhancements"="True"
[~\Settings\Edit\TextFiles]
"AutoIndent"="On"
"IndentSize"=dword:00000000
"InsertCursorShape"="Caret"
"LineWrap"="Off"
"Overwrite"="Off"
"OverwriteCursorShape"="Block"
"TabSize"=dword:00000008
"UseEnhancements"="False"
[~\Settings\General]
"AutoSave"="On"
"AutoSaveTimeout"=dword:00000005
"Codepage"="QX Roman-8"
"NewFileMode"="BinaryPROGv6"
[~\Settings\PageSetup]
"BoldFont"="Off"
"BottomMargin"=dword:00000000
"FontSize"=dword:00000064
"LeftMargin"=dword:00000000
"LineNumbers"="Off"
"PageFooter"="&L&D &T&RPage &P of &A"
"PageHeader"="&F"
"RightMargin"=dword:00000000
"TopMargin"=dword:00000000
[~\Settings\Program]
"AutoIndent"="On"
"LineIncrement"=dword:00000001
"ReIndent"="On"
"ShowLineNumber"="True"
"SpaceDepend"="Off"
"StartLine"=dword:00000001
"SyntaxCheck"="On"
"SyntaxColor"="On"
)";

// Adds a way to start the settings as the program does. Loading also runs the migration, which
// records the version and screen size in the profile, so a test that compares the complete text
// has to remove those first.
class ConfigTest : public CfgProfileTest {
protected:
    // A master object loaded from the profile, as start-up makes it.
    Config LoadedMaster()
    {
        Config master;
        master.SetPersistent(true);
        master.Load(kScreen);
        return master;
    }
};

// These values are repeated in kDefaultProfile as stored text, so a changed default has to be
// changed in both places.
TEST_F(ConfigTest, DefaultsAreThePartsOwn)
{
    Config config;
    EXPECT_EQ(config.general.flags, CfgGeneral::AutoSave);
    EXPECT_FALSE(config.general.persist);
    EXPECT_EQ(config.general.newFileMode, CfgFileMode_BinaryPROGv6);
    EXPECT_EQ(config.general.codepage, CfgCodepage_Roman8);
    EXPECT_EQ(config.general.autoSaveLocation, m_root + "/state/kestrel/autosave");
    EXPECT_EQ(config.general.autoSaveTimeout, 5);

    EXPECT_EQ(config.file.flags, 0u);
    EXPECT_EQ(config.file.mode, CfgFileMode_BinaryPROG);
    EXPECT_EQ(config.file.codepage, CfgCodepage_Roman8);
    EXPECT_EQ(config.file.password, "");

    const CfgEditItem &programs = config.edit.items[0];
    EXPECT_STREQ(programs.registryName, "ProgramFiles");
    EXPECT_EQ(programs.flags, CfgEditItem::AutoIndent | CfgEditItem::UseEnhancements);
    EXPECT_EQ(programs.insertCursorShape, CfgCursorShape_Caret);
    EXPECT_EQ(programs.overwriteCursorShape, CfgCursorShape_Block);
    EXPECT_EQ(programs.tabSize, 3);
    EXPECT_EQ(programs.indentSize, 10);
    const CfgEditItem &texts = config.edit.items[1];
    EXPECT_STREQ(texts.registryName, "TextFiles");
    EXPECT_EQ(texts.flags, CfgEditItem::AutoIndent);
    EXPECT_EQ(texts.tabSize, 8);
    EXPECT_EQ(texts.indentSize, 0);
    // An item made without arguments has no flags; the auto-indent of the two items above comes
    // from how CfgEdit sets them up.
    CfgEditItem free_standing;
    EXPECT_EQ(free_standing.flags, 0u);
    EXPECT_EQ(free_standing.tabSize, 8);

    // 59 is binary 111011. Its five set bits agree with the five switches that kDefaultProfile
    // stores as On or True under Settings\Program; SpaceDepend is the one that is off.
    EXPECT_EQ(config.program.flags, 59u);
    EXPECT_EQ(config.program.startLine, 1);
    EXPECT_EQ(config.program.lineIncrement, 1);
    EXPECT_EQ(config.debug.currentSession, -1);

    // The stored value names are "Fg" or "Bg" followed by the suffix, as in FgColor_STRING. Rows
    // are addressed by position, and that order is not the alphabetical one of the stored text:
    // row 0 is the plain text colour and row 12 the strings.
    const CfgColorEntry &strings = config.colors.rows[12];
    EXPECT_STREQ(strings.suffix, "Color_STRING");
    EXPECT_EQ(strings.foreground, Cfg_RGB(128, 128, 128));
    EXPECT_STREQ(strings.displayName, "String");
    EXPECT_STREQ(strings.sampleText, "\"String\"");
    EXPECT_EQ(config.colors.rows[1].background, Cfg_RGB(0, 128, 128));
    EXPECT_STREQ(config.colors.rows[13].sampleText, "Variable$");

    EXPECT_EQ(config.help.configFile, "");
    EXPECT_EQ(config.pageSetup.pageHeader, "&F");
    EXPECT_EQ(config.pageSetup.pageFooter, "&L&D &T&RPage &P of &A");
    EXPECT_EQ(config.pageSetup.fontSize, 100);
    for (const CfgWindowPos &slot : config.windowPositions.slots)
        EXPECT_FALSE(slot.valid);
}

// Goes round the full circle: nothing stored gives the defaults, saving them gives exactly
// kDefaultProfile, and loading that gives equal parts again. The auto-save location is missing
// from the stored text because the default place is not written.
TEST_F(ConfigTest, EmptyProfileLoadsTheDefaultsAndSavesThemBack)
{
    Config defaults;
    Config master = LoadedMaster();
    EXPECT_FALSE(master.general.Differs(defaults.general));
    EXPECT_FALSE(master.edit.Differs(defaults.edit));
    EXPECT_FALSE(master.program.Differs(defaults.program));
    EXPECT_FALSE(master.debug.Differs(defaults.debug));
    EXPECT_FALSE(master.colors.Differs(defaults.colors));
    EXPECT_FALSE(master.pageSetup.Differs(defaults.pageSetup));
    for (const CfgWindowPos &slot : master.windowPositions.slots)
        EXPECT_FALSE(slot.valid);

    User().DeleteTree(kProfileKey);  // what the migration wrote
    SaveStoredParts(master);
    EXPECT_EQ(ReadProfile(), UnderProfile(kDefaultProfile));

    Config reloaded = LoadedMaster();
    EXPECT_FALSE(reloaded.general.Differs(master.general));
    EXPECT_FALSE(reloaded.edit.Differs(master.edit));
    EXPECT_FALSE(reloaded.colors.Differs(master.colors));
    EXPECT_FALSE(reloaded.pageSetup.Differs(master.pageSetup));
}

TEST_F(ConfigTest, UnreadableProfileIsReportedAndLeftAlone)
{
    const std::string damaged = UnderProfile("[~\\Settings\\General]\n\"NewFileMode\"=Text_LF\n");
    WriteProfile(damaged);
    // Has to exist before the load, which is when the message appears.
    MsgBoxCapture boxes;
    Config master = LoadedMaster();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Settings");
    EXPECT_NE(boxes.shown[0].text.find(ProfilePath() + " cannot be read (line 2:"),
              std::string::npos);
    master.general.Save();
    EXPECT_EQ(ReadProfile(), damaged);
}

// A document takes its file mode from the master's mode for new files; Text_LF then selects the
// edit item at index 1, and the address comparison proves that it is the document's own item and
// not the master's.
TEST_F(ConfigTest, DocumentCopiesNeverWrite)
{
    Config master = LoadedMaster();
    master.general.newFileMode = CfgFileMode_Text_LF;
    master.general.flags = 0;
    Config document = Config::ForDocument(master);
    EXPECT_EQ(document.file.mode, CfgFileMode_Text_LF);
    EXPECT_EQ(document.file.flags, 0u);
    EXPECT_EQ(&document.edit.GetItemFor(document.file), &document.edit.items[1]);

    std::string before = ReadProfile();
    // The inode is compared as well as the text, because rewriting identical content would leave
    // the text equal.
    ino_t inode = ProfileInode();
    document.general.autoSaveTimeout = 30;
    document.edit.items[0].tabSize = 7;
    document.program.startLine = 100;
    document.colors.rows[0].foreground = Cfg_RGB(1, 2, 3);
    document.windowPositions.slots[0].valid = true;
    SaveStoredParts(document);
    // Saved separately since SaveStoredParts leaves the help part out.
    document.help.Save();
    EXPECT_EQ(ReadProfile(), before);
    EXPECT_EQ(ProfileInode(), inode);

    // The master's own save does write.
    master.general.Save();
    EXPECT_EQ(Cfg_GetString("Settings\\General", "NewFileMode"), "Text_LF");
}

// A stored NewFileMode is the mode of new documents: only program and text modes load.
TEST_F(ConfigTest, NewFileModeLoadsOnlyAsAProgramOrTextMode)
{
    struct Case {
        const char *stored;
        int mode;
    };
    const Case cases[] = {
        {"text_lf", CfgFileMode_Text_LF},      {"BINARYPROG", CfgFileMode_BinaryPROG},
        {"Compact", CfgFileMode_BinaryPROGv6}, {"Auto", CfgFileMode_BinaryPROGv6},
        {"Plug-In", CfgFileMode_BinaryPROGv6}, {"", CfgFileMode_BinaryPROGv6},
    };
    for (const Case &c : cases) {
        Cfg_WriteString("Settings\\General", "NewFileMode", c.stored);
        // A new object for each case, so a refused name shows the default and not the mode loaded
        // by the case before.
        CfgGeneral general;
        general.Load();
        EXPECT_EQ(general.newFileMode, c.mode) << c.stored;
    }
}

// Good and bad values are mixed within the same sections, to show that each value is judged alone:
// a two-component foreground is refused while the background of the same row loads. Refused values
// leave the default, because the parts were new when loaded.
TEST_F(ConfigTest, MalformedValuesKeepTheCurrentSettings)
{
    Cfg_WriteString("Settings\\General", "AutoSave", "yes");
    Cfg_WriteString("Settings\\General", "Codepage", "iso 8859-1");
    Cfg_WriteString("Settings\\General", "AutoSaveLocation", "");
    Cfg_WriteInt("Settings\\General", "AutoSaveTimeout", -3);
    Cfg_WriteInt("Settings\\Edit\\ProgramFiles", "TabSize", 100000);
    Cfg_WriteInt("Settings\\Edit\\ProgramFiles", "IndentSize", 30);
    Cfg_WriteString("Settings\\Edit\\TextFiles", "InsertCursorShape", "Beam");
    Cfg_WriteString("Settings\\Edit\\TextFiles", "UseEnhancements", "true");
    Cfg_WriteInt("Settings\\Program", "StartLine", 0);
    // Only the low 16 bits survive: 0x10005 is 65541, and taking away 65536 leaves the 5 expected
    // below.
    Cfg_WriteInt("Settings\\Program", "LineIncrement", 0x10005);
    Cfg_WriteString("Settings\\Program", "SpaceDepend", "On");
    Cfg_WriteString("Settings\\Colors", "FgColor_TEXT", "1,2");
    Cfg_WriteString("Settings\\Colors", "BgColor_TEXT", "1,2,3");
    Cfg_WriteString("Settings\\PageSetup", "PageHeader", "");
    // Three of the ten placement fields, so the slot must stay invalid; the complete text for
    // OutputWindow loads beside it.
    Cfg_WriteString("WindowPositions", "MainFrame", "0x0,0x1,0x0");
    Cfg_WriteString("WindowPositions", "OutputWindow",
                    "0x0,0x1,0x0,0x0,0x0,0x0,0x10,0x10,0x300,0x200");
    // Marks the profile as already in the current layout. Without it the migration would rearrange
    // these sections and drop the window positions before they were loaded.
    Cfg_WriteInt("Version", "Configuration", 11);

    Config config = LoadedMaster();
    Config defaults;
    EXPECT_EQ(config.general.flags, CfgGeneral::AutoSave);
    EXPECT_EQ(config.general.codepage, CfgCodepage_ISO8859_1);
    EXPECT_EQ(config.general.autoSaveLocation, defaults.general.autoSaveLocation);
    EXPECT_EQ(config.general.autoSaveTimeout, 5);
    EXPECT_EQ(config.edit.items[0].tabSize, 3);
    EXPECT_EQ(config.edit.items[0].indentSize, 30);
    EXPECT_EQ(config.edit.items[1].insertCursorShape, CfgCursorShape_Caret);
    EXPECT_EQ(config.edit.items[1].flags, CfgEditItem::AutoIndent | CfgEditItem::UseEnhancements);
    EXPECT_EQ(config.program.startLine, 1);
    EXPECT_EQ(config.program.lineIncrement, 5);
    EXPECT_EQ(config.program.flags, 59u | CfgProgram::SpaceDepend);
    EXPECT_EQ(config.colors.rows[0].foreground, Cfg_RGB(0, 0, 0));
    EXPECT_EQ(config.colors.rows[0].background, Cfg_RGB(1, 2, 3));
    EXPECT_EQ(config.pageSetup.pageHeader, "&F");
    EXPECT_FALSE(config.windowPositions.slots[CfgWindow_MainFrame].valid);
    EXPECT_TRUE(config.windowPositions.slots[CfgWindow_OutputWindow].valid);
    EXPECT_EQ(config.windowPositions.slots[CfgWindow_OutputWindow].placement.normalPosition,
              (CfgRect{16, 16, 0x300, 0x200}));
}

// Saving the default place also removes a value stored earlier, so the setting goes on following
// the default instead of freezing a path.
TEST_F(ConfigTest, AutoSaveLocationIsStoredOnlyWhenChosen)
{
    CfgGeneral general;
    general.persist = true;
    Cfg_WriteString("Settings\\General", "AutoSaveLocation", "/old");
    general.Save();
    EXPECT_EQ(Cfg_GetString("Settings\\General", "AutoSaveLocation"), "");
    // Cfg_GetString gives an empty text both for an empty value and for none, so the raw lookup is
    // needed to prove that the value is gone.
    EXPECT_FALSE(User().GetValue(kProfileKey + "\\Settings\\General", "AutoSaveLocation"));
    general.autoSaveLocation = "/var/saves";
    general.Save();
    EXPECT_EQ(Cfg_GetString("Settings\\General", "AutoSaveLocation"), "/var/saves");
}

// The name is the directory, the document's last path part, the number in upper-case hex and a
// fixed ending: 6699 is 0x1A2B. A trailing slash on the directory is not doubled, a trailing dot
// on the document is dropped, and an unnamed document becomes NewFile. A missing directory falls
// back to the temporary one, while an empty location gives no name at all.
TEST_F(ConfigTest, AutoSaveFileNames)
{
    std::string saves = m_root + "/saves";
    std::filesystem::create_directory(saves);
    // Makes the fallback for a missing directory predictable.
    SetVariable("TMPDIR", m_root);
    struct Case {
        std::string location;
        const char *document;
        std::string result;
    };
    const Case cases[] = {
        {saves, "/src/main.prog", saves + "/main.prog.1A2B.AutoSave"},
        {saves + "/", "/src/main.prog", saves + "/main.prog.1A2B.AutoSave"},
        {saves, "", saves + "/NewFile.1A2B.AutoSave"},
        {saves, "srv://usr/prog/x.prog", saves + "/x.prog.1A2B.AutoSave"},
        {saves, "/src/dotted.", saves + "/dotted.1A2B.AutoSave"},
        {m_root + "/missing", "/a.prog", m_root + "/a.prog.1A2B.AutoSave"},
        {"", "/a.prog", ""},
    };
    for (const Case &c : cases) {
        CfgGeneral general;
        general.autoSaveLocation = c.location;
        EXPECT_EQ(general.GetAutoSaveFileName(c.document, 6699), c.result) << c.document;
    }

    // The default place is a private directory, made when first needed.
    CfgGeneral general;
    std::string name = general.GetAutoSaveFileName("/a.prog", 0xABCDEF);
    EXPECT_EQ(name, m_root + "/state/kestrel/autosave/a.prog.ABCDEF.AutoSave");
    struct stat info {};
    // The mode below is meaningful only if stat filled the structure, hence the assertion that
    // stops the test.
    ASSERT_EQ(stat((m_root + "/state/kestrel/autosave").c_str(), &info), 0);
    // The mask removes the file type and keeps the permission and special bits, so 0700 means the
    // owner alone and nothing extra set.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// The indent size is a column counted from 1, so 10 puts the first stop at offset 9, and further
// stops follow every tabSize: 9, 12, 15. From column 14 the previous stop is 12, the next 15, and
// one blank fills the gap. Standing on a stop moves to its neighbours, so 12 gives 9 and 15. With
// a tab size of 0 the indent is the only stop, and past it the column stays put with no blanks.
TEST(CfgEditItem, TabStops)
{
    struct Case {
        int tabSize, indentSize;
        unsigned column, prev, next, blanks;
    };
    const Case cases[] = {
        {3, 10, 5, 0, 9, 4},    {3, 10, 9, 0, 12, 3}, {3, 10, 10, 9, 12, 2}, {3, 10, 12, 9, 15, 3},
        {3, 10, 14, 12, 15, 1}, {8, 0, 0, 0, 8, 8},   {8, 0, 8, 0, 16, 8},   {8, 0, 13, 8, 16, 3},
        {8, 1, 13, 8, 16, 3},   {0, 0, 7, 0, 7, 0},   {0, 5, 2, 0, 4, 2},    {0, 5, 7, 4, 7, 0},
    };
    for (const Case &c : cases) {
        CfgEditItem item("ProgramFiles", 0, c.tabSize, c.indentSize);
        SCOPED_TRACE(testing::Message() << "tab " << c.tabSize << " indent " << c.indentSize
                                        << " column " << c.column);
        EXPECT_EQ(item.PrevTabStop(c.column), c.prev);
        EXPECT_EQ(item.NextTabStop(c.column), c.next);
        // A value that no case expects, so a count left unset is noticed.
        unsigned count = 99;
        const char *blanks = item.GetTabSpaces(c.column, count);
        EXPECT_EQ(count, c.blanks);
        EXPECT_EQ(std::string(blanks), std::string(c.blanks, ' '));
    }
    EXPECT_EQ(std::string(CfgEditItem::GetSpaces(300)), std::string(300, ' '));
    // A short request after a long one must still end after two blanks.
    EXPECT_EQ(std::string(CfgEditItem::GetSpaces(2)), "  ");
}

// Foreground components move halfway to 256, rounded down: 130 gives (130 + 256) / 2 = 193, and
// 255 stays 255. Background components are halved, so 255,101,7 becomes 127,50,3, but a pure white
// background is kept as it is.
TEST(CfgColors, HalfBright)
{
    struct Case {
        CfgColorRef fg, bg, halfFg, halfBg;
    };
    const Case cases[] = {
        {Cfg_RGB(255, 255, 255), Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), Cfg_RGB(0, 0, 0)},
        {Cfg_RGB(128, 128, 128), Cfg_RGB(255, 255, 255), Cfg_RGB(192, 192, 192),
         Cfg_RGB(255, 255, 255)},
        {Cfg_RGB(130, 200, 255), Cfg_RGB(255, 101, 7), Cfg_RGB(193, 228, 255), Cfg_RGB(127, 50, 3)},
        {Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), Cfg_RGB(128, 128, 128), Cfg_RGB(255, 255, 255)},
    };
    for (const Case &c : cases) {
        CfgColorRef fg = c.fg, bg = c.bg;
        Cfg_HalfBright(fg, bg);
        EXPECT_EQ(fg, c.halfFg);
        EXPECT_EQ(bg, c.halfBg);
    }
}

// A documentation URL takes precedence; otherwise the address is built from the directory of the
// configuration file. A name that already carries a scheme is returned unchanged, and a leading
// slash in a name is joined without doubling. A drive letter's colon turns into a bar, and UTF-8
// text is encoded byte by byte, giving %C3%A9.
TEST(CfgHelp, BuildURL)
{
    struct Case {
        const char *documentationURL, *configFile, *name, *url;
    };
    const Case cases[] = {
        {"http://docs/kest", "/opt/k/html/kshelp.cfg", "index.html", "http://docs/kest/index.html"},
        {"", "/opt/k/html/kshelp.cfg", "index.html", "file:///opt/k/html/index.html"},
        {"", "C:/prog/html/help.cfg", "index.html", "file://C|/prog/html/index.html"},
        {"", "/opt/k/html/kshelp.cfg", "http://elsewhere/x.html", "http://elsewhere/x.html"},
        {"", "/opt/k/html/kshelp.cfg", "/abs.html", "file:///opt/k/html/abs.html"},
        // What a browser would read as URL syntax is encoded, in the prefix and the name.
        {"", "/opt/k s#2/html/kshelp.cfg", "index.html", "file:///opt/k%20s%232/html/index.html"},
        {"", "/opt/50%/h?tml/kshelp.cfg", "a b.html", "file:///opt/50%25/h%3Ftml/a%20b.html"},
        {"", "/opt/k\xc3\xa9/kshelp.cfg", "i.html", "file:///opt/k%C3%A9/i.html"},
        {"", "C:/p q/help.cfg", "index.html", "file://C|/p%20q/index.html"},
    };
    for (const Case &c : cases) {
        CfgHelp help;
        help.documentationURL = c.documentationURL;
        help.configFile = c.configFile;
        EXPECT_EQ(help.BuildURL(c.name), c.url);
        // The result is also kept in the object, so both must agree.
        EXPECT_EQ(help.helpURL, c.url);
    }
}

// The values are read back through a separate part, which proves that they went to the store and
// were not just remembered by the master.
TEST_F(ConfigTest, HelpSettingsAreTheProducts)
{
    Config master = LoadedMaster();
    EXPECT_NE(master.help.configFile, "");  // the html directory's kshelp.cfg
    EXPECT_EQ(master.help.documentationURL, "");
    master.help.configFile = "/srv/help/kshelp.cfg";
    master.help.documentationURL = "http://docs/kest";
    master.help.Save();
    CfgHelp reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.configFile, "/srv/help/kshelp.cfg");
    EXPECT_EQ(reloaded.documentationURL, "http://docs/kest");
    EXPECT_TRUE(reloaded.Differs(CfgHelp{}));
}

// Conversion works on counted bytes without a terminator, so the length 4 is passed each time. It
// is not fully reversible: 0x82 becomes a blank and stays one on the way back, while 0xA1 goes to
// 0xC0 and returns.
TEST(CfgFile, DisplayCharset)
{
    CfgFile roman8;
    char text[] = {'A', '\x82', '\xA1', '\x7F'};
    char shown[4];
    EXPECT_TRUE(roman8.ToDisplayCharset(shown, text, 4));
    EXPECT_EQ(std::string(shown, 4), std::string("A \xC0\x7F", 4));
    // Source and destination are the same buffer, so converting in place must work.
    EXPECT_TRUE(roman8.FromDisplayCharset(shown, shown, 4));
    EXPECT_EQ(std::string(shown, 4), std::string("A \xA1\x7F", 4));

    CfgFile iso;
    iso.codepage = CfgCodepage_ISO8859_1;
    char same[] = {'\x82', '\xA1'};
    // False means that no conversion was needed; the bytes stay as they were.
    EXPECT_FALSE(iso.ToDisplayCharset(same, same, 2));
    EXPECT_EQ(std::string(same, 2), "\x82\xA1");
}

// Text that is merely displayed, such as the file name and status, does not count as a difference,
// but the password does.
TEST(CfgParts, DiffersComparesWhatTheUserCanChange)
{
    CfgFile file, other;
    other.fileNameText = "shown only";
    other.statusText = "read-only";
    EXPECT_FALSE(file.Differs(other));
    other.password = "0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(file.Differs(other));

    CfgEdit edit, changed;
    changed.items[1].overwriteCursorShape = CfgCursorShape_Underline;
    EXPECT_TRUE(edit.Differs(changed));
    // Positions outside the two items give null rather than a neighbouring address, so callers
    // have to check.
    EXPECT_EQ(edit.GetItem(2), nullptr);
    EXPECT_EQ(edit.GetItem(-1), nullptr);
    EXPECT_EQ(edit.GetItem(1), &edit.items[1]);

    CfgGeneral general, relocated;
    // Locations are compared as text: a trailing slash is a difference even though it names the
    // same directory.
    relocated.autoSaveLocation += "/";
    EXPECT_TRUE(general.Differs(relocated));
    CfgDebug debug, current;
    current.currentSession = 0;
    EXPECT_TRUE(debug.Differs(current));
    CfgPageSetup page, margins;
    margins.bottomMargin = 1;
    EXPECT_TRUE(page.Differs(margins));
}

// Null means that there is no such entry, and an empty text that the entry exists without a value,
// so the two must not be treated alike. Unlike Cfg_FindListItemKey, this lookup respects letter
// case, and "home" does not find HOME.
TEST_F(ConfigTest, EnvironmentValuesMatchTheNameExactly)
{
    Cfg_AppendListEntry("Environment", "HOME");
    Cfg_WriteString("Environment\\HOME", "Value", "/home/k");
    Cfg_AppendListEntry("Environment", "NoValue");
    EXPECT_STREQ(Cfg_GetEnvironmentValue("HOME"), "/home/k");
    EXPECT_STREQ(Cfg_GetEnvironmentValue("NoValue"), "");
    EXPECT_EQ(Cfg_GetEnvironmentValue("home"), nullptr);
    EXPECT_EQ(Cfg_GetEnvironmentValue("PATH"), nullptr);
}

TEST_F(ConfigTest, WindowPositionsSaveOnlyValidSlots)
{
    CfgWindowPositions positions;
    positions.persist = true;
    CfgPlacement placement;
    placement.normalPosition = {-4, -4, 640, 480};
    // Capturing makes the slot valid, and the true argument is what comes back below as the
    // RestoreToMaximized flag.
    positions.slots[CfgWindow_ExploreWindow].Capture(placement, true);
    positions.Save();
    std::vector<SettingsNamedValue> stored = User().Values(kProfileKey + "\\WindowPositions");
    // One value proves that the slots never captured were skipped; it also guards the access to
    // the first element.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "ExploreWindow");

    CfgWindowPositions loaded;
    loaded.Load();
    const CfgWindowPos &slot = loaded.slots[CfgWindow_ExploreWindow];
    EXPECT_TRUE(slot.valid);
    EXPECT_EQ(slot.placement.flags, CfgPlacement::RestoreToMaximized);
    EXPECT_EQ(slot.placement.normalPosition, placement.normalPosition);
}

// An empty slot refuses and returns false. Otherwise the stored command is used when the window is
// to be shown, except that a stored Hide becomes Show, and hiding always gives Hide.
TEST(CfgWindowPos, ApplyShowsOrHides)
{
    CfgWindowPos slot;
    CfgPlacement out;
    EXPECT_FALSE(slot.Apply(true, out));
    struct Case {
        uint32_t stored;
        bool show;
        uint32_t applied;
    };
    const Case cases[] = {
        {CfgPlacement::ShowMaximized, true, CfgPlacement::ShowMaximized},
        {CfgPlacement::ShowMaximized, false, CfgPlacement::Hide},
        {CfgPlacement::Hide, true, CfgPlacement::Show},
        {CfgPlacement::Hide, false, CfgPlacement::Hide},
    };
    for (const Case &c : cases) {
        CfgPlacement placement;
        placement.showCmd = c.stored;
        slot.Capture(placement, false);
        ASSERT_TRUE(slot.Apply(c.show, out));
        EXPECT_EQ(out.showCmd, c.applied);
        // Applying must not alter the slot: a window stored as maximized and applied hidden can
        // still come back maximized later.
        EXPECT_EQ(slot.placement.showCmd, c.stored);
    }
}

}  // namespace
