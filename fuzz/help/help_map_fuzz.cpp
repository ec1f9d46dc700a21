/*
 * Parses arbitrary bytes as a help map and discards the result.
 */
#include "shell/HelpMap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HelpMap_Parse(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
