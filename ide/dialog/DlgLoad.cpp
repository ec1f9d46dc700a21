// The load context's shared state, its checks and the callbacks for errors, text lines,
// constants, fonts and the reference raster.
#include "dialog/DlgLoad.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgLoadState.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"

namespace {

// Formatted messages and trace texts are cut to 8191 characters plus the terminator.
constexpr std::size_t kMessageSize = 8192;
constexpr const char *kEditQuestion = "\n\nDo you want to edit the source code?";

// The context's file name; a name the plug-in left without its terminator is cut.
const char *ContextName(pload *ctx)
{
    ctx->file_name[PLOAD_NAME_SIZE - 1] = '\0';
    return ctx->file_name;
}

void ShowError(pload *ctx, const std::string &message)
{
    DlgLoadState &state = DlgLoad_State();
    const char *name = ContextName(ctx);
    const bool located = *name && ctx->line > 0;
    std::string text = message;
    if (located) {
        // The name takes at most PLOAD_NAME_SIZE - 1 characters; ", line ", an int of up to 11
        // characters and ":\n" add 20 more, so the extra 32 bytes are enough.
        char prefix[PLOAD_NAME_SIZE + 32];
        std::snprintf(prefix, sizeof prefix, "%s, line %d:\n", name, int(ctx->line));
        text = prefix + message;
    }
    // Without a location there is nothing to edit, and while a program document opens no question
    // may be asked. Both cases end here, before the trace below.
    if (!located || state.host->ProgDocOpening()) {
        state.host->ErrorBox(text);
        return;
    }
    // Line breaks become blanks so that the message takes one trace line.
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    Diag_Trace('P', 0, "%s", flat.c_str());
    if (state.host->AskYesNo(text + kEditQuestion))
        DlgLoad_SetSourceToEdit(name, ctx->line);
}

// The plug-in's own error callback. It passes false for needs_doc, so it works without a current
// root, but a host must be set because ShowError uses it unchecked.
void Error(pload *ctx, const char *format, ...)
{
    if (!DlgLoad_Ready(ctx, "Error", false) || !format)
        return;
    std::va_list args;
    va_start(args, format);
    std::string message = DlgLoad_Format(format, args);
    va_end(args);
    ShowError(ctx, message);
}

// A non-zero font_id takes the raster from that font's cell size and ignores x and y. With 0, a
// null x or y keeps the present value: x null and *y 8 change only the vertical raster.
int SetReferenceFont(pload *ctx, int32_t font_id, const int32_t *x, const int32_t *y)
{
    if (!DlgLoad_Ready(ctx, "SetReferenceFont"))
        return -1;
    DlgRoot &root = *DlgLoad_State().root;
    if (font_id) {
        DlgFont *font = root.fonts.FindById(font_id);
        if (!font) {
            DlgLoad_Error(ctx, "Reference font not found");
            return -1;
        }
        root.SetRaster(font->cellw, font->cellh);
        return 0;
    }
    // Null pointers fall back to the root's current raster.
    root.SetRaster(x ? *x : root.raster_x, y ? *y : root.raster_y);
    return 0;
}

// The last handle found live: a plug-in names the same object in call after call, and while
// the trees stand still the answer holds.
struct LiveCheck {
    const void *handle = nullptr;
    const DlgRoot *root = nullptr;
    std::uint64_t changes = 0;
    DlgObject *obj = nullptr;
};

// A single entry shared by all roots, which is why the root is part of it.
LiveCheck &LastLiveCheck()
{
    static LiveCheck last;
    return last;
}

// A handle passes only if its object is live, its anchor belongs to this root, its topmost parent
// is the dialog's root object and that anchor is in the root's list. An object cut out of its tree
// fails because the walk up ends at something other than root_obj.
DlgObject *CheckLive(const DlgRoot &root, const void *handle)
{
    DlgObject *obj = DlgObject::FromLiveHandle(handle);
    if (!obj || !obj->anchor || &obj->anchor->Root() != &root)
        return nullptr;
    // In a tree of the root: linked up to its dialog's root object, whose dialog is listed.
    const DlgObject *top = obj;
    while (top->parent)
        top = top->parent;
    if (top != obj->anchor->root_obj)
        return nullptr;
    // Anchors only ever link into their own root's list: a listed one has a predecessor or
    // is the head.
    const DlgAnchor *anchor = obj->anchor;
    return anchor->prev || root.head == anchor ? obj : nullptr;
}

void TraceBlanks(int current, int count)
{
    for (int i = 0; i < count; ++i)
        DlgLoad_Trace(3, "TextLine %d (add) []", current - count + i);
}

// Text for the line already at the tail is appended to it, unless that tail entry is flagged as
// standing before an object. With count_only nothing is stored; the line is counted, and the count
// goes into the blanks of the next new text line.
int AddTextLine(pload *ctx, const char *text, int count_only)
{
    if (!DlgLoad_Ready(ctx, "AddTextLine"))
        return -1;
    if (!text) {
        DlgLoad_Refuse("AddTextLine", "text");
        return -1;
    }
    DlgLoadState &state = DlgLoad_State();
    DlgTextLines &lines = state.root->text_lines;
    const bool same_line = lines.tail && lines.tail->line == ctx->line &&
                           !(lines.tail->flags & DlgTextLine_BEFORE_OBJECT);
    if (count_only) {
        if (!same_line)
            ++state.count_only;
        return 0;
    }
    if (same_line) {
        lines.tail->text += text;
        DlgLoad_Trace(3, "TextLine %d (chg) [%s]", int(ctx->line), lines.tail->text.c_str());
    } else {
        DlgTextLine *line = lines.NewLine();
        line->text = text;
        line->line = ctx->line;
        line->blanks = state.count_only;
        // FOLLOWS marks a text line with no DlgLoad_ResetText since the previous one; IN_OBJECT
        // marks one read while an object is open.
        line->flags = (state.text_pending ? DlgTextLine_FOLLOWS : 0u) |
                      (ctx->depth > 0 ? DlgTextLine_IN_OBJECT : 0u);
        TraceBlanks(ctx->line, state.count_only);
        DlgLoad_Trace(3, "TextLine %d (add) [%s]", int(ctx->line), text);
    }
    state.text_pending = true;
    state.count_only = 0;
    return 0;
}

// Empties the model and the lookup state that goes with it. The file buffers stay, so the plug-in
// can go on reading its file.
void Purge(pload *ctx)
{
    if (!DlgLoad_Ready(ctx, "Purge"))
        return;
    DlgLoad_State().root->Purge();
    DlgLoad_State().children.clear();
    DlgLoad_State().dialogs = {};
}

// Returns early when the level is off, which spares building the text. A negative handle is left
// out, and the line appears only at nesting 0, where DefineSymbol sets it.
void TraceConstant(const pload *ctx, const char *name, const DlgConst &constant, int32_t group)
{
    if (!Diag_TraceOn('P', 3))
        return;
    std::string text = "Constant \"" + std::string(name) + "\" val=" + constant.Text() +
                       ", id=" + std::to_string(group);
    if (constant.handle >= 0)
        text += ", chdl=" + std::to_string(constant.handle);
    if (ctx->nesting == 0)
        text += ", line=" + std::to_string(ctx->line);
    DlgLoad_Trace(3, "%s", text.c_str());
}

int DefineSymbol(pload *ctx, int32_t group_id, const char *name, const prop_val *value,
                 int32_t chdl, int flag)
{
    if (!DlgLoad_Ready(ctx, "DefineSymbol"))
        return -1;
    if (!name || !value || (value->type == VAL_STRING && !value->value.str)) {
        DlgLoad_Refuse("DefineSymbol", !name ? "name" : "value");
        return -1;
    }
    DlgConstTable &table = DlgLoad_State().root->consts;
    // Looked up before Define, since afterwards the name would no longer tell a new constant from
    // a redefined one.
    DlgConst *existing = table.FindByName(group_id, name);
    const bool redefined = existing != nullptr;
    DlgConst *constant = table.Define(*table.GetOrCreateGroup(group_id), name,
                                      PropVal::From(*value), chdl, existing);
    if (!constant)
        return -1;
    // The flag counts only for a redefinition; a first definition ignores it.
    if (redefined && flag)
        constant->flags |= DlgConst_TEMPORARY;
    // Only constants of the outermost file get a line and end the current run of text lines; those
    // from nested files leave both alone.
    if (ctx->nesting == 0) {
        constant->line = ctx->line;
        DlgLoad_ResetText();
    }
    TraceConstant(ctx, name, *constant, group_id);
    return 0;
}

// Returns the constant's handle, or -1 when the name is not in the group, in which case out is
// left untouched.
int32_t FindSymbol(pload *ctx, int32_t group_id, const char *name, prop_val *out)
{
    if (!DlgLoad_Ready(ctx, "FindSymbol"))
        return -1;
    if (!name || !out) {
        DlgLoad_Refuse("FindSymbol", !name ? "name" : "value");
        return -1;
    }
    DlgConst *constant = DlgLoad_State().root->consts.FindByName(group_id, name);
    if (!constant)
        return -1;
    PropVal value = constant->Value();
    out->type = value.Type();
    // The string is lent, not copied: it points into the constant's own text, so the plug-in must
    // neither change nor free it.
    if (value.Type() == VAL_STRING)
        out->value.str = const_cast<char *>(constant->Text().c_str());
    else
        out->value.num = value.Num();
    return constant->handle;
}

int CreateFont(pload *ctx, font_info *info, int temporary)
{
    if (!DlgLoad_Ready(ctx, "CreateFont"))
        return -1;
    DlgFontList &fonts = DlgLoad_State().root->fonts;
    // A font handle may be null, but a non-null one must already be known to the root's font list.
    if (!info || (info->font && !fonts.KnowsFont(info->font))) {
        DlgLoad_Refuse("CreateFont", !info ? "record" : "font handle");
        return -1;
    }
    return fonts.Define(*info, temporary != 0) ? 0 : -1;
}

}  // namespace

