/*
 * Holds the IDE's settings parts and moves them between their fields and the profile. A Load
 * typically hands the current field value to a registry getter, so defaults survive an absent
 * entry, and flag words go through tables that name one stored value per bit. Saves are held back
 * by persist and group related writes in a CfgWriteBatch. Beside this storage sits the logic that
 * uses the settings: auto-save names, character set conversion, tab stops, half-bright colours,
 * help addresses and window placement. CfgFile is never stored; it takes its starting values from
 * CfgGeneral.
 */
#include "shell/CfgParts.h"

#include "platform/PathUtil.h"
#include "platform/SettingsFile.h"
#include "platform/SysUtil.h"
#include "shell/HelpLauncher.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

constexpr const char kGeneral[] = "Settings\\General";
constexpr const char kProgram[] = "Settings\\Program";
constexpr const char kColors[] = "Settings\\Colors";
constexpr const char kPageSetup[] = "Settings\\PageSetup";
constexpr const char kDebug[] = "Debug";
constexpr const char kWindowPositions[] = "WindowPositions";
constexpr const char kDockedValue[] = "DockedWindows";

// Stored tab and indent sizes above this are damage, not settings: they would make every tab
// a huge run of blanks.
constexpr int kMaxColumns = 255;

// A flag bit stored as a boolean value, in the one text form its value is written in.
struct FlagValue {
    // The name is the key in the profile, so changing it orphans what users have stored. LoadFlags
    // and SaveFlags walk the same table, which keeps reading and writing in step.
    const char *name;
    uint32_t bit;
    bool trueFalse;  // "True"/"False", else "On"/"Off"
};

constexpr FlagValue kGeneralFlags[] = {{"AutoSave", CfgGeneral::AutoSave, false}};

constexpr FlagValue kEditFlags[] = {
    {"Overwrite", CfgEditItem::Overwrite, false},
    {"LineWrap", CfgEditItem::LineWrap, false},
    {"AutoIndent", CfgEditItem::AutoIndent, false},
    {"UseEnhancements", CfgEditItem::UseEnhancements, true},
};

constexpr FlagValue kProgramFlags[] = {
    {"SyntaxCheck", CfgProgram::SyntaxCheck, false},
    {"SyntaxColor", CfgProgram::SyntaxColor, false},
    {"SpaceDepend", CfgProgram::SpaceDepend, false},
    {"AutoIndent", CfgProgram::AutoIndent, false},
    {"ReIndent", CfgProgram::ReIndent, false},
    {"ShowLineNumber", CfgProgram::ShowLineNumber, true},
};

constexpr FlagValue kPageSetupFlags[] = {
    {"BoldFont", CfgPageSetup::BoldFont, false},
    {"LineNumbers", CfgPageSetup::LineNumbers, false},
};

// Row order is fixed, because the editor's colour states index these rows. The first column also
// builds the stored names, as in "FgColor_TEXT". The table must fill all kRowCount rows: a missing
// one would be zeroed, and its null suffix would then be appended to a std::string in Load and
// Save.
constexpr CfgColorEntry kDefaultColors[CfgColors::kRowCount] = {
    {"Color_TEXT", Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), "Text", "Text"},
    {"Color_BLINK_TEXT", Cfg_RGB(255, 255, 255), Cfg_RGB(0, 128, 128), "Blinking Text",
     "Blinking Text"},
    {"Color_SELECTION", Cfg_RGB(255, 255, 255), Cfg_RGB(0, 0, 128), "Selection", "Selected Text"},
    {"Color_ERROR", Cfg_RGB(255, 0, 0), Cfg_RGB(255, 255, 255), "Error", "Error"},
    {"Color_COMMENT", Cfg_RGB(0, 128, 0), Cfg_RGB(255, 255, 255), "Comment", "! Comment"},
    {"Color_SUB_FN", Cfg_RGB(128, 0, 128), Cfg_RGB(255, 255, 255), "SUB or FN", "Calculate"},
    {"Color_LABEL", Cfg_RGB(128, 0, 128), Cfg_RGB(255, 255, 255), "Label", "Label:"},
    {"Color_LINE_NUMBER", Cfg_RGB(255, 0, 0), Cfg_RGB(255, 255, 255), "Line Number", "1000"},
    {"Color_PRIMARY_KEY", Cfg_RGB(0, 0, 255), Cfg_RGB(255, 255, 255), "Primary Keyword", "PRINT"},
    {"Color_SECOND_KEY", Cfg_RGB(0, 0, 255), Cfg_RGB(255, 255, 255), "Secondary Keyword", "DATE$"},
    {"Color_OPERATOR", Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), "Operator", "+ - * / AND OR"},
    {"Color_CONST", Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), "Constant", "3.141592654"},
    {"Color_STRING", Cfg_RGB(128, 128, 128), Cfg_RGB(255, 255, 255), "String", "\"String\""},
    {"Color_VARIABLE", Cfg_RGB(0, 0, 0), Cfg_RGB(255, 255, 255), "Variable", "Variable$"},
};

