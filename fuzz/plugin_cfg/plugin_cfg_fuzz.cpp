// Any bytes as a plug-in configuration file: the reader refuses them with a message or
// builds a table whose every class can be enumerated to its end.
#include "cfg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    CfgTable table;
    std::string error;
    if (!table.LoadText(text, "fuzz.cfg", error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (const CfgClass &cls : table.Classes()) {
        prop_def def;
        PropDefText def_text;
        for (int state = table.FirstPropDef(cls.name.c_str(), &def, def_text, error); state;
             state = table.NextPropDef(cls.name.c_str(), state, &def, def_text, error)) {
            prop_def found;
            PropDefText found_text;
            table.FindPropDef(&cls, def.name, &found, found_text);
        }
    }
    return 0;
}
