/*
 * Stands in for the surroundings that the dialog model needs: font metrics, an expression
 * evaluator, the plug-in, views and a document. Edits reach FakePlugin::SetAttr, which records the
 * call, changes the object and hands the value to DlgEdit_StoreValue. Views are owned by
 * FakeDocument while anchors hold plain pointers to them, so opening and closing a view has to
 * keep both sides and the view count in step. Model builds dialogs and objects with fixed classes
 * and flags, so tests get the same numbers on each run.
 */
#include "DlgFakes.h"

#include <cctype>
#include <cstring>

#include "dialog/DlgEdit.h"
#include "dialog/DlgUndo.h"

namespace dlgfake {

namespace {

// The character width for fonts without a point size, that is, the stock fonts.
constexpr int kStockWidth = 8;

// Keeps the pointers and copies no text, so pass literals or strings that outlive the definition.
// Index -1 is the one the tests use to look entries up.
prop_def MakeDef(const char *name, std::int32_t kind, std::int32_t type, std::int32_t native,
                 const char *category, const char *defval = nullptr, std::int32_t flags = 0,
                 std::int32_t group = 0)
{
    prop_def def{};
    def.name = name;
    def.category = category;
    def.kind = kind;
    def.type = type;
    def.flags = flags;
    def.id = group;
    def.native = native;
    def.index = -1;
    def.defval = defval;
    return def;
}

// Reads one integer or name and moves p past it. A resolver result of 0 means that the name is
// known. False covers an unknown name as well as a character that starts neither.
bool Operand(const char *&p, double &value, DlgNameResolver resolver, void *user)
{
    while (*p == ' ')
        ++p;
    if (std::isdigit(static_cast<unsigned char>(*p))) {
        // strtol writes the end of the number back into p; the cast is needed because it takes a
        // pointer to a non-const pointer.
        value = std::strtol(p, const_cast<char **>(&p), 10);
        return true;
    }
    std::string name;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')
        name += *p++;
    return !name.empty() && resolver && resolver(name.c_str(), &value, user) == 0;
}

}  // namespace

// ---- Metrics and evaluator ----

void *StubMetrics::StockFont(DlgStockFont which)
{
    // Owned by the metrics object and handed out again for the same stock font, so it must not go
    // to ReleaseFont, which deletes what it gets.
    Font &font = m_stock[which];
    font.face = "stock";
    return &font;
}

void *StubMetrics::CreatePointFont(const std::string &face, int tenths, bool bold, bool italic)
{
    // Fails before the counter, so created counts only fonts that exist and can be compared with
    // released.
    if (fail_create)
        return nullptr;
    ++created;
    // Belongs to the caller until it is passed to ReleaseFont.
    return new Font{face, tenths, bold, italic};
}

void StubMetrics::ReleaseFont(void *font)
{
    ++released;
    delete static_cast<Font *>(font);
}

FontTextMetrics StubMetrics::Measure(void *font, const char *sample)
{
    const auto *stub = static_cast<const Font *>(font);
    // Ten tenths make one unit of width: 100 tenths give 10, and 105 also give 10, as the division
    // drops the rest.
    int width = stub->tenths > 0 ? stub->tenths / 10 : kStockWidth;
    FontTextMetrics metrics;
    metrics.ave_char_width = width;
    metrics.height = 2 * width;
    metrics.external_leading = 1;
    // Every character is equally wide, so "OK" in a stock font measures 2 * 8 = 16. A null sample
    // measures 0.
    metrics.sample_width = sample ? int(std::strlen(sample)) * width : 0;
    return metrics;
}

// Handles one operand or two joined by an operator, with blanks between them: "3 + 4" gives 7. The
// result is null on success and the error text otherwise, in which case *result is left alone.
const char *StubEvaluate(const char *text, double *result, DlgNameResolver resolver, void *user)
{
    const char *const syntax_error = "Syntax error in expression.";
    const char *p = text;
    double left = 0;
    if (!Operand(p, left, resolver, user))
        return syntax_error;
    while (*p == ' ')
        ++p;
    // Besides ending a single operand, this test keeps the terminator out of the strchr below,
    // which would count it as a match.
    if (!*p) {
        *result = left;
        return nullptr;
    }
    char op = *p++;
    double right = 0;
    // Division by zero is reported with the same text as a malformed expression.
    if (!std::strchr("+-*/", op) || !Operand(p, right, resolver, user) || (op == '/' && !right))
        return syntax_error;
    *result = op == '+'   ? left + right
              : op == '-' ? left - right
              : op == '*' ? left * right
                          : left / right;
    return nullptr;
}

const class_rec kButtonClass = {"Button", CLASS_F_AMPERSAND, 2, 3};
const class_rec kDialogClass = {"Dialog", 0, 0, 0};
const class_rec kPlainClass = {"Plain", 0, 0, 0};

// ---- Plug-in ----

FakePlugin::FakePlugin()
{
    // The order here is the order of enumeration. "color" is the one linked to constants, through
    // group 3, and "anything" the one that takes any type. The natives have no default in their
    // definitions.
    defs = {
        MakeDef("xleft", PKIND_NATIVE, PTYPE_INT, NATIVE_XLEFT, "Geometry"),
        MakeDef("ytop", PKIND_NATIVE, PTYPE_INT, NATIVE_YTOP, "Geometry"),
        MakeDef("xright", PKIND_NATIVE, PTYPE_INT, NATIVE_XRIGHT, "Geometry"),
        MakeDef("ybottom", PKIND_NATIVE, PTYPE_INT, NATIVE_YBOTTOM, "Geometry"),
        MakeDef("width", PKIND_NATIVE, PTYPE_INT, NATIVE_WIDTH, "Geometry"),
        MakeDef("height", PKIND_NATIVE, PTYPE_INT, NATIVE_HEIGHT, "Geometry"),
        MakeDef("hattach", PKIND_NATIVE, PTYPE_INT, NATIVE_HATTACH, "Geometry"),
        MakeDef("vattach", PKIND_NATIVE, PTYPE_INT, NATIVE_VATTACH, "Geometry"),
        MakeDef("name", PKIND_NATIVE, PTYPE_IDENT, NATIVE_NAME, "General"),
        MakeDef("text", PKIND_NATIVE, PTYPE_STRING, NATIVE_TEXT, "General"),
        MakeDef("visible", PKIND_NATIVE, PTYPE_INT, NATIVE_VISIBLE, "General"),
        MakeDef("caption", PKIND_ATTR, PTYPE_STRING, 0, "General", ""),
        MakeDef("count", PKIND_ATTR, PTYPE_INT, 0, "Layout", "0"),
        MakeDef("ident", PKIND_ATTR, PTYPE_IDENT, 0, "General"),
        MakeDef("file", PKIND_ATTR, PTYPE_PATH, 0, "General"),
        MakeDef("anything", PKIND_ATTR, PTYPE_ANY, 0, "General"),
        MakeDef("color", PKIND_ATTR, PTYPE_INT, 0, "Colors", "0", PDEF_CONST_LINK, 3),
    };
    // Kept apart from the definitions' own defaults; tests add and erase entries here to change
    // what GetDefaultValue answers.
    defaults = {{"height", "1"}, {"visible", "1"}};
}

// Returns a reference into the list, valid only until Remove or another change shifts the
// elements. An unknown name gives a shared empty definition instead of failing.
const prop_def &FakePlugin::Def(const char *name) const
{
    for (const prop_def &def : defs) {
        if (std::strcmp(def.name, name) == 0)
            return def;
    }
    static const prop_def none{};
    return none;
}

void FakePlugin::Remove(const char *name)
{
    std::erase_if(defs, [&](const prop_def &def) { return std::strcmp(def.name, name) == 0; });
}

int FakePlugin::FirstPropDef(const char *class_name, prop_def *def)
{
    return NextPropDef(class_name, 0, def);
}

// The state is the position of the next definition plus one.
int FakePlugin::NextPropDef(const char *, int state, prop_def *def)
{
    // With three definitions the calls return 1, 2, 3 and then 0. The returned state is never 0
    // for a definition found, so 0 can mean the end.
    if (state < 0 || std::size_t(state) >= defs.size())
        return 0;
    *def = defs[std::size_t(state)];
    return state + 1;
}

const char *FakePlugin::GetDefaultValue(hndl, const prop_def *def)
{
    auto found = defaults.find(def->name);
    if (found == defaults.end())
        return nullptr;
    // Copied to a member so that the pointer stays good when a test changes the table; the next
    // successful call overwrites it.
    m_default_text = found->second;
    return m_default_text.c_str();
}

void FakePlugin::GetDefaultSize(const char *, int *width, int *height)
{
    *width = 10;
    *height = 1;
}

// Checks the text and normalizes it in place: "main.ok" becomes "Main.ok", with only the very
// first letter raised. Letters, digits, underscores and dots are allowed after that.
int FakePlugin::ValidatePath(char *text, int length)
{
    // The length is tested first, so an empty text is refused without looking at its first
    // character. The casts to unsigned char are needed because the ctype functions don't accept
    // negative values.
    if (length < 1 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return -1;
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    for (int i = 1; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '_' && c != '.')
            return -1;
    }
    return 0;
}

// Turns blanks into underscores before the path check, which would otherwise refuse them.
int FakePlugin::ValidateIdent(char *text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (std::isspace(static_cast<unsigned char>(text[i])))
            text[i] = '_';
    }
    // A path may contain dots but an identifier may not, so they are refused here. The search runs
    // to the terminator and ignores length.
    if (std::strchr(text, '.'))
        return -1;
    return ValidatePath(text, length);
}