// Runs parallel to CfgWindowSlot, so a new slot needs its name at the same position. The names are
// also the profile keys for the placements.
constexpr const char *kWindowSlotNames[CfgWindow_COUNT] = {
    "MainFrame",     "FindDialog",           "ReplaceDialog",       "LinedrawDialog",
    "OutputWindow",  "WatchWindow",          "VariableWindow",      "CallstackWindow",
    "ExploreWindow", "DialogPropertyWindow", "DialogPaletteWindow",
};

void LoadFlags(std::string_view section, std::span<const FlagValue> table, uint32_t &flags)
{
    for (const FlagValue &entry : table) {
        // Seeding value with the current bit lets an absent entry keep it. Bits that the table
        // does not list pass through untouched.
        bool value = flags & entry.bit;
        Cfg_GetBool(section, entry.name, value);
        flags = value ? flags | entry.bit : flags & ~entry.bit;
    }
}

void SaveFlags(std::string_view section, std::span<const FlagValue> table, uint32_t flags)
{
    for (const FlagValue &entry : table) {
        bool value = flags & entry.bit;
        if (entry.trueFalse)
            Cfg_WriteBoolTrueFalse(section, entry.name, value);
        else
            Cfg_WriteBoolOnOff(section, entry.name, value);
    }
}

// An integer that must lie in [low, high]; anything else leaves target as it was.
void LoadBounded(std::string_view section, std::string_view name, int low, int high, int &target)
{
    // Reading into a copy keeps a rejected number away from target: with limits 0 to 255, a stored
    // TabSize of 300 leaves a current 3 in place.
    int value = target;
    Cfg_GetInt(section, name, value);
    if (value >= low && value <= high)
        target = value;
}

bool IsDirectory(const std::string &path)
{
    // stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
    // examined counts as no directory.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string StateHome()
{
    // Relative values are ignored, as the XDG base directory rules ask; they would make the place
    // depend on the current directory.
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state";
    // The empty result travels on through Cfg_PrivateStateDir and Cfg_DefaultAutoSaveDir, and ends
    // as an empty auto-save location, for which GetAutoSaveFileName returns no name.
    return "";
}

// The directory an auto-save copy goes to, made ready for use.
std::string AutoSaveDirectory(const std::string &location)
{
    // Only the default directory is created here, with access for its owner alone. A location the
    // user picked is never created; if it is no directory and TMPDIR is not an absolute path, it
    // is returned as it stands.
    if (location == Cfg_DefaultAutoSaveDir()) {
        SettingsFile_MakeDirectory(location, 0700);
        return location;
    }
    const char *tmpdir = std::getenv("TMPDIR");
    if (!IsDirectory(location) && tmpdir && tmpdir[0] == '/')
        return tmpdir;
    return location;
}

bool ConvertDocumentText(int codepage, int from, int to, char *dst, const char *src, size_t length)
{
    // This returns before the copy, so dst is left untouched and a caller with separate buffers
    // must go on using src.
    if (codepage == CfgCodepage_ISO8859_1)
        return false;
    // The maps are built once, at the first document that really needs converting.
    static bool maps_built = false;
    if (!maps_built) {
        Sys_InitCharsetMaps();
        maps_built = true;
    }
    // Conversion works in place on dst, so the text has to be there first. memmove also copes with
    // buffers that partly overlap. dst needs room for length bytes, and no terminator is added.
    if (dst != src)
        std::memmove(dst, src, length);
    Sys_ConvertCharset(from, to, dst, length);
    return true;
}

}  // namespace

