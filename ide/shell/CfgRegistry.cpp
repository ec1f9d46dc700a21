/*
 * Reads and writes typed values in the current user's settings store, below one root key. Keys are
 * built by KeyOf and looked up in the store that Profile returns. Integers are stored as DWORDs;
 * the other typed forms travel as text through Cfg_GetString and Cfg_WriteString. Compound values
 * are comma-separated fields: a parser takes its field from the front of a string view and leaves
 * the rest for the next one. List functions rest on ListNames, which rebuilds the names from
 * numbered values, and list changes that need several writes hold a CfgWriteBatch.
 */
#include "shell/CfgRegistry.h"

#include "platform/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// Cfg_GetEnum and Cfg_WriteEnum scan such a table up to its -1 row, so -1 cannot be a real value
// and a new row goes before it. The first row doubles as the fallback: a stored name that matches
// no row reads as Auto.
const CfgEnumEntry Cfg_FileModeNames[] = {
    {CfgFileMode_Auto, "Auto"},
    {CfgFileMode_BinaryPROG, "BinaryPROG"},
    {CfgFileMode_BinaryPROGv5, "BinaryPROGv5"},
    {CfgFileMode_BinaryPROGv6, "BinaryPROGv6"},
    {CfgFileMode_Text_CRLF, "Text_CRLF"},
    {CfgFileMode_Text_LF, "Text_LF"},
    {CfgFileMode_Text_CR, "Text_CR"},
    {CfgFileMode_PlugIn, "Plug-In"},
    {-1, nullptr},
};

const CfgEnumEntry Cfg_CodepageNames[] = {
    {CfgCodepage_Roman8, "QX Roman-8"},
    {CfgCodepage_ISO8859_1, "ISO 8859-1"},
    {-1, nullptr},
};

// Names are matched without regard to case but written as spelled here. After a renaming, values
// stored under the old name would read as the first row.
const CfgEnumEntry Cfg_CursorShapeNames[] = {
    {CfgCursorShape_Caret, "Caret"},
    {CfgCursorShape_Block, "Block"},
    {CfgCursorShape_Underline, "Underline"},
    {-1, nullptr},
};

namespace {

// ListNames passes over this value when it collects the entries, because its name is not made of
// digits.
constexpr const char kListTotal[] = "Total";

struct BoolWord {
    const char *text;
    bool value;
};
// Both pairs of words share one table, so Cfg_GetBool reads what either Boolean writer stored.
constexpr BoolWord kBoolWords[] = {{"True", true}, {"On", true}, {"False", false}, {"Off", false}};

SettingsStore &Profile()
{
    return SettingsStore::Hive(SettingsHive::CurrentUser);
}

std::string KeyOf(std::string_view section)
{
    std::string key = Cfg_ProfileRoot;
    // An empty section gives the root itself, without a trailing backslash.
    if (!section.empty()) {
        key += '\\';
        key += section;
    }
    return key;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter for bytes above 127: where char is signed they would be negative, and
        // tolower is undefined for such values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view &text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// Like the C library's atoi, but wrapping instead of overflowing.
uint32_t LeadingDecimal(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    uint32_t value = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        value = value * 10 + static_cast<uint32_t>(text.front() - '0');
        text.remove_prefix(1);
    }
    // Unsigned arithmetic keeps negation and overflow well defined: "-1" gives 0xFFFFFFFF, of
    // which Cfg_RGB later keeps the low byte, 255. Text without digits gives 0.
    return negative ? 0u - value : value;
}

// Gives 0 to 15, or -1 for any other character, which is what ends the digit loop in Cfg_ParseHex.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Parses count hexadecimal fields in turn; fields receive them only when all parse.
bool ParseHexFields(std::string_view &text, int32_t *const *fields, size_t count)
{
    // There is room for ten numbers, so count must not exceed 10. When a later field fails, text
    // has already moved past the fields before it, although none of them is stored.
    int32_t parsed[10];
    for (size_t i = 0; i < count; ++i) {
        if (!Cfg_ParseHex(text, parsed[i]))
            return false;
    }
    for (size_t i = 0; i < count; ++i)
        *fields[i] = parsed[i];
    return true;
}

// Writes the form that ParseHexFields reads: 16 and -1 become "0x10,0xffffffff".
std::string FormatHexFields(const int32_t *const *fields, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += Cfg_FormatHex(*fields[i]);
    }
    return text;
}

