// SetAttr: one typed value onto an existing object, through the load context's SetProperty.
// Native definitions fill the record's geometry and identity members; the others run their
// GUI modifiers first.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "cfg_apply.h"
#include "dlp_core.h"

namespace {

// How a value reaches the host: IntMember and StringMember store a pointer in the record, Font
// stores the id itself, GuiFont is applied to the object at once, and Template is looked up as an
// object path.
enum class NativeKind { IntMember, StringMember, Font, GuiFont, Template };

// Pointers to members let one statement in FillNative serve all rows of a kind. An IntMember row
// sets int_member, a StringMember row text_member; the other kinds leave both null.
struct NativeSlot {
    int32_t native;
    NativeKind kind;
    const int32_t *attr_info::*int_member;
    const char *attr_info::*text_member;
};

// Row i must describe native number i + 1, as FindNative indexes instead of searching. A new
// native goes in at its number, and a module handles it only if its bit in dlp_traits.natives is
// set.
constexpr NativeSlot native_slots[] = {
    {NATIVE_POSUNITS, NativeKind::IntMember, &attr_info::pos_units, nullptr},
    {NATIVE_SIZEUNITS, NativeKind::IntMember, &attr_info::size_units, nullptr},
    {NATIVE_RASTERFONT, NativeKind::Font, nullptr, nullptr},
    {NATIVE_RASTERX, NativeKind::IntMember, &attr_info::raster_x, nullptr},
    {NATIVE_RASTERY, NativeKind::IntMember, &attr_info::raster_y, nullptr},
    {NATIVE_XLEFT, NativeKind::IntMember, &attr_info::xleft, nullptr},
    {NATIVE_YTOP, NativeKind::IntMember, &attr_info::ytop, nullptr},
    {NATIVE_XRIGHT, NativeKind::IntMember, &attr_info::xright, nullptr},
    {NATIVE_YBOTTOM, NativeKind::IntMember, &attr_info::ybottom, nullptr},
    {NATIVE_WIDTH, NativeKind::IntMember, &attr_info::width, nullptr},
    {NATIVE_HEIGHT, NativeKind::IntMember, &attr_info::height, nullptr},
    {NATIVE_HATTACH, NativeKind::IntMember, &attr_info::hattach, nullptr},
    {NATIVE_VATTACH, NativeKind::IntMember, &attr_info::vattach, nullptr},
    {NATIVE_NAME, NativeKind::StringMember, nullptr, &attr_info::name},
    {NATIVE_TEXT, NativeKind::StringMember, nullptr, &attr_info::text},
    {NATIVE_FONT, NativeKind::GuiFont, nullptr, nullptr},
    {NATIVE_VISIBLE, NativeKind::IntMember, &attr_info::visible, nullptr},
    {NATIVE_TEMPLATE, NativeKind::Template, nullptr, nullptr},
};

// Evaluated at compile time, so a row out of order stops the build instead of sending values to
// the wrong member.
constexpr bool InNativeOrder()
{
    for (std::size_t i = 0; i < std::size(native_slots); ++i) {
        if (native_slots[i].native != static_cast<int32_t>(i + 1))
            return false;
    }
    return true;
}
static_assert(InNativeOrder(), "native_slots is indexed by native number");

template <typename... Args>
std::string Format(const char *format, Args... args)
{
    // Longer messages are cut to 2047 characters. The arguments pass through a C variable argument
    // list, so strings must be given as char pointers.
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// A text suits any definition except an integer one, a number only PTYPE_ANY or PTYPE_INT, and no
// value at all only a definition with PDEF_LOOKUP.
bool TypeAccepts(const prop_def &def, const prop_val &value)
{
    switch (value.type) {
    case VAL_STRING: return def.type != PTYPE_INT;
    case VAL_INT: return def.type == PTYPE_ANY || def.type == PTYPE_INT;
    case VAL_NONE: return (def.flags & PDEF_LOOKUP) != 0;
    default: return false;
    }
}

const NativeSlot *FindNative(int32_t native)
{
    // The range is tested first because shifting a 32-bit word by 32 or more is undefined. Native
    // 11 needs bit 11 and finds row 10, the height.
    if (native < 0 || native >= 32 || !(dlp_traits.natives >> native & 1u))
        return nullptr;
    // The table runs in native order from 1.
    const auto place = static_cast<std::size_t>(native - 1);
    // Native 0 would wrap to the largest size_t here, and a number past the last row gives a place
    // beyond the table; both end as null.
    return place < std::size(native_slots) ? &native_slots[place] : nullptr;
}

// Fills the record from a native definition; 0, or -1 after the message.
int FillNative(const CfgHost &where, attr_info &info, const prop_def &def, const prop_val &value)
{
    const NativeSlot *slot = FindNative(def.native);
    if (!slot) {
        where.Report(Format("Native attribute \"%s\" could not be recognized:\nThe configuration "
                            "file seems to be inconsistent.\nPath=\"%.80s\"",
                            def.name, info.path));
        return -1;
    }
    const bool wants_text =
        slot->kind == NativeKind::StringMember || slot->kind == NativeKind::Template;
    // Stricter than TypeAccepts: a PTYPE_ANY definition may get here with a number where the
    // native needs a text, and a lookup definition with no value at all. A null text is refused
    // too.
    if (value.type != (wants_text ? VAL_STRING : VAL_INT) || (wants_text && !value.value.str)) {
        where.Report(Format("Data type mismatch in native attribute \"%s\":\nThe configuration "
                            "file seems to be inconsistent.\nPath=\"%.80s\"",
                            def.name, info.path));
        return -1;
    }
    switch (slot->kind) {
    // The record points at the caller's value and holds no copy, so the value has to stay in place
    // until SetProperty has returned.
    case NativeKind::IntMember: info.*(slot->int_member) = &value.value.num; break;
    case NativeKind::StringMember: info.*(slot->text_member) = value.value.str; break;
    case NativeKind::Font: info.font = value.value.num; break;
    case NativeKind::GuiFont: {
        gui_info gui{};
        gui.font = value.value.num;
        // The font is set on the object right here and not through the record; SetProperty still
        // follows with the definition and the value.
        if (!where.host.SetGuiInfo || where.host.SetGuiInfo(info.obj, &gui) != 0) {
            where.Report(Format("Unable to set font,\nPath=\"%.80s\"", info.path));
            return -1;
        }
        break;
    }
    case NativeKind::Template: {
        void *tmpl = where.ctx->FindObject
                         ? where.ctx->FindObject(where.ctx, value.value.str, nullptr)
                         : nullptr;
        if (!tmpl) {
            where.Report(Format("Unable to locate object \"%s\".\nPath=\"%.80s\"", value.value.str,
                                info.path));
            return -1;
        }
        info.tmpl.data = tmpl;
        break;
    }
    }
    return 0;
}

}  // namespace

// Checks the value, prepares the record and hands it to SetProperty as the last step, so that call
// is not made if anything before it fails. A modifier or font applied before a later failure is
// not taken back.
int Dlp_SetAttr(pload *ctx, hndl obj, const char *path, const prop_def *def, const prop_val *value,
                int32_t index)
{
    if (!ctx || !ctx->SetProperty || !def || !def->name || !path)
        return -1;
    const CfgHost where{Dlp_Table(), Dlp_Desc(), ctx};
    attr_info info{};
    info.obj = obj;
    info.path = path;
    if (!value || !TypeAccepts(*def, *value)) {
        where.Report(Format("Attribute data type mismatch:\nPath=\"%.80s\"", path));
        return -1;
    }
    // Done before the native branch, so native names and texts are covered as well as the other
    // text values.
    if (dlp_traits.quote_free_strings && value->type == VAL_STRING && value->value.str &&
        std::strchr(value->value.str, '"')) {
        where.Report(
            Format("A text value cannot hold a '\"' in this file format:\nPath=\"%.80s\"", path));
        return -1;
    }
    info.def = def;
    info.value = value;
    // info.chdl points at the parameter itself, which lives until this function returns. A
    // negative index leaves it null. Dlp_SetAttribute passes its chdl here; the array index
    // travels in def->index.
    if (index >= 0)
        info.chdl = &index;
    if (def->kind == PKIND_NATIVE) {
        if (FillNative(where, info, *def, *value) != 0)
            return -1;
    } else if (def->section) {
        // The modifiers get a number only for an integer value, otherwise null. A definition that
        // is neither native nor has a section goes straight to SetProperty.
        const int32_t *number = value->type == VAL_INT ? &value->value.num : nullptr;
        if (Cfg_ApplyGuiModifiers(where, obj, path, *def, number) != 0)
            return -1;
    }
    const int result = ctx->SetProperty(ctx, &info);
    // With strict_set_result a host result of 3 becomes -1; without it the 3 is returned as it is.
    return dlp_traits.strict_set_result && result != 0 ? -1 : result;
}
