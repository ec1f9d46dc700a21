/*
 * Plays the editor's side of the plug-in ABI: Load hands a plug-in a context full of callbacks,
 * and these record objects, properties, symbols, fonts and kept text. The callbacks have no state
 * of their own and reach the host through s_current, so a host must be alive while a plug-in loads
 * or saves. Two records grow side by side: the model, which Dump prints, and a list of events in
 * source order, which Save replays through the plug-in's writer. Events point at objects and index
 * their properties, so both must stay put once recorded.
 */
#include "DlpTestHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

DlpTestHost *DlpTestHost::s_current = nullptr;

namespace {

// The whole file, or false when it cannot be read.
bool ReadFile(const std::string &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // An empty file sets failbit on out alone, so it still counts as read; a failed open shows in
    // the state of in.
    out << in.rdbuf();
    bytes = out.str();
    return in.good() || in.eof();
}

DlpTestHost &Host()
{
    return *DlpTestHost::s_current;
}

std::string Basename(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FormatArgs(const char *format, std::va_list args)
{
    // Longer messages are cut to 4095 characters.
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

void LoadError(pload *ctx, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    Host().Error(ctx, text);
}

void SaveError(psave *, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    Host().SaveError(text);
}

int WriteLine(psave *ctx, const char *text);

// The save context with the output it collects.
struct SaveCtx {
    // This must stay the first member: WriteLine gets a pointer to it and casts that back to the
    // whole SaveCtx.
    psave ctx;
    std::string *out;
};

// Appends the text exactly as given, so line ends must come from the plug-in, and reports success
// with 0.
int WriteLine(psave *ctx, const char *text)
{
    *reinterpret_cast<SaveCtx *>(ctx)->out += text;
    return 0;
}

// The lambdas capture nothing because they must convert to plain function pointers; each one that
// needs the document asks Host for it.
void FillCallbacks(pload &ctx)
{
    ctx.OpenFile = [](pload *c, const char *name) { return Host().OpenFile(c, name); };
    ctx.CloseFile = [](pload *c) { Host().CloseFile(c); };
    ctx.Error = LoadError;
    ctx.SetReferenceFont = [](pload *, int32_t font, const int32_t *x, const int32_t *y) {
        return Host().SetReferenceFont(font, x, y);
    };
    ctx.AddTextLine = [](pload *c, const char *text, int count_only) {
        return Host().AddTextLine(c, text, count_only);
    };
    ctx.BeginObject = [](pload *c, const create_info *info) { return Host().BeginObject(c, info); };
    ctx.EndObject = [](pload *c, const char *path) { return Host().EndObject(c, path); };
    ctx.FindObject = [](pload *, const char *path, const hndl *parent) -> void * {
        // Without a parent the path is a full one. With a parent it must be a single name: "Ok"
        // under "Main" looks up "Main.Ok", while a dotted path finds nothing.
        if (!parent)
            return Host().Find(path);
        if (std::strchr(path, '.'))
            return nullptr;
        auto *owner = static_cast<DlpTestHost::Object *>(parent->data);
        return Host().Find(owner->path + "." + path);
    };
    ctx.Purge = [](pload *) { Host().Purge(); };
    ctx.GetClassData = [](pload *, hndl obj) -> const void * {
        return obj.data ? static_cast<DlpTestHost::Object *>(obj.data)->classrec : nullptr;
    };
    ctx.SetClassData = [](pload *, hndl obj, const void *record) {
        if (obj.data)
            static_cast<DlpTestHost::Object *>(obj.data)->classrec = record;
    };
    ctx.SetProperty = [](pload *c, const attr_info *info) { return Host().SetProperty(c, info); };
    ctx.GetPropertyDef = [](pload *, hndl obj, const char *name, prop_def *def) {
        return Host().GetPropertyDef(obj, name, def);
    };
    ctx.DefineSymbol = [](pload *, int32_t group, const char *name, const prop_val *value, int32_t,
                          int flag) { return Host().DefineSymbol(group, name, value, flag); };
    ctx.FindSymbol = [](pload *, int32_t group, const char *name, prop_val *value) {
        return Host().FindSymbol(group, name, value);
    };
    ctx.CreateFont = [](pload *, font_info *font, int temporary) {
        return Host().CreateFont(font, temporary);
    };
}

// The object callbacks of the host answered from the current test document.
class TestObjects final : public PluginDialogHost {
public:
    // The answer lives in m_value and is overwritten by the next call; a string value points into
    // the property itself. Callers must copy what they want to keep.
    prop_val *FindProp(hndl obj, const prop_def *def) override
    {
        auto *owner = static_cast<DlpTestHost::Object *>(obj.data);
        for (DlpTestHost::Prop &prop : owner->props) {
            if (prop.name == def->name && prop.def.index == def->index) {
                m_value.type = prop.kind;
                if (prop.kind == VAL_STRING)
                    m_value.value.str = prop.text.data();
                else
                    m_value.value.num = prop.number;
                return &m_value;
            }
        }
        return nullptr;
    }
    prop_val *FindClassProp(hndl, const prop_def *) override { return nullptr; }
    const char *GetPropValue(hndl obj, const prop_def *def) override
    {
        const prop_val *value = FindProp(obj, def);
        if (!value)
            return nullptr;
        // Numbers become decimal text. The returned pointer holds until the next GetPropValue,
        // which reuses m_text.
        m_text = value->type == VAL_STRING ? value->value.str : std::to_string(value->value.num);
        return m_text.c_str();
    }
    int SetGuiInfo(hndl, const gui_info *) override { return 0; }
    // Looks at the disk only, so names given to AddFile are not seen here.
    bool FileExists(const char *file_name) override
    {
        struct stat info;
        return stat(file_name, &info) == 0;
    }
    bool FindOpenDocument(const char *, bool) override { return false; }
    bool OpenDocument(const char *) override { return false; }

private:
    prop_val m_value{};
    std::string m_text;
};

const char *Text(const char *text)
{
    return text ? text : "";
}

}  // namespace

PluginDialogHost &DlpTestHost::ObjectCallbacks()
{
    // One instance serves every host, since objects are reached through the handle passed in.
    static TestObjects callbacks;
    return callbacks;
}

DlpTestHost::DlpTestHost(const PluginFileType &type, std::string dir)
    : m_type(type), m_dir(std::move(dir))
{
    s_current = this;
}

DlpTestHost::~DlpTestHost()
{
    s_current = nullptr;
}

// The zeroed context has an empty file_name, which makes OpenFile resolve the first relative name
// against m_dir. The model is not cleared, so another Load adds to it.
int DlpTestHost::Load(const std::string &file)
{
    pload ctx{};
    FillCallbacks(ctx);
    return m_type.Load(&ctx, file.c_str());
}

int DlpTestHost::OpenFile(pload *ctx, const char *name)
{
    // Files from AddFile are matched by the name exactly as the plug-in gives it, before any
    // directory is put in front.
    const auto kept = m_files.find(name);
    std::string path = name;
    if (kept == m_files.end() && !path.starts_with('/')) {
        // A relative name is taken from the directory of the file now open: "b" opened from
        // "/t/sub/a" becomes "/t/sub/b". For the first file the "/x" is a dummy last part, so that
        // the cut at the last slash leaves m_dir.
        const std::string base = ctx->file_name[0] ? std::string(ctx->file_name) : m_dir + "/x";
        path = base.substr(0, base.rfind('/') + 1) + path;
    }
    std::string bytes;
    if (path.size() >= PLOAD_NAME_SIZE)
        return -1;
    if (kept != m_files.end())
        bytes = kept->second;
    else if (!std::filesystem::is_regular_file(path) || !ReadFile(path, bytes))
        return -1;
    // The old buffer is released only after the new bytes are in hand, so a failed open leaves the
    // context as it was. The new one comes from malloc because CloseFile frees it with free.
    std::free(ctx->data);
    ctx->data = static_cast<char *>(std::malloc(bytes.size() + 1));
    // The extra byte copies the terminating NUL, which length does not count.
    std::memcpy(ctx->data, bytes.c_str(), bytes.size() + 1);
    ctx->length = static_cast<int32_t>(bytes.size());
    std::snprintf(ctx->file_name, sizeof ctx->file_name, "%s", path.c_str());
    ctx->line = 1;
    return 0;
}

// file_name and line are left alone, so an error raised after closing still names its place.
void DlpTestHost::CloseFile(pload *ctx)
{
    std::free(ctx->data);
    ctx->data = nullptr;
    ctx->length = 0;
}

void DlpTestHost::Error(pload *ctx, const std::string &text)
{
    m_errors.push_back(Basename(ctx->file_name) + ", line " + std::to_string(ctx->line) + ": " +
                       text);
}

void DlpTestHost::AddEvent(pload *ctx, EventKind kind, Object *obj, std::size_t prop)
{
    // Blank lines before a statement are not kept; only those ahead of a kept text are counted.
    m_blanks = 0;
    m_events.push_back({kind, obj, prop, {}, false, 0, ctx->line});
}

// Kept lines: blank lines count toward the next kept line; a text on the line of the last
// statement is its trailing text, on the line of the last kept line it is joined to it.
int DlpTestHost::AddTextLine(pload *ctx, const char *text, int count_only)
{
    Event *last = m_events.empty() ? nullptr : &m_events.back();
    const bool same_line = last && last->line == ctx->line;
    if (count_only) {
        // A blank rest of the line that holds the last event is not a blank line of its own.
        if (!same_line)
            ++m_blanks;
        return 0;
    }
    if (same_line) {
        last->text += text;
        last->has_text = true;
        return 0;
    }
    m_events.push_back({EventKind::Text, nullptr, 0, text, true, m_blanks, ctx->line});
    m_blanks = 0;
    return 0;
}

void *DlpTestHost::BeginObject(pload *ctx, const create_info *info)
{
    // A refused object leaves depth unchanged and records nothing but the error.
    auto *parent = static_cast<Object *>(info->parent.data);
    if (parent && !(parent->flags & CREATE_CONTAINER)) {
        Error(ctx, "Parent object is not a container");
        return nullptr;
    }
    auto *tmpl = static_cast<Object *>(info->tmpl.data);
    // Only real objects reach Dump and the events. One that is made at a nonzero nesting, is a
    // class default or template, or sits inside an object that is not real can still be found by
    // path.
    const bool real = ctx->nesting == 0 &&
                      !(info->flags & (CREATE_CLASSDEFAULT | CREATE_TEMPLATE_ONLY)) &&
                      (!parent || parent->real);
    // Objects are held by pointer so that handles, m_paths and events stay valid when the vector
    // grows. The template is kept as a path string, which outlives a purge of the template.
    m_objects.push_back(std::make_unique<Object>(Object{info->path,
                                                        Text(info->name),
                                                        tmpl ? tmpl->path : "",
                                                        info->classrec,
                                                        info->flags,
                                                        real,
                                                        {}}));
    Object *obj = m_objects.back().get();
    // A later object with the same path takes over the lookup.
    m_paths[obj->path] = obj;
    ++ctx->depth;
    if (real)
        AddEvent(ctx, EventKind::Begin, obj, 0);
    return obj;
}

// The object is found by its path, not from a stack of open ones; an unknown path fails before
// depth is lowered.
int DlpTestHost::EndObject(pload *ctx, const char *path)
{
    Object *obj = Find(path);
    if (!obj)
        return -1;
    --ctx->depth;
    if (obj->real && ctx->nesting == 0)
        AddEvent(ctx, EventKind::End, obj, 0);
    return 0;
}

DlpTestHost::Object *DlpTestHost::Find(const std::string &path) const
{
    const auto found = m_paths.find(path);
    return found != m_paths.end() ? found->second : nullptr;
}

// Symbols are only marked dead because their index is the handle that properties store in chdl;
// erasing one would shift those after it. Objects are referred to by pointer, so temporary ones
// can be removed, along with their path entry.
void DlpTestHost::Purge()
{
    for (Symbol &symbol : m_symbols)
        symbol.live = symbol.live && !symbol.temporary;
    std::erase_if(m_objects, [this](const auto &obj) {
        const bool temporary = (obj->flags & CREATE_TEMPORARY) != 0;
        if (temporary)
            m_paths.erase(obj->path);
        return temporary;
    });
}

int DlpTestHost::SetProperty(pload *ctx, const attr_info *info)
{
    auto *obj = static_cast<Object *>(info->obj.data);
    // No object is a failure; an object without a definition is accepted and ignored.
    if (!obj || !info->def)
        return obj ? 0 : -1;
    const prop_def &def = *info->def;
    // Name, category, section and string value are copied, as the plug-in's own strings need not
    // outlive the call.
    Prop prop{def,
              Text(def.name),
              Text(def.category),
              Text(def.section),
              info->value ? info->value->type : VAL_NONE,
              info->value && info->value->type == VAL_STRING ? Text(info->value->value.str) : "",
              info->value && info->value->type == VAL_INT ? info->value->value.num : 0,
              info->chdl ? *info->chdl : -1};
    // The default value is not copied, so its pointer is not kept either.
    prop.def.defval = nullptr;
    for (std::size_t at = 0; at < obj->props.size(); ++at) {
        // Name and index together identify a property, so items[2] and items[3] are separate
        // entries. Setting one again replaces it in place and adds no event: Save writes the new
        // value at the first position, and the indexes held by events stay right.
        if (obj->props[at].name == prop.name && obj->props[at].def.index == def.index) {
            obj->props[at] = prop;
            return 0;
        }
    }
    obj->props.push_back(prop);
    // A property set at a nonzero nesting is stored and dumped but gets no event, so Save does not
    // write it.
    if (obj->real && ctx->nesting == 0)
        AddEvent(ctx, EventKind::Attr, obj, obj->props.size() - 1);
    return 0;
}

int DlpTestHost::GetPropertyDef(hndl obj, const char *name, prop_def *def) const
{
    const auto *owner = static_cast<const Object *>(obj.data);
    for (const Prop &prop : owner ? owner->props : std::vector<Prop>{}) {
        if (prop.name == name) {
            *def = prop.def;
            def->name = prop.name.c_str();
            def->category = prop.category.c_str();
            def->section = nullptr;
            return 0;
        }
    }
    return 1;
}

// The first live definition in a group wins; a repeat reports success and changes nothing. After a
// purge the name can be defined again, under a new index.
int DlpTestHost::DefineSymbol(int32_t group, const char *name, const prop_val *value, int flag)
{
    for (const Symbol &symbol : m_symbols) {
        if (symbol.live && symbol.group == group && symbol.name == name)
            return 0;
    }
    m_symbols.push_back({group, name, value->type,
                         value->type == VAL_STRING ? Text(value->value.str) : "",
                         value->type == VAL_INT ? value->value.num : 0, flag != 0, true});
    return 0;
}

// Group 0 searches all groups and takes the earliest match. The result is the symbol's index, used
// later as chdl, or -1 with value untouched.
int32_t DlpTestHost::FindSymbol(int32_t group, const char *name, prop_val *value) const
{
    for (std::size_t at = 0; at < m_symbols.size(); ++at) {
        const Symbol &symbol = m_symbols[at];
        if (symbol.live && (group == 0 || symbol.group == group) && symbol.name == name) {
            value->type = symbol.kind;
            if (symbol.kind == VAL_STRING)
                value->value.str = const_cast<char *>(symbol.text.c_str());
            else
                value->value.num = symbol.number;
            return static_cast<int32_t>(at);
        }
    }
    return -1;
}

int DlpTestHost::CreateFont(font_info *font, int temporary)
{
    // Ids start at 1, so 0 is never given to a font.
    font->id = static_cast<int32_t>(m_fonts.size() + 1);
    char line[2048];
    std::snprintf(line, sizeof line, "font %d spec=%s size=%d style=%d sample=%s w=%s h=%s%s",
                  font->id, Text(font->spec), font->size, font->style, Text(font->sample),
                  Text(font->wexpr), Text(font->hexpr), temporary ? " temporary" : "");
    m_fonts.emplace_back(line);
    return 0;
}

int DlpTestHost::SetReferenceFont(int32_t font, const int32_t *raster_x, const int32_t *raster_y)
{
    m_reference = "reference font " + std::to_string(font);
    if (raster_x)
        m_reference += " x=" + std::to_string(*raster_x);
    if (raster_y)
        m_reference += " y=" + std::to_string(*raster_y);
    return 0;
}

// A property set through a constant shows the constant's name: with red = 255 at index 4, chdl 4
// gives "red", not "255". PDEF_CONST_LINK turns this off and the value itself is shown. Strings
// get quotes, without escaping, unless they are paths or identifiers.
std::string DlpTestHost::ValueText(const Prop &prop) const
{
    if (prop.chdl >= 0 && !(prop.def.flags & PDEF_CONST_LINK) &&
        static_cast<std::size_t>(prop.chdl) < m_symbols.size())
        return m_symbols[static_cast<std::size_t>(prop.chdl)].name;
    if (prop.kind == VAL_INT)
        return std::to_string(prop.number);
    if (prop.kind != VAL_STRING)
        return "";
    const bool bare = prop.def.type == PTYPE_PATH || prop.def.type == PTYPE_IDENT;
    return bare ? prop.text : "\"" + prop.text + "\"";
}

std::string DlpTestHost::Dump() const
{
    std::string out = m_reference + "\n";
    for (const auto &obj : m_objects) {
        if (!obj->real)
            continue;
        const auto *cls = static_cast<const class_rec *>(obj->classrec);
        out += "object " + obj->path + " class=" + (cls ? cls->name : "?") +
               (obj->tmpl_path.empty() ? "" : " tmpl=" + obj->tmpl_path) + "\n";
        for (const Prop &prop : obj->props) {
            // A negative index adds no suffix; a property items with index 2 prints as "items2".
            out += "  " + prop.name + (prop.def.index >= 0 ? std::to_string(prop.def.index) : "") +
                   " = " + ValueText(prop) + (prop.chdl >= 0 ? " (const)" : "") + "\n";
        }
    }
    for (const Symbol &symbol : m_symbols) {
        if (symbol.live)
            out += "symbol " + std::to_string(symbol.group) + " " + symbol.name + " = " +
                   (symbol.kind == VAL_INT ? std::to_string(symbol.number) : symbol.text) + "\n";
    }
    for (const std::string &font : m_fonts)
        out += font + "\n";
    for (const Event &event : m_events) {
        if (event.has_text)
            out += "text " + std::to_string(event.line) + "+" + std::to_string(event.blanks) +
                   " [" + event.text + "]\n";
    }
    return out;
}

int DlpTestHost::SaveEvent(psave &ctx, const Event &event)
{
    // For a Text event the text is the line itself; for the others it trails the statement.
    const char *trailing =
        event.has_text && event.kind != EventKind::Text ? event.text.c_str() : nullptr;
    const Object *obj = event.obj;
    switch (event.kind) {
    case EventKind::Text:
        for (int blank = 0; blank < event.blanks; ++blank) {
            if (m_type.PutText(&ctx, "") != 0)
                return -1;
        }
        return m_type.PutText(&ctx, event.text.c_str());
    case EventKind::Begin: {
        const auto *cls = static_cast<const class_rec *>(obj->classrec);
        const int result =
            m_type.BeginObj(&ctx, obj->path.c_str(), obj->name.c_str(), cls ? cls->name : "",
                            obj->tmpl_path.empty() ? nullptr : obj->tmpl_path.c_str(), trailing);
        // The level rises after BeginObj and falls before EndObj, so both ends of an object see
        // the same level and its contents one more: 0, 1, 0 for an outer object.
        ++ctx.level;
        return result;
    }
    case EventKind::Attr: {
        const Prop &prop = obj->props[event.prop];
        // The stored definition still has the plug-in's string pointers, so a copy is pointed at
        // the strings kept in the property. An empty section goes out as null.
        prop_def def = prop.def;
        def.name = prop.name.c_str();
        def.category = prop.category.c_str();
        def.section = prop.section.empty() ? nullptr : prop.section.c_str();
        prop_val value{prop.kind, {}};
        // The value needs a writable string and the model is const here, hence the copy; it lives
        // until PutAttr returns.
        std::string text = prop.text;
        if (prop.kind == VAL_STRING)
            value.value.str = text.data();
        else
            value.value.num = prop.number;
        const std::string value_text = ValueText(prop);
        return m_type.PutAttr(&ctx, def.name, &def, &value, value_text.c_str(), trailing);
    }
    case EventKind::End: --ctx.level; return m_type.EndObj(&ctx, obj->path.c_str(), trailing);
    }
    return 0;
}

std::string DlpTestHost::Save()
{
    std::string out;
    // The leading :: picks the free callback; inside this class the plain name would mean the
    // member function.
    SaveCtx save{{0, WriteLine, ::SaveError}, &out};
    for (const Event &event : m_events) {
        // The first failing operation discards everything collected so far.
        if (SaveEvent(save.ctx, event) != 0)
            return "";
    }
    // Blank lines counted after the last event belong to no kept text, so they are written here to
    // keep the end of the file.
    for (int blank = 0; blank < m_blanks; ++blank) {
        if (m_type.PutText(&save.ctx, "") != 0)
            return "";
    }
    return out;
}
