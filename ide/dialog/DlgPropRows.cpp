/*
 * Builds the tree of property rows for one dialog object and lets the rows read, change and reset
 * that object's values. Build takes definitions from the plug-in first, then from the object, its
 * templates and the class default, and AddDefinition turns them into plain rows, category members
 * or array groups. Property rows hold definitions rather than values: text comes from
 * DlgEdit_GetPropText and changes go to DlgEdit_SetProperty, both given the result of EngineDef.
 * Clear and Build destroy the previous rows, so no row pointer may be kept across them. The titles
 * of opened groups live outside the tree and survive a rebuild.
 */
#include "dialog/DlgPropRows.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dialog/DlgConst.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPropCommit.h"
#include "dialog/DlgRoot.h"

namespace {

// A plug-in's enumeration is outside input; it cannot keep the list growing for ever.
constexpr int kMaxDefinitions = 100000;

std::string Bracketed(std::int32_t number)
{
    return "[" + std::to_string(number) + "]";
}

// The name is cut at its first bracket and the count put in its place: "Tab[7]" with count 3
// becomes "Tab[3]", and with count 0 "Tab[]". AddArray finds an existing group by this title.
std::string ArrayTitle(const prop_def &def)
{
    std::string base = def.name ? def.name : "";
    // Without a bracket find gives npos, which erase would reject with an exception; min turns it
    // into the length, so nothing is erased.
    base.erase(std::min(base.find('['), base.size()));
    return base + (def.count < 1 ? "[]" : Bracketed(def.count));
}

// A plug-in's default text as an integer; what is not one reads as 0.
std::int32_t IntOf(const char *text)
{
    // strtol sets errno on overflow but does not clear it on success, so an old error would be
    // taken for one of this call.
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Where long has 64 bits, 3000000000 parses without an error and is caught by the range check
    // instead. Trailing text is ignored: "12px" gives 12, "px" gives 0.
    return errno || value < INT32_MIN || value > INT32_MAX ? 0 : std::int32_t(value);
}

// Depth first: a row is tested before its children, and its children before its next sibling. The
// result still belongs to the tree; null means no match.
template <typename Match>
DlgPropItem *FindFirst(const std::vector<std::unique_ptr<DlgPropItem>> &items, Match match)
{
    for (const auto &item : items) {
        if (match(*item))
            return item.get();
        if (item->IsContainer()) {
            auto &group = static_cast<const DlgPropContainer &>(*item);
            if (DlgPropItem *found = FindFirst(group.Children(), match))
                return found;
        }
    }
    return nullptr;
}

// Looks at one level only. The category flag must agree as well as the title, so that an array is
// not taken for a category of the same name.
DlgPropContainer *FindGroup(const std::vector<std::unique_ptr<DlgPropItem>> &items,
                            const std::string &title, bool category)
{
    for (const auto &item : items) {
        auto *group = dynamic_cast<DlgPropContainer *>(item.get());
        if (group && group->category == category && group->Title() == title)
            return group;
    }
    return nullptr;
}

}  // namespace

// ---- Items ----

DlgPropItem::DlgPropItem(const prop_def *def, std::int32_t index)
    : m_def(def ? std::make_unique<DlgPropDef>(*def) : nullptr), m_index(index)
{
}

// A coordinate counts as set when the object carries the flag paired with it in kDlgCoordProps;
// other properties with a definition always do.
bool DlgPropItem::IsSet(const DlgObject &obj) const
{
    if (!m_def)
        return false;
    for (const DlgCoordProp &coord : kDlgCoordProps) {
        if (m_def->IsNative(coord.native))
            return obj.Test(coord.flag);
    }
    return true;
}

// An element shows its bare index, such as "[4]", because the group above it already carries the
// array's name.
std::string DlgPropItem::Title() const
{
    if (m_index >= 0)
        return Bracketed(m_index);
    return m_def && m_def->Name() ? m_def->Name() : "";
}

// Needs a row with a definition; the "class" row and categories have none. An index of -1 leaves
// the definition's own index as it is.
prop_def DlgPropItem::EngineDef() const
{
    prop_def def = m_def->Def();
    if (m_index >= 0)
        def.index = m_index;
    return def;
}

// Top rows have a null parent although m_top owns them, so they are at depth 0; an element of an
// array inside a category is at depth 2.
int DlgPropItem::Depth() const
{
    int depth = 0;
    for (const DlgPropItem *up = parent; up; up = up->parent)
        ++depth;
    return depth;
}

