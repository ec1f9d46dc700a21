/*
 * Maps a type byte to its kind and name through one table of letters, in which the high bit marks
 * an array of the type.
 */
#include "server/DebugElement.h"

namespace {

struct TypeEntry {
    std::uint8_t type;
    DebugElementKind kind;
    const char *name;
};

constexpr std::uint8_t kArrayBit = 0x80;

constexpr TypeEntry kTypes[] = {
    {'D', DebugElementKind::Integer, "DINTEGER"}, {'I', DebugElementKind::Integer, "INTEGER"},
    {'L', DebugElementKind::Real, "REAL"},        {'S', DebugElementKind::Real, "SHORT"},
    {'X', DebugElementKind::String, "STRING"},    {'T', DebugElementKind::Container, "TYPE"},
};

const TypeEntry *Find(std::uint8_t type)
{
    for (const TypeEntry &entry : kTypes)
        if (entry.type == (type & ~kArrayBit))
            return &entry;
    return nullptr;
}

}  // namespace

std::optional<DebugElementKind> DebugElement::KindOf(std::uint8_t type)
{
    const TypeEntry *entry = Find(type);
    if (!entry)
        return std::nullopt;
    // An array is a container whatever it holds: 'I' is 0x49, so 0xC9 is a Container, while
    // TypeName still gives "INTEGER" for it.
    return (type & kArrayBit) ? DebugElementKind::Container : entry->kind;
}

const char *DebugElement::TypeName(std::uint8_t type)
{
    const TypeEntry *entry = Find(type);
    return entry ? entry->name : "";
}