// What the load context's SetProperty does with the natives the tests use, then the store.
int FakePlugin::SetAttr(DlgObject &obj, const char *path, const prop_def *def, const prop_val *val,
                        std::int32_t chdl)
{
    // Recorded before the refusal below, so a refused call is listed too.
    set_attr_calls.push_back(std::string(path) + "." + def->name);
    if (refuse_set_attr)
        return -1;
    PropVal value = PropVal::From(*val);
    if (!DlgProp_TypeAccepts(def->type, value.Type()))
        return -1;  // the plug-in checks the type before it touches the object
    if (def->kind == PKIND_NATIVE) {
        switch (def->native) {
        case NATIVE_NAME: obj.SetName(value.Str().c_str()); break;
        case NATIVE_TEXT: obj.SetText(value.Str().c_str()); break;
        case NATIVE_VISIBLE:
            obj.flags =
                value.Num() ? obj.flags | DlgObject::F_VISIBLE : obj.flags & ~DlgObject::F_VISIBLE;
            break;
        case NATIVE_HATTACH:
        case NATIVE_VATTACH: {
            bool horizontal = def->native == NATIVE_HATTACH;
            // Negative, zero and positive become 1, 2 and 3. The vertical pair sits two bits
            // higher, so a vertical 0 sets 2 << 2 = 8.
            std::uint32_t bits = value.Num() < 0 ? 1 : value.Num() == 0 ? 2 : 3;
            // The old pair has to be cleared first, since 1 combined with 2 would read as 3.
            obj.flags &= ~(horizontal ? DlgObject::F_HATTACH : DlgObject::F_VATTACH);
            obj.flags |= horizontal ? bits : bits << 2;
            obj.CoordsToProps();
            break;
        }
        default: break;
        }
    }
    return DlgEdit_StoreValue(obj, *def, value, chdl) ? 0 : -1;
}

