// Property values of dialog objects: a typed value, the editor's own copy of a plug-in's
// property definition, and the list of values each object keeps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "ks_plugin.h"

class DlgObject;

// A prop_val that owns its text. C() lends the plug-in a prop_val that stays valid while
// this value lives unchanged.
class PropVal {
public:
    PropVal() = default;
    static PropVal String(std::string text);
    static PropVal Int(std::int32_t number);
    static PropVal From(const prop_val &value);  // unknown types become none

    std::int32_t Type() const { return m_type; }
    bool IsNone() const { return m_type == VAL_NONE; }
    const std::string &Str() const { return m_text; }
    std::int32_t Num() const { return m_num; }
    std::string Text() const;  // a string as it is, an integer in decimal
    prop_val C() const;
    void Clear() { *this = PropVal(); }
    bool operator==(const PropVal &other) const;

private:
    std::int32_t m_type = VAL_NONE;
    std::int32_t m_num = 0;
    std::string m_text;
};

// The editor's copy of a prop_def: the plug-in overwrites its texts with its next parse.
class DlgPropDef {
public:
    DlgPropDef() = default;
    explicit DlgPropDef(const prop_def &def);
    DlgPropDef(const DlgPropDef &other) : DlgPropDef(other.Def()) {}
    DlgPropDef &operator=(const DlgPropDef &other);

    const prop_def &Def() const { return m_def; }
    const char *Name() const { return m_def.name; }
    bool IsNative(std::int32_t native) const
    {
        return m_def.kind == PKIND_NATIVE && m_def.native == native;
    }
    void SetFlags(std::int32_t flags) { m_def.flags = flags; }
    // Whether this copy says what the plug-in's definition says now.
    bool Matches(const prop_def &def) const;

private:
    void Point();

    prop_def m_def{};
    // Name, category, section and default, each ended by a NUL: one string, most often
    // short enough to need no allocation of its own.
    std::string m_texts;
    bool m_has_section = false;
    bool m_has_defval = false;
};

// Entries share their definitions; a changed definition is a new one.
using DlgSharedDef = std::shared_ptr<const DlgPropDef>;

// A plug-in hands the same few definitions for object after object: the copies made lately,
// found again by the plug-in's name pointer and index and checked against its texts, so
// that the entries of many objects share one copy.
class DlgPropDefCache {
public:
    DlgSharedDef Share(const prop_def &def);
    void Clear();

private:
    std::array<DlgSharedDef, 64> m_slots;
};

enum : std::uint32_t {
    DlgProp_DEFAULT = 0x01,  // copied from the class default; not saved
};

class DlgPropList;

// An entry lives in a slot of its list (DlgPropList::NewEntry); deleting it gives the slot back.
class DlgProp {
public:
    ~DlgProp();
    DlgProp(const DlgProp &) = delete;
    DlgProp &operator=(const DlgProp &) = delete;
    static void operator delete(DlgProp *prop, std::destroying_delete_t);

    // Stores the value when its type suits the definition; false leaves everything as it was.
    bool SetValue(PropVal value, std::int32_t chdl);
    void MoveToEnd();

    const DlgPropDef &Def() const { return *m_def; }
    const DlgSharedDef &SharedDef() const { return m_def; }
    const PropVal &Val() const { return m_val; }
    std::int32_t Chdl() const { return m_chdl; }
    DlgPropList &List() const { return *m_list; }

    DlgProp *prev = nullptr;
    DlgProp *next = nullptr;
    std::int32_t line = 0;    // source line of the assignment, 0 none
    std::uint32_t flags = 0;  // DlgProp_*

private:
    friend class DlgPropList;
    DlgProp(DlgPropList &list, DlgSharedDef def);

    DlgPropList *m_list;
    DlgSharedDef m_def;
    PropVal m_val;
    std::int32_t m_chdl = -1;
};

enum : std::uint32_t {
    DlgPropList_CASE = 0x01,  // names compared with regard to case
};

bool DlgProp_TypeAccepts(std::int32_t def_type, std::int32_t val_type);

class DlgPropList {
public:
    explicit DlgPropList(DlgObject *owner);
    ~DlgPropList();
    DlgPropList(const DlgPropList &) = delete;
    DlgPropList &operator=(const DlgPropList &) = delete;

    DlgProp *NewEntry(const prop_def &def);
    DlgProp *NewEntry(DlgSharedDef def);
    DlgProp *Find(const char *name, std::int32_t index) const;
    DlgProp *FindNative(std::int32_t native) const;
    DlgProp *FirstArrayMember(const char *name) const;
    DlgProp *NextArrayMember(const DlgProp *entry) const;
    void CopyClassCoords(const DlgPropList &source);
    void DeleteAll();
    bool NameEquals(const char *a, const char *b) const;
    int Count() const;

    DlgObject *Owner() const { return m_owner; }
    DlgProp *head = nullptr;
    DlgProp *tail = nullptr;
    std::uint32_t flags = 0;  // DlgPropList_*

private:
    friend class DlgProp;
    // Entries live in slots the list owns: an object's first few properties in the list
    // itself, so that they cost no allocation, more in blocks of slots, each one allocation
    // twice the size of the last; the blocks go with the list.
    struct alignas(DlgProp) Slot {
        unsigned char bytes[sizeof(DlgProp)];
    };
    struct SlotBlock;
    static constexpr std::size_t kInlineSlots = 3;

    void *TakeSlot();
    void GiveSlot(void *slot);
    void AddFreeSlots(Slot *slots, std::size_t count);
    void Append(DlgProp *entry);
    void Unlink(DlgProp *entry);
    DlgProp *ArrayMemberFrom(DlgProp *entry, const char *name) const;

    DlgObject *m_owner;
    SlotBlock *m_blocks = nullptr;  // the newest first
    void *m_free_slots = nullptr;   // each free slot holds the next one's address
    Slot m_inline[kInlineSlots];
};
