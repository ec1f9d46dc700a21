// The IDE's profile in the current user's settings store: typed readers and writers for every
// text form of the profile, the list convention, and the migration of older profiles.
//
// Sections are key paths below the profile root (a backslash makes a deeper key). Readers never
// report: an absent or malformed value leaves the target as it was. Writers never report either:
// a failed write is lost, as the store says.
#pragma once

#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

// The profile root, below which every section lies.
inline constexpr const char *Cfg_ProfileRoot =
    "Software\\Vandrell\\Kestrel Development Environment";

// Colours in the platform's layout: red in the low byte, then green, then blue.
using CfgColorRef = uint32_t;
constexpr CfgColorRef Cfg_RGB(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
constexpr unsigned Cfg_Red(CfgColorRef color)
{
    return color & 0xFF;
}
constexpr unsigned Cfg_Green(CfgColorRef color)
{
    return color >> 8 & 0xFF;
}
constexpr unsigned Cfg_Blue(CfgColorRef color)
{
    return color >> 16 & 0xFF;
}

struct CfgPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CfgPoint &) const = default;
};

struct CfgRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const CfgRect &) const = default;
};

// A window's placement as stored: flags, show state, minimised and maximised positions and the
// normal (restored) rectangle. The numbers are the ones stored profiles hold.
struct CfgPlacement {
    enum : uint32_t { RestoreToMaximized = 0x2 };  // flags
    enum : uint32_t { Hide = 0, ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3, Show = 5 };

    uint32_t flags = 0;
    uint32_t showCmd = ShowNormal;
    CfgPoint minPosition;
    CfgPoint maxPosition;
    CfgRect normalPosition;
    bool operator==(const CfgPlacement &) const = default;
};

// One name of an enumeration as stored; a table ends with an entry of value -1.
struct CfgEnumEntry {
    int32_t value;
    const char *name;
};

enum CfgFileMode : int {
    CfgFileMode_Auto = 0,
    CfgFileMode_BinaryPROG = 1,
    CfgFileMode_BinaryPROGv5 = 2,
    CfgFileMode_BinaryPROGv6 = 3,
    CfgFileMode_Text_CRLF = 4,
    CfgFileMode_Text_LF = 5,
    CfgFileMode_Text_CR = 6,
    CfgFileMode_PlugIn = 100,
};

// The modes that store a program (the binary formats), as against text and plug-in files.
constexpr bool CfgFileMode_IsProgram(int mode)
{
    return mode >= CfgFileMode_BinaryPROG && mode <= CfgFileMode_BinaryPROGv6;
}

enum CfgCodepage : int {
    CfgCodepage_Roman8 = 0,
    CfgCodepage_ISO8859_1 = 1,
};

enum CfgCursorShape : int {
    CfgCursorShape_Caret = 0,
    CfgCursorShape_Block = 1,
    CfgCursorShape_Underline = 2,
};

extern const CfgEnumEntry Cfg_FileModeNames[];
extern const CfgEnumEntry Cfg_CodepageNames[];
extern const CfgEnumEntry Cfg_CursorShapeNames[];

// Strings: an absent value reads as empty; out receives the value only when it is non-empty.
std::string Cfg_GetString(std::string_view section, std::string_view name);
std::string Cfg_GetString(std::string_view section, std::string_view name, std::string &out);
void Cfg_WriteString(std::string_view section, std::string_view name, std::string_view text);
void Cfg_DeleteValue(std::string_view section, std::string_view name);
// Telling a user how to set a value by hand: the profile's file, and the lines that set the
// string value when appended to that file.
const std::string &Cfg_ProfileFile();
std::string Cfg_ProfileLines(std::string_view section, std::string_view name,
                             std::string_view text);
void Cfg_DeleteKey(std::string_view section);

// Integers (DWORD values). Without out: the value, or 0 when absent. With out: a value that is
// absent or reads as negative leaves out unchanged and gives 0; otherwise out receives it.
int Cfg_GetInt(std::string_view section, std::string_view name);
int Cfg_GetInt(std::string_view section, std::string_view name, int &out);
void Cfg_WriteInt(std::string_view section, std::string_view name, int value);

