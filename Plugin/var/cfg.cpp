/*
 * Reads a plug-in's configuration text into sections of key=value entries and builds from them the
 * dialog classes, property definitions and modifier programs. Load checks and reads a file while
 * LoadText takes ready text; both then go through the line parser and BuildClasses, which parses
 * the definitions and translates the modifiers before it builds a class. Later lookups hand out
 * pointers into these tables, so the tables must not change while such pointers are in use. Walks
 * and single lookups both consult the shared attributes section before the class's own.
 */
#include "cfg.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "trustedfile.h"

namespace {

constexpr std::string_view blanks = " \t\r\n\v\f";
// Limits the part before the ':' in an entry of [classes]; the attribute section name after it has
// no such limit.
constexpr std::size_t max_class_section = 79;
// Together with the closing NUL this fills the char[32] that CopyText writes to.
constexpr std::size_t max_def_text = 31;

// The result is a view into the caller's text, empty when the text holds nothing but blanks.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The sizes are compared first because a view has no closing NUL and strncasecmp would otherwise
// accept a mere prefix.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The arguments pass through C varargs, so strings must be given as c_str(); text beyond 2047
// characters is cut off.
template <typename... Args>
std::string Format(const char *format, Args... args)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Decimal conversion that takes the leading number and gives 0 for none or overflow.
int ToInt(std::string_view text)
{
    text = Trim(text);
    // from_chars does not accept a leading '+', so it is removed here: "+12" gives 12, and "12px"
    // also gives 12.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

// An unsigned decimal of digits only, all of the text.
bool ParseDigits(std::string_view text, int32_t &out)
{
    // from_chars would take a '-' for a signed type, so the first character has to be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12x" fails because the conversion stops before the 'x', and 2147483648 fails as out of
    // range for int32_t.
    return ec == std::errc() && end == text.data() + text.size();
}

bool CopyText(std::string_view text, char (&out)[32])
{
    if (text.size() > max_def_text)
        return false;
    text.copy(out, text.size());
    out[text.size()] = '\0';
    return true;
}

// Cuts the text at the next ':' and returns the part before it; false without ':'.
bool CutField(std::string_view &rest, std::string_view &field)
{
    // From "int:5:attr:General" this takes "int" and leaves "5:attr:General". Without a ':'
    // neither view is changed.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return false;
    field = rest.substr(0, colon);
    rest.remove_prefix(colon + 1);
    return true;
}

// Takes a type name in any letter case with an optional count in brackets: "string[4]" sets type
// 3, count 4 and PDEF_ARRAY.
bool ParseType(std::string_view field, prop_def *def)
{
    // The position in this list is the stored type, so the order must match the PTYPE_* values.
    static constexpr const char *types[] = {"any", "path", "ident", "string", "int"};
    if (!field.empty() && field.back() == ']') {
        const std::size_t open = field.find('[');
        // The length leaves out both brackets: for "string[4]" the size is 9 and the '[' is at 6,
        // so 9 - 6 - 2 = 1 character, "4", is converted.
        if (open == std::string_view::npos ||
            !ParseDigits(field.substr(open + 1, field.size() - open - 2), def->count))
            return false;
        def->flags |= PDEF_ARRAY;
        field = field.substr(0, open);
    }
    for (int32_t type = 0; type < 5; ++type) {
        if (SameName(field, types[type])) {
            def->type = type;
            return true;
        }
    }
    return false;
}

// The marks are accepted only in the order '+', '*': "+*12" sets both flags and id 12, while
// "*+12" fails because '+' is not a digit.
bool ParseId(std::string_view field, prop_def *def)
{
    if (!field.empty() && field[0] == '+') {
        def->flags |= PDEF_PLUS;
        field.remove_prefix(1);
    }
    if (!field.empty() && field[0] == '*') {
        def->flags |= PDEF_CONST_LINK;
        field.remove_prefix(1);
    }
    return ParseDigits(field, def->id);
}

// Accepts "attr", "attr@section" or "native$number", each with an optional '*' in front. Unlike
// the type names, these words must be in lower case.
bool ParseKind(std::string_view field, prop_def *def, PropDefText &text)
{
    constexpr std::string_view attr = "attr";
    constexpr std::string_view native = "native$";
    if (!field.empty() && field[0] == '*') {
        def->flags |= PDEF_IDE_ONLY;
        field.remove_prefix(1);
    }
    if (field.starts_with(native)) {
        def->kind = PKIND_NATIVE;
        // 0 is refused because prop_def uses it for a property that is not native.
        return ParseDigits(field.substr(native.size()), def->native) && def->native >= 1;
    }
    if (!field.starts_with(attr))
        return false;
    def->kind = PKIND_ATTR;
    field.remove_prefix(attr.size());
    if (field.empty())
        return true;
    if (field[0] != '@' || field.size() == 1 || !CopyText(field.substr(1), text.section))
        return false;
    // The definition points into the caller's text buffers, so the two must stay together;
    // CfgParsedDef::CopyTo repairs such pointers after a copy.
    def->section = text.section;
    return true;
}

// The file tells the plug-in what to offer and to write, for every user of the product: it is
// read only when it is a regular file of a settings file's size that nobody but its owner
// (the user or root) can change, along with the folders it lies in. False with the reason,
// or with none when the file does not exist.
bool ReadTrusted(const std::string &path, std::string &text, std::string &reason)
{
    struct stat info;
    const int fd = OpenRegularFile(path, kMaxSettingsFileSize, info, reason);
    if (fd < 0) {
        // An empty reason together with false is how Read tells a file that does not exist from
        // one that was refused.
        if (errno == ENOENT)
            reason.clear();
        return false;
    }
    if (!Trust_Owner(info) || !Trust_Path(path))
        reason = "may be changed by other users";
    else if (!ReadWholeFile(fd, static_cast<std::size_t>(info.st_size), text))
        reason = "could not be read completely";
    close(fd);
    // The reason doubles as the result, so the caller has to pass it in empty.
    return reason.empty();
}

}  // namespace

namespace {

// Folds only A to Z, independent of the locale. The hash and the comparison below share it, which
// keeps them in agreement.
char FoldLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// An FNV-1a hash over the folded letters, with the upper half mixed into the lower. Names that
// CfgNameEqual calls equal must get the same hash, so "Classes" and "CLASSES" lead to one entry.
std::size_t CfgNameHash::operator()(std::string_view name) const
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(FoldLetter(c))) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool CfgNameEqual::operator()(std::string_view a, std::string_view b) const
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldLetter(x) == FoldLetter(y);
           });
}