std::string DlgPropItem::ValueText(DlgObject &obj, bool &inherited) const
{
    inherited = false;
    return DlgEdit_GetPropText(obj, EngineDef(), &inherited);
}

std::string DlgPropItem::EditText(DlgObject &obj) const
{
    // The flag also carries a request into the call: true here, false in ValueText.
    bool without_source = true;
    return DlgEdit_GetPropText(obj, EngineDef(), &without_source);
}

bool DlgPropItem::SetValueText(DlgDocument &doc, DlgObject &obj, const std::string &text,
                               std::int32_t chdl, DlgPropSink &sink)
{
    prop_def def = EngineDef();
    // Cleared in the local copy only; the row's own definition keeps the flag.
    def.flags &= ~PDEF_LOOKUP;
    // A constant's handle wins over the text, which is then not looked at. A handle without a
    // constant fails with no message to the sink.
    if (chdl >= 0) {
        const DlgConst *constant = obj.Root().consts.FindByHandle(chdl);
        const PropVal value = constant ? constant->Value() : PropVal();
        return constant && DlgEdit_SetProperty(doc, obj, def, &value, chdl);
    }
    const DlgPropParsed parsed = DlgProp_ParseText(def, text);
    // Refused text is reported and leaves the object untouched, so the caller only has to look at
    // the result.
    if (!parsed.error.empty()) {
        sink.Error(parsed.error);
        return false;
    }
    return DlgEdit_SetProperty(doc, obj, def, &parsed.value, -1);
}

// Tries the nearest template that holds the property, then the plug-in's default text, and last
// sets a null value. The new value is still stored through DlgEdit_SetProperty in the first two
// cases.
void DlgPropItem::RestoreDefault(DlgDocument &doc, DlgObject &obj)
{
    const prop_def def = EngineDef();
    // Without a value of its own the object already shows what it inherits, and nothing is
    // changed.
    if (!obj.props.Find(def.name, def.index))
        return;
    for (const DlgObject *tmpl = obj.Template(); tmpl; tmpl = tmpl->Template()) {
        if (const DlgProp *prop = tmpl->props.Find(def.name, def.index)) {
            const PropVal value = prop->Val();
            // The constant's handle goes along with the value, so a template value given by a
            // constant stays tied to it.
            DlgEdit_SetProperty(doc, obj, def, &value, prop->Chdl());
            return;
        }
    }
    if (const char *text = doc.Plugin().GetDefaultValue(hndl{&obj}, &def)) {
        const PropVal value =
            def.type == PTYPE_INT ? PropVal::Int(IntOf(text)) : PropVal::String(text);
        DlgEdit_SetProperty(doc, obj, def, &value, -1);
        return;
    }
    DlgEdit_SetProperty(doc, obj, def, nullptr, -1);
}

// ---- Containers ----

DlgPropContainer::DlgPropContainer(const prop_def *def, std::string title)
    : DlgPropItem(def, -1), m_title(std::move(title))
{
}

std::string DlgPropContainer::ValueText(DlgObject &, bool &marked) const
{
    marked = inherited;
    return value;
}

// A group has no value of its own.
bool DlgPropContainer::SetValueText(DlgDocument &, DlgObject &, const std::string &, std::int32_t,
                                    DlgPropSink &)
{
    return false;
}

DlgPropItem &DlgPropContainer::Append(std::unique_ptr<DlgPropItem> child)
{
    return Insert(m_children.size(), std::move(child));
}

// Takes ownership. The returned reference stays valid when later inserts move the vector's
// pointers, since the rows themselves are allocated one by one.
DlgPropItem &DlgPropContainer::Insert(std::size_t at, std::unique_ptr<DlgPropItem> child)
{
    // Rows put into m_top get this pointer too; PlaceTop and Category reset it to null afterwards.
    child->parent = this;
    return **m_children.insert(m_children.begin() + std::ptrdiff_t(at), std::move(child));
}

bool DlgPropContainer::IsOpenArray() const
{
    return m_def && (m_def->Def().flags & PDEF_ARRAY) && m_def->Def().count < 1;
}

bool DlgPropContainer::HasElement(std::int32_t index) const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [index](const auto &child) { return child->Index() == index; });
}

