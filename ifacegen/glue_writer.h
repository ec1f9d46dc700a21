// The C glue for the runtime's DLL call interface: a comment with the prototypes found, the
// function table KsFuncList, the argument table KsArgList and the dispatcher KsCall, which
// calls function number fn with the argument vector av. The text is fixed to the letter:
// the runtime compiles it against its own header "dllif.h".
#pragma once

#include "dll_interface.h"

#include <string>

// output_name: the name the head comment shows.
std::string glue_text(const DllInterface &interface, const std::string &output_name);
