/*
 * Checks how a command line and the DRIVER value are turned into options, using a table of inputs
 * with their expected outcome. One loop puts the program name in front of each row's arguments,
 * parses them and compares the fields that have a meaning for that outcome.
 */
#include "dlgconv_cmd.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
    std::vector<const char *> args;  // after the program name
    const char *env_driver;
    DlgConvParse result;
    int debug;
    std::string driver;
    std::vector<std::string> driver_args;
    // An index into argv with the program name counted: for "-driver d o i" it is 3, the place of
    // "o".
    int first_operand;
};

// A bare -debug and -debug0 both give level 1, while -debug3 gives 3. A -driver option wins over
// the environment, as the row with "@env" shows.
const CommandCase kCommandCases[] = {
    {{}, "x", DlgConvParse::Usage, 0, "", {}, 0},
    {{"-help"}, "x", DlgConvParse::Usage, 0, "", {}, 0},
    {{"-help", "o", "i"}, "x", DlgConvParse::Usage, 0, "", {}, 0},
    {{"-driver", "x", "out.idm"}, nullptr, DlgConvParse::Usage, 0, "", {}, 0},
    {{"-driver"}, nullptr, DlgConvParse::Usage, 0, "", {}, 0},
    {{"-debug", "-driver"}, nullptr, DlgConvParse::Usage, 1, "", {}, 0},
    {{"-debugx", "o", "i"}, "x", DlgConvParse::Usage, 0, "", {}, 0},
    {{"o", "i"}, nullptr, DlgConvParse::NoDriver, 0, "", {}, 0},
    {{"-driver", "d", "o", "i"}, nullptr, DlgConvParse::Run, 0, "d", {}, 3},
    {{"-debug0", "-driver", "d", "o", "i"}, nullptr, DlgConvParse::Run, 1, "d", {}, 4},
    {{"-debug", "o", "i", "j"}, "d", DlgConvParse::Run, 1, "d", {}, 2},
    {{"-debug3", "o", "i"}, "d", DlgConvParse::Run, 3, "d", {}, 2},
    {{"o", "i"}, "@host opt", DlgConvParse::Run, 0, "@host", {"opt"}, 1},
    {{"-driver", "@pc 'a b' c", "o", "i"}, "@env", DlgConvParse::Run, 0, "@pc", {"a b", "c"}, 3},
    // Options only count in their order: a late -debug is the output file.
    {{"-driver", "d", "-debug", "i"}, nullptr, DlgConvParse::Run, 0, "d", {}, 3},
};

TEST(ParseCommandLine, FollowsTheFixedOrder)
{
    for (const CommandCase &c : kCommandCases) {
        std::vector<const char *> argv{"dialogconv"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        DlgConvOptions options;
        const std::string label = ::testing::PrintToString(c.args);
        ASSERT_EQ(parse_command_line(int(argv.size()), argv.data(), c.env_driver, &options),
                  c.result)
            << label;
        // Checked before the early exit below, since a level already read is kept when parsing
        // fails later: "-debug -driver" gives Usage with level 1.
        EXPECT_EQ(options.debug, c.debug) << label;
        if (c.result != DlgConvParse::Run)
            continue;
        EXPECT_EQ(options.driver, c.driver) << label;
        EXPECT_EQ(options.driver_args, c.driver_args) << label;
        EXPECT_EQ(options.first_operand, c.first_operand) << label;
    }
}

}  // namespace