// The value of a getter of a compound form: parsed whole into a copy, then stored.
template <typename T>
bool GetParsed(std::string_view section, std::string_view name, T &out,
               bool (*parse)(std::string_view &, T &))
{
    std::string text = Cfg_GetString(section, name);
    std::string_view rest = text;
    T value = out;
    // What follows the parsed value in rest is ignored, so a point stored as "0x1,0x2,0x3" reads
    // as (1, 2).
    if (text.empty() || !parse(rest, value))
        return false;
    out = value;
    return true;
}

// Numbered list values hold the entry names; the count is "Total", but never more than the
// highest numbered value present nor than the number of values, so that a damaged "Total" or
// number cannot make readers walk billions of empty entries. Reads the section once.
std::vector<std::string> ListNames(std::string_view section)
{
    int total = Cfg_GetInt(section, kListTotal);
    if (total <= 0)
        return {};
    std::vector<SettingsNamedValue> values = Profile().Values(KeyOf(section));
    // With a "Total" of 5 and the values "Total", "1", "2" and "9", the limit drops to 4, "9" is
    // passed over and the list has two names.
    total = static_cast<int>(std::min<size_t>(static_cast<size_t>(total), values.size()));
    std::vector<std::pair<int, std::string>> numbered;
    int highest = 0;
    for (SettingsNamedValue &entry : values) {
        const std::string &name = entry.name;
        // Refusing a leading zero keeps "1" and "01" from claiming the same slot and rules out 0,
        // which would index before the start of names. Ten digits fit a long long, so stoll cannot
        // overflow, and the number is cast to int only after the check against total.
        if (name.empty() || name.size() > 10 || name.front() == '0' ||
            name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        long long number = std::stoll(name);
        if (number > total)
            continue;
        highest = std::max(highest, static_cast<int>(number));
        // A numbered value of another type keeps its place under an empty name, so the entries
        // after it keep their numbers.
        bool text = entry.value.type == SettingsType::String;
        numbered.emplace_back(static_cast<int>(number), text ? std::move(entry.value.text) : "");
    }
    // Numbers missing below the highest leave empty names: a "Total" of 3 with only "1" and "3"
    // present gives three names, the middle one empty.
    std::vector<std::string> names(static_cast<size_t>(highest));
    for (auto &[number, name] : numbered)
        names[static_cast<size_t>(number - 1)] = std::move(name);
    return names;
}

// An entry name that is empty (or only backslashes) would make its item key the list's own key.
bool NamesOwnKey(std::string_view name)
{
    return name.find_first_not_of('\\') != std::string_view::npos;
}

}  // namespace

std::string Cfg_GetString(std::string_view section, std::string_view name)
{
    // From here on an absent value and a stored empty string look the same to callers.
    return Profile().GetString(KeyOf(section), name).value_or("");
}

const std::string &Cfg_ProfileFile()
{
    return Profile().FilePath();
}

std::string Cfg_ProfileLines(std::string_view section, std::string_view name, std::string_view text)
{
    // Uses the same key as the readers, so lines added by hand land where Cfg_GetString looks.
    return SettingsFile_ValueLines(KeyOf(section), name, text);
}

std::string Cfg_GetString(std::string_view section, std::string_view name, std::string &out)
{
    std::string value = Cfg_GetString(section, name);
    if (!value.empty())
        out = value;
    return value;
}

void Cfg_WriteString(std::string_view section, std::string_view name, std::string_view text)
{
    Profile().SetString(KeyOf(section), name, text);
}

void Cfg_DeleteValue(std::string_view section, std::string_view name)
{
    Profile().DeleteValue(KeyOf(section), name);
}

// An empty section is refused too, because KeyOf would turn it into the profile root and the
// deletion would be aimed at the whole profile.
void Cfg_DeleteKey(std::string_view section)
{
    // An item key of an entry without a name ends in '\' and would name the list itself.
    if (section.empty() || section.back() == '\\')
        return;
    Profile().DeleteTree(KeyOf(section));
}

