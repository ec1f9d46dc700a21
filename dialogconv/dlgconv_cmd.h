// The command line of dialogconv: [-help | -debug[n]] [-driver spec] outfile infile [...],
// options in that order; the driver may come from the environment variable DRIVER.
#pragma once

#include <string>
#include <vector>

struct DlgConvOptions {
    int debug = 0;
    std::string driver;
    std::vector<std::string> driver_args;
    int first_operand = 0;  // index of the output file in the command line
};

enum class DlgConvParse { Run, Usage, NoDriver };

// env_driver is the value of DRIVER, or null when it is not set.
DlgConvParse parse_command_line(int argc, const char *const argv[], const char *env_driver,
                                DlgConvOptions *options);

// The lines of the usage text for the program name.
std::vector<std::string> dialogconv_usage(const std::string &program);
