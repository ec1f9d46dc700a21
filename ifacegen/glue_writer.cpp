/*
 * Generates the C source through which a numbered call reaches a DLL function. glue_text runs the
 * section writers in turn over one GlueText buffer, to which they append. A function's index in
 * the interface is both its row in the function table and its case in the dispatcher, and its
 * table row points at its first row in the argument table. The writers must therefore walk
 * functions and arguments in the same order.
 */
#include "glue_writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

// What each kind of argument looks like in the prototype comment, in the argument table and
// in the dispatcher's call, where %d is the argument's place in the vector.
struct KindText {
    // Ends in a blank or a star so that the name can follow directly: "int " and n give "int n".
    const char *type;
    const char *table_name;
    // Null for VarArgs, so write_call has to branch before it uses this as a format.
    const char *call;
};

// Indexed by the value of ArgKind, so the rows must keep the enum's order; the assertion below
// checks only their number.
constexpr KindText kind_texts[] = {
    {"...", "KsArg_VarArg", nullptr},  // the rest of the vector, see write_var_args
    {"int ", "KsArg_IntByValue", "*(KsInt *)(av[%d])"},
    {"int *", "KsArg_IntByReference", "(KsInt *)(av[%d])"},
    {"int *", "KsArg_IntArray", "(KsInt *)(av[%d])"},
    {"double ", "KsArg_RealByValue", "*(KsReal *)(av[%d])"},
    {"double *", "KsArg_RealByReference", "(KsReal *)(av[%d])"},
    {"double *", "KsArg_RealArray", "(KsReal *)(av[%d])"},
    {"char *", "KsArg_zString", "(KsChar *)(av[%d])"},
    {"KsString *", "KsArg_String", "(KsString *)(av[%d])"},
    {"KsString *", "KsArg_StringArray", "(KsString *)(av[%d])"},
};
static_assert(std::size(kind_texts) == ARG_KIND_COUNT);

const KindText &text_of(ArgKind kind)
{
    return kind_texts[std::size_t(kind)];
}

// Text of printf formats: every number in the glue is an int.
class GlueText {
public:
    // Formats twice, first to measure and then to write, so a piece of text has no fixed length
    // limit.
    void add(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        // The measuring pass uses up args, so the writing pass needs a copy taken beforehand.
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        const std::size_t end = m_text.size();
        // The extra character is room for the null that vsnprintf writes, dropped again
        // afterwards: adding 2 characters to 3 resizes to 6 and ends at 5.
        m_text.resize(end + std::size_t(length) + 1);
        std::vsnprintf(m_text.data() + end, std::size_t(length) + 1, format, again);
        va_end(again);
        m_text.pop_back();
    }
    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};

void write_head(GlueText &out, const std::string &output_name)
{
    out.add("/*\n   %s\n", output_name.c_str());
    out.add("   THIS FILE IS GENERATED AUTOMATICALLY BY IFACEGEN\n");
    out.add("   DON'T CHANGE MANUALLY\n");
    out.add("*/\n\n#include <dllif.h>\n\n");
}

void write_prototypes(GlueText &out, const DllInterface &interface)
{
    out.add("/*\n");
    for (const DllFunction &function : interface) {
        out.add(" %s( ", function.name.c_str());
        if (function.args.empty())
            out.add("void");
        const char *separator = "";
        for (const DllArgument &arg : function.args) {
            out.add("%s%s%s", separator, text_of(arg.kind).type, arg.name.c_str());
            separator = ", ";
        }
        out.add(" )\n");
    }
    out.add("*/\n\n");
}

void write_function_table(GlueText &out, const DllInterface &interface)
{
    out.add("struct KsFuncList KsFuncList[] = {\n");
    // Running start in the argument table: functions with 2, 0 and 3 arguments get the starts 0, 2
    // and 2.
    int first_arg = 0;
    for (const DllFunction &function : interface) {
        const int count = int(function.args.size());
        out.add(" { \"%s\",\t%d, %d },\n", function.name.c_str(), first_arg, count);
        first_arg += count;
    }
    out.add(" { 0L }\n};\n\n");
}

void write_argument_table(GlueText &out, const DllInterface &interface)
{
    const bool any_args =
        std::any_of(interface.begin(), interface.end(),
                    [](const DllFunction &function) { return !function.args.empty(); });
    // C before C23 allows no empty initialiser list, so without arguments a pointer is declared
    // under the array's name.
    if (!any_args) {
        out.add("struct KsArgList *KsArgList;\n\n");
        return;
    }
    out.add("struct KsArgList KsArgList[] = {\n");
    for (const DllFunction &function : interface)
        for (const DllArgument &arg : function.args) {
            // Variable arguments have an empty name; the table shows dots for them.
            const char *name = arg.kind == ArgKind::VarArgs ? "..." : arg.name.c_str();
            out.add(" { \"%s\",\t%s\t, %ld },\n", name, text_of(arg.kind).table_name,
                    arg.array_size);
        }
    out.add("};\n\n");
}

// Variable arguments pass the rest of the vector, up to its last slot.
void write_var_args(GlueText &out, int first)
{
    const int last = int(MAX_DLL_ARGUMENTS) - 1;
    // The last slot is written after the loop, without a comma: from place 2 the text runs from
    // av[2] to av[49].
    for (int slot = first; slot < last; ++slot)
        out.add("av[%d],", slot);
    out.add("av[%d]", last);
}

void write_call(GlueText &out, const DllFunction &function)
{
    out.add("  return %s(", function.name.c_str());
    // An argument's place is also its slot in av: an IntByValue at place 1 becomes *(KsInt
    // *)(av[1]).
    for (std::size_t place = 0; place < function.args.size(); ++place) {
        const ArgKind kind = function.args[place].kind;
        if (place > 0)
            out.add(", ");
        if (kind == ArgKind::VarArgs)
            write_var_args(out, int(place));
        else
            out.add(text_of(kind).call, int(place));
    }
    out.add(");\n");
}

void write_dispatcher(GlueText &out, const DllInterface &interface)
{
    out.add("int KsCall(fn, av)\nint fn; void *av[];\n{\n switch(fn) {\n");
    for (std::size_t number = 0; number < interface.size(); ++number) {
        out.add(" case %d:\n", int(number));
        write_call(out, interface[number]);
    }
    // A number without a case makes the generated KsCall return -1.
    out.add(" default:\n  return -1;\n }\n}\n");
}

}  // namespace

std::string glue_text(const DllInterface &interface, const std::string &output_name)
{
    GlueText out;
    write_head(out, output_name);
    write_prototypes(out, interface);
    write_function_table(out, interface);
    write_argument_table(out, interface);
    write_dispatcher(out, interface);
    return out.text();
}