// One state serves all callbacks, as they are plain functions that receive nothing but the
// context. It is built on first use.
DlgLoadState &DlgLoad_State()
{
    static DlgLoadState state;
    return state;
}

// FNV-1a, its bits then spread so that every one of them counts in a bucket index.
std::uint64_t DlgLoad_TextKey(std::string_view text, bool exact)
{
    std::uint64_t key = 0xcbf29ce484222325ULL;
    for (const char ch : text) {
        // Tolower is undefined for negative values, so the byte is made unsigned first. Without
        // exact, "Ok" and "OK" give the same key.
        const auto byte = static_cast<unsigned char>(ch);
        key = (key ^ (exact ? byte : static_cast<unsigned char>(std::tolower(byte)))) *
              0x100000001b3ULL;
    }
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    return key ^ (key >> 33);
}

// The previous root, host and loading flag are saved before the body overwrites them, so scopes
// can nest and must end in reverse order.
DlgLoadScope::DlgLoadScope(DlgRoot &root, DlgLoadHost &host, bool loading)
    : m_prev_root(DlgLoad_State().root), m_prev_host(DlgLoad_State().host),
      m_prev_loading(DlgLoad_State().loading)
{
    DlgLoadState &state = DlgLoad_State();
    state.root = &root;
    state.host = &host;
    state.loading = loading;
}