// ---- Views and document ----

void FakeView::OnDialogUpdate(const DlgViewUpdate &hint)
{
    // The code is kept even for a hint without rectangles. Rectangles are moved by the view's
    // origin, so updated holds view coordinates.
    hint_codes.push_back(hint.code);
    for (const DlgRect &rect : hint.rects)
        updated.push_back(rect.Offset(origin));
}

// Index 0 to 3 means x, y, width, height. A negative position is fine, a negative size is refused
// before anything changes.
bool FakeView::SetCoord(DlgObject &obj, int index, std::int32_t value)
{
    if (index >= 2 && value < 0)
        return false;
    DlgCoords coords = obj.GetRect();
    int *slots[] = {&coords.x, &coords.y, &coords.w, &coords.h};
    if (m_root.CanRecord()) {
        // Must be made before the slot is overwritten, because it takes the old value from there.
        new DlgUndoItem_COORD(m_root, obj, index, *slots[index], value);
        m_root.MarkModified();
    }
    *slots[index] = value;
    // Covers the SetRect call below, which then runs with this view's anchor and origin.
    DlgContextScope scope(*anchor, &origin);
    obj.SetRect(coords.x, coords.y, coords.w, coords.h);
    return true;
}

void FakeView::SetObjectRect(DlgObject &obj, int x, int y, int w, int h)
{
    DlgContextScope scope(*anchor, &origin);
    obj.SetRect(x, y, w, h);
}

void FakeView::ToggleVisible(DlgObject &obj)
{
    DlgContextScope scope(*anchor, &origin);
    // Invalidated on both sides of the flip: whichever way the flag goes, one of the two calls
    // runs while the object is visible.
    obj.Invalidate(nullptr);
    obj.flags ^= DlgObject::F_VISIBLE;
    obj.Invalidate(nullptr);
}

