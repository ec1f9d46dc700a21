// Symbolic constants of a dialog file, in groups. Properties refer to a constant by its
// handle (chdl), which a redefinition keeps, so that they see the new value.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/DlgProp.h"

enum : std::uint32_t {
    DlgConstTable_CASE = 0x01,        // names compared with regard to case
    DlgConstTable_REDEFINE = 0x02,    // a constant may be defined again
    DlgConstTable_FIRST_WINS = 0x04,  // a redefinition keeps the first definition
};

enum : std::uint32_t {
    DlgConst_TEMPORARY = 0x01,  // discarded by the purge
};

class DlgConstGroup;

class DlgConst {
public:
    virtual ~DlgConst();
    DlgConst(const DlgConst &) = delete;
    DlgConst &operator=(const DlgConst &) = delete;

    virtual PropVal Value() const = 0;
    const std::string &Text() const { return m_text; }
    // Equal texts, with regard to case.
    bool Equals(const char *text) const { return text && m_text == text; }

    DlgConstGroup *group = nullptr;
    DlgConst *prev = nullptr;
    DlgConst *next = nullptr;
    std::int32_t handle;
    std::string name;
    std::int32_t requested = -1;  // the handle the plug-in asked for, -1 none
    std::int32_t line = 0;
    std::uint32_t flags = 0;  // DlgConst_*

protected:
    DlgConst(std::int32_t handle, std::string name, std::string text);

private:
    std::string m_text;
};

class DlgConstString final : public DlgConst {
public:
    DlgConstString(std::int32_t handle, std::string name, std::string text)
        : DlgConst(handle, std::move(name), std::move(text))
    {
    }
    PropVal Value() const override { return PropVal::String(Text()); }
};

class DlgConstInt final : public DlgConst {
public:
    DlgConstInt(std::int32_t handle, std::string name, std::int32_t number)
        : DlgConst(handle, std::move(name), std::to_string(number)), m_number(number)
    {
    }
    PropVal Value() const override { return PropVal::Int(m_number); }

private:
    std::int32_t m_number;
};

class DlgConstTable;

class DlgConstGroup {
public:
    DlgConstGroup(DlgConstTable &table, std::int32_t id) : table(&table), id(id) {}
    ~DlgConstGroup();
    DlgConstGroup(const DlgConstGroup &) = delete;
    DlgConstGroup &operator=(const DlgConstGroup &) = delete;

    void Append(DlgConst *constant);
    void Remove(DlgConst *constant);

    DlgConstTable *table;
    std::int32_t id;
    DlgConstGroup *prev = nullptr;
    DlgConstGroup *next = nullptr;
    DlgConst *head = nullptr;
    DlgConst *tail = nullptr;
};

class DlgConstTable {
public:
    DlgConstTable() = default;
    ~DlgConstTable();
    DlgConstTable(const DlgConstTable &) = delete;
    DlgConstTable &operator=(const DlgConstTable &) = delete;

    DlgConstGroup *Group(std::int32_t id) const;
    DlgConstGroup *GetOrCreateGroup(std::int32_t id);
    // The constant, or null when the table refuses the (re)definition.
    DlgConst *Define(DlgConstGroup &group, const char *name, const PropVal &value,
                     std::int32_t requested, DlgConst *existing);
    DlgConst *FindByName(std::int32_t group_id, const char *name) const;
    DlgConst *FindByHandle(std::int32_t handle) const;
    DlgConst *FindByText(std::int32_t group_id, const char *text) const;
    // Handle of the constant of the group whose text is the value's text, else -1.
    std::int32_t HandleForValue(std::int32_t group_id, const PropVal &value) const;
    void Purge();

    DlgConstGroup *head = nullptr;
    DlgConstGroup *tail = nullptr;
    std::uint32_t flags = 0;  // DlgConstTable_*

private:
    template <typename Match>
    DlgConst *FindFirst(std::int32_t group_id, Match match) const;
    bool NameEquals(const std::string &a, const char *b) const;
};