// Booleans: leading blanks skipped, the text up to the first ',' compared without regard to case
// with "True"/"On" and "False"/"Off". The parser consumes up to and including that ','.
bool Cfg_ParseBool(std::string_view &text, bool &out);
const char *Cfg_FormatTrueFalse(bool flag);
const char *Cfg_FormatOnOff(bool flag);
// Returns the value; false when absent or malformed, and then out is left alone.
bool Cfg_GetBool(std::string_view section, std::string_view name, bool &out);
void Cfg_WriteBoolTrueFalse(std::string_view section, std::string_view name, bool flag);
void Cfg_WriteBoolOnOff(std::string_view section, std::string_view name, bool flag);

// Colours as "r,g,b"; 0 when there is no value.
bool Cfg_ParseColor(std::string_view text, CfgColorRef &out);
CfgColorRef Cfg_GetColor(std::string_view section, std::string_view name, CfgColorRef &out);
void Cfg_WriteColor(std::string_view section, std::string_view name, CfgColorRef color);

// Enumerations by name. An empty or absent value leaves out alone; a name that is not in the
// table gives the table's first value. Returns the value found, else the table's first value.
int Cfg_GetEnum(std::string_view section, std::string_view name, const CfgEnumEntry *table,
                int &out);
void Cfg_WriteEnum(std::string_view section, std::string_view name, const CfgEnumEntry *table,
                   int value);

// Hexadecimal numbers "0x%lx", 32 bits ("0xffffffff" reads as -1). A parser consumes its field
// and the ',' after it; a compound getter changes its target only when the whole value parses.
bool Cfg_ParseHex(std::string_view &text, int32_t &out);
std::string Cfg_FormatHex(int32_t value);
bool Cfg_GetHex(std::string_view section, std::string_view name, int32_t &out);
void Cfg_WriteHex(std::string_view section, std::string_view name, int32_t value);

bool Cfg_ParsePoint(std::string_view &text, CfgPoint &out);
std::string Cfg_FormatPoint(const CfgPoint &point);
bool Cfg_GetPoint(std::string_view section, std::string_view name, CfgPoint &out);
void Cfg_WritePoint(std::string_view section, std::string_view name, const CfgPoint &point);

bool Cfg_ParseRect(std::string_view &text, CfgRect &out);
std::string Cfg_FormatRect(const CfgRect &rect);

bool Cfg_ParsePlacement(std::string_view &text, CfgPlacement &out);
std::string Cfg_FormatPlacement(const CfgPlacement &placement);
bool Cfg_GetPlacement(std::string_view section, std::string_view name, CfgPlacement &out);
void Cfg_WritePlacement(std::string_view section, std::string_view name,
                        const CfgPlacement &placement);

// Lists: "Total" entries named by the values "1" to "Total"; an entry's own values live in the
// sub-key "<section>\<name>", its item key.
int Cfg_GetListCount(std::string_view section);
// The item keys of every entry in order, read in one pass.
std::vector<std::string> Cfg_GetListItemKeys(std::string_view section);
// The item key of the 0-based entry, empty when index is outside the list.
std::string Cfg_GetListItemKey(std::string_view section, int index);
// The item key of the first entry named so without regard to case, empty when none is.
std::string Cfg_FindListItemKey(std::string_view section, std::string_view name);
std::string Cfg_ListItemName(std::string_view item_key);
std::string Cfg_AppendListItem(std::string_view section, std::string_view name);
// For lists whose entries hold values: entries that differ only in case would share one sub-key,
// so a name already in the list (without regard to case), or an empty one, is refused and gives
// an empty item key.
std::string Cfg_AppendListEntry(std::string_view section, std::string_view name);
void Cfg_ClearList(std::string_view section);
// Replaces the list with the names given, in one batch.
void Cfg_WriteList(std::string_view section, const std::vector<std::string> &names);

// While one is alive, the profile's writes are committed together when it ends.
class CfgWriteBatch {
public:
    CfgWriteBatch();

private:
    SettingsBatch m_batch;
};

// Brings a profile written by an older version to the current layout and drops the stored
// window layout when the screen got smaller. screenSize: the primary screen's width and height.
void Cfg_MigrateRegistry(const CfgPoint &screen_size);
