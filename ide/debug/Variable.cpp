/*
 * Turns a type byte and a value text from the runtime into a tree element that can show, check and
 * replace its value. Variable::Make looks the byte up in one table, and the kind found there
 * chooses the subclass. Each subclass parses text into its own storage and leaves the old value in
 * place when it refuses. Parents own their children, while the link back to the parent is a plain
 * pointer that AddChild sets.
 */
#include "debug/Variable.h"

#include <algorithm>
#include <charconv>

#include "platform/Diag.h"

namespace {

enum class Kind { Integer, Real, String, Record };

struct TypeEntry {
    std::uint8_t type;
    Kind kind;
    const char *name;
};

// Set on top of the element's type letter: 'I' is 0x49, so an array of INTEGER has the byte 0xC9.
// Find masks the bit off, which is why an array shows its element's type name.
constexpr std::uint8_t kArrayBit = 0x80;

constexpr TypeEntry kTypes[] = {
    {'D', Kind::Integer, "DINTEGER"}, {'I', Kind::Integer, "INTEGER"}, {'L', Kind::Real, "REAL"},
    {'S', Kind::Real, "SHORT"},       {'X', Kind::String, "STRING"},   {'T', Kind::Record, "TYPE"},
};

// The longest text a real value accepts.
constexpr std::size_t kMaxRealText = 255;

const TypeEntry *Find(std::uint8_t type)
{
    for (const TypeEntry &entry : kTypes)
        if (entry.type == (type & ~kArrayBit))
            return &entry;
    return nullptr;
}

// Numbers are read as the runtime writes them, whatever the locale: leading blanks and a
// '+' are allowed, nothing may follow.
std::string_view NumberPart(std::string_view text)
{
    // Text of blanks alone becomes empty here, and ParseWhole then refuses it.
    const std::size_t first = text.find_first_not_of(" \t");
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    // std::from_chars takes no leading '+', so "+5" is cut to "5". A lone "+" and "+-5" keep
    // theirs and are therefore refused.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

// The value stays unless the whole text is a number of that type.
template <typename T>
bool ParseWhole(std::string_view text, T &out)
{
    text = NumberPart(text);
    const char *end = text.data() + text.size();
    // Parsing into a local keeps out untouched on failure. For a 32-bit integer, "12x" fails
    // because text is left over and "3000000000" because it is out of range.
    T value{};
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return false;
    out = value;
    return true;
}

class IntegerVariable final : public Variable {
public:
    IntegerVariable(std::uint8_t type, std::string name) : Variable(type, std::move(name)) {}
    std::string ValueText() const override { return std::to_string(m_value); }
    bool SetValueText(std::string_view text) override { return ParseWhole(text, m_value); }

private:
    std::int32_t m_value = 0;
};

class RealVariable final : public Variable {
public:
    RealVariable(std::uint8_t type, std::string name) : Variable(type, std::move(name)) {}
    std::string ValueText() const override
    {
        // Twelve significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. The longest
        // result, such as "-1.23456789012e-308", has 19 characters and fits.
        char text[32];
        auto [end, error] =
            std::to_chars(text, text + sizeof text, m_value, std::chars_format::general, 12);
        return error == std::errc() ? std::string(text, end) : std::string();
    }
    // A decimal comma is taken for a point.
    bool SetValueText(std::string_view text) override
    {
        if (text.size() > kMaxRealText)
            return false;
        std::string number(text);
        // Only the first comma is replaced: "3,14" becomes 3.14, while "1,234.5" becomes "1.234.5"
        // and is refused for its second point.
        if (const std::size_t comma = number.find(','); comma != std::string::npos)
            number[comma] = '.';
        return ParseWhole(std::string_view(number), m_value);
    }

private:
    double m_value = 0;
};

// Serves strings, records and arrays alike; the container flag is what tells them apart.
class TextVariable final : public Variable {
public:
    TextVariable(std::uint8_t type, std::string name, bool container)
        : Variable(type, std::move(name)), m_container(container)
    {
    }
    bool IsContainer() const override { return m_container; }
    std::string ValueText() const override { return m_text; }
    bool SetValueText(std::string_view text) override
    {
        m_text = text;
        return true;
    }

private:
    std::string m_text;
    bool m_container;
};

std::unique_ptr<Variable> MakeOfKind(Kind kind, std::uint8_t type, std::string name)
{
    // The array bit is tested before the kind, so an array of INTEGER becomes a container and not
    // an integer.
    if ((type & kArrayBit) || kind == Kind::Record)
        return std::make_unique<TextVariable>(type, std::move(name), true);
    if (kind == Kind::Integer)
        return std::make_unique<IntegerVariable>(type, std::move(name));
    if (kind == Kind::Real)
        return std::make_unique<RealVariable>(type, std::move(name));
    return std::make_unique<TextVariable>(type, std::move(name), false);
}

}  // namespace

std::unique_ptr<Variable> Variable::Make(std::uint8_t type, std::string name,
                                         std::string_view value)
{
    const TypeEntry *entry = Find(type);
    if (!entry)
        return nullptr;
    std::unique_ptr<Variable> made = MakeOfKind(entry->kind, type, std::move(name));
    // A number whose text is refused stays at its initial 0, and the element is still returned.
    made->SetValueText(value);
    return made;
}

const char *Variable::TypeNameOf(std::uint8_t type)
{
    const TypeEntry *entry = Find(type);
    return entry ? entry->name : "";
}

std::string Variable::RefusalText(std::string_view text) const
{
    return std::string(TypeName()) + " variable " + m_name + " does not accept new value [" +
           std::string(text) + "]";
}

bool Variable::Rename(const std::string &name)
{
    if (name == m_name)
        return false;
    m_name = name;
    return true;
}

Variable *Variable::AddChild(std::unique_ptr<Variable> child)
{
    KS_ASSERT(child && "child_var");
    KS_ASSERT(!child->m_parent && "!child_var->parent");
    child->m_parent = this;
    m_children.push_back(std::move(child));
    // The pointer stays valid when the list grows, because only the owning pointers move.
    return m_children.back().get();
}

void Variable::RemoveChild(const Variable *child)
{
    KS_ASSERT(child && child->m_parent == this && "child_var->parent == this");
    auto found = std::find_if(m_children.begin(), m_children.end(),
                              [child](const auto &member) { return member.get() == child; });
    // Erasing the entry destroys the member with its whole subtree, so child must not be used
    // afterwards.
    if (found != m_children.end())
        m_children.erase(found);
}

int Variable::Depth() const
{
    int depth = 0;
    for (const Variable *at = m_parent; at; at = at->m_parent)
        ++depth;
    return depth;
}

const Variable *Variable::TopLevel() const
{
    const Variable *top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}