std::string Cfg_PrivateStateDir()
{
    std::string state = StateHome();
    return state.empty() ? state : state + "/kestrel";
}

std::string Cfg_DefaultAutoSaveDir()
{
    std::string state = Cfg_PrivateStateDir();
    if (state.empty())
        return "";
    std::string directory = state + "/autosave";
    DIR_NormalizePath(directory);
    return directory;
}

// --- general -------------------------------------------------------------------------------------

void CfgGeneral::Load()
{
    Cfg_GetEnum(kGeneral, "NewFileMode", Cfg_FileModeNames, newFileMode);
    // New documents are created in this mode: only a program or text mode makes sense.
    if (newFileMode < CfgFileMode_BinaryPROG || newFileMode > CfgFileMode_Text_CR)
        newFileMode = CfgFileMode_BinaryPROGv6;
    Cfg_GetEnum(kGeneral, "Codepage", Cfg_CodepageNames, codepage);
    LoadFlags(kGeneral, kGeneralFlags, flags);
    Cfg_GetString(kGeneral, "AutoSaveLocation", autoSaveLocation);
    Cfg_GetInt(kGeneral, "AutoSaveTimeout", autoSaveTimeout);
}

void CfgGeneral::Save() const
{
    if (!persist)
        return;
    CfgWriteBatch batch;
    Cfg_WriteEnum(kGeneral, "NewFileMode", Cfg_FileModeNames, newFileMode);
    Cfg_WriteEnum(kGeneral, "Codepage", Cfg_CodepageNames, codepage);
    SaveFlags(kGeneral, kGeneralFlags, flags);
    // The default location is stored as the absence of a value. The next Load then keeps what the
    // constructor worked out, so the place follows a later change of XDG_STATE_HOME or HOME
    // instead of being pinned to the old path.
    if (autoSaveLocation == Cfg_DefaultAutoSaveDir())
        Cfg_DeleteValue(kGeneral, "AutoSaveLocation");
    else
        Cfg_WriteString(kGeneral, "AutoSaveLocation", autoSaveLocation);
    Cfg_WriteInt(kGeneral, "AutoSaveTimeout", autoSaveTimeout);
}

bool CfgGeneral::Differs(const CfgGeneral &other) const
{
    return flags != other.flags || newFileMode != other.newFileMode || codepage != other.codepage ||
           autoSaveLocation != other.autoSaveLocation || autoSaveTimeout != other.autoSaveTimeout;
}

bool CfgGeneral::IsProgramMode() const
{
    return CfgFileMode_IsProgram(newFileMode);
}

std::string CfgGeneral::GetAutoSaveFileName(const std::string &document_path,
                                            unsigned long id) const
{
    // This check also guarantees that result is not empty when its last character is examined
    // below.
    if (autoSaveLocation.empty())
        return "";
    std::string name = "NewFile";
    std::string rest = document_path, first;
    // Each round takes the leading component off rest, so name ends as the last one. An empty
    // document path leaves "NewFile".
    while (DIR_SplitFirst(rest, first))
        name = first;
    std::string result = AutoSaveDirectory(autoSaveLocation);
    DIR_JoinPath(result, name);
    // A name that already ends in a dot gets no second one: "test" and "test." with id 31 both
    // give "test.1F.AutoSave".
    if (result.back() != '.')
        result += '.';
    // A 64-bit id needs at most 16 digits, which with ".AutoSave" and the terminator makes 26
    // bytes.
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%lX.AutoSave", id);
    return result + suffix;
}

// --- file ----------------------------------------------------------------------------------------

bool CfgFile::Differs(const CfgFile &other) const
{
    // The file name, size and status texts are left out, being for display only.
    return flags != other.flags || mode != other.mode || codepage != other.codepage ||
           password != other.password;
}

