// Compiles one random line into a fresh segment. The first byte picks the scanner's mode
// (program line or command line) and space-dependent matching; the rest is the line.
#include "compile_harness.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 512)
        return 0;
    const int mode = (data[0] & 1) ? SCAN_COMMAND_LINE : SCAN_PROGRAM_LINE;
    scan_set_space_dependent((data[0] & 2) != 0);
    const std::string line(reinterpret_cast<const char *>(data + 1), size - 1);
    harness_free_chain();
    Segment *root = seg_alloc();
    if (root != nullptr)
        compile_line(root, line, mode);
    harness_free_chain();
    return 0;
}
