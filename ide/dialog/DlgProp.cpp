/*
 * Keeps typed property values in linked lists whose entries sit in slots owned by the list.
 * NewEntry takes a free slot and constructs the entry there, which links itself at the tail;
 * delete unlinks it and gives the slot back, so an entry must not outlive its list. Definitions
 * are copied out of the plug-in's memory and shared by reference count, either directly or through
 * the cache. SetValue checks a value's type against that definition before storing it.
 */
#include "dialog/DlgProp.h"

#include <cstring>
#include <iterator>
#include <strings.h>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a compiler without __has_feature could not parse its use, even behind
// a defined() check in the same condition.
#define KEST_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KEST_ASAN 1
#endif
#ifdef KEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A copy makes an absent name or category empty, and keeps an absent section or default.
bool SameText(const char *copy, const char *given)
{
    return std::strcmp(copy, given ? given : "") == 0;
}

bool SameOptionalText(const char *copy, const char *given)
{
    // Two absent texts are equal, but an absent one differs from an empty one: with one pointer
    // null, the pointer comparison is false.
    return copy && given ? std::strcmp(copy, given) == 0 : copy == given;
}

// Most names that differ do so in their first letter, which ASCII settles without the
// library's compare; bits 0x20 apart are the two cases of a letter (or left to strcasecmp).
bool FirstLettersDiffer(char a, char b)
{
    const auto ua = static_cast<unsigned char>(a);
    const auto ub = static_cast<unsigned char>(b);
    // 'A' and 'a' both become 0x61 and go on to the full compare, while 'A' and 'B' give 0x61 and
    // 0x62 and are settled here.
    return ua < 0x80 && ub < 0x80 && (ua | 0x20) != (ub | 0x20);
}

// The plug-in's definitions live as long as its configuration: where its name text lies
// tells them apart, the index the members of an array.
std::size_t CacheSlot(const prop_def &def, std::size_t slots)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(def.name) ^
                      (static_cast<std::uintptr_t>(def.index) * 0x9e3779b97f4a7c15ULL);
    return (bits ^ (bits >> 5) ^ (bits >> 11)) % slots;
}

// A free slot stays poisoned for the address sanitizer, as freed memory would be.
void Poison([[maybe_unused]] void *slot)
{
#ifdef KEST_ASAN
    ASAN_POISON_MEMORY_REGION(slot, sizeof(DlgProp));
#endif
}

void Unpoison([[maybe_unused]] void *from, [[maybe_unused]] std::size_t bytes = sizeof(DlgProp))
{
#ifdef KEST_ASAN
    ASAN_UNPOISON_MEMORY_REGION(from, bytes);
#endif
}

}  // namespace

// A block of slots: the slots follow the head in the same allocation.
struct DlgPropList::SlotBlock {
    SlotBlock *next;
    std::size_t size;

    static SlotBlock *Make(std::size_t size, SlotBlock *next)
    {
        // Slots() starts right behind the head, so the head's size must be a multiple of the slot
        // alignment or every slot would be misaligned.
        static_assert(sizeof(SlotBlock) % alignof(Slot) == 0, "the slots follow the head");
        void *memory = ::operator new(sizeof(SlotBlock) + size * sizeof(Slot));
        return new (memory) SlotBlock{next, size};
    }
    Slot *Slots() { return reinterpret_cast<Slot *>(this + 1); }
};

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
    // A null string becomes an empty one, since std::string cannot be built from a null pointer.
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
    // The pointer is borrowed from m_text, so assigning to or destroying this value ends its
    // validity. The const_cast only suits the C structure's field type.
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
    // Two values without a type are equal whatever their number field holds.
    return m_type != VAL_INT || m_num == other.m_num;
}

