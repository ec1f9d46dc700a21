// The DLL functions that a header declares with KsDLL, in declaration order over all input
// files, each with its arguments in order: what the glue is written from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The kinds of an argument. Their numbers are those the runtime's DLL call interface knows
// (the order of the kind names in the argument table).
enum class ArgKind {
    VarArgs,
    IntByValue,
    IntByReference,
    IntArray,
    RealByValue,
    RealByReference,
    RealArray,
    CString,
    String,
    StringArray,
};
constexpr std::size_t ARG_KIND_COUNT = 10;

// The argument vector of a call has this many slots.
constexpr std::size_t MAX_DLL_ARGUMENTS = 50;

struct DllArgument {
    ArgKind kind = ArgKind::VarArgs;
    std::string name;     // empty for the variable arguments
    long array_size = 0;  // 0 when the declaration gives none
};

struct DllFunction {
    std::string name;
    std::vector<DllArgument> args;
};

using DllInterface = std::vector<DllFunction>;