// Goes before the first larger index: 3 added to 1, 2, 5 lands before 5. Duplicates are not
// refused here; AddStoredElements asks HasElement first. ProposeIndex depends on this order.
DlgPropItem &DlgPropContainer::AddElement(std::int32_t index)
{
    auto at = std::find_if(m_children.begin(), m_children.end(),
                           [index](const auto &child) { return child->Index() > index; });
    const prop_def def = m_def->Def();
    return Insert(std::size_t(at - m_children.begin()), std::make_unique<DlgPropItem>(&def, index));
}

// ---- Rows ----

std::unique_ptr<DlgPropContainer> DlgPropRows::NewTop()
{
    return std::make_unique<DlgPropContainer>(nullptr, "");
}

// m_lowest and the opened titles are left alone; Build sets the former anew.
void DlgPropRows::Clear()
{
    m_top = NewTop();
    m_doc = nullptr;
    m_obj = nullptr;
}

void DlgPropRows::Build(DlgDocument &doc, DlgObject &obj)
{
    Clear();
    m_doc = &doc;
    m_obj = &obj;
    // Must be known before the first definition is added, because fixed arrays number their
    // elements from it.
    m_lowest = std::int32_t(obj.Root().load_word);
    auto type = std::make_unique<DlgPropContainer>(nullptr, "class");
    type->value = (obj.Template() ? obj.Template()->GetPath() + " : " : "") + obj.ClassName();
    // Placed while the tree is empty, which makes it the first row; later rows without category
    // are inserted behind it.
    PlaceTop(std::move(type));
    DlgPluginOps &plugin = doc.Plugin();
    prop_def def{};
    int state = plugin.FirstPropDef(obj.ClassName(), &def);
    // A state of 0 ends the enumeration; any other is handed back to fetch the next definition.
    for (int seen = 0; state && seen < kMaxDefinitions; ++seen) {
        AddDefinition(def, nullptr);
        state = plugin.NextPropDef(obj.ClassName(), state, &def);
    }
    // The order decides the label of a categorised array: the first definition creates the group
    // with its source, and later ones find it. The object's own come before its templates', and
    // those before the class default's.
    AddOwnDefinitions(obj, nullptr);
    for (const DlgObject *tmpl = obj.Template(); tmpl; tmpl = tmpl->Template())
        AddOwnDefinitions(*tmpl, ("(" + tmpl->name + ")").c_str());
    // The object holding a class's defaults is looked up under the class name with a tilde in
    // front, "~Button" for Button.
    const std::string class_default = std::string("~") + obj.ClassName();
    if (const DlgObject *dflt = obj.Root().FindObject(class_default.c_str()))
        AddOwnDefinitions(*dflt, "(default)");
    // Has to come last, since a group without children is not expanded.
    RestoreExpansion(*m_top);
}

// Only properties flagged PDEF_LOOKUP add rows here. The source ends up as the shown value of an
// array group; plain rows ignore it.
void DlgPropRows::AddOwnDefinitions(const DlgObject &owner, const char *source)
{
    for (const DlgProp *prop = owner.props.head; prop; prop = prop->next) {
        if (prop->Def().Def().flags & PDEF_LOOKUP)
            AddDefinition(prop->Def().Def(),
                          (prop->flags & DlgProp_DEFAULT) ? "(default)" : source);
    }
}

void DlgPropRows::AddDefinition(const prop_def &def, const char *source)
{
    if (!def.name)
        return;
    DlgPropContainer *category = def.category && *def.category ? &Category(def) : nullptr;
    if (def.flags & PDEF_ARRAY) {
        AddArray(category, def, source);
        return;
    }
    auto item = std::make_unique<DlgPropItem>(&def, -1);
    if (!category) {
        PlaceTop(std::move(item));
        return;
    }
    // Inside a category the first definition of a name wins. Containers are left out of the
    // comparison, so an array does not hide a plain property of the same title.
    const bool present = std::any_of(
        category->Children().begin(), category->Children().end(),
        [&](const auto &child) { return !child->IsContainer() && child->Title() == def.name; });
    if (!present)
        category->Append(std::move(item));
}

DlgPropContainer &DlgPropRows::Category(const prop_def &def)
{
    if (DlgPropContainer *found = FindGroup(Top(), def.category, true))
        return *found;
    auto group = std::make_unique<DlgPropContainer>(nullptr, def.category);
    group->category = true;
    auto &added = static_cast<DlgPropContainer &>(m_top->Append(std::move(group)));
    // Append made m_top the parent; null marks the group as a top row for Depth.
    added.parent = nullptr;
    return added;
}