int Cfg_GetInt(std::string_view section, std::string_view name)
{
    return static_cast<int>(Profile().GetDword(KeyOf(section), name).value_or(0));
}

int Cfg_GetInt(std::string_view section, std::string_view name, int &out)
{
    // The default for an absent value becomes -1 as an int, so absent and negative values take the
    // same exit below.
    int value = static_cast<int>(Profile().GetDword(KeyOf(section), name).value_or(0xFFFFFFFF));
    if (value < 0)
        return 0;
    out = value;
    return value;
}

// A negative value is stored as its 32-bit pattern; the two-argument Cfg_GetInt gives it back,
// while the one with out treats it as absent.
void Cfg_WriteInt(std::string_view section, std::string_view name, int value)
{
    Profile().SetDword(KeyOf(section), name, static_cast<uint32_t>(value));
}

bool Cfg_ParseBool(std::string_view &text, bool &out)
{
    SkipBlanks(text);
    size_t comma = text.find(',');
    std::string_view word = text.substr(0, comma);
    // Moves past the word and its comma even if the word proves unknown, whereas Cfg_ParseHex
    // leaves text alone on failure. Blanks after the word belong to it, so "True ," does not
    // match.
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    for (const BoolWord &candidate : kBoolWords) {
        if (EqualNoCase(word, candidate.text)) {
            out = candidate.value;
            return true;
        }
    }
    return false;
}

const char *Cfg_FormatTrueFalse(bool flag)
{
    return flag ? "True" : "False";
}

const char *Cfg_FormatOnOff(bool flag)
{
    return flag ? "On" : "Off";
}

bool Cfg_GetBool(std::string_view section, std::string_view name, bool &out)
{
    // A local target keeps success apart from the value: a stored "False" sets out and still
    // returns false, just as an absent value does.
    bool value = false;
    if (!GetParsed(section, name, value, Cfg_ParseBool))
        return false;
    out = value;
    return value;
}

void Cfg_WriteBoolTrueFalse(std::string_view section, std::string_view name, bool flag)
{
    Cfg_WriteString(section, name, Cfg_FormatTrueFalse(flag));
}

void Cfg_WriteBoolOnOff(std::string_view section, std::string_view name, bool flag)
{
    Cfg_WriteString(section, name, Cfg_FormatOnOff(flag));
}

bool Cfg_ParseColor(std::string_view text, CfgColorRef &out)
{
    uint32_t channels[3];
    for (int i = 0; i < 3; ++i) {
        channels[i] = LeadingDecimal(text);
        // LeadingDecimal worked on its own copy of the view, so text still starts at this field
        // and the search skips anything after the digits: "12abc,5,6" gives 12, 5 and 6.
        size_t comma = text.find(',');
        if (i < 2 && comma == std::string_view::npos)
            return false;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    // Each channel is cut to its low byte, so 256 becomes 0. "255,128,0" gives 0x0080FF.
    out = Cfg_RGB(channels[0], channels[1], channels[2]);
    return true;
}

CfgColorRef Cfg_GetColor(std::string_view section, std::string_view name, CfgColorRef &out)
{
    // The result is 0 both for a missing value and for stored black; only in the first case does
    // out keep what it held.
    CfgColorRef color = 0;
    if (!Cfg_ParseColor(Cfg_GetString(section, name), color))
        return 0;
    out = color;
    return color;
}

void Cfg_WriteColor(std::string_view section, std::string_view name, CfgColorRef color)
{
    char text[40];
    std::snprintf(text, sizeof text, "%u,%u,%u", Cfg_Red(color), Cfg_Green(color), Cfg_Blue(color));
    Cfg_WriteString(section, name, text);
}

int Cfg_GetEnum(std::string_view section, std::string_view name, const CfgEnumEntry *table,
                int &out)
{
    std::string text = Cfg_GetString(section, name);
    if (text.empty())
        return table[0].value;
    // Set only after the empty check, so the caller's default survives an absent value but not an
    // unknown name. On the absent path the returned first value can therefore differ from out.
    out = table[0].value;
    for (const CfgEnumEntry *entry = table; entry->value != -1; ++entry) {
        if (EqualNoCase(text, entry->name)) {
            out = entry->value;
            break;
        }
    }
    return out;
}

// A value that is not in the table writes nothing, and the name stored before stays in place.
void Cfg_WriteEnum(std::string_view section, std::string_view name, const CfgEnumEntry *table,
                   int value)
{
    for (const CfgEnumEntry *entry = table; entry->value != -1; ++entry) {
        if (entry->value == value) {
            Cfg_WriteString(section, name, entry->name);
            return;
        }
    }
}

bool Cfg_ParseHex(std::string_view &text, int32_t &out)
{
    if (text.empty())
        return false;
    std::string_view rest = text;
    SkipBlanks(rest);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        rest.remove_prefix(2);
    // Beyond eight digits the highest ones are shifted out: "0x123456789" keeps 0x23456789. A
    // field without digits, such as a lone blank, reads as 0.
    uint32_t value = 0;
    for (int digit; !rest.empty() && (digit = HexDigit(rest.front())) >= 0; rest.remove_prefix(1))
        value = value * 16 + static_cast<uint32_t>(digit);
    SkipBlanks(rest);
    if (!rest.empty()) {
        if (rest.front() != ',')
            return false;
        rest.remove_prefix(1);
    }
    // Stored only once the field is known to end at a comma or at the end of the text. After
    // "0x1," nothing is left, so a parser that expects another field fails on the empty rest.
    text = rest;
    out = static_cast<int32_t>(value);
    return true;
}

std::string Cfg_FormatHex(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<uint32_t>(value));
    return text;
}

