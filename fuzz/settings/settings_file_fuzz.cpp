// Any bytes as a settings file: the reader either refuses them or reads a tree that the
// writer writes back in a form the reader reads to the same tree.
#include "platform/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    SettingsNode tree;
    std::string error;
    if (!SettingsFile_Parse(text, tree, error))
        return 0;
    std::string written = SettingsFile_Format(tree);
    SettingsNode reread;
    if (!SettingsFile_Parse(written, reread, error) || SettingsFile_Format(reread) != written)
        std::abort();
    return 0;
}
