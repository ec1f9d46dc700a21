/*
 * Carries out the loading steps the format readers share, from opening a file to ending its
 * objects. Dlp_LoadRasterFile sets up the font, constants and class default objects before it runs
 * the reader, because objects made later build on them. An object is made by Dlp_CreateObject,
 * given values by Dlp_SetAttribute and closed by Dlp_EndObject, which fills in the defaults. A
 * parent has to exist before its children, as paths are resolved through the load context at each
 * step.
 */
#include "dlp_load.h"

#include <cctype>
#include <cstdio>
#include <cstring>

intptr_t Dlp_ClassFlags(const CfgClass &cls)
{
    // root_req brings CREATE_MAYBEROOT along, so CreationFlags can test that one flag to learn
    // whether an object may stand without a parent.
    const struct {
        bool given;
        intptr_t flags;
    } keys[] = {
        {cls.container, CREATE_CONTAINER},
        {cls.root, CREATE_MAYBEROOT},
        {cls.root_req, CREATE_MUSTBEROOT | CREATE_MAYBEROOT},
    };
    intptr_t flags = 0;
    for (const auto &key : keys) {
        if (key.given)
            flags |= key.flags;
    }
    return flags;
}

namespace {

// Turns an optional word into the pointer form of create_info, where null means the class gives
// none. A word given as 0 still yields a pointer and so differs from a missing one. The pointer
// refers to slot, which must live as long as the record is used.
const uint32_t *GuiWord(const std::optional<uint32_t> &word, uint32_t &slot)
{
    if (!word)
        return nullptr;
    slot = *word;
    return &slot;
}

}  // namespace

void Dlp_FillClassGui(create_info &info, const CfgClass &cls, int32_t font, DlpGuiWords &words)
{
    // The style words and the font count only together with a window class; setflags is passed on
    // without one as well.
    if (cls.gui_wc) {
        info.gui.wndclass = cls.gui_wc;
        info.gui.setws = GuiWord(cls.gui_setws, words.setws);
        info.gui.setws_ex = GuiWord(cls.gui_setws_ex, words.setws_ex);
        info.gui.font = font;
    }
    info.gui.setflags = GuiWord(cls.gui_setflags, words.setflags);
}

