// A plug-in's configuration file: sections of key = value entries (names compared without
// regard to case), the class table built from [classes], property definitions and their
// enumeration. Failures come back as message texts; the module shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ks_plugin.h"
#include "var.h"

struct CfgEntry {
    std::string key;
    std::string value;
};

// The format compares names without regard to case (of the letters A to Z): maps by name
// hash and compare them so, and a lookup takes the name as it is spelled, with no folded copy.
struct CfgNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct CfgNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
template <typename Value>
using CfgNameMap = std::unordered_map<std::string, Value, CfgNameHash, CfgNameEqual>;

struct CfgSection {
    std::string name;
    std::vector<CfgEntry> entries;
    // The position of the first entry of each key, so that a lookup does not walk a section
    // of thousands of entries.
    CfgNameMap<std::size_t> first_of_key;

    void Add(std::string key, std::string value);
    // The first entry of that key, or null.
    const CfgEntry *Find(std::string_view key) const;
};

// Longest line of the format, without its line end.
inline constexpr std::size_t cfg_max_line = 255;

class PluginCfg {
public:
    // Reads the file; false with the message in error.
    bool Read(const std::string &path, std::string &error);
    // Adds the lines of a text; false with the message (naming path and line) in error.
    bool Parse(std::string_view text, const std::string &path, std::string &error);

    const CfgSection *Find(std::string_view name) const;
    const std::vector<CfgSection> &Sections() const { return m_sections; }

private:
    bool ParseLine(std::string_view line);

    std::vector<CfgSection> m_sections;
    CfgNameMap<std::size_t> m_section_of_name;
    CfgSection *m_current = nullptr;
};

// Buffers the texts of a parsed definition point into; the definition's default text
// points into the entry's value.
struct PropDefText {
    char name[32];
    char category[32];
    char section[32];
};

// An entry of a section as Cfg_ParsePropDef reads it, parsed once when the table is built;
// the definition's texts point into this record and into the entry.
struct CfgParsedDef {
    CfgParsedDef() = default;
    CfgParsedDef(const CfgParsedDef &) = delete;
    CfgParsedDef &operator=(const CfgParsedDef &) = delete;

    // The definition with its texts in the caller's buffers.
    void CopyTo(prop_def *out, PropDefText &out_text) const;

    const CfgEntry *entry = nullptr;
    int status = -1;
    prop_def def{};
    PropDefText text{};
};

// An entry of a GUI modifier section, translated once: the style word of gui_info it
// sets (null for a key naming none) and its expression.
struct CfgModifier {
    const CfgEntry *entry;
    const uint32_t *gui_info::*word;
    VarProgram expression;
};

// A section as a definition's "attr@" names it, its entries translated.
struct CfgModifierSection {
    const CfgSection *section;
    std::vector<CfgModifier> modifiers;
};

// A definition with a modifier section, as an ended object takes its default: the
// section (null when the file lacks it) and the default value as a number.
struct CfgModifierDef {
    const prop_def *def;
    const CfgModifierSection *modifiers;
    int32_t default_value;
};

// One class of [classes]; the public head is what the editor reads of it.
struct CfgClass {
    class_rec head;
    std::string name;
    const CfgSection *class_section;
    const CfgSection *attr_section;
    // What an ended object of the class gets defaults for: its definitions with a modifier
    // section, in enumeration order up to an unusable entry, whose message is then in
    // modifier_error.
    std::vector<CfgModifierDef> modifier_defs;
    std::string modifier_error;
    // What every new object of the class takes from the class section, read once: the
    // creation keys "container", "root" and "root_req", and the window class with its style
    // words (absent ones null or empty).
    bool container = false;
    bool root = false;
    bool root_req = false;
    const char *gui_wc = nullptr;
    std::optional<uint32_t> gui_setws;
    std::optional<uint32_t> gui_setws_ex;
    std::optional<uint32_t> gui_setflags;

    // An integer entry of the class section, or fallback when absent.
    int Int(std::string_view key, int fallback) const;
};

// The class found last for an object of a load (see CfgHost::ClassOf).
struct CfgClassMemo {
    const pload *ctx = nullptr;
    const void *obj = nullptr;
    const CfgClass *cls = nullptr;
};

// A definition found lately by name (see CfgTable::FindParsedDef).
struct CfgDefMemo {
    const CfgClass *cls = nullptr;
    std::string name;
    const CfgParsedDef *parsed = nullptr;  // null: nothing remembered
};

// Parses the definition of an entry; 0, or -1 when it is unusable.
int Cfg_ParsePropDef(const char *key, const char *value, prop_def *def, PropDefText &text);

class CfgTable {
public:
    // Reads the file and builds the class table; false with the message in error.
    bool Load(const std::string &path, std::string &error);
    // The same over a text already read (tests, fuzzing).
    bool LoadText(std::string_view text, const std::string &path, std::string &error);

    const PluginCfg &File() const { return m_file; }
    const std::vector<CfgClass> &Classes() const { return m_classes; }
    const CfgClass *FindClass(std::string_view name) const;

    // Enumeration of a class's definitions: [attributes] first, then the class's attribute
    // section. The returned state carries the position, so walks may nest; 0 at the end and
    // after an unusable entry (then error holds the message).
    int FirstPropDef(const char *class_name, prop_def *def, PropDefText &text,
                     std::string &error) const;
    int NextPropDef(const char *class_name, int state, prop_def *def, PropDefText &text,
                    std::string &error) const;

    // The definition of a property name for a class: [attributes], else the class's own
    // attribute section. 0, or -1 when absent or unusable.
    int FindPropDef(const CfgClass *cls, const char *name, prop_def *def, PropDefText &text) const;
    // The entry FindPropDef parses, as it parsed, or null.
    const CfgParsedDef *FindParsedDef(const CfgClass *cls, const char *name) const;
    // The section a definition's "attr@" names, translated, or null.
    const CfgModifierSection *FindModifiers(std::string_view section) const;

    // Kept with the table, as it points into it; emptied when the table is built.
    CfgClassMemo &ClassMemo() const { return m_class_memo; }

private:
    bool BuildClasses(const std::string &path, std::string &error);
    void ParseSections();
    void TranslateModifiers();
    const CfgParsedDef &Parsed(const CfgSection &section, std::size_t position) const;
    void CollectModifierDefs(CfgClass &cls) const;
    // The next definition of the enumeration from that place: its state, or 0 at the end
    // and at an unusable entry (then error holds the message).
    int Step(const CfgClass *cls, const char *class_name, int phase, std::size_t position,
             const CfgParsedDef *&found, std::string &error) const;
    int Walk(const char *class_name, int phase, std::size_t position, prop_def *def,
             PropDefText &text, std::string &error) const;
    const CfgParsedDef *LookUpParsedDef(const CfgClass *cls, const char *name) const;

    PluginCfg m_file;
    std::vector<CfgClass> m_classes;
    CfgNameMap<std::size_t> m_class_of_name;  // the first class of a name wins
    const CfgSection *m_attributes = nullptr;
    // Every entry parsed as a definition, by section and position (see ParseSections).
    std::vector<std::vector<CfgParsedDef>> m_parsed;
    // Every section translated as a modifier section, by section as m_parsed.
    std::vector<CfgModifierSection> m_modifiers;
    mutable CfgClassMemo m_class_memo;
    // A load sets the same few properties of object after object: their definitions are
    // taken from here without hashing the name.
    mutable std::array<CfgDefMemo, 4> m_def_memo;
    mutable std::size_t m_def_memo_last = 0;
};