DlgLoadScope::~DlgLoadScope()
{
    DlgLoadState &state = DlgLoad_State();
    // Only the outermost scope cleans up. An inner one ends while the outer operation may still be
    // reading its buffers, so it just restores the saved values.
    if (!m_prev_root) {
        for (auto &[buffer, owner] : state.buffers)
            std::free(buffer);
        state.buffers.clear();
        state.recent = {};
        state.children.clear();
        state.dialogs = {};
        state.defs.Clear();
    }
    state.root = m_prev_root;
    state.host = m_prev_host;
    state.loading = m_prev_loading;
}

// Call this before filling in the context: the assignment wipes every field, including the file
// name, nesting and capabilities.
void DlgLoad_InitContext(pload &ctx)
{
    ctx = pload{};
    ctx.OpenFile = DlgLoad_OpenFile;
    ctx.CloseFile = DlgLoad_CloseFile;
    ctx.Error = Error;
    ctx.SetReferenceFont = SetReferenceFont;
    ctx.AddTextLine = AddTextLine;
    ctx.BeginObject = DlgLoad_BeginObject;
    ctx.EndObject = DlgLoad_EndObject;
    ctx.FindObject = DlgLoad_FindObject;
    ctx.Purge = Purge;
    ctx.GetClassData = DlgLoad_GetClassData;
    ctx.SetClassData = DlgLoad_SetClassData;
    ctx.SetProperty = DlgLoad_SetProperty;
    ctx.GetPropertyDef = DlgLoad_GetPropertyDef;
    ctx.DefineSymbol = DefineSymbol;
    ctx.FindSymbol = FindSymbol;
    ctx.CreateFont = CreateFont;
}