void FakeDocument::SetModifiedFlag(bool on)
{
    // While suppressed, the flag can be neither set nor cleared.
    if (!suppressed)
        modified = on;
}

FakeView &FakeDocument::AddView(DlgAnchor &anchor, DlgPoint origin)
{
    views.push_back(std::make_unique<FakeView>(m_root, anchor, origin));
    ++anchor.view_count;
    // Only the first view becomes the anchor's current one; later ones are just counted.
    if (!anchor.view)
        anchor.SetView(views.back().get());
    return *views.back();
}

// Prefers the anchor's current view, then another open view on the same anchor, which becomes the
// current one. A new view is made only on request; otherwise the result is null.
DlgView *FakeDocument::ShowAnchor(DlgAnchor &anchor, bool create)
{
    if (anchor.view)
        return anchor.view;
    for (auto &view : views) {
        if (view->anchor == &anchor) {
            anchor.SetView(view.get());
            return view.get();
        }
    }
    return create ? &AddView(anchor, {10, 20}) : nullptr;
}

DlgView *FakeDocument::OtherView(DlgAnchor &anchor, DlgView *except)
{
    for (auto &view : views) {
        if (view->anchor == &anchor && view.get() != except)
            return view.get();
    }
    return nullptr;
}

void FakeDocument::CloseViews(DlgAnchor &anchor)
{
    // The views are taken out of the list first and live until the end of this function. A search
    // for another view during ViewClosed therefore finds only those that remain, and the pointer
    // passed to it is still valid.
    std::vector<std::unique_ptr<FakeView>> closing;
    for (auto it = views.begin(); it != views.end();) {
        if ((*it)->anchor == &anchor) {
            closing.push_back(std::move(*it));
            it = views.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &view : closing) {
        anchor.ViewClosed(view.get());
        // Lowered after the call, so ViewClosed still sees the closing view in the count.
        --anchor.view_count;
    }
}

void FakeDocument::UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint)
{
    for (auto &view : views) {
        // The sender is skipped, and views on other dialogs don't hear of the change.
        if (view.get() != &sender && view->anchor == hint.anchor)
            view->OnDialogUpdate(hint);
    }
}

// ---- Model ----

Model::Model()
{
    root.flags |= DlgRoot::F_ATTACH;
}

Model::~Model()
{
    // The anchors don't own their views, so the pointers are cleared before the members go; no
    // anchor can then reach a view that was destroyed earlier.
    for (DlgAnchor *anchor = root.head; anchor; anchor = anchor->next)
        anchor->view = nullptr;
}

DlgAnchor &Model::NewDialog(const char *name, DlgRect rect)
{
    auto *anchor = new DlgAnchor(root);
    auto *obj = new DlgContainer(anchor, nullptr, DlgObject::LINK_LAST, name);
    obj->SetClassRec(&kDialogClass);
    obj->flags |= DlgObject::F_VISIBLE | DlgObject::F_REAL;
    // Assigned directly and without the coordinate flags, so the coordinates count as not given
    // until a test sets those flags.
    obj->rect = rect;
    return *anchor;
}

// The container choice also fixes the class, Dialog or Plain. The new object goes last among its
// siblings, so the order of calls is the order of the children.
DlgObject &Model::NewChild(DlgObject &parent, const char *name, DlgRect rect, bool container)
{
    DlgObject *obj = container
                         ? new DlgContainer(parent.anchor, &parent, DlgObject::LINK_LAST, name)
                         : new DlgObject(parent.anchor, &parent, DlgObject::LINK_LAST, name);
    obj->SetClassRec(container ? &kDialogClass : &kPlainClass);
    obj->flags |= DlgObject::F_VISIBLE | DlgObject::F_REAL;
    obj->rect = rect;
    return *obj;
}

// Goes straight to the store and past SetAttr: the entry changes, but no native's effect on the
// object happens and no call is recorded.
void Model::SetInt(DlgObject &obj, const char *prop, std::int32_t value)
{
    DlgEdit_StoreValue(obj, doc.plugin.Def(prop), PropVal::Int(value), -1);
}

void Model::SetString(DlgObject &obj, const char *prop, const char *value)
{
    DlgEdit_StoreValue(obj, doc.plugin.Def(prop), PropVal::String(value), -1);
}

}  // namespace dlgfake
