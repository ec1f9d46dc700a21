// Compiles random lines once by the grammar alone and once with the hand-written parser of
// the common forms, and stops at the first line whose words, symbols or error differ. The
// first byte picks the scanner's mode and space-dependent matching; the rest holds up to
// four lines, so that symbols carry from one line to the next.
#include "compile_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 1024)
        return 0;
    const int mode = (data[0] & 1) ? SCAN_COMMAND_LINE : SCAN_PROGRAM_LINE;
    scan_set_space_dependent((data[0] & 2) != 0);
    std::istringstream text(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 4 && std::getline(text, line);)
        lines.push_back(line);
    parse_set_fast_path(false);
    const std::vector<CompiledLine> grammar = compile_program(lines, mode);
    parse_set_fast_path(true);
    const std::vector<CompiledLine> fast = compile_program(lines, mode);
    if (fast != grammar) {
        std::fprintf(stderr, "the hand-written parser and the grammar differ\n");
        std::abort();
    }
    return 0;
}