DlgRoot *DlgLoad_CurrentRoot()
{
    return DlgLoad_State().root;
}

bool DlgLoad_IsLoading()
{
    return DlgLoad_State().loading;
}

void DlgLoad_BeginOpen()
{
    DlgLoadState &state = DlgLoad_State();
    state.source = DlgSourceToEdit{};
    state.progress = 0;
    state.objects_made = 0;
    DlgLoad_ResetText();
}

const DlgSourceToEdit &DlgLoad_SourceToEdit()
{
    return DlgLoad_State().source;
}

void DlgLoad_SetSourceToEdit(const std::string &name, int line)
{
    DlgLoad_State().source = DlgSourceToEdit{true, name, line};
}

// Repeats the last answer while handle, root and the tree change counter are all the same; any
// counted tree change forces a full check.
DlgObject *DlgLoad_LiveObject(const DlgRoot &root, const void *handle)
{
    LiveCheck &last = LastLiveCheck();
    if (handle && handle == last.handle && &root == last.root &&
        DlgObject::TreeChanges() == last.changes)
        return last.obj;
    DlgObject *obj = CheckLive(root, handle);
    // Only successes are remembered, so a refused handle is checked again each time.
    if (obj)
        last = LiveCheck{handle, &root, DlgObject::TreeChanges(), obj};
    return obj;
}

// The gate callbacks pass before touching the context or the state. The context is tested first,
// and a host is required even when needs_doc is false, because errors are shown through it.
bool DlgLoad_Ready(const pload *ctx, const char *callback, bool needs_doc)
{
    if (!ctx) {
        DlgLoad_Refuse(callback, "context");
        return false;
    }
    if (needs_doc && !DlgLoad_State().root) {
        DlgLoad_Refuse(callback, "call outside a load");
        return false;
    }
    if (!DlgLoad_State().host) {
        DlgLoad_Refuse(callback, "call outside a load");
        return false;
    }
    return true;
}

void DlgLoad_Refuse(const char *callback, const char *what)
{
    Diag_Trace('P', 0, "%s: refused argument: %s", callback, what);
}

// Turns a handle from the plug-in into an object of the current root. Null means that it was
// refused and traced, or that no operation is running.
DlgObject *DlgLoad_Object(hndl handle, const char *callback)
{
    DlgRoot *root = DlgLoad_State().root;
    DlgObject *obj = root ? DlgLoad_LiveObject(*root, handle.data) : nullptr;
    if (!obj)
        DlgLoad_Refuse(callback, "object handle");
    return obj;
}

// The next text line then starts a new run, with neither FOLLOWS nor counted blanks.
void DlgLoad_ResetText()
{
    DlgLoad_State().text_pending = false;
    DlgLoad_State().count_only = 0;
}

void DlgLoad_Trace(int level, const char *format, ...)
{
    if (!Diag_TraceOn('P', level))
        return;
    std::va_list args;
    va_start(args, format);
    std::string text = DlgLoad_Format(format, args);
    va_end(args);
    // The finished text goes through "%s" because it may hold file text such as "100%", which must
    // not be read as a format.
    Diag_Trace('P', level, "%s", text.c_str());
}

// Uses up args, so a caller needs a fresh va_start to format again; va_end stays with the caller.
std::string DlgLoad_Format(const char *format, std::va_list args)
{
    char buffer[kMessageSize];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

// Unlike the Error callback it makes no readiness check, so call it only after DlgLoad_Ready has
// accepted the context.
void DlgLoad_Error(pload *ctx, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string message = DlgLoad_Format(format, args);
    va_end(args);
    ShowError(ctx, message);
}
