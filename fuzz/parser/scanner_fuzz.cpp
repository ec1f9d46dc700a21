// Feeds arbitrary lines to the scanner the way the grammar drives it. The first byte picks
// the scan mode, the space-dependent switch and which of the grammar's calls (context table,
// free text, comment, statement after THEN) are made; the rest is the line.
#include "cg_line.h"
#include "scanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int modes[] = {SCAN_PROGRAM_LINE, SCAN_COMMAND_LINE, SCAN_STATEMENT, SCAN_EXPRESSION,
                         SCAN_VARIABLE_LIST};

void drive(std::uint8_t control, const char *line, int length)
{
    scan_set_space_dependent(control & 0x08);
    if (scan_statement(modes[control % 5], line, length) < SCAN_NUMBERED)
        return;
    if (control & 0x10)
        scan_set_context(SK_ON_CALL + (control >> 5) % (SK_OPERATORS - SK_ON_CALL));
    if (control & 0x20)
        scan_free_text(control & 0x40 ? SCAN_FORMAT_TEXT : SCAN_DATA_ITEMS);
    if (control & 0x80)
        scan_comment();
    // Every token takes at least one character or ends the line, so a line of n characters
    // ends within a bounded number of tokens; more means the scanner hangs.
    const int limit = 3 * length + 2 * SCAN_PUSHBACK_DEPTH;
    for (int n = 0;; ++n) {
        if (n > limit)
            std::abort();
        ScanValue value;
        const int terminal = scan_token(&value);
        if (terminal == term::T_EOL)
            break;
        if (terminal == term::THEN && (control & 0x04))
            scan_second_statement();
    }
    cg_emit_free_text();
    cg_emit_comment();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    cg_reset_line();
    try {
        drive(data[0], reinterpret_cast<const char *>(data + 1), int(size - 1));
    } catch (const CgLineError &) {
        if (cg_error_message()[0] == '\0')
            std::abort();
    }
    return 0;
}
