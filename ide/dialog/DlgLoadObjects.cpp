// The object callbacks of the load context: creating, ending and finding objects, their
// class records and the definition lookup.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string_view>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgLoadState.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

// Deeper trees would exhaust the stack of the model's recursive walks.
constexpr int kMaxNesting = 64;
constexpr int kProgressWrap = 100;
constexpr int kProgressRestart = 10;
constexpr int kObjectsPerStep = 8;

struct CreateEffect {
    std::intptr_t flag;
    std::uint32_t set;
    std::uint32_t clear;
};

constexpr CreateEffect kCreateEffects[] = {
    {CREATE_MAYBEROOT, DlgObject::F_MAYBEROOT, 0},
    {CREATE_MUSTBEROOT, DlgObject::F_MUSTBEROOT, 0},
    {CREATE_SECROOT, DlgObject::F_SECROOT, 0},
    {CREATE_TEMPORARY, DlgObject::F_TEMPORARY, 0},
    {CREATE_TEMPLATE, DlgObject::F_TEMPLATE, 0},
    {CREATE_TEMPLATE_ONLY, DlgObject::F_TEMPLATE, DlgObject::F_REAL},
    {CREATE_CLASSDEFAULT, DlgObject::F_CLASSDEFAULT, DlgObject::F_REAL},
};

struct GuiFlag {
    std::uint32_t gui;
    std::uint32_t flag;
};

constexpr GuiFlag kGuiFlags[] = {
    {GUI_F_GREYBOX, DlgObject::F_GREYBOX},
    {GUI_F_VCENTER, DlgObject::F_VCENTER},
    {GUI_F_CHECK, DlgObject::F_CHECK},
    {GUI_F_INDETERMINATE, DlgObject::F_INDETERMINATE},
};

int Depth(const DlgObject *obj)
{
    int depth = 0;
    for (; obj; obj = obj->parent)
        ++depth;
    return depth;
}

// The object a handle member names: null when none is given, false when it names no live
// object.
bool OptionalObject(hndl handle, DlgObject *&obj)
{
    obj = nullptr;
    if (!handle.data)
        return true;
    obj = DlgLoad_Object(handle, "BeginObject");
    return obj != nullptr;
}

void CopyValues(const DlgObject &from, DlgObject &to)
{
    to.props.DeleteAll();
    for (DlgProp *prop = from.props.head; prop; prop = prop->next) {
        DlgProp *copy = to.props.NewEntry(prop->SharedDef());
        copy->SetValue(prop->Val(), prop->Chdl());
        copy->flags = prop->flags | DlgProp_DEFAULT;
    }
}

void SetupPlain(DlgObject &obj, const create_info &info)
{
    obj.flags |= DlgObject::F_VISIBLE;
    if (info.classrec)
        obj.SetClassRec(static_cast<const class_rec *>(info.classrec));
    if (info.gui.wndclass)
        obj.SetWindowClass(info.gui.wndclass);
    if (info.gui.setws)
        obj.style = *info.gui.setws;
    if (info.gui.setws_ex)
        obj.exstyle = *info.gui.setws_ex;
    if (info.gui.font)
        obj.font_id = std::int32_t(info.gui.font);
    if (info.gui.setflags) {
        for (const GuiFlag &bit : kGuiFlags) {
            if (*info.gui.setflags & bit.gui)
                obj.flags |= bit.flag;
        }
    }
}

DlgObject *MakeObject(DlgAnchor *anchor, DlgObject *parent, DlgObject *tmpl, DlgObject *dflt,
                      const create_info &info)
{
    DlgObject *obj = nullptr;
    if (tmpl) {
        obj = tmpl->Clone(anchor, parent, DlgObject::LINK_LAST, info.name);
        tmpl->CloneChildren(anchor, obj);
        obj->SetTemplate(tmpl);
    } else if (dflt) {
        obj = dflt->Clone(anchor, parent, DlgObject::LINK_LAST, info.name);
        CopyValues(*dflt, *obj);
    } else {
        if (info.flags & CREATE_CONTAINER)
            obj = new DlgContainer(anchor, parent, DlgObject::LINK_LAST, info.name);
        else
            obj = new DlgObject(anchor, parent, DlgObject::LINK_LAST, info.name);
        SetupPlain(*obj, info);
    }
    return obj;
}