void CfgFile::InitFromGeneral(const CfgGeneral &general)
{
    // This assigns the whole flag word, so ReadOnly, Locked and Changed are cleared as well. The
    // password and the display texts keep their values.
    flags = general.flags & CfgGeneral::AutoSave ? uint32_t{AutoSave} : 0;
    mode = general.newFileMode;
    codepage = general.codepage;
}

bool CfgFile::IsProgramMode() const
{
    return CfgFileMode_IsProgram(mode);
}

int CfgFile::AutoSaveMinutes(const CfgGeneral &general) const
{
    // Both the general switch and the document's own must be on; 0 tells the caller that auto-save
    // is off.
    const bool on = (general.flags & CfgGeneral::AutoSave) && (flags & AutoSave);
    return on ? general.autoSaveTimeout : 0;
}

bool CfgFile::ToDisplayCharset(char *dst, const char *src, size_t length) const
{
    // Every code page other than ISO 8859-1 is treated as Roman8 here, and FromDisplayCharset does
    // the same in the other direction.
    return ConvertDocumentText(codepage, CfgCodepage_Roman8, CfgCodepage_ISO8859_1, dst, src,
                               length);
}

bool CfgFile::FromDisplayCharset(char *dst, const char *src, size_t length) const
{
    return ConvertDocumentText(codepage, CfgCodepage_ISO8859_1, CfgCodepage_Roman8, dst, src,
                               length);
}

// --- edit ----------------------------------------------------------------------------------------

CfgEditItem::CfgEditItem(const char *registry_name, uint32_t flags, int tab_size, int indent_size)
    : registryName(registry_name), flags(flags), tabSize(tab_size), indentSize(indent_size)
{
}

void CfgEditItem::Load()
{
    std::string section = std::string("Settings\\Edit\\") + registryName;
    Cfg_GetEnum(section, "InsertCursorShape", Cfg_CursorShapeNames, insertCursorShape);
    Cfg_GetEnum(section, "OverwriteCursorShape", Cfg_CursorShapeNames, overwriteCursorShape);
    // Zero is a valid tab size meaning no stops after the first. The tab functions test for it
    // before they divide.
    LoadBounded(section, "TabSize", 0, kMaxColumns, tabSize);
    LoadBounded(section, "IndentSize", 0, kMaxColumns, indentSize);
    LoadFlags(section, kEditFlags, flags);
}

// persist is not looked at here, because an item has none; CfgEdit::Save tests it for both items.
// Calling this directly writes unconditionally.
void CfgEditItem::Save() const
{
    std::string section = std::string("Settings\\Edit\\") + registryName;
    CfgWriteBatch batch;
    Cfg_WriteEnum(section, "InsertCursorShape", Cfg_CursorShapeNames, insertCursorShape);
    Cfg_WriteEnum(section, "OverwriteCursorShape", Cfg_CursorShapeNames, overwriteCursorShape);
    Cfg_WriteInt(section, "TabSize", tabSize);
    Cfg_WriteInt(section, "IndentSize", indentSize);
    SaveFlags(section, kEditFlags, flags);
}

bool CfgEditItem::Differs(const CfgEditItem &other) const
{
    return flags != other.flags || insertCursorShape != other.insertCursorShape ||
           overwriteCursorShape != other.overwriteCursorShape || tabSize != other.tabSize ||
           indentSize != other.indentSize;
}

unsigned CfgEditItem::FirstStop() const
{
    // Turns the one-based setting into a zero-based column: 10 gives 9, while 1, 0 and negative
    // values give 0.
    return indentSize > 0 ? static_cast<unsigned>(indentSize - 1) : 0;
}

// With indentSize 10 and tabSize 3 the stops are 9, 12, 15 and so on. From column 14 the remainder
// is 2 and the result 12; from 12, itself a stop, a full step back gives 9; from 9 or less the
// result is 0. The early return also keeps the unsigned subtraction from wrapping.
unsigned CfgEditItem::PrevTabStop(unsigned column) const
{
    unsigned first = FirstStop();
    auto step = static_cast<unsigned>(tabSize);
    if (first >= column)
        return 0;
    if (step == 0)
        return first;
    unsigned remainder = (column - first) % step;
    return remainder == 0 ? column - step : column - remainder;
}