// Rows without category go before the first category.
void DlgPropRows::PlaceTop(std::unique_ptr<DlgPropItem> item)
{
    const auto &top = Top();
    // With no category yet this is the end of the list, so the row is appended.
    auto first_category = std::find_if(top.begin(), top.end(), [](const auto &row) {
        auto *group = dynamic_cast<const DlgPropContainer *>(row.get());
        return group && group->category;
    });
    m_top->Insert(std::size_t(first_category - top.begin()), std::move(item)).parent = nullptr;
}

void DlgPropRows::AddArray(DlgPropContainer *category, const prop_def &def, const char *source)
{
    const std::string title = ArrayTitle(def);
    DlgPropContainer *array = category ? FindGroup(category->Children(), title, false) : nullptr;
    const bool existed = array != nullptr;
    if (!existed) {
        prop_def copy = def;
        std::string base = title.substr(0, title.find('['));
        copy.name = base.c_str();
        // The group's definition stands for the whole array; its elements bring their own index
        // through EngineDef.
        copy.index = -1;
        auto group = std::make_unique<DlgPropContainer>(&copy, title);
        if (source) {
            group->value = source;
            group->inherited = true;
        }
        array = group.get();
        if (category)
            category->Append(std::move(group));
        else
            PlaceTop(std::move(group));
    }
    // An open array has as many elements as are stored, so a group found again is searched for
    // further ones too.
    if (def.count < 1) {
        AddStoredElements(*array);
        return;
    }
    // With a lowest index of 1 and a count of 3 the elements are 1, 2 and 3. A group that existed
    // already has them.
    for (std::int32_t i = 0; !existed && i < def.count; ++i)
        array->AddElement(m_lowest + i);
}

// Templates are walked as well, so inherited elements get rows. An index stored in both the object
// and a template appears once. Needs m_obj, which Build sets before adding definitions.
void DlgPropRows::AddStoredElements(DlgPropContainer &array)
{
    const char *name = array.Def()->Name();
    for (const DlgObject *owner = m_obj; owner; owner = owner->Template()) {
        for (const DlgProp *prop = owner->props.FirstArrayMember(name); prop;
             prop = owner->props.NextArrayMember(prop)) {
            const std::int32_t index = prop->Def().Def().index;
            if (!array.HasElement(index))
                array.AddElement(index);
        }
    }
}

void DlgPropRows::RestoreExpansion(DlgPropContainer &group)
{
    for (const auto &child : group.Children()) {
        if (!child->IsContainer())
            continue;
        auto &sub = static_cast<DlgPropContainer &>(*child);
        // Groups are recognised by title alone, so two with the same title open together.
        sub.expanded = !sub.Children().empty() && std::find(m_expanded.begin(), m_expanded.end(),
                                                            sub.Title()) != m_expanded.end();
        RestoreExpansion(sub);
    }
}

void DlgPropRows::SetExpanded(DlgPropContainer &group, bool expanded)
{
    group.expanded = expanded && !group.Children().empty();
    // Erasing before adding keeps a title in the list at most once, and also forgets it when the
    // group is closed or empty.
    std::erase(m_expanded, group.Title());
    if (group.expanded)
        m_expanded.push_back(group.Title());
}

// One past the last element: 1, 2, 5 gives 6, not the gap at 3. This works because AddElement
// keeps the last index the highest.
std::int32_t DlgPropRows::ProposeIndex(const DlgPropContainer &array) const
{
    const auto &elements = array.Children();
    return elements.empty() ? m_lowest : elements.back()->Index() + 1;
}

std::string DlgPropRows::CheckIndex(const DlgPropContainer &array, std::int32_t index) const
{
    if (index < m_lowest)
        return "Array index " + std::to_string(index) + " out of range, must be at least " +
               std::to_string(m_lowest);
    if (array.HasElement(index))
        return "Array index " + std::to_string(index) + " does already exist";
    return "";
}

DlgPropItem *DlgPropRows::FindNative(std::int32_t native) const
{
    return FindFirst(Top(), [native](const DlgPropItem &item) {
        return item.Def() && item.Def()->IsNative(native);
    });
}

DlgPropItem *DlgPropRows::FindDef(const prop_def &def) const
{
    return FindFirst(Top(), [&def](const DlgPropItem &item) {
        // An array group shares its name with its elements and has index -1, so it could match a
        // plain query; containers are therefore passed over.
        if (!item.Def() || item.IsContainer() || !def.name)
            return false;
        const prop_def own = item.EngineDef();
        return own.index == def.index && std::strcmp(own.name, def.name) == 0;
    });
}