void ApplyCreation(DlgObject &obj, const create_info &info)
{
    obj.flags &= ~DlgObject::F_COORDS;
    obj.flags |= DlgObject::F_REAL;
    obj.ClearFlag(DlgObject::F_TEMPLATE | DlgObject::F_CLASSDEFAULT);
    for (const CreateEffect &effect : kCreateEffects) {
        if (info.flags & effect.flag) {
            obj.flags |= effect.set;
            obj.flags &= ~effect.clear;
        }
    }
}

// The gauge moves on the first object and then once every few: a step costs the status
// bar a look at the clock, which a load of many small objects would feel.
void StepProgress()
{
    DlgLoadState &state = DlgLoad_State();
    if (state.objects_made++ % kObjectsPerStep != 0)
        return;
    if (++state.progress > kProgressWrap)
        state.progress = kProgressRestart;
    state.host->StepProgress(state.progress);
}

void TraceObject(const char *what, const pload *ctx, const char *path)
{
    if (ctx->nesting == 0)
        DlgLoad_Trace(3, "%s \"%s\", line=%d", what, path, int(ctx->line));
    else
        DlgLoad_Trace(3, "%s \"%s\"", what, path);
}

// The parent, template and class default of a new object, checked.
bool CreationObjects(pload *ctx, const create_info &info, DlgObject *&parent, DlgObject *&tmpl,
                     DlgObject *&dflt)
{
    if (!OptionalObject(info.parent, parent) || !OptionalObject(info.tmpl, tmpl) ||
        !OptionalObject(info.class_default, dflt))
        return false;
    const char *refusal = nullptr;
    if (parent && !parent->IsContainer())
        refusal = "Parent object cannot contain child objects.";
    else if (parent && Depth(parent) >= kMaxNesting)
        refusal = "Objects are nested too deeply.";
    else if (parent &&
             ((tmpl && parent->IsInSubtreeOf(tmpl)) || (dflt && parent->IsInSubtreeOf(dflt))))
        refusal = "An object cannot be made from an object that contains it.";
    if (refusal)
        DlgLoad_Error(ctx, "Unable to create new object:\n%s\nPath=\"%.80s\"", refusal, info.path);
    return !refusal;
}

bool NameMatches(const DlgRoot &root, const std::string &name, std::string_view wanted)
{
    if (name.size() != wanted.size())
        return false;
    return root.Test(DlgRoot::F_CASE) ? name == wanted
                                      : strncasecmp(name.data(), wanted.data(), name.size()) == 0;
}

// Whether the names from the object up to its dialog's root object spell the path.
bool SpellsPath(const DlgObject &obj, std::string_view path)
{
    for (const DlgObject *at = &obj; at; at = at->parent) {
        const std::size_t dot = path.rfind('.');
        const std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
        if (!at->NameEquals(last.data(), last.size(), at->name.c_str()))
            return false;
        if (dot == std::string_view::npos)
            return !at->parent;
        path = path.substr(0, dot);
    }
    return false;
}

// Whether a recent answer holds for the path: its object is still at that path.
bool Answers(const DlgRecentPath &recent, const DlgRoot &root, std::string_view path,
             std::uint64_t changes)
{
    return recent.obj && recent.path == path && recent.root == &root && recent.changes == changes;
}

// The object of a path answered lately, which becomes the answer used last.
DlgObject *RecentObject(const DlgRoot &root, std::string_view path)
{
    DlgLoadState &state = DlgLoad_State();
    const std::uint64_t changes = DlgObject::TreeChanges();
    for (std::size_t i = 0; i < state.recent.size(); ++i) {
        if (Answers(state.recent[i], root, path, changes)) {
            state.last_recent = i;
            return state.recent[i].obj;
        }
    }
    return nullptr;
}

// Takes the place of the answer used less lately.
void RememberRecent(const DlgRoot &root, std::string_view path, DlgObject *obj)
{
    DlgLoadState &state = DlgLoad_State();
    state.last_recent = (state.last_recent + 1) % state.recent.size();
    DlgRecentPath &recent = state.recent[state.last_recent];
    recent.path = path;
    recent.obj = obj;
    recent.root = &root;
    recent.changes = DlgObject::TreeChanges();
}