// A repeated key is kept as a further entry, but emplace leaves the index at the first one. Find
// therefore returns the first value, while a walk over the entries meets them all.
void CfgSection::Add(std::string key, std::string value)
{
    // The index is taken before the entry is appended, and the key is used here before it is moved
    // from.
    first_of_key.emplace(key, entries.size());
    entries.push_back({std::move(key), std::move(value)});
}

const CfgEntry *CfgSection::Find(std::string_view key) const
{
    const auto found = first_of_key.find(key);
    return found == first_of_key.end() ? nullptr : &entries[found->second];
}

bool PluginCfg::Read(const std::string &path, std::string &error)
{
    std::string text;
    std::string reason;
    if (ReadTrusted(path, text, reason))
        return Parse(text, path, error);
    error = reason.empty() ? Format("Plug-In configuration file not found:\n%s", path.c_str())
                           : Format("Plug-In configuration file refused (%s):\n%s", reason.c_str(),
                                    path.c_str());
    return false;
}

// Stops at the first bad line and reports its number, counted from 1. Sections and entries taken
// from the lines before it remain stored.
bool PluginCfg::Parse(std::string_view text, const std::string &path, std::string &error)
{
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its '\n'; then the rest of the text is consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > cfg_max_line || !ParseLine(line)) {
            error =
                Format("Syntax error in configuration file:\n%s, line %d", path.c_str(), number);
            return false;
        }
    }
    return true;
}