// With the same stops 9, 12, 15, column 4 goes to 9, column 9 to 12 and column 14 to 15, so a
// column on a stop moves a full step. Without a step, a column at or past the first stop stays
// where it is.
unsigned CfgEditItem::NextTabStop(unsigned column) const
{
    unsigned first = FirstStop();
    auto step = static_cast<unsigned>(tabSize);
    if (column < first)
        return first;
    if (step == 0)
        return column;
    return column + step - (column - first) % step;
}

const char *CfgEditItem::GetTabSpaces(unsigned column, unsigned &count) const
{
    unsigned first = FirstStop();
    auto step = static_cast<unsigned>(tabSize);
    // The count equals NextTabStop(column) minus column: with first stop 9 and step 3, column 4
    // gives 5 blanks, 9 gives 3 and 14 gives 1. A step of 0 past the first stop gives an empty
    // text.
    if (column < first)
        count = first - column;
    else
        count = step == 0 ? 0 : step - (column - first) % step;
    return GetSpaces(count);
}

const char *CfgEditItem::GetSpaces(unsigned count)
{
    // One buffer serves all items, so a call through one item also replaces the text obtained
    // through another.
    static std::string blanks;
    blanks.assign(count, ' ');
    return blanks.c_str();
}

void CfgEdit::Load()
{
    for (CfgEditItem &item : items)
        item.Load();
}

void CfgEdit::Save() const
{
    if (!persist)
        return;
    // This outer batch spans both items, whose own Save calls open further batches inside it.
    CfgWriteBatch batch;
    for (const CfgEditItem &item : items)
        item.Save();
}

bool CfgEdit::Differs(const CfgEdit &other) const
{
    return items[0].Differs(other.items[0]) || items[1].Differs(other.items[1]);
}

CfgEditItem *CfgEdit::GetItem(int index)
{
    // Any other index gives null, which the caller must check for.
    return index == 0 || index == 1 ? &items[index] : nullptr;
}

CfgEditItem &CfgEdit::GetItemFor(const CfgFile &file)
{
    return items[file.IsProgramMode() ? 0 : 1];
}

// --- program -------------------------------------------------------------------------------------

namespace {

void LoadLineNumber(const char *name, uint16_t &target)
{
    // Starting from 0 makes an absent entry look like a stored 0, and both leave target alone. The
    // number is cut to 16 bits before the test, so 65536 counts as 0 too, while 70000 becomes
    // 4464.
    int value = 0;
    Cfg_GetInt(kProgram, name, value);
    if (static_cast<uint16_t>(value) != 0)
        target = static_cast<uint16_t>(value);
}

}  // namespace

void CfgProgram::Load()
{
    LoadLineNumber("StartLine", startLine);
    LoadLineNumber("LineIncrement", lineIncrement);
    LoadFlags(kProgram, kProgramFlags, flags);
}

void CfgProgram::Save() const
{
    if (!persist)
        return;
    CfgWriteBatch batch;
    Cfg_WriteInt(kProgram, "StartLine", startLine);
    Cfg_WriteInt(kProgram, "LineIncrement", lineIncrement);
    SaveFlags(kProgram, kProgramFlags, flags);
}

bool CfgProgram::Differs(const CfgProgram &other) const
{
    return flags != other.flags || startLine != other.startLine ||
           lineIncrement != other.lineIncrement;
}

// --- debug ---------------------------------------------------------------------------------------

void CfgDebug::Load()
{
    Cfg_GetInt(kDebug, "CurrentSession", currentSession);
}

void CfgDebug::Save() const
{
    if (persist)
        Cfg_WriteInt(kDebug, "CurrentSession", currentSession);
}

bool CfgDebug::Differs(const CfgDebug &other) const
{
    return flags != other.flags || currentSession != other.currentSession;
}

// --- colours -------------------------------------------------------------------------------------

CfgColors::CfgColors()
{
    // Whole rows are copied, names and samples included. Those are pointers to string literals, so
    // copies of the object can share them freely.
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), rows);
}