// Whether a new object spells the path: at once when the path is its parent's, as
// answered lately, and its own name, else by walking up its names.
bool SpellsNewPath(const DlgRoot &root, const DlgObject &obj, std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (obj.parent && dot != std::string_view::npos && path.substr(dot + 1) == obj.name) {
        const std::uint64_t changes = DlgObject::TreeChanges();
        for (const DlgRecentPath &recent : DlgLoad_State().recent) {
            if (recent.obj == obj.parent && Answers(recent, root, path.substr(0, dot), changes))
                return true;
        }
    }
    return SpellsPath(obj, path);
}

// A new object takes its path from an older one of the same name, and is the one the
// plug-in names next.
void RememberCreated(const DlgRoot &root, std::string_view path, DlgObject &obj)
{
    for (DlgRecentPath &recent : DlgLoad_State().recent) {
        if (recent.path == path)
            recent.obj = nullptr;
    }
    if (SpellsNewPath(root, obj, path))
        RememberRecent(root, path, &obj);
}

std::uint64_t NameKey(const DlgRoot &root, std::string_view name)
{
    return DlgLoad_TextKey(name, root.Test(DlgRoot::F_CASE));
}

template <typename Link>
void AddName(const DlgRoot &root, DlgNames<Link> &names, const DlgObject &obj)
{
    names.objects.Insert(NameKey(root, obj.name), &obj);
}

// The root objects by name, made on first use. The load appends dialogs through
// BeginObject, which adds them here; after any other change (a rename among them) the list
// is made again, so that a name it lacks is not there.
DlgRootNames &DialogNames(const DlgRoot &root)
{
    DlgLoadState &state = DlgLoad_State();
    DlgRootNames &names = state.dialogs;
    if (names.head == root.head && names.tail == root.tail &&
        state.dialogs_changes == DlgObject::TreeChanges())
        return names;
    names = {root.head, root.tail, {}};
    state.dialogs_changes = DlgObject::TreeChanges();
    for (const DlgAnchor *anchor = root.head; anchor; anchor = anchor->next) {
        if (anchor->root_obj)
            AddName(root, names, *anchor->root_obj);
    }
    return names;
}

void AddDialogName(const DlgRoot &root, const DlgAnchor &anchor)
{
    DlgLoadState &state = DlgLoad_State();
    DlgRootNames &names = state.dialogs;
    if (names.tail != anchor.prev || state.dialogs_changes != DlgObject::TreeChanges())
        return;  // made again on its next use
    names.tail = &anchor;
    AddName(root, names, *anchor.root_obj);
}

// The children lists by name, dropped after a rename or unlink anywhere (a rare event while
// loading): a list would not have the new name, and a name it lacks is not looked for.
std::unordered_map<const void *, DlgChildNames> &ChildLists()
{
    DlgLoadState &state = DlgLoad_State();
    if (state.children_changes != DlgObject::TreeChanges()) {
        state.children.clear();
        state.children_changes = DlgObject::TreeChanges();
    }
    return state.children;
}

// The owner's children by name, made on first use. The load appends children through
// BeginObject, which adds them here; a list whose ends moved otherwise is made again.
DlgChildNames &ChildNames(const DlgRoot &root, const DlgObject &owner)
{
    DlgChildNames &names = ChildLists()[&owner];
    if (names.head == owner.GetHead() && names.tail == owner.GetTail())
        return names;
    names.head = owner.GetHead();
    names.tail = owner.GetTail();
    names.objects.Clear();
    for (const DlgObject *child = owner.GetHead(); child; child = child->next)
        AddName(root, names, *child);
    return names;
}

void AddChildName(const DlgRoot &root, const DlgObject &owner, DlgObject &child)
{
    auto &lists = ChildLists();
    auto known = lists.find(&owner);
    if (known == lists.end() || known->second.tail != child.prev)
        return;  // made again on its next use
    known->second.tail = &child;
    AddName(root, known->second, child);
}

// The remembered child of that name, when it is still the owner's and named so.
DlgObject *NamedChild(const DlgRoot &root, const DlgChildNames &names, const DlgObject &owner,
                      std::string_view name)
{
    const void *const *known = names.objects.Find(NameKey(root, name));
    DlgObject *child = known ? DlgLoad_LiveObject(root, *known) : nullptr;
    return child && child->parent == &owner && NameMatches(root, child->name, name) ? child
                                                                                    : nullptr;
}