// The '=' is looked for before the brackets, so a line such as "[a=b]" is an entry and not a
// section header. Only the first '=' separates: "a=b=c" has the key "a" and the value "b=c".
bool PluginCfg::ParseLine(std::string_view line)
{
    const std::size_t equal = line.find('=');
    if (equal != std::string_view::npos) {
        const std::string_view key = Trim(line.substr(0, equal));
        // Skips comments that contain a '=' and lines with nothing before it, even ahead of the
        // first section.
        if (key.empty() || key[0] == '#')
            return true;
        // An entry needs a section to belong to, so one before the first header is a syntax error.
        if (!m_current)
            return false;
        m_current->Add(std::string(key), std::string(Trim(line.substr(equal + 1))));
        return true;
    }
    line = Trim(line);
    if (line.empty() || line[0] == '#')
        return true;
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    const std::string_view name = line.substr(1, line.size() - 2);
    // A section name that appears again, in any letter case, reopens the earlier section, and its
    // entries are added there.
    const auto [found, added] = m_section_of_name.emplace(name, m_sections.size());
    if (added)
        m_sections.push_back({std::string(name), {}, {}});
    // Set only after the push_back, since growing the list may move the sections.
    m_current = &m_sections[found->second];
    return true;
}

const CfgSection *PluginCfg::Find(std::string_view name) const
{
    const auto found = m_section_of_name.find(name);
    return found == m_section_of_name.end() ? nullptr : &m_sections[found->second];
}

namespace {

// gui_wc points into the text of the section's entry and so depends on the loaded sections staying
// in place. A word whose key is absent stays without a value, which differs from a word given as
// 0.
void ReadCreationKeys(CfgClass &cls)
{
    cls.container = cls.Int("container", 0) != 0;
    cls.root = cls.Int("root", 0) != 0;
    cls.root_req = cls.Int("root_req", 0) != 0;
    const CfgEntry *wndclass = cls.class_section->Find("gui_wc");
    cls.gui_wc = wndclass ? wndclass->value.c_str() : nullptr;
    const struct {
        const char *key;
        std::optional<uint32_t> CfgClass::*word;
    } words[] = {{"gui_setws", &CfgClass::gui_setws},
                 {"gui_setws_ex", &CfgClass::gui_setws_ex},
                 {"gui_setflags", &CfgClass::gui_setflags}};
    for (const auto &word : words) {
        // ToInt would turn a word with the top bit set, such as 2147483648, into 0 as an overflow
        // of int. The base is fixed at 10, so "0x10" reads as 0.
        if (const CfgEntry *entry = cls.class_section->Find(word.key))
            cls.*word.word = static_cast<uint32_t>(std::strtoul(entry->value.c_str(), nullptr, 10));
    }
}

}  // namespace

// The fallback applies only to an absent key; an entry without a leading number gives 0.
int CfgClass::Int(std::string_view key, int fallback) const
{
    const CfgEntry *entry = class_section->Find(key);
    return entry ? ToInt(entry->value) : fallback;
}

// Reads "type:id:kind:category" with an optional ":default". With the key "Items",
// "string[4]:+*12:attr@font:General:abc" gives an array of 4 strings with id 12, section "font",
// category "General" and default "abc". After -1 the definition may be partly filled. The result
// points into both text and value, so these must outlive it.
int Cfg_ParsePropDef(const char *key, const char *value, prop_def *def, PropDefText &text)
{
    *def = prop_def{};
    def->index = -1;
    std::string_view rest = value;
    std::string_view name = key;
    if (rest.starts_with('(')) {
        // In "(Name)int:..." the name in parentheses replaces the key as the definition's name,
        // and the entry becomes an alias. Empty parentheses are refused.
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos || close == 1)
            return -1;
        name = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        def->flags |= PDEF_ALIAS;
    }
    std::string_view type;
    std::string_view id;
    std::string_view kind;
    // The fields have to be cut in this order, as each cut moves rest past its ':'. The three
    // colons are required.
    if (!CopyText(name, text.name) || !CutField(rest, type) || !ParseType(type, def) ||
        !CutField(rest, id) || !ParseId(id, def) || !CutField(rest, kind) ||
        !ParseKind(kind, def, text))
        return -1;
    const std::size_t colon = rest.find(':');
    if (!CopyText(rest.substr(0, colon), text.category))
        return -1;
    // The default is all that remains, further colons included. It stays null without a fourth
    // ':', while a ':' at the very end gives an empty string.
    if (colon != std::string_view::npos)
        def->defval = value + (rest.data() + colon + 1 - value);
    def->name = text.name;
    def->category = text.category;
    return 0;
}

