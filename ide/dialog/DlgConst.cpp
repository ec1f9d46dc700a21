/*
 * Keeps symbolic constants in a doubly linked list of groups, each owning a doubly linked list of
 * constants, so that destroying the table frees everything. Define replaces a constant with a new
 * object under the old handle, which is why properties hold handles and not pointers. The searches
 * by name, handle and text share one linear walk in list order, where the first match wins and
 * group 0 stands for all groups.
 */
#include "dialog/DlgConst.h"

#include <cstring>
#include <strings.h>

namespace {

std::int32_t g_next_handle = 0;  // handles are never reused within a run

// The types must agree first: the string "5" and the number 5 differ. Strings are compared without
// regard to case, whatever the table's flags say.
bool SameValue(const DlgConst &constant, const PropVal &value)
{
    PropVal old = constant.Value();
    if (old.Type() != value.Type())
        return false;
    if (value.Type() == VAL_STRING)
        return strcasecmp(old.Str().c_str(), value.Str().c_str()) == 0;
    return old.Num() == value.Num();
}

}  // namespace

DlgConst::DlgConst(std::int32_t handle, std::string name, std::string text)
    : handle(handle), name(std::move(name)), m_text(std::move(text))
{
}

DlgConst::~DlgConst() = default;

DlgConstGroup::~DlgConstGroup()
{
    while (head) {
        DlgConst *constant = head;
        // Removing moves head on to the next constant, which ends the loop.
        Remove(constant);
        delete constant;
    }
}

// Takes ownership. The constant must not be linked in another group, since its old links are
// overwritten.
void DlgConstGroup::Append(DlgConst *constant)
{
    constant->group = this;
    constant->prev = tail;
    constant->next = nullptr;
    (tail ? tail->next : head) = constant;
    tail = constant;
}

// Only unlinks; the caller now owns the constant and deletes it or appends it elsewhere.
void DlgConstGroup::Remove(DlgConst *constant)
{
    (constant->prev ? constant->prev->next : head) = constant->next;
    (constant->next ? constant->next->prev : tail) = constant->prev;
    constant->prev = constant->next = nullptr;
}

DlgConstTable::~DlgConstTable()
{
    while (head) {
        DlgConstGroup *group = head;
        // Read before the delete, which takes the link with it.
        head = group->next;
        delete group;
    }
}

DlgConstGroup *DlgConstTable::Group(std::int32_t id) const
{
    for (DlgConstGroup *group = head; group; group = group->next) {
        if (group->id == id)
            return group;
    }
    return nullptr;
}

DlgConstGroup *DlgConstTable::GetOrCreateGroup(std::int32_t id)
{
    if (DlgConstGroup *group = Group(id))
        return group;
    auto *group = new DlgConstGroup(*this, id);
    group->prev = tail;
    (tail ? tail->next : head) = group;
    tail = group;
    return group;
}

DlgConst *DlgConstTable::Define(DlgConstGroup &group, const char *name, const PropVal &value,
                                std::int32_t requested, DlgConst *existing)
{
    // Refused before the existing constant is touched, so a bad value does no harm to it.
    if (value.Type() != VAL_STRING && value.Type() != VAL_INT)
        return nullptr;
    std::int32_t handle = -1;
    if (existing) {
        if (!(flags & DlgConstTable_REDEFINE))
            return nullptr;
        // Counts only together with DlgConstTable_REDEFINE; without that flag the definition was
        // refused above.
        if (flags & DlgConstTable_FIRST_WINS)
            return existing;
        // An unchanged definition keeps the object, so pointers to it stay valid.
        if (requested == existing->requested && SameValue(*existing, value))
            return existing;
        // Saved before the delete. A constant with handle 7 comes back as a new object with handle
        // 7, but at the end of the given group, which may be another one than before.
        handle = existing->handle;
        existing->group->Remove(existing);
        delete existing;
    }
    if (handle < 0)
        handle = g_next_handle++;
    DlgConst *constant =
        value.Type() == VAL_STRING
            ? static_cast<DlgConst *>(new DlgConstString(handle, name, value.Str()))
            : new DlgConstInt(handle, name, value.Num());
    if (requested >= 0)
        constant->requested = requested;
    group.Append(constant);
    return constant;
}

bool DlgConstTable::NameEquals(const std::string &a, const char *b) const
{
    return (flags & DlgConstTable_CASE) ? a == b : strcasecmp(a.c_str(), b) == 0;
}

template <typename Match>
DlgConst *DlgConstTable::FindFirst(std::int32_t group_id, Match match) const
{
    for (DlgConstGroup *group = head; group; group = group->next) {
        if (group_id != 0 && group->id != group_id)
            continue;
        for (DlgConst *constant = group->head; constant; constant = constant->next) {
            if (match(*constant))
                return constant;
        }
    }
    return nullptr;
}

DlgConst *DlgConstTable::FindByName(std::int32_t group_id, const char *name) const
{
    return FindFirst(group_id, [&](const DlgConst &c) { return NameEquals(c.name, name); });
}

DlgConst *DlgConstTable::FindByHandle(std::int32_t handle) const
{
    return FindFirst(0, [&](const DlgConst &c) { return c.handle == handle; });
}

DlgConst *DlgConstTable::FindByText(std::int32_t group_id, const char *text) const
{
    // Case counts here even in a table that ignores it for names.
    return FindFirst(group_id, [&](const DlgConst &c) { return c.Equals(text); });
}

std::int32_t DlgConstTable::HandleForValue(std::int32_t group_id, const PropVal &value) const
{
    // Group 0 must be stopped here, or the search would run through all groups.
    if (group_id <= 0 || value.IsNone())
        return -1;
    DlgConst *constant = FindByText(group_id, value.Text().c_str());
    return constant ? constant->handle : -1;
}

void DlgConstTable::Purge()
{
    for (DlgConstGroup *group = head; group; group = group->next) {
        for (DlgConst *constant = group->head; constant;) {
            // Saved first, since the constant may be deleted. A group that ends up empty stays in
            // the table.
            DlgConst *next = constant->next;
            if (constant->flags & DlgConst_TEMPORARY) {
                group->Remove(constant);
                delete constant;
            }
            constant = next;
        }
    }
}