namespace {

struct PathParts {
    std::string_view parent;
    std::string_view last;
};

// Splits "a.b.c" into "a.b" and "c".
PathParts SplitPath(std::string_view path)
{
    // Both parts are views into the caller's text and are valid only as long as it is. "Ok" has an
    // empty parent, and "Dlg." has an empty last part, which the callers refuse.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {{}, path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

// A part of a path as the host's calls take it; the part is at most dlp_max_path long.
struct PathText {
    explicit PathText(std::string_view part)
    {
        // A view into a longer path has no NUL at its end, so the part is copied and ended here.
        // There is no length check: callers compare with dlp_max_path first, and the extra byte of
        // the buffer holds the NUL.
        part.copy(text, part.size());
        text[part.size()] = '\0';
    }
    char text[dlp_max_path + 1];
};

}  // namespace

const char *Dlp_PlacePath(pload *ctx, std::string_view path, bool class_default,
                          DlpPlacement &place)
{
    const PathParts parts = SplitPath(path);
    place.name = parts.last;
    std::string_view bare = parts.last;
    // Only the copy being checked loses the '~'; place.name keeps it. "~Button" is checked as
    // "Button", "~" alone is refused as empty, and an ordinary object may not use the mark.
    if (class_default && bare.starts_with('~'))
        bare.remove_prefix(1);
    if (bare.empty() || !Dlp_NameChars(bare, ""))
        return "Invalid object path";
    if (parts.parent.size() > dlp_max_path)
        return "Object path is too long";
    if (!parts.parent.empty()) {
        place.parent.data = ctx->FindObject(ctx, PathText(parts.parent).text, nullptr);
        if (!place.parent.data)
            return "Unable to locate parent object";
    }
    // Under a parent the look-up takes the bare name relative to that parent; without one it takes
    // the path itself.
    place.exists = place.parent.data
                       ? ctx->FindObject(ctx, place.name.c_str(), &place.parent) != nullptr
                       : ctx->FindObject(ctx, std::string(path).c_str(), nullptr) != nullptr;
    return nullptr;
}

namespace {

// The creation flags; the message text, or null.
const char *CreationFlags(const DlpNewObject &object, const CfgClass &cls, bool has_parent,
                          intptr_t &flags)
{
    // A class with neither root nor root_req needs a parent, unless the object is a class default,
    // which may stand alone. A root_req class is refused under a parent in either case.
    flags = Dlp_ClassFlags(cls);
    if ((flags & CREATE_MUSTBEROOT) && has_parent)
        return "Object must be root";
    flags |= object.class_default ? CREATE_CLASSDEFAULT : CREATE_TEMPLATE;
    if (!object.class_default && !has_parent && !(flags & CREATE_MAYBEROOT))
        return "Invalid root object";
    return nullptr;
}

// Sets both units on an object just begun, in one SetProperty call. The font goes along for
// containers only.
int SetInitialUnits(pload *ctx, void *obj, const std::string &path, bool container, int32_t font)
{
    static const int32_t raster_units = 1;
    attr_info info{};
    info.obj.data = obj;
    info.path = path.c_str();
    info.pos_units = &raster_units;
    info.size_units = &raster_units;
    if (container)
        info.font = font;
    return ctx->SetProperty(ctx, &info) == 0 ? 0 : -1;
}

struct DefaultsOptions {
    int32_t font;
    bool raster_units;
};

// Called back for each class default object to create; user is the DefaultsOptions on the stack of
// Dlp_DefineConstantsAndDefaults, so it is valid only until that function returns.
int CreateFromDefaultCreator(pload *ctx, const CfgClass &cls, const char *path, void *user)
{
    const auto &options = *static_cast<DefaultsOptions *>(user);
    return Dlp_CreateObject(ctx,
                            {cls.name.c_str(), path, options.font, true, options.raster_units});
}

}  // namespace

CfgHost Dlp_Where(pload *ctx)
{
    return CfgHost{Dlp_Table(), Dlp_Desc(), ctx};
}

void Dlp_Report(pload *ctx, const std::string &text)
{
    Dlp_Where(ctx).Report(text);
}

bool Dlp_NameChars(std::string_view text, const char *extra)
{
    for (const char c : text) {
        // isalnum is defined for unsigned char values only, hence the cast for characters above
        // 127. An empty text passes, so callers test for that themselves.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && !std::strchr(extra, c))
            return false;
    }
    return true;
}

int Dlp_SetupReferenceFont(pload *ctx, int32_t &font)
{
    char spec[] = "SYSTEM_FIXED_FONT";
    font_info info{};
    info.spec = spec;
    info.size = -1;
    if (ctx->CreateFont(ctx, &info, 0) != 0) {
        Dlp_Report(ctx, "Unable to setup dialog reference font");
        return -1;
    }
    font = info.id;
    return ctx->SetReferenceFont(ctx, font, nullptr, nullptr) == 0 ? 0 : -1;
}

int Dlp_DefineConstantsAndDefaults(pload *ctx, int32_t font, bool raster_units)
{
    DefaultsOptions options{font, raster_units};
    return Cfg_DefineConstantsAndDefaults(Dlp_Where(ctx), CreateFromDefaultCreator, &options);
}

int Dlp_CreationError(pload *ctx, const char *message, const std::string &path)
{
    Dlp_Report(ctx, Dlp_Format("%s:\nPath=\"%.80s\"", message, path.c_str()));
    return -1;
}

// class_text is tried as a class name first and as the path of an existing object second, so a
// class hides a template of the same name. Name, parent and root rules are checked before
// BeginObject, so a refused object leaves nothing behind in the context.
int Dlp_CreateObject(pload *ctx, const DlpNewObject &object)
{
    const CfgClass *cls = Dlp_Table().FindClass(object.class_text);
    hndl tmpl{nullptr};
    if (!cls) {
        tmpl.data = ctx->FindObject(ctx, object.class_text, nullptr);
        if (!tmpl.data)
            return Dlp_CreationError(ctx, "Unable to locate object", object.class_text);
        cls = Dlp_Where(ctx).ClassOf(tmpl);
        if (!cls)
            return Dlp_CreationError(
                ctx, "Internal failure, object does not have class data associated", object.path);
    }
    DlpPlacement place;
    if (const char *message = Dlp_PlacePath(ctx, object.path, object.class_default, place))
        return Dlp_CreationError(ctx, message, object.path);
    if (place.exists)
        return Dlp_CreationError(ctx, "Object with same name does already exist", object.path);
    create_info info{};
    if (const char *message = CreationFlags(object, *cls, place.parent.data != nullptr, info.flags))
        return Dlp_CreationError(ctx, message, object.path);
    info.name = place.name.c_str();
    info.path = object.path.c_str();
    info.parent = place.parent;
    info.tmpl = tmpl;
    info.classrec = &cls->head;
    // info.gui points into words, which therefore must outlive the BeginObject call. They are
    // filled only for an object made from a class; with a template the record carries the
    // template's handle instead.
    DlpGuiWords words{};
    if (!tmpl.data)
        Dlp_FillClassGui(info, *cls, object.font, words);
    void *created = ctx->BeginObject(ctx, &info);
    if (!created)
        return -1;
    if (!object.raster_units)
        return 0;
    return SetInitialUnits(ctx, created, object.path, info.flags & CREATE_CONTAINER, object.font);
}

// For "Dlg.Ok.width" the object is "Dlg.Ok" and the attribute "width"; a name without an object
// part is refused. The definition comes from the class of the object found, and the value then
// goes to the descriptor's SetAttr.
int Dlp_SetAttribute(pload *ctx, const std::string &attr_path, int32_t index, const prop_val &value,
                     int32_t chdl)
{
    const PathParts parts = SplitPath(attr_path);
    // The name ends where attr_path does, so it is a C string as well.
    const char *name = parts.last.data();
    if (parts.last.empty() || parts.parent.empty() || !Dlp_NameChars(parts.last, "[]"))
        return Dlp_CreationError(ctx, "Invalid object path", attr_path);
    if (parts.parent.size() > dlp_max_path)
        return Dlp_CreationError(ctx, "Object path is too long", attr_path);
    const PathText object_path(parts.parent);
    const hndl obj{ctx->FindObject(ctx, object_path.text, nullptr)};
    if (!obj.data)
        return Dlp_CreationError(ctx, "Unable to locate object", attr_path);
    const CfgClass *cls = Dlp_Where(ctx).ClassOf(obj);
    const CfgParsedDef *parsed = Dlp_Table().FindParsedDef(cls, name);
    if (!parsed)
        return Dlp_CreationError(ctx, "Attribute not recognized", attr_path);
    // The entry exists but could not be parsed, which is reported apart from an unknown attribute.
    if (parsed->status != 0) {
        Dlp_Report(ctx, Dlp_Format("Unable to obtain attribute definition:\nThe configuration "
                                   "file seems to be inconsistent\n(entry \"%s=\" has illegal "
                                   "format).\nPath=\"%.80s\"",
                                   parsed->entry->key.c_str(), attr_path.c_str()));
        return -1;
    }
    // The index belongs to this one assignment, so it is set on a copy and the table's definition
    // stays as it was.
    prop_def def = parsed->def;
    def.index = index;
    return Dlp_Desc().SetAttr(ctx, obj, object_path.text, &def, &value, chdl) == 0 ? 0 : -1;
}

int Dlp_EndObject(pload *ctx, const char *path)
{
    if (ctx->EndObject(ctx, path) != 0) {
        Dlp_Report(ctx, Dlp_Format("Unable to locate object:\n%s", path));
        return -1;
    }
    // Defaults are applied only after the object has ended without error; the class is forgotten
    // whether or not applying them worked.
    const int result = Cfg_ApplyDefaults(Dlp_Where(ctx), path);
    Cfg_ForgetClass(Dlp_Table());
    return result;
}

std::string Dlp_ArrayName(const char *name, const prop_def &def)
{
    const std::string text = name;
    if (!(def.flags & PDEF_ARRAY))
        return text;
    // With a count of 5, "item[]" becomes "item[2]" for index 2 and "item[5]" for index -1. A name
    // without a bracket is kept whole and gets one appended.
    const int index = def.index >= 0 ? def.index : def.count;
    return text.substr(0, text.find('[')) + "[" + std::to_string(index) + "]";
}

int Dlp_KeepLine(pload *ctx, const std::string &text, bool count_only)
{
    // Lines of nested input are skipped and count as success.
    if (ctx->nesting != 0)
        return 0;
    if (text.find('\0') != std::string::npos) {
        Dlp_Report(ctx, "Unexpected token 0x00");
        return -1;
    }
    if (ctx->AddTextLine(ctx, text.c_str(), count_only) != 0) {
        Dlp_Report(ctx, "Unable to create text line");
        return -1;
    }
    return 0;
}

int Dlp_LoadRasterFile(pload *ctx, const char *file, int (*read)(pload *ctx, int32_t font))
{
    if (!ctx || !file)
        return -1;
    ctx->capabilities = CAP_FIRST_CONST_WINS | CAP_REDEFINE_CONST | CAP_RECORDED;
    ctx->load_word = 1;
    if (ctx->OpenFile(ctx, file) != 0)
        return -1;
    int32_t font = 0;
    // The first failing step skips the later ones and its result is kept. Once the file is open,
    // every outcome passes through the clean-up below, so a new step must not return early.
    int result = Dlp_SetupReferenceFont(ctx, font);
    if (result == 0)
        result = Dlp_DefineConstantsAndDefaults(ctx, font, true);
    if (result == 0)
        result = read(ctx, font);
    Cfg_ForgetClass(Dlp_Table());
    ctx->CloseFile(ctx);
    return result;
}
