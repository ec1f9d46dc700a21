// The object names an IDM load gives and the save leaves out.
#pragma once

#include <cctype>
#include <string_view>

namespace idm {

constexpr std::string_view unnamed_prefix = "_Unnamed_";

// The names the writer leaves out: "_Unnamed_" and digits, which a load gives an object
// without a name.
inline bool IsUnnamed(std::string_view name)
{
    if (!name.starts_with(unnamed_prefix) || name.size() == unnamed_prefix.size())
        return false;
    for (const char c : name.substr(unnamed_prefix.size())) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace idm