// The first child of the owner of that name: each of the plug-in's uniqueness checks would
// otherwise walk every sibling.
DlgObject *FindChild(const DlgRoot &root, const DlgObject &owner, std::string_view name)
{
    const DlgChildNames &names = ChildNames(root, owner);
    if (!names.objects.Find(NameKey(root, name)))
        return nullptr;
    if (DlgObject *child = NamedChild(root, names, owner, name))
        return child;
    ChildLists().erase(&owner);  // out of date: look once more over a new list
    if (DlgObject *child = NamedChild(root, ChildNames(root, owner), owner, name))
        return child;
    // Another name of the same key took the place first.
    for (DlgObject *child = owner.GetHead(); child; child = child->next) {
        if (NameMatches(root, child->name, name))
            return child;
    }
    return nullptr;
}

// The object of a path among the dialogs, walked down by the names of its parts: the dialog
// from the index of the dialogs (a load makes every class's default object as a dialog of its
// own, each first looked for), each part from its container's children by name. Where the
// indexes cannot answer (two objects of one name in a scope), the dialogs are searched.
DlgObject *FindInDialogs(DlgRoot &root, const char *c_path)
{
    std::string_view path = c_path;
    std::size_t dot = path.find('.');
    const std::string_view first = path.substr(0, dot);
    const void *const *known = DialogNames(root).objects.Find(NameKey(root, first));
    if (!known)
        return nullptr;
    DlgObject *obj = DlgLoad_LiveObject(root, *known);
    if (!obj || !obj->IsRootObject() || !NameMatches(root, obj->name, first))
        return root.FindObject(c_path);
    while (obj && dot != std::string_view::npos) {
        path.remove_prefix(dot + 1);
        dot = path.find('.');
        obj = obj->IsContainer() ? FindChild(root, *obj, path.substr(0, dot)) : nullptr;
    }
    return obj ? obj : root.FindObject(c_path);
}

// The object of a full path. A plug-in names the same few objects again and again while it
// loads (ends, properties, parents), so the last answers are taken while the trees stand
// still.
DlgObject *FindByPath(const char *c_path)
{
    const std::string_view path = c_path;
    DlgRoot &root = *DlgLoad_State().root;
    if (DlgObject *obj = RecentObject(root, path))
        return obj;
    DlgObject *obj = FindInDialogs(root, c_path);
    if (obj)
        RememberRecent(root, path, obj);
    return obj;
}

bool LookupDef(const DlgObject *obj, const char *name, prop_def *out)
{
    for (DlgProp *prop = obj ? obj->props.head : nullptr; prop; prop = prop->next) {
        const prop_def &def = prop->Def().Def();
        if ((def.flags & PDEF_LOOKUP) && def.name && obj->props.NameEquals(def.name, name)) {
            *out = def;
            return true;
        }
    }
    return false;
}

// The rectangle from all the object's values: the first child's creation derived it from the
// values read before that child, and a file may set more after it. Children placed against
// an edge that moved follow it.
void DeriveCoords(DlgObject &obj)
{
    const DlgRect before = obj.rect;
    obj.flags &= ~DlgObject::F_COORDS;
    obj.CoordsFromProps(false);
    if (obj.rect == before)
        return;
    for (DlgObject *child = obj.GetHead(); child; child = child->next)
        DeriveCoords(*child);
}

}  // namespace

// Text kept on the line where an object begins or ends, or a value is set, before that
// happened, is no header or closing text of it: the save writes it on a line of its own
// before, where it was read. Before a head, the object is noted: other objects' heads may
// come before it on that line.
void DlgLoad_MarkTextBefore(int line, std::uint32_t head)
{
    DlgTextLine *before = DlgLoad_State().root->text_lines.tail;
    if (before && before->line == line) {
        before->flags |= DlgTextLine_BEFORE_OBJECT;
        if (head)
            before->head_after = head;
    }
}

