/*
 * Turns the command line into DlgConvOptions, walking it once from left to right with an index
 * that moves past each option taken. The driver text comes from the environment unless -driver
 * replaces it, and is split into a driver name and its arguments. Options are recognised just in
 * their fixed order; whatever follows them counts as operands, of which at least two are needed.
 * The usage text is built separately, and printing it is left to the caller.
 */
#include "dlgconv_cmd.h"

#include "console.h"
#include "driver_args.h"

#include <climits>
#include <cstring>

namespace {

constexpr const char kDebugOption[] = "-debug";
// Less the terminating NUL, so that comparing this many characters tests for a prefix.
constexpr std::size_t kDebugLength = sizeof kDebugOption - 1;
constexpr int kMinOperands = 2;

// "-debug" directly followed by the level; a missing or zero level is 1. False when the
// text after "-debug" is not a number.
bool parse_debug(const char *arg, int *level)
{
    long value = 0;
    const char *digits = arg + kDebugLength;
    // The upper bound INT_MAX makes the narrowing to int below lossless.
    if (*digits != '\0' && !console_parse_long(digits, 0, INT_MAX, &value))
        return false;
    *level = value == 0 ? 1 : int(value);
    return true;
}

}  // namespace

DlgConvParse parse_command_line(int argc, const char *const argv[], const char *env_driver,
                                DlgConvOptions *options)
{
    int next = 1;
    if (argc < 2 || std::strcmp(argv[1], "-help") == 0)
        return DlgConvParse::Usage;
    // Compared as a prefix because the level is attached: "-debug3" gives 3, "-debug" and
    // "-debug0" give 1, and "-debugx" leads to the usage text.
    if (std::strncmp(argv[1], kDebugOption, kDebugLength) == 0) {
        if (!parse_debug(argv[1], &options->debug))
            return DlgConvParse::Usage;
        ++next;
    }
    const char *spec = env_driver;
    if (next < argc && std::strcmp(argv[next], "-driver") == 0) {
        if (next + 1 >= argc)
            return DlgConvParse::Usage;
        spec = argv[next + 1];
        next += 2;
    }
    // Options out of order are not detected: in "-driver d -debug in" the word "-debug" is taken
    // as the output file.
    if (argc - next < kMinOperands)
        return DlgConvParse::Usage;
    // Tested after the operands, so a command line that is also too short gets the usage text and
    // not the missing driver message.
    if (spec == nullptr)
        return DlgConvParse::NoDriver;
    std::vector<std::string> words = split_driver_args(spec);
    // The first word names the driver and the rest are its arguments: "@pc" and "ConfigSection"
    // become the driver "@pc" with one argument.
    if (!words.empty()) {
        options->driver = words.front();
        options->driver_args.assign(words.begin() + 1, words.end());
    }
    options->first_operand = next;
    return DlgConvParse::Run;
}

std::vector<std::string> dialogconv_usage(const std::string &program)
{
    return {"usage: " + program + " [options] outfile infile [...]",
            "options:",
            " -help               - show usage (this list)",
            " -debug[n]           - set debug level",
            " -driver driver      - set driver (and arguments)",
            "",
            "Optional arguments must be specified in the order",
            "as listed above.",
            "If the environment variable DRIVER is defined, it",
            "is used to define the driver and optional arguments.",
            "The driver argument may specify additional arguments",
            "that are passed to the driver.",
            "",
            "For example:",
            "  dialogconv -driver \"@pc ConfigSection\" out.idm in.dlg"};
}