void CfgColors::Load()
{
    for (CfgColorEntry &row : rows) {
        Cfg_GetColor(kColors, std::string("Fg") + row.suffix, row.foreground);
        Cfg_GetColor(kColors, std::string("Bg") + row.suffix, row.background);
    }
}

void CfgColors::Save() const
{
    if (!persist)
        return;
    CfgWriteBatch batch;
    for (const CfgColorEntry &row : rows) {
        Cfg_WriteColor(kColors, std::string("Fg") + row.suffix, row.foreground);
        Cfg_WriteColor(kColors, std::string("Bg") + row.suffix, row.background);
    }
}

bool CfgColors::Differs(const CfgColors &other) const
{
    if (flags != other.flags)
        return true;
    // Only the two colours are compared, since Load and Save leave the other columns alone.
    for (int i = 0; i < kRowCount; ++i) {
        if (rows[i].foreground != other.rows[i].foreground ||
            rows[i].background != other.rows[i].background)
            return true;
    }
    return false;
}

void Cfg_HalfBright(CfgColorRef &foreground, CfgColorRef &background)
{
    // The channels are read and judged before foreground is overwritten, so light describes the
    // original colour.
    unsigned red = Cfg_Red(foreground), green = Cfg_Green(foreground), blue = Cfg_Blue(foreground);
    bool light = red >= 130 && green >= 130 && blue >= 130;
    // The largest result is 128 + 127 = 255, so no channel overflows. Black becomes 128, 128, 128.
    // White stays white, and its background of 0, 128, 128 drops to 0, 64, 64 to show the
    // difference.
    foreground = Cfg_RGB(128 + red / 2, 128 + green / 2, 128 + blue / 2);
    if (light)
        background =
            Cfg_RGB(Cfg_Red(background) / 2, Cfg_Green(background) / 2, Cfg_Blue(background) / 2);
}

// --- help ----------------------------------------------------------------------------------------

void CfgHelp::Load()
{
    // These two settings come from the Sys functions, not from the profile. A null or empty answer
    // keeps the current value.
    const char *file = Sys_GetHelpConfigFile();
    if (file && *file) {
        configFile = file;
        DIR_GetTrueCasePath(configFile);
    }
    const char *url = Sys_GetHelpURL();
    if (url && *url)
        documentationURL = url;
}

void CfgHelp::Save() const
{
    if (!persist)
        return;
    Sys_SetHelpConfigFile(configFile.c_str());
    Sys_SetHelpURL(documentationURL.c_str());
}

bool CfgHelp::Differs(const CfgHelp &other) const
{
    return flags != other.flags || helpURL != other.helpURL || configFile != other.configFile ||
           documentationURL != other.documentationURL;
}

const std::string &CfgHelp::BuildURL(const std::string &document_name)
{
    // A documentation URL takes precedence over everything else, even over a document name that
    // holds a colon.
    if (!documentationURL.empty()) {
        helpURL = documentationURL + "/" + document_name;
    } else if (document_name.find(':') != std::string::npos) {
        // A colon is taken as the sign of a complete address, which is used unchanged and without
        // encoding.
        helpURL = document_name;
    } else {
        // An install path may hold blanks, '#' or '%': a browser would read them as URL syntax.
        std::string base = configFile;
        std::string drive;
        if (base.size() >= 2 && base[1] == ':') {
            drive = base.substr(0, 1) + "|";
            base.erase(0, 2);
        }
        size_t slash = base.rfind('/');
        if (slash != std::string::npos)
            base.resize(slash);
        DIR_JoinPath(base, document_name);
        helpURL = "file://" + drive + Help_EncodePath(base);
    }
    // The reference is to the member, so the next BuildURL changes the text behind it.
    return helpURL;
}

// --- page setup ----------------------------------------------------------------------------------

namespace {

// Pairs a stored name with a pointer to the member that holds it. Load and Save loop over the same
// table, so a new text needs a row here, plus its own comparison in Differs.
struct PageText {
    const char *name;
    std::string CfgPageSetup::*field;
};
constexpr PageText kPageTexts[] = {
    {"PageHeader", &CfgPageSetup::pageHeader},
    {"PageFooter", &CfgPageSetup::pageFooter},
};

struct PageNumber {
    const char *name;
    int CfgPageSetup::*field;
};
constexpr PageNumber kPageNumbers[] = {
    {"LeftMargin", &CfgPageSetup::leftMargin}, {"RightMargin", &CfgPageSetup::rightMargin},
    {"TopMargin", &CfgPageSetup::topMargin},   {"BottomMargin", &CfgPageSetup::bottomMargin},
    {"FontSize", &CfgPageSetup::fontSize},
};

}  // namespace

