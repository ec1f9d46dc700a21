/*
 * Turns the payload of a debug request into one readable line for the log. The operation number is
 * read first, then a switch picks the helper that knows the fields of that operation. All helpers
 * advance the same reader, so the order of their reads must match the order of the fields in the
 * payload.
 */
#include "fake_debug.h"

namespace fake {
namespace {

std::string words(Reader &in)
{
    const unsigned count = in.i16();
    std::string out = "[";
    for (unsigned i = 0; i < count; ++i)
        out += (i ? "|" : "") + in.str();
    return out + "]";
}

std::string element_path(Reader &in)
{
    std::string out = "root=" + std::to_string(in.i32()) + " path=";
    const unsigned count = in.i16();
    // The 16-bit value is narrowed to a signed short, so 0xFFFF is printed as -1.
    for (unsigned i = 0; i < count; ++i)
        out += (i ? "," : "") + std::to_string(static_cast<short>(in.i16()));
    return out;
}

std::string breakpoints(Reader &in)
{
    const unsigned count = in.i16();
    std::string out = "n=" + std::to_string(count);
    for (unsigned i = 0; i < count; ++i) {
        std::string file = in.str();
        const unsigned segment = in.i16();
        out += " " + file + ":" + std::to_string(segment) + ":" + std::to_string(in.i16());
    }
    return out;
}

std::string body(unsigned op, Reader &in)
{
    switch (op) {
    case 2: {
        const unsigned mode = in.i16();
        return "mode=" + std::to_string(mode) + " trace=" + std::to_string(in.i16());
    }
    case 6:
    case 63: return "name=" + in.str();
    case 64: return "path=" + in.str();
    case 8: return element_path(in);
    case 9: {
        std::string path = element_path(in);
        return path + " value=" + in.str();
    }
    case 11: return breakpoints(in);
    case 51: {
        // Each field gets a statement of its own because C++ does not fix the order in which the
        // operands of + are evaluated.
        std::string dir = in.str();
        std::string tty = in.str();
        std::string args = words(in);
        return "dir=" + dir + " tty=" + tty + " args=" + args + " env=" + words(in);
    }
    default: return "";
    }
}

}  // namespace

std::string describe_request(const Bytes &payload)
{
    Reader in(payload);
    const unsigned op = in.i16();
    // Operations 3, 4, 5 and 7 pass this test but have no case in body, so their line is just "op
    // 5" and the like.
    const bool debug_op = (op >= 2 && op <= 11 && op != 10) || op == 51 || op == 63 || op == 64;
    if (!debug_op)
        return "";
    std::string text = body(op, in);
    return "op " + std::to_string(op) + (text.empty() ? "" : " " + text);
}

}  // namespace fake