bool Cfg_GetHex(std::string_view section, std::string_view name, int32_t &out)
{
    return GetParsed(section, name, out, Cfg_ParseHex);
}

void Cfg_WriteHex(std::string_view section, std::string_view name, int32_t value)
{
    Cfg_WriteString(section, name, Cfg_FormatHex(value));
}

bool Cfg_ParsePoint(std::string_view &text, CfgPoint &out)
{
    // The order here is the stored order and must match Cfg_FormatPoint, or saved points would
    // come back with their fields exchanged.
    int32_t *const fields[] = {&out.x, &out.y};
    return ParseHexFields(text, fields, 2);
}

std::string Cfg_FormatPoint(const CfgPoint &point)
{
    const int32_t *const fields[] = {&point.x, &point.y};
    return FormatHexFields(fields, 2);
}

bool Cfg_GetPoint(std::string_view section, std::string_view name, CfgPoint &out)
{
    return GetParsed(section, name, out, Cfg_ParsePoint);
}

void Cfg_WritePoint(std::string_view section, std::string_view name, const CfgPoint &point)
{
    Cfg_WriteString(section, name, Cfg_FormatPoint(point));
}

bool Cfg_ParseRect(std::string_view &text, CfgRect &out)
{
    int32_t *const fields[] = {&out.left, &out.top, &out.right, &out.bottom};
    return ParseHexFields(text, fields, 4);
}