void CfgPageSetup::Load()
{
    for (const PageText &text : kPageTexts)
        Cfg_GetString(kPageSetup, text.name, this->*text.field);
    for (const PageNumber &number : kPageNumbers)
        Cfg_GetInt(kPageSetup, number.name, this->*number.field);
    LoadFlags(kPageSetup, kPageSetupFlags, flags);
}

void CfgPageSetup::Save() const
{
    if (!persist)
        return;
    CfgWriteBatch batch;
    for (const PageText &text : kPageTexts)
        Cfg_WriteString(kPageSetup, text.name, this->*text.field);
    for (const PageNumber &number : kPageNumbers)
        Cfg_WriteInt(kPageSetup, number.name, this->*number.field);
    SaveFlags(kPageSetup, kPageSetupFlags, flags);
}

bool CfgPageSetup::Differs(const CfgPageSetup &other) const
{
    return flags != other.flags || pageHeader != other.pageHeader ||
           pageFooter != other.pageFooter || leftMargin != other.leftMargin ||
           rightMargin != other.rightMargin || topMargin != other.topMargin ||
           bottomMargin != other.bottomMargin || fontSize != other.fontSize;
}

// --- window positions ----------------------------------------------------------------------------

void CfgWindowPos::Capture(const CfgPlacement &current, bool maximized)
{
    placement = current;
    // The flag is only ever added: one already set in current survives when maximized is false.
    if (maximized)
        placement.flags |= CfgPlacement::RestoreToMaximized;
    valid = true;
}

bool CfgWindowPos::Apply(bool show, CfgPlacement &out) const
{
    if (!valid)
        return false;
    // out is written only from here on, so a caller that gets false still has its own placement.
    // Other show commands, such as a maximised one, pass unchanged when show is true.
    out = placement;
    if (!show)
        out.showCmd = CfgPlacement::Hide;
    else if (out.showCmd == CfgPlacement::Hide)
        out.showCmd = CfgPlacement::Show;
    return true;
}

void CfgWindowPositions::Load()
{
    for (int slot = 0; slot < CfgWindow_COUNT; ++slot) {
        // Loading never clears valid, so a slot without a stored placement keeps whatever it held
        // before.
        if (Cfg_GetPlacement(kWindowPositions, kWindowSlotNames[slot], slots[slot].placement))
            slots[slot].valid = true;
    }
    docked.Parse(Cfg_GetString(kWindowPositions, kDockedValue));
}

void CfgWindowPositions::Save() const
{
    if (!persist)
        return;
    CfgWriteBatch batch;
    for (int slot = 0; slot < CfgWindow_COUNT; ++slot) {
        // Skipping an invalid slot writes nothing and deletes nothing, so a placement stored
        // earlier stays in the profile. The docked layout below is treated the same way when it is
        // empty.
        if (slots[slot].valid)
            Cfg_WritePlacement(kWindowPositions, kWindowSlotNames[slot], slots[slot].placement);
    }
    if (!docked.Empty())
        Cfg_WriteString(kWindowPositions, kDockedValue, docked.Value());
}

// --- environment ---------------------------------------------------------------------------------

const char *Cfg_GetEnvironmentValue(const std::string &name)
{
    // Static storage lets the returned pointer outlive the call.
    static std::string value;
    for (const std::string &item_key : Cfg_GetListItemKeys("Environment")) {
        std::string entry_name = Cfg_ListItemName(item_key);
        // The first match wins when a name occurs twice. Entries without a name are passed over,
        // so an empty name always yields null.
        if (!entry_name.empty() && entry_name == name) {
            value = Cfg_GetString(item_key, "Value");
            return value.c_str();
        }
    }
    return nullptr;
}
