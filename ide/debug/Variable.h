// One variable element of the stopped program as the Variables window holds it: a scalar of
// one of three kinds (integer, real, string) or a container (a TYPE record or an array)
// whose members are read on demand. The tree links and the index are what an element path
// to the runtime is made of.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum : std::uint32_t {
    Variable_STALE = 1,     // not confirmed by the latest refresh
    Variable_CHANGED = 2,   // the value changed at the latest refresh
    Variable_EDITING = 4,   // the value is being edited
    Variable_EXPANDED = 8,  // the container shows its members
};

class Variable {
public:
    using List = std::vector<std::unique_ptr<Variable>>;

    // The element of that type byte with the value text given to it (a container keeps the
    // text as it is); null for a byte no element has.
    static std::unique_ptr<Variable> Make(std::uint8_t type, std::string name,
                                          std::string_view value);
    // The type name a type byte shows ("" for none); an array shows its element's.
    static const char *TypeNameOf(std::uint8_t type);

    virtual ~Variable() = default;
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

    virtual bool IsContainer() const { return false; }
    const char *TypeName() const { return TypeNameOf(m_type); }
    virtual std::string ValueText() const = 0;
    // False when the text is no value of this kind; the value then stays.
    virtual bool SetValueText(std::string_view text) = 0;

    const std::string &Name() const { return m_name; }
    // The status-bar text for a value this element refused.
    std::string RefusalText(std::string_view text) const;
    // True when the name changed.
    bool Rename(const std::string &name);
    std::uint8_t Type() const { return m_type; }

    bool TestFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(std::uint32_t flag) { m_flags |= flag; }
    void ClearFlag(std::uint32_t flag) { m_flags &= ~flag; }

    Variable *Parent() const { return m_parent; }
    // The members of a container, in the order the runtime sent them; empty for a scalar.
    const List &Children() const { return m_children; }
    // Appends a member; the container owns it from now on.
    Variable *AddChild(std::unique_ptr<Variable> child);
    // Destroys the member.
    void RemoveChild(const Variable *child);

    // Number of parent links above this element.
    int Depth() const;
    const Variable *TopLevel() const;

    std::int32_t root_handle = 0;  // the runtime's handle of the top-level ancestor
    std::uint16_t index = 0;       // within the parent, or within the top level

protected:
    Variable(std::uint8_t type, std::string name) : m_name(std::move(name)), m_type(type) {}

private:
    std::string m_name;
    std::uint8_t m_type;
    std::uint32_t m_flags = 0;
    Variable *m_parent = nullptr;
    List m_children;
};
