// ifacegen: reads the C headers of a DLL and writes the glue through which the runtime calls
// the functions that they declare with KsDLL.
#include "atomicfile.h"
#include "banner.h"
#include "console.h"
#include "dll_interface.h"
#include "glue_writer.h"
#include "iface_listing.h"
#include "iface_parse.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <new>
#include <string>

namespace {

constexpr char TOOL[] = "ifacegen";
constexpr char STDIN_OPERAND[] = "-";
constexpr char STDIN_NAME[] = "stdin";
constexpr char STDOUT_NAME[] = "(stdout)";

const char *const usage_text[] = {
    "usage: ifacegen [options] {-|files ...}",
    "options:",
    " -help   = show usage (this list)",
    " -l      = output source listing",
    " -o file = output file name, default is stdout",
    "Specifying input file '-' will force reading from stdin",
    "<$END>",
};

// The leading '+' stops getopt at the first operand, so an option after a file name is taken as a
// file.
const char short_options[] = "+ldo:";

const option long_options[] = {
    {"list", no_argument, nullptr, 'l'},
    {"debug", no_argument, nullptr, 'd'},
    {"outfile", required_argument, nullptr, 'o'},
    {nullptr, 0, nullptr, 0},
};

struct Options {
    bool list = false;
    bool trace = false;
    const char *output = nullptr;  // nullptr: standard output
};

// An unknown option or a missing value, which getopt has reported, gets the usage text.
Options parse_options(int argc, char **argv)
{
    Options opt;
    int c;
    while ((c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        switch (c) {
        case 'l': opt.list = true; break;
        case 'd': opt.trace = true; break;
        case 'o': opt.output = optarg; break;
        default: print_usage(usage_text);
        }
    }
    return opt;
}

void parse_operand(const char *operand, DllInterface &interface, Listing &listing, bool trace)
{
    const bool from_stdin = std::strcmp(operand, STDIN_OPERAND) == 0;
    const char *name = from_stdin ? STDIN_NAME : operand;
    std::FILE *in = from_stdin ? stdin : std::fopen(operand, "r");
    if (in == nullptr)
        console_fatal(name, std::strerror(errno));
    // The operands all fill the same interface, so the parser also finds a function name that an
    // earlier file declared.
    const int error = parse_interface(in, interface, listing, parse_trace_level(trace));
    if (!from_stdin)
        std::fclose(in);
    // The read error came back as a value, so closing the file first cannot disturb it the way it
    // could change errno.
    if (error != 0)
        console_fatal(name, std::strerror(error));
}

// Nothing is written after an error; the summary closes the listing.
bool ready_to_write(const DllInterface &interface, Listing &listing)
{
    // An empty interface counts as an error, which makes the test below refuse to write.
    // count_error serves here because no source line belongs to this message.
    if (interface.empty()) {
        listing.print("No DLL functions found\n");
        listing.count_error();
    }
    // A run without -l and without errors prints nothing here, so the listing puts no text ahead
    // of glue sent to standard output.
    if (listing.echo() || listing.errors() > 0)
        listing.print("\n");
    if (listing.echo())
        listing.print("Number of error messages: %d\n\n", listing.errors());
    if (listing.errors() == 0)
        return true;
    listing.print("*** %s\n", "Preceding errors -- compilation failed");
    return false;
}

[[noreturn]] void write_failed(Listing &listing, const char *name, int error)
{
    listing.print("*** %s: %s\n", name, std::strerror(error));
    std::exit(1);
}

bool write_all(std::FILE *out, const std::string &text)
{
    // A short count from fwrite means a failed write; the callers then take the reason from errno.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

void write_stdout(const DllInterface &interface, Listing &listing)
{
    // After a complete fwrite the text may still sit in the stdio buffer. fflush brings out errors
    // such as a full disk while they can still be reported.
    if (!write_all(stdout, glue_text(interface, STDOUT_NAME)) || std::fflush(stdout) != 0)
        write_failed(listing, STDOUT_NAME, errno);
}

// The glue replaces the file as a whole: a failure leaves any earlier file as it was.
void write_file(const DllInterface &interface, Listing &listing, const char *path)
{
    AtomicFile file;
    if (!atomic_open(&file, path)) {
        listing.print("*** %s: %s\n", path, std::strerror(errno));
        listing.print("*** %s\n", "(FATAL) Unable to create output file");
        std::exit(1);
    }
    if (!write_all(file.out, glue_text(interface, path))) {
        // Saved first, since atomic_discard may change errno.
        const int error = errno;
        atomic_discard(&file);
        write_failed(listing, path, error);
    }
    if (!atomic_commit(&file))
        write_failed(listing, path, errno);
}

int generate(int argc, char **argv)
{
    const Options opt = parse_options(argc, argv);
    // getopt leaves optind at the first operand; when it equals argc there is none.
    if (optind == argc)
        console_usage_error(TOOL, "no source file specified");
    // One listing and one interface serve the whole run, so errors from several files add up and
    // the glue is written once, after the last file.
    Listing listing(stdout, opt.list);
    DllInterface interface;
    try {
        for (int i = optind; i < argc; ++i)
            parse_operand(argv[i], interface, listing, opt.trace);
        if (!ready_to_write(interface, listing))
            return 1;
        if (opt.output == nullptr)
            write_stdout(interface, listing);
        else
            write_file(interface, listing, opt.output);
    } catch (const std::bad_alloc &) {
        listing.report_error("(FATAL) Memory panic");
        return 1;
    }
    // Without -o this line follows the glue on standard output, as both go to the same stream.
    if (opt.list)
        listing.print("*** %s\n", "Compilation succeeded");
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    show_banner("IFACEGEN");
    // argc is tested first because argv[1] is a null pointer when there are no arguments. -help is
    // compared by hand because getopt would read it as a cluster of single-letter options starting
    // with h.
    if (argc == 1 || std::strcmp(argv[1], "-help") == 0)
        print_usage(usage_text);
    argv[0] = const_cast<char *>(TOOL);  // getopt's own messages name the tool
    return generate(argc, argv);
}