DlgPropDef::DlgPropDef(const prop_def &def)
    : m_def(def), m_has_section(def.section != nullptr), m_has_defval(def.defval != nullptr)
{
    // Point() reads the texts back in this same order, so the two must change together. Name "x"
    // and section "S" with the others absent take 2 + 1 + 2 + 1 = 6 bytes, putting the texts at
    // offsets 0, 2, 3 and 5.
    const char *const texts[] = {def.name, def.category, def.section, def.defval};
    std::size_t lengths[std::size(texts)] = {};
    std::size_t total = 0;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        lengths[i] = texts[i] ? std::strlen(texts[i]) : 0;
        total += lengths[i] + 1;
    }
    m_texts.resize(total);
    char *at = m_texts.data();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // An absent text has length 0 and is skipped, because memcpy must not be given a null
        // source.
        if (lengths[i])
            std::memcpy(at, texts[i], lengths[i]);
        at[lengths[i]] = '\0';
        at += lengths[i] + 1;
    }
    Point();
}

DlgPropDef &DlgPropDef::operator=(const DlgPropDef &other)
{
    if (this == &other)
        return *this;
    // This brings over pointers into the other object's string; Point() must follow to aim them at
    // this one's.
    m_def = other.m_def;
    m_texts = other.m_texts;
    m_has_section = other.m_has_section;
    m_has_defval = other.m_has_defval;
    Point();
    return *this;
}

bool DlgPropDef::Matches(const prop_def &def) const
{
    const prop_def &own = m_def;
    return own.kind == def.kind && own.type == def.type && own.flags == def.flags &&
           own.id == def.id && own.native == def.native && own.count == def.count &&
           own.index == def.index && SameText(own.name, def.name) &&
           SameText(own.category, def.category) && SameOptionalText(own.section, def.section) &&
           SameOptionalText(own.defval, def.defval);
}

DlgSharedDef DlgPropDefCache::Share(const prop_def &def)
{
    DlgSharedDef &slot = m_slots[CacheSlot(def, m_slots.size())];
    // A clash or a changed text simply replaces the slot's copy. Entries that hold the old
    // definition keep it alive through their own shared pointers.
    if (!slot || !slot->Matches(def))
        slot = std::make_shared<const DlgPropDef>(def);
    return slot;
}

void DlgPropDefCache::Clear()
{
    m_slots = {};
}

// The definition's text members point into this copy's own string.
void DlgPropDef::Point()
{
    const char *at = m_texts.c_str();
    const auto take = [&at] {
        const char *text = at;
        at += std::strlen(at) + 1;
        return text;
    };
    m_def.name = take();
    m_def.category = take();
    const char *section = take();
    const char *defval = take();
    // The flags restore the null that the packed string cannot show, where an absent text and an
    // empty one are both a lone NUL.
    m_def.section = m_has_section ? section : nullptr;
    m_def.defval = m_has_defval ? defval : nullptr;
}

DlgProp::DlgProp(DlgPropList &list, DlgSharedDef def) : m_list(&list), m_def(std::move(def))
{
    list.Append(this);
}

DlgProp::~DlgProp()
{
    m_list->Unlink(this);
}

void DlgProp::operator delete(DlgProp *prop, std::destroying_delete_t)
{
    if (!prop)
        return;
    // The list is fetched first, because m_list may not be read once the destructor has run. The
    // memory belongs to a slot, so it returns to the list and not to the heap.
    DlgPropList &list = *prop->m_list;
    prop->~DlgProp();
    list.GiveSlot(prop);
}

bool DlgProp_TypeAccepts(std::int32_t def_type, std::int32_t val_type)
{
    switch (def_type) {
    // PTYPE_ANY still refuses a value without a type, whereas a definition type not listed here
    // accepts everything.
    case PTYPE_ANY: return val_type == VAL_STRING || val_type == VAL_INT;
    case PTYPE_PATH:
    case PTYPE_IDENT:
    case PTYPE_STRING: return val_type == VAL_STRING;
    case PTYPE_INT: return val_type == VAL_INT;
    default: return true;
    }
}

bool DlgProp::SetValue(PropVal value, std::int32_t chdl)
{
    if (!DlgProp_TypeAccepts(m_def->Def().type, value.Type()))
        return false;
    m_val = std::move(value);
    m_chdl = chdl;
    // A value set explicitly no longer counts as a class default copy, so it becomes one to save.
    flags &= ~DlgProp_DEFAULT;
    return true;
}

void DlgProp::MoveToEnd()
{
    // Only the links change: the entry keeps its slot and address, so pointers to it stay valid.
    m_list->Unlink(this);
    m_list->Append(this);
}