std::string Cfg_FormatRect(const CfgRect &rect)
{
    const int32_t *const fields[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    return FormatHexFields(fields, 4);
}

bool Cfg_ParsePlacement(std::string_view &text, CfgPlacement &out)
{
    // The ten numbers are parsed in two steps, six and then the rectangle's four, so a copy
    // collects them and out stays whole if the second step fails. The signed locals are needed
    // because the fields are parsed as int32_t.
    CfgPlacement value = out;
    int32_t flags = 0, show_cmd = 0;
    int32_t *const head[] = {&flags,
                             &show_cmd,
                             &value.minPosition.x,
                             &value.minPosition.y,
                             &value.maxPosition.x,
                             &value.maxPosition.y};
    if (!ParseHexFields(text, head, 6) || !Cfg_ParseRect(text, value.normalPosition))
        return false;
    value.flags = static_cast<uint32_t>(flags);
    value.showCmd = static_cast<uint32_t>(show_cmd);
    out = value;
    return true;
}

std::string Cfg_FormatPlacement(const CfgPlacement &placement)
{
    int32_t flags = static_cast<int32_t>(placement.flags);
    int32_t show_cmd = static_cast<int32_t>(placement.showCmd);
    const int32_t *const head[] = {&flags,
                                   &show_cmd,
                                   &placement.minPosition.x,
                                   &placement.minPosition.y,
                                   &placement.maxPosition.x,
                                   &placement.maxPosition.y};
    // The comma joins the two groups into one run of ten fields, as Cfg_ParsePlacement expects.
    return FormatHexFields(head, 6) + "," + Cfg_FormatRect(placement.normalPosition);
}

bool Cfg_GetPlacement(std::string_view section, std::string_view name, CfgPlacement &out)
{
    return GetParsed(section, name, out, Cfg_ParsePlacement);
}

void Cfg_WritePlacement(std::string_view section, std::string_view name,
                        const CfgPlacement &placement)
{
    Cfg_WriteString(section, name, Cfg_FormatPlacement(placement));
}

int Cfg_GetListCount(std::string_view section)
{
    return static_cast<int>(ListNames(section).size());
}

std::vector<std::string> Cfg_GetListItemKeys(std::string_view section)
{
    std::vector<std::string> keys = ListNames(section);
    for (std::string &key : keys)
        key = std::string(section) + "\\" + key;
    return keys;
}

std::string Cfg_GetListItemKey(std::string_view section, int index)
{
    // Each call reads the whole section again for the count; for a walk over the list,
    // Cfg_GetListItemKeys reads it once.
    if (index < 0 || index >= Cfg_GetListCount(section))
        return "";
    // Values are numbered from 1, so index 0 reads the value "1". An entry with an empty name
    // gives a key ending in a backslash, which Cfg_DeleteKey ignores.
    return std::string(section) + "\\" + Cfg_GetString(section, std::to_string(index + 1));
}

std::string Cfg_FindListItemKey(std::string_view section, std::string_view name)
{
    for (std::string &item_key : Cfg_GetListItemKeys(section)) {
        if (EqualNoCase(Cfg_ListItemName(item_key), name))
            return item_key;
    }
    return "";
}

std::string Cfg_ListItemName(std::string_view item_key)
{
    // Cuts at the first backslash, so an entry name may hold more of them: "Tools\a\b" gives
    // "a\b". The part before it must be a one-level section for the result to be the bare name.
    size_t backslash = item_key.find('\\');
    return backslash == std::string_view::npos ? "" : std::string(item_key.substr(backslash + 1));
}

std::string Cfg_AppendListItem(std::string_view section, std::string_view name)
{
    CfgWriteBatch batch;
    // Counts from the names ListNames accepts, which also brings "Total" back in line: with two
    // names and a "Total" of 5, the new entry becomes "3" and "Total" 3.
    int number = Cfg_GetListCount(section) + 1;
    Cfg_WriteString(section, std::to_string(number), name);
    Cfg_WriteInt(section, kListTotal, number);
    return std::string(section) + "\\" + std::string(name);
}

std::string Cfg_AppendListEntry(std::string_view section, std::string_view name)
{
    if (!NamesOwnKey(name) || !Cfg_FindListItemKey(section, name).empty())
        return "";
    return Cfg_AppendListItem(section, name);
}

void Cfg_WriteList(std::string_view section, const std::vector<std::string> &names)
{
    CfgWriteBatch batch;
    // Clearing also deletes the item keys of the old entries, so a name present in both lists
    // starts again without its values.
    Cfg_ClearList(section);
    int number = 0;
    for (const std::string &name : names)
        Cfg_WriteString(section, std::to_string(++number), name);
    Cfg_WriteInt(section, kListTotal, number);
}

void Cfg_ClearList(std::string_view section)
{
    CfgWriteBatch batch;
    // Taken once before the loop, because the count depends on how many values the section holds
    // and the loop removes them.
    int count = Cfg_GetListCount(section);
    for (int number = 1; number <= count; ++number) {
        // The name must be read before its numbered value is deleted, as it is the only way to the
        // item key.
        std::string name = Cfg_GetString(section, std::to_string(number));
        if (NamesOwnKey(name))
            Cfg_DeleteKey(std::string(section) + "\\" + name);
        Cfg_DeleteValue(section, std::to_string(number));
    }
    Cfg_WriteInt(section, kListTotal, 0);
}

// Opened on the same store that the writers use, so it must be constructed before the writes it is
// to group.
CfgWriteBatch::CfgWriteBatch() : m_batch(Profile()) {}
