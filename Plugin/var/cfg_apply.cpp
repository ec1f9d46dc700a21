/*
 * Carries the parsed configuration over to the editor's objects through host and load-context
 * callbacks. Cfg_DefineConstantsAndDefaults defines the symbols, then creates and ends one default
 * object per class. Cfg_ApplyGuiModifiers works on a value being set and Cfg_ApplyDefaults on the
 * defaults of properties an object lacks; both end in ApplyModifiers, which evaluates each entry's
 * expression and hands one style word to SetGuiInfo. ClassOf shares a one-object memo held in the
 * table, so Cfg_ForgetClass has to run before a handle can be reused.
 */
#include "cfg_apply.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

#include "var.h"

namespace {

// Text beyond 2047 characters is cut off, so a long configuration value only shortens the message.
template <typename... Args>
std::string Format(const char *format, Args... args)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Toward zero, kept within 32 bits.
int32_t Truncate(double value)
{
    // NaN and the range are dealt with before the cast, because converting a double that does not
    // fit int32_t is undefined. 3e9 gives 2147483647 and -3.9 gives -3.
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Reads the leading decimal number and ignores what follows: "12px" gives 12, and text without a
// number gives 0.
int32_t TextToInt(const char *text)
{
    return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}

struct ResolveState {
    const CfgHost &where;
    hndl obj;
    const prop_def &def;
    const int32_t *value;
};

// A modifier's names: the property itself is the value being set; another int property of
// the object gives its current value, else its default, else 0.
int Resolve(const char *name, double *value, void *user)
{
    const ResolveState &state = *static_cast<ResolveState *>(user);
    // The own name is tested first so that the expression sees the incoming value, not the one the
    // object may still hold. Returning 1 makes the evaluation fail with the syntax error text.
    if (strcasecmp(name, state.def.name) == 0) {
        if (!state.value)
            return 1;
        *value = *state.value;
        return 0;
    }
    prop_def other;
    PropDefText text;
    const CfgClass *cls = state.where.FindClassOf(state.obj);
    if (!cls || state.where.table.FindPropDef(cls, name, &other, text) != 0 ||
        other.type != PTYPE_INT)
        return 1;
    const char *current =
        state.where.host.GetPropValue ? state.where.host.GetPropValue(state.obj, &other) : nullptr;
    *value = TextToInt(current ? current : other.defval);
    return 0;
}

// Applies the entries in their stored order and stops at the first failure; words already handed
// to the host stay set.
int ApplyModifiers(const CfgHost &where, hndl obj, const char *path, const prop_def &def,
                   const CfgModifierSection &section, const int32_t *value)
{
    ResolveState state{where, obj, def, value};
    for (const CfgModifier &modifier : section.modifiers) {
        const std::string &key = modifier.entry->key;
        if (!modifier.word) {
            where.Report(Format("Illegal entry\"%s=\"\nin configuration section [%s]", key.c_str(),
                                section.section->name.c_str()));
            return -1;
        }
        double result = 0;
        if (const char *error = modifier.expression.Evaluate(&result, Resolve, &state)) {
            where.Report(Format("Unable to evaluate expression:\n%s\n\nConfiguration section "
                                "[%s], entry \"%s=\"",
                                error, section.section->name.c_str(), key.c_str()));
            return -1;
        }
        // Going through int32_t keeps the bit pattern of negative results: -1 becomes 0xFFFFFFFF,
        // whereas casting a negative double straight to uint32_t would be undefined.
        const uint32_t bits = static_cast<uint32_t>(Truncate(result));
        // Each entry gets a fresh gui_info with just its own word pointed at bits, which lives
        // only for this pass of the loop.
        gui_info info{};
        info.*(modifier.word) = &bits;
        if (!where.host.SetGuiInfo || where.host.SetGuiInfo(obj, &info) != 0) {
            where.Report(Format("Unable to set GUI modifier \"%s\"\nfor property \"%s\":\nPath="
                                "\"%.80s\"",
                                key.c_str(), def.name, path ? path : ""));
            return -1;
        }
    }
    return 0;
}

}  // namespace

void CfgHost::Report(const std::string &text) const
{
    // The text is passed through "%s" because names and values from the configuration may contain
    // percent signs. With neither callback set, the message is dropped.
    if (ctx && ctx->Error)
        ctx->Error(ctx, "%s", text.c_str());
    else if (host.Error)
        host.Error("%s", text.c_str());
}

const CfgClass *CfgHost::FindClassOf(hndl obj) const
{
    if (!ctx || !ctx->GetClassData || !obj.data)
        return nullptr;
    // The record is matched by address against the heads stored in the table, so a class from
    // elsewhere yields null, and the class vector must not be reallocated while the editor holds
    // those addresses.
    const void *record = ctx->GetClassData(ctx, obj);
    for (const CfgClass &cls : table.Classes()) {
        if (record == &cls.head)
            return &cls;
    }
    return nullptr;
}

const CfgClass *CfgHost::ClassOf(hndl obj) const
{
    CfgClassMemo &memo = table.ClassMemo();
    if (obj.data && memo.obj == obj.data && memo.ctx == ctx)
        return memo.cls;
    // Only a found class is remembered; a miss is looked up again on the next call.
    const CfgClass *cls = FindClassOf(obj);
    if (cls)
        memo = {ctx, obj.data, cls};
    return cls;
}

void Cfg_ForgetClass(const CfgTable &table)
{
    table.ClassMemo() = {};
}

int Cfg_ApplyGuiModifiers(const CfgHost &where, hndl obj, const char *path, const prop_def &def,
                          const int32_t *value)
{
    // A definition without a section, or naming one the file lacks, counts as success.
    const CfgModifierSection *section =
        def.section ? where.table.FindModifiers(def.section) : nullptr;
    return section ? ApplyModifiers(where, obj, path, def, *section, value) : 0;
}

int Cfg_ApplyDefaults(const CfgHost &where, const char *path)
{
    void *found = where.ctx && where.ctx->FindObject && path
                      ? where.ctx->FindObject(where.ctx, path, nullptr)
                      : nullptr;
    if (!found) {
        where.Report(Format("Unable to locate object:\n%s", path ? path : ""));
        return -1;
    }
    const hndl obj{found};
    const CfgClass *cls = where.ClassOf(obj);
    if (!cls)
        return 0;
    for (const CfgModifierDef &modifier : cls->modifier_defs) {
        const bool has_value = where.host.FindProp && where.host.FindProp(obj, modifier.def);
        if (!has_value && modifier.modifiers &&
            ApplyModifiers(where, obj, path, *modifier.def, *modifier.modifiers,
                           &modifier.default_value) != 0)
            return -1;
    }
    // Reported last because modifier_defs holds the definitions ahead of the unusable entry, and
    // those still take effect.
    if (!cls->modifier_error.empty()) {
        where.Report(cls->modifier_error);
        return -1;
    }
    return 0;
}

namespace {

// One [Constants] entry: "int" or "string", ':', group, ':', value.
int DefineConstant(const CfgHost &where, const CfgSection &section, const CfgEntry &entry)
{
    // For "int:5:42" the colons are at 3 and 5, giving type "int", group 5 and value 42, while the
    // entry's key is the symbol's name. Only the first two colons split, so "string:5:a:b" has the
    // value "a:b".
    const auto fail = [&](const char *what) {
        where.Report(Format("Configuration error:\n%s,\nSection [%s], entry \"%s=\"", what,
                            section.name.c_str(), entry.key.c_str()));
        return -1;
    };
    const std::string &text = entry.value;
    const std::size_t type_end = text.find(':');
    if (type_end == std::string::npos)
        return fail("Data type is not terminated");
    const std::string type = text.substr(0, type_end);
    const bool is_int = strcasecmp(type.c_str(), "int") == 0;
    if (!is_int && strcasecmp(type.c_str(), "string") != 0)
        return fail("Unknown data type");
    const std::size_t id_end = text.find(':', type_end + 1);
    if (id_end == std::string::npos)
        return fail("Constant identifier is not terminated");
    // A named copy, because value.value.str points into it until DefineSymbol returns.
    std::string value_text = text.substr(id_end + 1);
    prop_val value{};
    value.type = is_int ? VAL_INT : VAL_STRING;
    if (is_int)
        value.value.num = TextToInt(value_text.c_str());
    else
        value.value.str = value_text.data();
    const int32_t group = TextToInt(text.substr(type_end + 1, id_end - type_end - 1).c_str());
    if (!where.ctx->DefineSymbol ||
        where.ctx->DefineSymbol(where.ctx, group, entry.key.c_str(), &value, -1, 0) != 0) {
        where.Report(Format("Unable to define initial symbolic value:\n%s", entry.key.c_str()));
        return -1;
    }
    return 0;
}

}  // namespace

int Cfg_DefineConstantsAndDefaults(const CfgHost &where, CfgDefaultCreator create, void *user)
{
    if (!where.ctx)
        return -1;
    Cfg_ForgetClass(where.table);  // a load starts: the objects of an earlier one may be gone
    if (const CfgSection *constants = where.table.File().Find("Constants")) {
        for (const CfgEntry &entry : constants->entries) {
            if (DefineConstant(where, *constants, entry) != 0)
                return -1;
        }
    }
    // Runs after the constants, so their symbols exist before the first object is created. A
    // failing create gets no further message here.
    for (const CfgClass &cls : where.table.Classes()) {
        const std::string path = "~" + cls.name;
        if (create(where.ctx, cls, path.c_str(), user) != 0)
            return -1;
        if (!where.ctx->EndObject || where.ctx->EndObject(where.ctx, path.c_str()) != 0) {
            where.Report(Format("Unable to locate object:\n%s", path.c_str()));
            return -1;
        }
    }
    return 0;
}