void *DlgLoad_BeginObject(pload *ctx, const create_info *info)
{
    if (!DlgLoad_Ready(ctx, "BeginObject"))
        return nullptr;
    if (!info || !info->path || !info->name) {
        DlgLoad_Refuse("BeginObject", !info ? "record" : "path or name");
        return nullptr;
    }
    DlgObject *parent = nullptr;
    DlgObject *tmpl = nullptr;
    DlgObject *dflt = nullptr;
    if (!CreationObjects(ctx, *info, parent, tmpl, dflt))
        return nullptr;
    DlgRoot &root = *DlgLoad_State().root;
    if (parent)
        parent->CoordsFromProps(false);
    DlgAnchor *anchor = parent ? parent->anchor : new DlgAnchor(root);
    DlgObject *obj = MakeObject(anchor, parent, tmpl, dflt, *info);
    ApplyCreation(*obj, *info);
    if (ctx->nesting == 0) {
        DlgLoad_MarkTextBefore(ctx->line, obj->id);
        obj->first_line = ctx->line;
        DlgLoad_ResetText();
        obj->NotifyXref();
    } else {
        obj->flags &= ~DlgObject::F_REAL;
    }
    RememberCreated(root, info->path, *obj);
    if (parent)
        AddChildName(root, *parent, *obj);
    else
        AddDialogName(root, *anchor);
    TraceObject("BeginObject", ctx, info->path);
    StepProgress();
    ++ctx->depth;
    return obj;
}

int DlgLoad_EndObject(pload *ctx, const char *path)
{
    if (!DlgLoad_Ready(ctx, "EndObject"))
        return -1;
    if (!path) {
        DlgLoad_Refuse("EndObject", "path");
        return -1;
    }
    DlgObject *obj = FindByPath(path);
    if (!obj)
        return -1;
    DeriveCoords(*obj);
    if (ctx->nesting == 0 && obj->first_line > 0) {
        DlgLoad_MarkTextBefore(ctx->line);
        obj->last_line = ctx->line;
        DlgLoad_ResetText();
    }
    TraceObject("EndObject", ctx, path);
    --ctx->depth;
    return 0;
}

void *DlgLoad_FindObject(pload *ctx, const char *path, const hndl *parent)
{
    if (!DlgLoad_Ready(ctx, "FindObject"))
        return nullptr;
    if (!path) {
        DlgLoad_Refuse("FindObject", "path");
        return nullptr;
    }
    DlgRoot &root = *DlgLoad_State().root;
    if (!parent)
        return FindByPath(path);
    DlgObject *owner = DlgLoad_Object(*parent, "FindObject");
    if (!owner || std::strchr(path, '.'))
        return nullptr;
    return FindChild(root, *owner, path);
}

const void *DlgLoad_GetClassData(pload *ctx, hndl handle)
{
    if (!DlgLoad_Ready(ctx, "GetClassData"))
        return nullptr;
    DlgObject *obj = DlgLoad_Object(handle, "GetClassData");
    return obj ? obj->classrec : nullptr;
}

// The model keeps a class record for good: a second one is refused.
void DlgLoad_SetClassData(pload *ctx, hndl handle, const void *classrec)
{
    if (!DlgLoad_Ready(ctx, "SetClassData"))
        return;
    DlgObject *obj = DlgLoad_Object(handle, "SetClassData");
    if (!obj)
        return;
    if (!classrec || obj->classrec) {
        DlgLoad_Refuse("SetClassData", !classrec ? "class record" : "second class record");
        return;
    }
    obj->SetClassRec(static_cast<const class_rec *>(classrec));
}

int DlgLoad_GetPropertyDef(pload *ctx, hndl handle, const char *name, prop_def *out)
{
    if (!DlgLoad_Ready(ctx, "GetPropertyDef"))
        return -1;
    DlgObject *obj = DlgLoad_Object(handle, "GetPropertyDef");
    if (!obj || !name || !out) {
        if (obj)
            DlgLoad_Refuse("GetPropertyDef", !name ? "name" : "definition");
        return -1;
    }
    // SetProperty refuses a template that would close a loop, so the chain ends.
    for (const DlgObject *tmpl = obj; tmpl; tmpl = tmpl->Template()) {
        if (LookupDef(tmpl, name, out))
            return 0;
    }
    std::string dflt_name = std::string("~") + obj->ClassName();
    return LookupDef(FindByPath(dflt_name.c_str()), name, out) ? 0 : 1;
}
