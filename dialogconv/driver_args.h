// Splitting a driver specification into words, as a shell would for simple quoting.
#pragma once

#include <string>
#include <vector>

// Words are separated by white space outside quotes. A backslash takes the next character
// literally (one at the very end stays). Double quotes outside single quotes and single
// quotes outside double quotes group characters, and are dropped.
std::vector<std::string> split_driver_args(const char *spec);