DlgPropList::DlgPropList(DlgObject *owner) : m_owner(owner)
{
    AddFreeSlots(m_inline, kInlineSlots);
}

DlgPropList::~DlgPropList()
{
    // Entries go first, while their slots and the list head still exist; their destructors release
    // the texts and definitions.
    DeleteAll();
    // Unpoisoned before the memory goes back to the heap or the stack, which poison in their
    // own way.
    Unpoison(m_inline, sizeof m_inline);
    while (SlotBlock *block = m_blocks) {
        m_blocks = block->next;
        Unpoison(block->Slots(), block->size * sizeof(Slot));
        ::operator delete(block);
    }
}

DlgProp *DlgPropList::NewEntry(const prop_def &def)
{
    return NewEntry(std::make_shared<const DlgPropDef>(def));
}

DlgProp *DlgPropList::NewEntry(DlgSharedDef def)
{
    return new (TakeSlot()) DlgProp(*this, std::move(def));
}

// A free slot, or the slots of a new block twice the size of the last (or of the list's own).
void *DlgPropList::TakeSlot()
{
    if (!m_free_slots) {
        // With three inline slots, the blocks hold 6, 12, 24 and so on. Existing blocks never
        // move, so entries keep their addresses as the list grows.
        m_blocks = SlotBlock::Make((m_blocks ? m_blocks->size : kInlineSlots) * 2, m_blocks);
        AddFreeSlots(m_blocks->Slots(), m_blocks->size);
    }
    void *slot = m_free_slots;
    // Must come before the next line, which reads the link stored inside the slot.
    Unpoison(slot);
    m_free_slots = *static_cast<void **>(slot);
    return slot;
}

// The first of the slots is taken first.
void DlgPropList::AddFreeSlots(Slot *slots, std::size_t count)
{
    // GiveSlot pushes onto the front of the free list, so going backwards leaves slot 0 on top.
    for (std::size_t i = count; i-- > 0;)
        GiveSlot(&slots[i]);
}

void DlgPropList::GiveSlot(void *slot)
{
    *static_cast<void **>(slot) = m_free_slots;
    // Only after the link has been written, as the slot may not be touched from here on.
    Poison(slot);
    m_free_slots = slot;
}

void DlgPropList::DeleteAll()
{
    // Each delete unlinks the entry and so advances head, which ends the loop. The slots become
    // free again, but the blocks stay until the list itself goes.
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
    // This also clears next, so a loop that deletes or moves entries must read next beforehand.
    entry->prev = entry->next = nullptr;
}

bool DlgPropList::NameEquals(const char *a, const char *b) const
{
    if (flags & DlgPropList_CASE)
        return std::strcmp(a, b) == 0;
    // Both names must be non-null, as their first characters are read at once.
    return !FirstLettersDiffer(a[0], b[0]) && strcasecmp(a, b) == 0;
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
        // The search includes the entry it starts from, hence NextArrayMember passes the following
        // one. Members come in list order, not by index, and those with a negative index are
        // passed over.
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
        // The range test relies on the native coordinate constants being numbered consecutively
        // from NATIVE_XLEFT to NATIVE_HEIGHT.
        if (def.kind != PKIND_NATIVE || def.native < NATIVE_XLEFT || def.native > NATIVE_HEIGHT)
            continue;
        DlgSharedDef copy_def = entry->SharedDef();
        if (def.flags & PDEF_LOOKUP) {
            // The shared definition is const and used by other entries, so the flags are changed
            // on a fresh copy. Definitions without PDEF_LOOKUP are shared as they are.
            auto changed = std::make_shared<DlgPropDef>(def);
            changed->SetFlags((def.flags & ~PDEF_LOOKUP) | PDEF_CLASSCOORD);
            copy_def = std::move(changed);
        }
        DlgProp *copy = NewEntry(std::move(copy_def));
        // Written directly, since SetValue would clear the default flag. The source must be
        // another list: copies appended to the one being walked would be walked in turn.
        copy->m_val = entry->Val();
        copy->m_chdl = entry->Chdl();
        copy->flags |= DlgProp_DEFAULT;
    }
}