// A plain copy would still point into this record's buffers, so the pointers are moved to the
// caller's. Null ones stay null, and defval keeps pointing at the entry's value in the table.
void CfgParsedDef::CopyTo(prop_def *out, PropDefText &out_text) const
{
    *out = def;
    out_text = text;
    if (out->name)
        out->name = out_text.name;
    if (out->category)
        out->category = out_text.category;
    if (out->section)
        out->section = out_text.section;
}

bool CfgTable::Load(const std::string &path, std::string &error)
{
    return m_file.Read(path, error) && BuildClasses(path, error);
}

bool CfgTable::LoadText(std::string_view text, const std::string &path, std::string &error)
{
    return m_file.Parse(text, path, error) && BuildClasses(path, error);
}

// An object's end walks its class's definitions and a property change looks its definition
// up, so each entry is parsed once here rather than at every use.
void CfgTable::ParseSections()
{
    m_def_memo = {};  // it points into the entries parsed before
    m_parsed.clear();
    m_parsed.reserve(m_file.Sections().size());
    for (const CfgSection &section : m_file.Sections()) {
        // The list gets its full size at once because each definition points into its own record's
        // text; letting it grow would move the records away from those pointers.
        std::vector<CfgParsedDef> &parsed = m_parsed.emplace_back(section.entries.size());
        for (std::size_t position = 0; position < section.entries.size(); ++position) {
            const CfgEntry &entry = section.entries[position];
            CfgParsedDef &record = parsed[position];
            record.entry = &entry;
            // A malformed entry does not stop the load here; its status is kept and reported once
            // a walk or lookup reaches it.
            record.status =
                Cfg_ParsePropDef(entry.key.c_str(), entry.value.c_str(), &record.def, record.text);
        }
    }
}

// The section must be an element of m_file.Sections(), since its distance from the first one
// selects the matching list in m_parsed.
const CfgParsedDef &CfgTable::Parsed(const CfgSection &section, std::size_t position) const
{
    return m_parsed[static_cast<std::size_t>(&section - m_file.Sections().data())][position];
}

namespace {

const struct {
    const char *key;
    const uint32_t *gui_info::*word;
} modifier_keys[] = {
    {"gui_setws", &gui_info::setws},       {"gui_clrws", &gui_info::clrws},
    {"gui_setws_ex", &gui_info::setws_ex}, {"gui_clrws_ex", &gui_info::clrws_ex},
    {"gui_setflags", &gui_info::setflags}, {"gui_clrflags", &gui_info::clrflags},
};

// Gives the gui_info member that a key sets, or null for a key outside the table; such an entry is
// still kept among the modifiers.
const uint32_t *gui_info::*ModifierWord(const std::string &key)
{
    for (const auto &entry : modifier_keys) {
        if (strcasecmp(entry.key, key.c_str()) == 0)
            return entry.word;
    }
    return nullptr;
}

}  // namespace

// Objects run the modifier sections at each change of their properties and at their end,
// so the expressions are translated once here. Any section may be named by "attr@".
void CfgTable::TranslateModifiers()
{
    m_modifiers.clear();
    // One element for each section in the same order, so that FindModifiers can use a section's
    // index here.
    m_modifiers.resize(m_file.Sections().size());
    for (std::size_t index = 0; index < m_modifiers.size(); ++index) {
        const CfgSection &section = m_file.Sections()[index];
        CfgModifierSection &out = m_modifiers[index];
        out.section = &section;
        out.modifiers.reserve(section.entries.size());
        for (const CfgEntry &entry : section.entries)
            out.modifiers.push_back(
                {&entry, ModifierWord(entry.key), VarProgram(entry.value.c_str())});
    }
}

const CfgModifierSection *CfgTable::FindModifiers(std::string_view name) const
{
    const CfgSection *section = m_file.Find(name);
    return section ? &m_modifiers[static_cast<std::size_t>(section - m_file.Sections().data())]
                   : nullptr;
}

