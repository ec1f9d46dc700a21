#include "dialog/DlgProp.h"

#include <cstring>
#include <strings.h>

PropVal PropVal::String(std::string text)
{
    PropVal value;
    value.m_type = VAL_STRING;
    value.m_text = std::move(text);
    return value;
}

PropVal PropVal::Int(std::int32_t number)
{
    PropVal value;
    value.m_type = VAL_INT;
    value.m_num = number;
    return value;
}

PropVal PropVal::From(const prop_val &value)
{
    if (value.type == VAL_STRING)
        return String(value.value.str ? value.value.str : "");
    if (value.type == VAL_INT)
        return Int(value.value.num);
    return {};
}

std::string PropVal::Text() const
{
    if (m_type == VAL_INT)
        return std::to_string(m_num);
    return m_text;
}

prop_val PropVal::C() const
{
    prop_val value{};
    value.type = m_type;
    if (m_type == VAL_STRING)
        value.value.str = const_cast<char *>(m_text.c_str());
    else
        value.value.num = m_num;
    return value;
}

bool PropVal::operator==(const PropVal &other) const
{
    if (m_type != other.m_type)
        return false;
    if (m_type == VAL_STRING)
        return m_text == other.m_text;
    return m_type != VAL_INT || m_num == other.m_num;
}

DlgPropDef::DlgPropDef(const prop_def &def)
    : m_def(def), m_name(def.name ? def.name : ""), m_category(def.category ? def.category : ""),
      m_section(def.section ? def.section : ""), m_defval(def.defval ? def.defval : ""),
      m_has_section(def.section != nullptr), m_has_defval(def.defval != nullptr)
{
    Point();
}

DlgPropDef &DlgPropDef::operator=(const DlgPropDef &other)
{
    if (this == &other)
        return *this;
    m_def = other.m_def;
    m_name = other.m_name;
    m_category = other.m_category;
    m_section = other.m_section;
    m_defval = other.m_defval;
    m_has_section = other.m_has_section;
    m_has_defval = other.m_has_defval;
    Point();
    return *this;
}

// The definition's text members point into this copy's own strings.
void DlgPropDef::Point()
{
    m_def.name = m_name.c_str();
    m_def.category = m_category.c_str();
    m_def.section = m_has_section ? m_section.c_str() : nullptr;
    m_def.defval = m_has_defval ? m_defval.c_str() : nullptr;
}

DlgProp::DlgProp(DlgPropList &list, const prop_def &def) : m_list(&list), m_def(def)
{
    list.Append(this);
}

DlgProp::~DlgProp()
{
    m_list->Unlink(this);
}

bool DlgProp_TypeAccepts(std::int32_t def_type, std::int32_t val_type)
{
    switch (def_type) {
    case PTYPE_ANY: return val_type == VAL_STRING || val_type == VAL_INT;
    case PTYPE_PATH:
    case PTYPE_IDENT:
    case PTYPE_STRING: return val_type == VAL_STRING;
    case PTYPE_INT: return val_type == VAL_INT;
    default: return true;
    }
}

bool DlgProp::SetValue(const PropVal &value, std::int32_t chdl)
{
    if (!DlgProp_TypeAccepts(m_def.Def().type, value.Type()))
        return false;
    m_val = value;
    m_chdl = chdl;
    flags &= ~DlgProp_DEFAULT;
    return true;
}

void DlgProp::MoveToEnd()
{
    m_list->Unlink(this);
    m_list->Append(this);
}

DlgPropList::~DlgPropList()
{
    DeleteAll();
}

void DlgPropList::DeleteAll()
{
    while (head)
        delete head;
}

void DlgPropList::Append(DlgProp *entry)
{
    entry->prev = tail;
    entry->next = nullptr;
    (tail ? tail->next : head) = entry;
    tail = entry;
}

void DlgPropList::Unlink(DlgProp *entry)
{
    (entry->prev ? entry->prev->next : head) = entry->next;
    (entry->next ? entry->next->prev : tail) = entry->prev;
    entry->prev = entry->next = nullptr;
}

bool DlgPropList::NameEquals(const char *a, const char *b) const
{
    return (flags & DlgPropList_CASE) ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

int DlgPropList::Count() const
{
    int count = 0;
    for (DlgProp *entry = head; entry; entry = entry->next)
        ++count;
    return count;
}

DlgProp *DlgPropList::Find(const char *name, std::int32_t index) const
{
    for (DlgProp *entry = head; entry; entry = entry->next) {
        if (entry->Def().Def().index == index && NameEquals(entry->Def().Name(), name))
            return entry;
    }
    return nullptr;
}

DlgProp *DlgPropList::FindNative(std::int32_t native) const
{
    for (DlgProp *entry = head; entry; entry = entry->next) {
        if (entry->Def().IsNative(native))
            return entry;
    }
    return nullptr;
}

DlgProp *DlgPropList::ArrayMemberFrom(DlgProp *entry, const char *name) const
{
    for (; entry; entry = entry->next) {
        const prop_def &def = entry->Def().Def();
        if ((def.flags & PDEF_ARRAY) && def.index >= 0 && NameEquals(def.name, name))
            return entry;
    }
    return nullptr;
}

DlgProp *DlgPropList::FirstArrayMember(const char *name) const
{
    return ArrayMemberFrom(head, name);
}

DlgProp *DlgPropList::NextArrayMember(const DlgProp *entry) const
{
    return ArrayMemberFrom(entry->next, entry->Def().Name());
}

void DlgPropList::CopyClassCoords(const DlgPropList &source)
{
    for (DlgProp *entry = source.head; entry; entry = entry->next) {
        const prop_def &def = entry->Def().Def();
        if (def.kind != PKIND_NATIVE || def.native < NATIVE_XLEFT || def.native > NATIVE_HEIGHT)
            continue;
        DlgProp *copy = NewEntry(def);
        if (def.flags & PDEF_LOOKUP)
            copy->m_def.SetFlags((def.flags & ~PDEF_LOOKUP) | PDEF_CLASSCOORD);
        copy->m_val = entry->Val();
        copy->m_chdl = entry->Chdl();
        copy->flags |= DlgProp_DEFAULT;
    }
}
