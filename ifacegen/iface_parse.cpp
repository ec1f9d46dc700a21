#include "iface_parse.h"

#include "iface_grammar.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

// Input lines are read in pieces of at most this many characters.
constexpr int PIECE_SIZE = 255;

// The parse in progress.
struct ParseState {
    std::FILE *in = nullptr;
    DllInterface *interface = nullptr;
    Listing *listing = nullptr;
    std::deque<std::string> texts;  // token texts; a deque keeps them in place as it grows
    int read_error = 0;
};

ParseState state;

DllFunction &current_function()
{
    assert(!state.interface->empty());
    return state.interface->back();
}

DllArgument &current_argument()
{
    assert(!current_function().args.empty());
    return current_function().args.back();
}

bool has_argument(const DllFunction &function, const char *name)
{
    return std::any_of(function.args.begin(), function.args.end(),
                       [name](const DllArgument &arg) { return arg.name == name; });
}

// An argument beyond the slots of the argument vector is an error; it is added all the same.
void add_argument(DllArgument argument)
{
    DllFunction &function = current_function();
    if (function.args.size() >= MAX_DLL_ARGUMENTS)
        iface_error("Maximum number of arguments exceeded");
    function.args.push_back(std::move(argument));
}

// A character of the input: one trailing CR before a line end is dropped.
int read_char(std::FILE *in)
{
    const int c = std::getc(in);
    if (c != '\r')
        return c;
    const int next = std::getc(in);
    if (next == '\n')
        return next;
    if (next != EOF)
        std::ungetc(next, in);
    return c;
}

}  // namespace

int parse_trace_level(bool requested)
{
    const char *env = std::getenv("YYDEBUG");
    if (env != nullptr && *env >= '0' && *env <= '9')
        return *env - '0';
    return requested ? 1 : 0;
}

int parse_interface(std::FILE *in, DllInterface &interface, Listing &listing, int trace_level)
{
    state.in = in;
    state.interface = &interface;
    state.listing = &listing;
    state.read_error = 0;
    listing.begin_file();
    scan_reset();
    iface_debug = trace_level;
    iface_parse();
    scan_reset();
    listing.end_file();
    state.texts.clear();
    return state.read_error;
}

int scan_read_piece(char *buffer, int max)
{
    const int limit = std::min(max, PIECE_SIZE);
    int length = 0;
    while (length < limit) {
        const int c = read_char(state.in);
        if (c == EOF)
            break;
        buffer[length++] = char(c);
        if (c == '\n')
            break;
    }
    if (length == 0 && std::ferror(state.in))
        state.read_error = errno != 0 ? errno : EIO;
    if (length > 0)
        state.listing->source_piece(buffer, std::size_t(length));
    return length;
}

const char *scan_keep_text(const char *text, int length)
{
    return state.texts.emplace_back(text, std::size_t(length)).c_str();
}

void iface_error(const char *message)
{
    state.listing->report_error(message);
}

const char *iface_parser_message(const char *text)
{
    return std::strcmp(text, "memory exhausted") == 0 ? "yacc stack overflow" : text;
}

void decl_function(const char *name)
{
    DllInterface &functions = *state.interface;
    if (std::any_of(functions.begin(), functions.end(),
                    [name](const DllFunction &function) { return function.name == name; }))
        iface_error("Function name already defined");
    functions.push_back({name, {}});
}

void decl_argument(const char *name)
{
    if (has_argument(current_function(), name))
        iface_error("Argument name already defined");
    add_argument({ArgKind::VarArgs, name, 0});
}

void decl_var_args()
{
    add_argument({});
}

void decl_kind(ArgKind kind)
{
    current_argument().kind = kind;
}

// The size is written into the glue as a C int.
void decl_array_size(const char *digits)
{
    errno = 0;
    const long size = std::strtol(digits, nullptr, 10);
    if (errno == ERANGE || size > INT_MAX) {
        iface_error("Array size too large");
        return;
    }
    current_argument().array_size = size;
}
