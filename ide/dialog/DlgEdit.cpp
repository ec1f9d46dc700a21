/*
 * Changes and reads the properties of dialog objects and keeps stored properties in step with the
 * objects' state. DlgEdit_SetProperty notes the old value, validates the new one, sends it through
 * the plug-in, drops an own value that only repeats the inherited one and records the change for
 * undo. DlgEdit_StoreValue is the lower step that writes an entry into an object's property list,
 * without validation or undo. Reading, pruning and undo broadly share one precedence: the object's
 * own value, the nearest template's, the plug-in's default, then the definition's default text.
 */
#include "dialog/DlgEdit.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgUndo.h"
#include "platform/Diag.h"

namespace {

constexpr const char *kPluginCaption = "Dialog Plug-In";
// A plug-in's enumeration is outside input; it cannot keep the editor walking for ever.
constexpr int kMaxDefinitions = 100000;

bool g_change_running = false;

// Holds the flag up for the length of DlgEdit_SetProperty, so that it falls again on every early
// return.
class ChangeMark {
public:
    ChangeMark() { g_change_running = true; }
    ~ChangeMark() { g_change_running = false; }
    ChangeMark(const ChangeMark &) = delete;
    ChangeMark &operator=(const ChangeMark &) = delete;
};

// For callers that cannot work without a document; the root must have one.
DlgDocument &DocOf(const DlgObject &obj)
{
    DlgDocument *doc = obj.Root().doc;
    KS_ASSERT(doc);
    return *doc;
}

hndl HandleOf(DlgObject &obj)
{
    return hndl{&obj};
}

// Calls visit for each definition of the object's class until it answers true.
template <typename Visit>
bool ForEachDef(DlgPluginOps &plugin, const DlgObject &obj, Visit visit)
{
    // One buffer is refilled for each definition, so a visitor must copy what it wants to keep. A
    // state of 0 ends the enumeration, and false means that no visit answered true.
    prop_def def{};
    int state = plugin.FirstPropDef(obj.ClassName(), &def);
    for (int seen = 0; state && seen < kMaxDefinitions; ++seen) {
        if (visit(def))
            return true;
        state = plugin.NextPropDef(obj.ClassName(), state, &def);
    }
    return false;
}

// A default text read as an integer; anything that is not one reads as 0.
std::int32_t IntOf(const char *text)
{
    if (!text)
        return 0;
    // strtol sets errno on overflow but does not clear it on success. The range test matters where
    // long is wider than 32 bits: "3000000000" reads as 0. Text after the digits is ignored, so
    // "12px" reads as 12.
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (errno || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return std::int32_t(value);
}

// The nearest template (not the object) that has a value of that name and index.
DlgProp *TemplateValue(const DlgObject &obj, const prop_def &def, const DlgObject **owner)
{
    for (const DlgObject *tmpl = obj.Template(); tmpl; tmpl = tmpl->Template()) {
        if (DlgProp *prop = tmpl->props.Find(def.name, def.index)) {
            if (owner)
                *owner = tmpl;
            return prop;
        }
    }
    return nullptr;
}

DlgProp *TemplateNative(const DlgObject &obj, std::int32_t native)
{
    return obj.Template() ? obj.Template()->FindNativeProp(native, true) : nullptr;
}

// The far end of the template chain, or the object itself when it has no template.
DlgObject &LastTemplate(DlgObject &obj)
{
    DlgObject *last = &obj;
    while (last->Template())
        last = last->Template();
    return *last;
}

std::string ConstantNameOr(const DlgObject &obj, std::int32_t chdl, const std::string &text)
{
    // A negative handle means no constant. A handle that is no longer in the table falls back to
    // the plain text.
    DlgConst *constant = chdl >= 0 ? obj.Root().consts.FindByHandle(chdl) : nullptr;
    return constant ? constant->name : text;
}

const DlgCoordProp *CoordOf(const prop_def &def)
{
    if (def.kind != PKIND_NATIVE)
        return nullptr;
    for (const DlgCoordProp &coord : kDlgCoordProps) {
        if (coord.native == def.native)
            return &coord;
    }
    return nullptr;
}

bool IsAttachment(const prop_def &def)
{
    return def.kind == PKIND_NATIVE &&
           (def.native == NATIVE_HATTACH || def.native == NATIVE_VATTACH);
}

// found tells an inherited empty text from no inherited value at all.
struct Inherited {
    bool found = false;
    std::string text;
    std::string source;
};

Inherited InheritedText(DlgObject &obj, const prop_def &def)
{
    Inherited result;
    const DlgObject *owner = nullptr;
    if (DlgProp *prop = TemplateValue(obj, def, &owner)) {
        result.found = true;
        result.text = ConstantNameOr(obj, prop->Chdl(), prop->Val().Text());
        // An entry flagged as a default is reported as such even though it was found on a
        // template; otherwise the source is the template's path.
        result.source = (prop->flags & DlgProp_DEFAULT) ? "default" : owner->GetPath();
        return result;
    }
    const char *text = DocOf(obj).Plugin().GetDefaultValue(HandleOf(LastTemplate(obj)), &def);
    if (!text)
        text = def.defval;
    if (!text)
        return result;
    result.found = true;
    result.text = text;
    // The definition's id doubles as the group of its constants. It has to be positive, because
    // FindByText would search every group for 0.
    if (def.id > 0) {
        if (DlgConst *constant = obj.Root().consts.FindByText(def.id, text))
            result.text = constant->name;
    }
    result.source = "default";
    return result;
}

// The state a property change replaces: the inherited or default value with its constant.
void OldState(DlgObject &obj, const prop_def &def, PropVal &value, std::int32_t &chdl)
{
    // The name lives on the object itself, never among its stored values.
    if (def.kind == PKIND_NATIVE && def.native == NATIVE_NAME) {
        value = PropVal::String(obj.name);
        return;
    }
    // The first source that has a value wins. If none has, value and chdl keep what the caller put
    // in, which is none and -1, and undo then restores the absence of a value.
    if (DlgProp *own = obj.props.Find(def.name, def.index)) {
        value = own->Val();
        chdl = own->Chdl();
        return;
    }
    if (DlgProp *prop = TemplateValue(obj, def, nullptr)) {
        value = prop->Val();
        chdl = prop->Chdl();
        return;
    }
    // An attachment that no one gives is no attachment, not one of the default value.
    if (IsAttachment(def))
        return;
    const char *text = DocOf(obj).Plugin().GetDefaultValue(HandleOf(obj), &def);
    if (!text)
        text = def.defval;
    if (!text)
        return;
    // Only integer properties have their default text converted; all other types keep it as a
    // string.
    value = def.type == PTYPE_INT ? PropVal::Int(IntOf(text)) : PropVal::String(text);
    chdl = obj.Root().consts.HandleForValue(def.id, value);
}

bool ValidString(DlgDocument &doc, DlgObject &obj, const prop_def &def, PropVal &value)
{
    if (value.Type() != VAL_STRING)
        return true;
    // The plug-in gets a writable, zero-terminated copy and may rewrite it in place. The result is
    // read back below up to its first zero, so the caller's value can change even though the check
    // succeeds.
    std::vector<char> text(value.Str().begin(), value.Str().end());
    text.push_back('\0');
    auto length = int(value.Str().size());
    if (def.type == PTYPE_PATH && doc.Plugin().ValidatePath(text.data(), length) != 0) {
        Diag_ErrorBox(kPluginCaption, "\"%s\" is not a valid path.", value.Str().c_str());
        return false;
    }
    if (def.type == PTYPE_IDENT && doc.Plugin().ValidateIdent(text.data(), length) != 0) {
        Diag_ErrorBox(kPluginCaption, "\"%s\" is not a valid identifier.", value.Str().c_str());
        return false;
    }
    value = PropVal::String(text.data());
    // Uniqueness of names is not checked while an undo is replayed.
    bool replaying = obj.Root().Test(DlgRoot::F_UNDOING);
    if (def.kind == PKIND_NATIVE && def.native == NATIVE_NAME && !replaying &&
        obj.NameTaken(value.Str().c_str())) {
        Diag_ErrorBox(kPluginCaption, "\"%s\" is not unique.", value.Str().c_str());
        return false;
    }
    return true;
}

bool SameAsText(const PropVal &value, const char *text, bool exact_strings)
{
    // With exact_strings an integer is compared by its text, otherwise by its number: 5 then
    // equals "05", and 0 equals an empty text.
    if (value.Type() == VAL_INT)
        return exact_strings ? value.Text() == text : value.Num() == IntOf(text);
    return value.Type() == VAL_STRING && value.Str() == text;
}

// Drops the own value when it only repeats what the object would inherit.
void PruneDefault(DlgDocument &doc, DlgObject &obj, const prop_def &def)
{
    DlgProp *own = obj.props.Find(def.name, def.index);
    if (!own)
        return;
    // The nearest source alone decides. If a template says 10 and the object says 20, the own
    // value stays even when the plug-in's default is 20, because without it the object would
    // inherit 10.
    if (DlgProp *tmpl = TemplateValue(obj, def, nullptr)) {
        if (tmpl->Val() == own->Val())
            delete own;
        return;
    }
    const char *plugin_default = nullptr;
    if (!obj.Test(DlgObject::F_CLASSDEFAULT))
        plugin_default = doc.Plugin().GetDefaultValue(HandleOf(obj), &def);
    // A plug-in default hides the definition's default text in the same way, so a mismatch ends
    // the search here.
    if (plugin_default) {
        if (SameAsText(own->Val(), plugin_default, true))
            delete own;
        return;
    }
    // Without a default, a value chosen by a constant's name (black, 0) is no default.
    if (!def.defval && own->Chdl() >= 0)
        return;
    // A missing default text counts as empty, so an own 0 or empty string is dropped. An
    // attachment is kept, since leaving it out means no attachment and not the default one.
    if (!IsAttachment(def) && SameAsText(own->Val(), def.defval ? def.defval : "", false))
        delete own;
}

// While a change runs, modified-flag changes are suppressed; the change ends the action
// it began, whichever way it ends.
class ChangeAction {
public:
    // If the root refuses the action, m_begun stays false: Record and Modified then do nothing,
    // while the property change itself still goes ahead.
    ChangeAction(DlgDocument &doc, DlgRoot &root)
        : m_doc(doc), m_root(root), m_begun(root.PrepareAction() && root.BeginAction())
    {
        if (m_begun)
            doc.SuppressModified(true);
    }
    ~ChangeAction()
    {
        if (!m_begun)
            return;
        // Lifted before the action ends, also on the paths where the change failed and Modified
        // was never called.
        m_doc.SuppressModified(false);
        m_root.EndAction();
    }
    ChangeAction(const ChangeAction &) = delete;
    ChangeAction &operator=(const ChangeAction &) = delete;

    bool Begun() const { return m_begun; }
    void Record(DlgObject &obj, const prop_def &def, const PropVal &old_val, std::int32_t old_chdl,
                const PropVal &new_val, std::int32_t new_chdl)
    {
        // An action can have begun although the root cannot record. Callers therefore call
        // Modified once more at the end, so that the document is marked in that case too.
        if (!m_begun || !m_root.CanRecord())
            return;
        new DlgUndoItem_PROP(m_root, obj, def, old_val, old_chdl, new_val, new_chdl);
        Modified();
    }
    void Modified()
    {
        if (!m_begun)
            return;
        // The suppression has to go first, or it would still be in force when the flag is set.
        // Calling this twice is harmless.
        m_doc.SuppressModified(false);
        m_doc.SetModifiedFlag(true);
    }

private:
    DlgDocument &m_doc;
    DlgRoot &m_root;
    bool m_begun;
};

bool RestoreAttachment(DlgObject &obj, const prop_def &def, ChangeAction &action,
                       const PropVal &old_val, std::int32_t old_chdl)
{
    // The flag is cleared before CoordsToProps, so that the coordinates are written for an object
    // without this attachment. The plug-in's SetAttr is not involved here.
    obj.flags &= ~(def.native == NATIVE_HATTACH ? DlgObject::F_HATTACH : DlgObject::F_VATTACH);
    obj.CoordsToProps();
    action.Record(obj, def, old_val, old_chdl, PropVal(), -1);
    delete obj.props.Find(def.name, def.index);
    action.Modified();
    return true;
}

// No font of its own: the object is drawn in the default font (id -1) again.
bool RestoreFont(DlgDocument &doc, DlgObject &obj, const prop_def &def, ChangeAction &action,
                 const PropVal &old_val, std::int32_t old_chdl)
{
    prop_val default_font{};
    default_font.type = VAL_INT;
    default_font.value.num = -1;
    {
        // A context needs the origin of an acting view; without a view none is set. The block ends
        // the context before the undo record is made, so the other views are updated by then.
        std::optional<DlgContextScope> scope;
        if (const DlgView *view = obj.anchor->view)
            scope.emplace(*obj.anchor, view->Origin());
        // On refusal the own font entry stays and nothing is recorded.
        if (doc.Plugin().SetAttr(obj, obj.GetPath().c_str(), &def, &default_font, -1) != 0)
            return false;
    }
    action.Record(obj, def, old_val, old_chdl, PropVal(), -1);
    // After SetAttr, so that an entry it may have left for the default font goes as well.
    delete obj.props.Find(def.name, def.index);
    action.Modified();
    return true;
}

// The value a reopen gives a coordinate that the file leaves out: the nearest template's, else
// the plug-in's default; a size that neither gives, or gives as 0, is the object's default
// size. None where nothing gives a position, or where a template's value is no integer.
std::optional<std::int32_t> ValueLeftOut(DlgDocument &doc, DlgObject &obj,
                                         const DlgCoordProp &coord, const prop_def &def)
{
    std::optional<std::int32_t> given;
    if (const DlgProp *tmpl = TemplateNative(obj, coord.native)) {
        // With no answer the caller's comparison fails for every value, so the coordinate is
        // written out.
        if (tmpl->Val().Type() != VAL_INT)
            return std::nullopt;
        given = tmpl->Val().Num();
    } else if (!obj.Test(DlgObject::F_CLASSDEFAULT)) {
        if (const char *text = doc.Plugin().GetDefaultValue(HandleOf(obj), &def))
            given = IntOf(text);
    }
    // A nonzero value is final. A 0 is a real position but no real size: a template's x of 0 is
    // returned as 0, while its width of 0 falls through to the default width.
    if (given.value_or(0) != 0)
        return given;
    // The default size is divided by the size unit to match the stored values: a default of 80
    // with a unit of 4 gives 20.
    if (coord.native == NATIVE_WIDTH)
        return obj.DefaultWidth() / obj.SizeUnitX();
    if (coord.native == NATIVE_HEIGHT)
        return obj.DefaultHeight() / obj.SizeUnitY();
    return given;
}

bool WriteCoord(DlgDocument &doc, DlgObject &obj, const DlgCoordProp &coord, std::int32_t value)
{
    // A coordinate whose flag is off is not given at all, so an own entry left from earlier has to
    // go. Deleting null does nothing.
    if (!(obj.flags & coord.flag)) {
        delete obj.props.FindNative(coord.native);
        return true;
    }
    DlgPropDef def;
    if (!DlgEdit_FindNativePropDef(doc, obj, coord.native, def)) {
        Diag_GeneralFailure("Unable to locate property definition for \"%s\".", coord.name);
        return false;
    }
    // Left out only where a reopen gives the same value again.
    if (ValueLeftOut(doc, obj, coord, def.Def()) == value) {
        delete obj.props.FindNative(coord.native);
        return true;
    }
    if (def.Def().type != PTYPE_INT) {
        Diag_GeneralFailure("Invalid datatype for property definition of \"%s\".", coord.name);
        return false;
    }
    // No constant is named here; DlgEdit_StoreValue looks one up itself if the definition asks for
    // a link.
    if (!DlgEdit_StoreValue(obj, def.Def(), PropVal::Int(value), -1)) {
        Diag_GeneralFailure("Unable to set value [%d] for property \"%s\".", value, coord.name);
        return false;
    }
    return true;
}

}  // namespace

bool DlgEdit_ChangeRunning()
{
    return g_change_running;
}

bool DlgEdit_FindNativePropDef(DlgDocument &doc, DlgObject &obj, std::int32_t native,
                               DlgPropDef &out)
{
    // The definition is copied because the walk reuses its buffer. When the class has no such
    // native property the answer is false and out is unchanged.
    return ForEachDef(doc.Plugin(), obj, [&](const prop_def &def) {
        if (def.kind != PKIND_NATIVE || def.native != native)
            return false;
        out = DlgPropDef(def);
        return true;
    });
}

std::string DlgEdit_GetPropText(DlgObject &obj, const prop_def &def, bool *inherited)
{
    KS_ASSERT(obj.Root().doc);
    if (def.kind == PKIND_NATIVE && def.native == NATIVE_NAME)
        return obj.name;
    // inherited works both ways. Null asks for the own value only. Otherwise it returns whether
    // the text was inherited, and its incoming value says whether the source is left off: false
    // gives "10 (default)", true gives "10".
    bool came_inherited = false;
    std::string text;
    std::string source;
    if (DlgProp *own = obj.props.Find(def.name, def.index)) {
        text = ConstantNameOr(obj, own->Chdl(), own->Val().Text());
    } else if (inherited != nullptr) {
        const DlgCoordProp *coord = CoordOf(def);
        // A coordinate whose flag is off shows no inherited value, since the object does not use
        // one; its text stays empty.
        if (!coord || (obj.flags & coord->flag)) {
            Inherited found = InheritedText(obj, def);
            came_inherited = found.found;
            text = found.text;
            source = found.source;
        }
    }
    if (inherited != nullptr) {
        // Read before the answer overwrites it.
        bool incoming = *inherited;
        *inherited = came_inherited;
        if (came_inherited && !incoming)
            text += " (" + source + ")";
    }
    return text;
}

DlgProp *DlgEdit_StoreValue(DlgObject &obj, const prop_def &def, PropVal val, std::int32_t chdl,
                            bool *created, DlgPropDefCache *defs)
{
    DlgSharedDef resolved;
    // An alias only carries a name. The first definition of that name in the class takes its
    // place, so the entry is stored under that definition's name and index.
    const bool alias = def.flags & PDEF_ALIAS;
    if (alias) {
        bool found = ForEachDef(DocOf(obj).Plugin(), obj, [&](const prop_def &candidate) {
            if (!candidate.name || std::strcmp(candidate.name, def.name) != 0)
                return false;
            resolved = std::make_shared<const DlgPropDef>(candidate);
            return true;
        });
        if (!found) {
            Diag_GeneralFailure("Unable to resolve alias-property \"%s\".", def.name);
            return nullptr;
        }
    }
    const prop_def &use = resolved ? resolved->Def() : def;
    // A handle passed with an alias is looked up again in the group of the real definition. A
    // linked property without a handle gets the constant whose text equals the value, or -1 if
    // there is none.
    if ((alias && chdl >= 0) || ((use.flags & PDEF_CONST_LINK) && chdl < 0))
        chdl = obj.Root().consts.HandleForValue(use.id, val);
    DlgProp *prop = obj.props.Find(use.name, use.index);
    bool is_new = !prop;
    if (is_new) {
        // The cache lets entries share one definition; without it this entry gets a copy of its
        // own.
        if (!resolved)
            resolved = defs ? defs->Share(use) : std::make_shared<const DlgPropDef>(use);
        // Gives resolved away. For an alias, use refers into it, so use is not read beyond this
        // point.
        prop = obj.props.NewEntry(std::move(resolved));
    }
    // A none value leaves the entry without a new value. If the value is refused, an entry made
    // just now is removed again, while an older one stays in the list.
    if (!val.IsNone() && !prop->SetValue(std::move(val), chdl)) {
        if (is_new)
            delete prop;
        return nullptr;
    }
    if (created)
        *created = is_new;
    return prop;
}

bool DlgEdit_SetProperty(DlgDocument &doc, DlgObject &obj, const prop_def &def, const PropVal *val,
                         std::int32_t chdl)
{
    ChangeMark mark;
    DlgRoot &root = obj.Root();
    ChangeAction action(doc, root);
    PropVal old_val;
    std::int32_t old_chdl = -1;
    // Has to come before SetAttr, which may replace the value that undo needs.
    if (action.Begun())
        OldState(obj, def, old_val, old_chdl);
    // Two versions are kept: requested stays none when the property is reset, so that the undo
    // record says "no value", while value becomes 0 or an empty string for the plug-in.
    PropVal requested = val ? *val : PropVal();
    PropVal value = requested;
    if (value.IsNone()) {
        if (IsAttachment(def))
            return RestoreAttachment(obj, def, action, old_val, old_chdl);
        if (def.kind == PKIND_NATIVE && def.native == NATIVE_FONT)
            return RestoreFont(doc, obj, def, action, old_val, old_chdl);
        value = def.type == PTYPE_INT ? PropVal::Int(0) : PropVal::String("");
    }
    if (!ValidString(doc, obj, def, value))
        return false;
    doc.ShowAnchor(*obj.anchor, false);
    // Built after the validation, so that it carries the text as the plug-in may have rewritten
    // it.
    prop_val c_value = value.C();
    {
        // The change comes back through the plug-in and repaints the object in its view.
        std::optional<DlgContextScope> scope;
        if (const DlgView *view = obj.anchor->view)
            scope.emplace(*obj.anchor, view->Origin());
        // A nonzero answer means refused: nothing is pruned or recorded, and the destructor of
        // action still ends the action.
        if (doc.Plugin().SetAttr(obj, obj.GetPath().c_str(), &def, &c_value, chdl) != 0)
            return false;
    }
    // Only now can an own value written through SetAttr be compared with what the object would
    // inherit.
    PruneDefault(doc, obj, def);
    // Records the validated text instead of the one passed in.
    if (!requested.IsNone())
        requested = value;
    action.Record(obj, def, old_val, old_chdl, requested, chdl);
    // A change of text also stores the coordinates, while the action is still open.
    if (def.kind == PKIND_NATIVE && def.native == NATIVE_TEXT)
        DlgEdit_StoreCoords(obj);
    action.Modified();
    return true;
}

void DlgEdit_StoreCoords(DlgObject &obj)
{
    DlgDocument &doc = DocOf(obj);
    // The geometry is not final during loading or creation; storing it then would turn passing
    // values into given ones.
    if (doc.IsLoading() || doc.IsCreatingObject())
        return;
    std::int32_t values[6];
    // The values come in the order of kDlgCoordProps, which pairs each with its property below.
    obj.CoordValues(values);
    DlgPropWindow *window = doc.PropWindow();
    for (int i = 0; i < 6; ++i) {
        // The first failure stops the loop: coordinates written before it stay, and the modified
        // flag is not set here.
        if (!WriteCoord(doc, obj, kDlgCoordProps[i], values[i]))
            return;
        if (window)
            window->RefreshNative(obj, kDlgCoordProps[i].native);
    }
    doc.SetModifiedFlag(true);
}

void DlgEdit_StoreVisible(DlgObject &obj)
{
    DlgDocument &doc = DocOf(obj);
    DlgPropDef def;
    if (!DlgEdit_FindNativePropDef(doc, obj, NATIVE_VISIBLE, def)) {
        Diag_GeneralFailure("Unable to locate property definition for \"%s\".", "visible");
        return;
    }
    if (def.Def().type != PTYPE_INT) {
        Diag_GeneralFailure("Invalid datatype for property definition of \"%s\".", "visible");
        return;
    }
    PropVal value = PropVal::Int(obj.Test(DlgObject::F_VISIBLE) ? 1 : 0);
    std::int32_t chdl = obj.Root().consts.HandleForValue(def.Def().id, value);
    // Goes through the full property change, so that unlike DlgEdit_StoreCoords it validates,
    // prunes and records for undo. A visible object stores 1, a hidden one 0.
    if (!DlgEdit_SetProperty(doc, obj, def.Def(), &value, chdl)) {
        Diag_GeneralFailure("Unable to set value [%d] for property \"%s\".", value.Num(),
                            "visible");
        return;
    }
    if (DlgPropWindow *window = doc.PropWindow())
        window->RefreshNative(obj, NATIVE_VISIBLE);
    doc.SetModifiedFlag(true);
}
