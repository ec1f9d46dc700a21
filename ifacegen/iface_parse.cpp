#include "iface_parse.h"

#include "iface_grammar.hpp"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// The parse in progress.
struct ParseState {
    std::FILE *in = nullptr;
    DllInterface *interface = nullptr;
    Listing *listing = nullptr;
    std::deque<std::string> texts;  // token texts; a deque keeps them in place as it grows
    // The names declared so far (in every file of the run, and in the current function), so
    // that each check for a double costs the same however many there are.
    std::unordered_set<std::string> function_names;
    std::unordered_set<std::string_view> argument_names;  // point into texts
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
    state.function_names.clear();
    for (const DllFunction &function : interface)
        state.function_names.insert(function.name);
    state.argument_names.clear();
    listing.begin_file();
    scan_reset();
    iface_debug = trace_level;
    iface_parse();
    scan_reset();
    listing.end_file();
    state.function_names.clear();
    state.argument_names.clear();
    state.texts.clear();
    return state.read_error;
}

// Up to a line end, as much as the scanner has room for: a token longer than the room is
// scanned again from its start after every read, so small reads would make a long token
// cost the square of its length.
int scan_read_piece(char *buffer, int max)
{
    int length = 0;
    while (length < max) {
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
    if (!state.function_names.insert(name).second)
        iface_error("Function name already defined");
    state.argument_names.clear();
    state.interface->push_back({name, {}});
}

void decl_argument(const char *name)
{
    if (!state.argument_names.insert(name).second)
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