// The definitions and modifiers come first because CollectModifierDefs needs both. After a failure
// the classes built so far remain in the table, so a false result means that it must not be used.
bool CfgTable::BuildClasses(const std::string &path, std::string &error)
{
    // A section without entries is treated like a missing one.
    const auto require = [&](std::string_view name, const CfgSection *&out) {
        out = m_file.Find(name);
        if (out && !out->entries.empty())
            return true;
        error = Format("Configuration file is inconsistent:\n%s\nSection [%s] does not exist or "
                       "is empty.",
                       path.c_str(), std::string(name).c_str());
        return false;
    };
    ParseSections();
    TranslateModifiers();
    m_class_memo = {};
    m_classes.clear();
    m_class_of_name.clear();
    // Until the section is found again, a walk ends at once instead of using a pointer from an
    // earlier build.
    m_attributes = nullptr;
    const CfgSection *classes = nullptr;
    if (!require("classes", classes))
        return false;
    for (const CfgEntry &entry : classes->entries) {
        // "Button=btn:btn_attr" names the class section "btn" and the attribute section
        // "btn_attr"; neither side may be empty.
        const std::size_t colon = entry.value.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == entry.value.size() ||
            colon > max_class_section) {
            error = Format("Configuration file is inconsistent:\n%s\nEntry \"%s=\" in section "
                           "[%s] has illegal format.",
                           path.c_str(), entry.key.c_str(), classes->name.c_str());
            return false;
        }
        CfgClass cls{};
        cls.name = entry.key;
        if (!require(std::string_view(entry.value).substr(0, colon), cls.class_section) ||
            !require(std::string_view(entry.value).substr(colon + 1), cls.attr_section))
            return false;
        cls.head.flags = cls.Int("f_ampersand", 0) != 0 ? CLASS_F_AMPERSAND : 0;
        cls.head.w_char_offset = cls.Int("w_char_offset", 0);
        cls.head.w_edge_offset = cls.Int("w_edge_offset", 0);
        ReadCreationKeys(cls);
        // If a class name is repeated, lookups keep finding the first one, though both are stored.
        m_class_of_name.emplace(cls.name, m_classes.size());
        m_classes.push_back(std::move(cls));
    }
    // The names are stable only once the table has stopped growing.
    for (CfgClass &cls : m_classes)
        cls.head.name = cls.name.c_str();
    // This has to precede the collection below, whose walk begins with the shared attributes.
    if (!require("attributes", m_attributes))
        return false;
    for (CfgClass &cls : m_classes)
        CollectModifierDefs(cls);
    return true;
}

// Gathers the definitions that name a modifier section, in walk order, with their defaults as
// numbers. A malformed entry ends the walk: its message stays in modifier_error, the definitions
// found before it are kept, and the load still succeeds.
void CfgTable::CollectModifierDefs(CfgClass &cls) const
{
    const CfgParsedDef *found = nullptr;
    for (int state = Step(&cls, cls.name.c_str(), 1, 0, found, cls.modifier_error); state;
         state = Step(&cls, cls.name.c_str(), state & 3, (std::size_t(state) >> 2) + 1, found,
                      cls.modifier_error)) {
        const prop_def &def = found->def;
        if (def.section)
            cls.modifier_defs.push_back(
                {&def, FindModifiers(def.section),
                 def.defval ? static_cast<int32_t>(std::strtol(def.defval, nullptr, 10)) : 0});
    }
}

const CfgClass *CfgTable::FindClass(std::string_view name) const
{
    const auto found = m_class_of_name.find(name);
    return found == m_class_of_name.end() ? nullptr : &m_classes[found->second];
}

// Starts a walk; the returned state goes to NextPropDef for the following definition. 0 means the
// end or a malformed entry, and only the latter sets the error.
int CfgTable::FirstPropDef(const char *class_name, prop_def *def, PropDefText &text,
                           std::string &error) const
{
    return Walk(class_name, 1, 0, def, text, error);
}

