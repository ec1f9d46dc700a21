// A variable element of the running program as the runtime reports it: a value of one of
// four scalar kinds, or a container (array or record) whose members are read on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class DebugElementKind { Integer, Real, String, Container };

struct DebugElement {
    // The kind and type name of a type byte; none for a byte no element has.
    static std::optional<DebugElementKind> KindOf(std::uint8_t type);
    static const char *TypeName(std::uint8_t type);

    bool IsContainer() const { return kind == DebugElementKind::Container; }

    std::string name;
    std::string value;
    std::uint8_t type = 0;
    DebugElementKind kind = DebugElementKind::Integer;
    std::int32_t root_handle = 0;
    std::uint16_t index = 0;
    DebugElement *parent = nullptr;
    std::vector<std::unique_ptr<DebugElement>> children;
    bool stale = false;
    bool changed = false;
    bool expanded = false;
};