int CfgTable::NextPropDef(const char *class_name, int state, prop_def *def, PropDefText &text,
                          std::string &error) const
{
    const int phase = state & 3;
    // Refuses 0, negative numbers and values whose low two bits name no phase, so calling on after
    // the end gives 0 again.
    if (state <= 0 || (phase != 1 && phase != 2))
        return 0;
    // Resumes one entry after the last: state 9 is phase 1 and position 2, so the walk goes on at
    // position 3.
    return Walk(class_name, phase, (static_cast<std::size_t>(state) >> 2) + 1, def, text, error);
}

// Finds the next definition from a given place: phase 1 covers the shared attributes, phase 2
// those of the class. The returned state holds the phase in its low two bits and the position
// above them, so phase 2 and position 5 give 2 + 20 = 22. As the phase is at least 1, a hit cannot
// be mistaken for the 0 of the end.
int CfgTable::Step(const CfgClass *cls, const char *class_name, int phase, std::size_t position,
                   const CfgParsedDef *&found, std::string &error) const
{
    for (; phase <= 2; ++phase, position = 0) {
        // Without a class the walk ends after the shared attributes.
        const CfgSection *section = phase == 1 ? m_attributes : cls ? cls->attr_section : nullptr;
        if (!section)
            return 0;
        for (; position < section->entries.size(); ++position) {
            const CfgParsedDef &parsed = Parsed(*section, position);
            // This test must come before the status, because an empty value also fails to parse
            // and would otherwise end the walk with an error.
            if (parsed.entry->value.empty())
                continue;
            if (parsed.status != 0) {
                error = Format("Unable to obtain attribute definition:\nThe configuration file "
                               "seems to be inconsistent\n(entry \"%s=\" for class \"%s\" has "
                               "illegal format).",
                               parsed.entry->key.c_str(), class_name);
                return 0;
            }
            // Aliases are left out of walks and answer only lookups by name.
            if (!(parsed.def.flags & PDEF_ALIAS)) {
                found = &parsed;
                return phase | static_cast<int>(position << 2);
            }
        }
    }
    return 0;
}

// An unknown or null class name still yields the shared attributes. When 0 is returned, def and
// text are left as they were.
int CfgTable::Walk(const char *class_name, int phase, std::size_t position, prop_def *def,
                   PropDefText &text, std::string &error) const
{
    class_name = class_name ? class_name : "";
    const CfgParsedDef *found = nullptr;
    const int state = Step(FindClass(class_name), class_name, phase, position, found, error);
    if (state)
        found->CopyTo(def, text);
    return state;
}

// Looks through recent hits before searching the sections. Names that were not found are not
// remembered, and the memo is written although the method is const.
const CfgParsedDef *CfgTable::FindParsedDef(const CfgClass *cls, const char *name) const
{
    const std::string_view wanted = name;
    for (const CfgDefMemo &memo : m_def_memo) {
        // An unused slot has no parsed record and must not match. The name is compared exactly
        // here, so another letter case merely falls through to the full lookup.
        if (memo.parsed && memo.cls == cls && memo.name == wanted)
            return memo.parsed;
    }
    const CfgParsedDef *parsed = LookUpParsedDef(cls, name);
    if (parsed) {
        // The slots are reused in turn, so a new hit replaces the oldest one.
        m_def_memo_last = (m_def_memo_last + 1) % m_def_memo.size();
        m_def_memo[m_def_memo_last] = {cls, name, parsed};
    }
    return parsed;
}

// A shared attribute hides one of the same name in the class. The record found may be an alias or
// malformed, which the caller can tell from its flags and status.
const CfgParsedDef *CfgTable::LookUpParsedDef(const CfgClass *cls, const char *name) const
{
    for (const CfgSection *section : {m_attributes, cls ? cls->attr_section : nullptr}) {
        const CfgEntry *entry = section ? section->Find(name) : nullptr;
        if (entry)
            return &Parsed(*section, static_cast<std::size_t>(entry - section->entries.data()));
    }
    return nullptr;
}

// Returns -1 both for an unknown name, leaving def and text alone, and for a malformed entry,
// whose partly filled definition is copied out.
int CfgTable::FindPropDef(const CfgClass *cls, const char *name, prop_def *def,
                          PropDefText &text) const
{
    const CfgParsedDef *parsed = FindParsedDef(cls, name);
    if (!parsed)
        return -1;
    parsed->CopyTo(def, text);
    return parsed->status;
}
