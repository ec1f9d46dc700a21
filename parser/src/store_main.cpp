// store: compiles a program source text, one statement per line, into a program file.
#include "atomicfile.h"
#include "banner.h"
#include "cg_line.h"
#include "console.h"
#include "grammar.h"
#include "keywords.h"
#include "progfile.h"
#include "pswd_input.h"
#include "scanner.h"
#include "store_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char TOOL[] = "store";
constexpr char REVISION_TEXT[] = "A.06.00";
constexpr char OUTPUT_SUFFIX[] = ".PROG";
constexpr char STDIN_OPERAND[] = "-";
constexpr char STDIN_NAME[] = "stdin";

const char *const usage_text[] = {
    "Usage: store [options] inputfile",
    "options:",
    " -help                 = show usage (this list)",
    " -o file               = specify output filename.",
    "                         (this is required if reading from stdin)",
    " -n                    = don't create output file",
    " -e                    = change error message form",
    " -v       --verbose    = Verbose. Output source lines",
    " -s       --sd         = Use space dependent mode",
    " -t wdth  --tab wdth   = tab width",
    " -f lno   --fline lno  = first line number (default is 1)",
    " -i int   --inc inc    = line number increment (default is 1)",
    " -r rev   --rev rev    = use specified program format (default is 0)",
    "                         (0 = compatible, 1 = A.05.01, 2 = A.06.00)",
    " -p pswd  --pswd pswd  = specifiy program password",
    "Specifying '-' as inputfile will force reading from stdin",
    "<$END>",
};

const char short_options[] = "vldhnso:w:t:f:i:ep:r:bc:";

const option long_options[] = {
    {"border", no_argument, nullptr, 'b'},
    {"charset", no_argument, nullptr, 'c'},
    {"verbose", no_argument, nullptr, 'v'},
    {"debug", no_argument, nullptr, 'd'},
    {"pswd", required_argument, nullptr, 'p'},
    {"sd", no_argument, nullptr, 's'},
    {"tab", required_argument, nullptr, 't'},
    {"fline", required_argument, nullptr, 'f'},
    {"inc", required_argument, nullptr, 'i'},
    {"hex", no_argument, nullptr, 'h'},
    {"rev", required_argument, nullptr, 'r'},
    {"list", no_argument, nullptr, 'l'},
    {nullptr, 0, nullptr, 0},
};

struct Options {
    StoreSettings settings;
    ProgInfo info;  // format, byte order and the password's digest
    bool password_from_stdin = false;
    const char *output = nullptr;  // -o: the name less its suffix
    bool no_output = false;
    bool space_dependent = false;
    long first_line = 1;
    long increment = 1;
    int bad = 0;  // bad options and values
};

[[noreturn]] void usage_error(const char *text)
{
    console_usage_error(TOOL, text);
}

[[noreturn]] void fatal(const char *text)
{
    console_fatal(TOOL, text);
}

// The value of a numeric option, or its message, one more bad option, and the value unchanged.
template <typename T>
void value_option(Options &opt, const StoreRange &range, T *value)
{
    long parsed;
    if (console_parse_long(optarg, range.low, range.high, &parsed)) {
        *value = T(parsed);
        return;
    }
    console_message(TOOL, range.message);
    ++opt.bad;
}

// Keeps only the password's digest.
bool set_password(Options &opt, const char *text, std::size_t length)
{
    if (length == 0)
        return false;
    return ks__prog_set_pswd(&opt.info, ks__prog_pswd_md5(text, length)) == 0;
}

// -p: the text is wiped from the argument vector once read, so that it does not stay visible
// in the process list; "-" reads it from standard input later.
void password_option(Options &opt, char *text)
{
    if (std::strcmp(text, STDIN_OPERAND) == 0) {
        opt.password_from_stdin = true;
        return;
    }
    if (!set_password(opt, text, std::strlen(text))) {
        console_message(TOOL, "Empty password");
        ++opt.bad;
    }
    pswd_wipe(text);
}

void parse_options(int argc, char **argv, Options &opt)
{
    StoreSettings &set = opt.settings;
    int c;
    while ((c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        switch (c) {
        case 'b': opt.info.byte_order = PROG_LITTLE_ENDIAN; break;
        case 'c': break;  // accepted; the value has no effect
        case 'v': set.verbose = true; break;
        case 'd': set.debug = true; break;
        case 'h': set.hex = true; break;
        case 'e': set.long_errors = false; break;
        case 'l': ++set.list_count; break;
        case 's': opt.space_dependent = true; break;
        case 'n': opt.no_output = true; break;
        case 'o': opt.output = optarg; break;
        case 'p': password_option(opt, optarg); break;
        case 't': value_option(opt, STORE_TAB_WIDTH, &set.tab_width); break;
        case 'f': value_option(opt, STORE_FIRST_LINE, &opt.first_line); break;
        case 'i': value_option(opt, STORE_INCREMENT, &opt.increment); break;
        case 'r': value_option(opt, STORE_REVISION, &opt.info.format); break;
        case 'w': opt.bad += std::strcmp(optarg, "z3") != 0; break;
        default: ++opt.bad; break;
        }
    }
}

// "-p -": the first line of standard input.
void read_password(Options &opt)
{
    const std::string digest = pswd_read_digest(TOOL, false, ks__prog_pswd_md5);
    if (ks__prog_set_pswd(&opt.info, digest.c_str()) != 0)
        usage_error("No password on standard input");
}

// The input path cut at its last '.' after its last '/'.
std::string cut_extension(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

bool same_file(std::FILE *in, const std::string &path)
{
    struct stat input, output;
    return fstat(fileno(in), &input) == 0 && stat(path.c_str(), &output) == 0 &&
           input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

[[noreturn]] void store_failed(const ProgError &error)
{
    std::FILE *err = console_errors();
    std::fprintf(err, "%s\n", error.message);
    std::fprintf(err, "Err details: %s %d\n", error.source, error.line);
    fatal("Unable to store program");
}

// Writes the program beside the old one and renames it into place, so a failure leaves the
// old program as it was.
void save(const Options &opt, const std::string &output)
{
    ProgInfo info = opt.info;
    ks__prog_set_revision(&info, REVISION_TEXT);
    ProgHdr hdr;
    if (ks__prog_init_store(&hdr, &info) != 0)
        store_failed(hdr.error);
    if (ks__prog_write_path(&hdr, output.c_str()) == 0)
        return;
    if (hdr.error.code != PROG_ERR_WRITE)
        store_failed(hdr.error);
    console_message(output.c_str(), std::strerror(errno));
    fatal("Unable to store program");
}

// Checks what the operand and the password need, and reads a password from standard input,
// before anything is compiled.
void check_operand(const char *operand, Options &opt)
{
    if (std::strcmp(operand, STDIN_OPERAND) == 0 && opt.output == nullptr && !opt.no_output)
        usage_error("Must specify outfile if reading from stdin");
    if ((opt.info.secured || opt.password_from_stdin) && opt.info.format != PROG_FORMAT_TAGGED)
        usage_error("A password needs program format revision 2 (-r 2)");
    if (opt.password_from_stdin)
        read_password(opt);
}

std::FILE *open_input(const char *operand)
{
    if (std::strcmp(operand, STDIN_OPERAND) == 0)
        return stdin;
    std::FILE *in = std::fopen(operand, "r");
    if (in != nullptr)
        return in;
    console_fatal(operand, std::strerror(errno));
}

// The -o name, or the input path less its extension, with the suffix. The cut path also
// names the source in messages; standard input is "stdin".
std::string output_name(const char *operand, Options &opt)
{
    std::string &name = opt.settings.file_name;
    const bool from_stdin = std::strcmp(operand, STDIN_OPERAND) == 0;
    name = from_stdin ? STDIN_NAME : operand;
    if (opt.output != nullptr)
        return opt.output + std::string(OUTPUT_SUFFIX);
    if (!from_stdin)
        name = cut_extension(operand);
    return name + OUTPUT_SUFFIX;
}

void start_compiler(const Options &opt)
{
    pkeywd_init();
    skeywd_init();
    if (!store_begin())
        fatal("Unable to allocate root segment");
    cg_set_numbering(int(opt.first_line), int(opt.increment));
    scan_set_space_dependent(opt.space_dependent);
    cg_set_trace(opt.settings.debug);
    parse_set_trace(opt.settings.debug);
    store_set_hex_trace(opt.settings.hex);
}

// The summary when nothing is written: the exit code is 1 with errors, else 0 (-n).
int no_output_file(int errors)
{
    std::FILE *err = console_errors();
    if (errors > 0)
        std::fprintf(err, "\n%d errors - ", errors);
    std::fputs("no output file created\n", err);
    return errors > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    show_banner("STORE");
    atomic_remove_on_signals();
    if (argc == 1 || (argc == 2 && std::strcmp(argv[1], "-help") == 0))
        print_usage(usage_text);
    Options opt;
    ks__prog_init_info(&opt.info);
    argv[0] = const_cast<char *>(TOOL);  // getopt's own messages name the tool
    parse_options(argc, argv, opt);
    if (opt.bad > 0)
        usage_error("Illegal arguments");
    if (optind == argc)
        usage_error("No inputfile specified");
    if (argc - optind > 1)
        usage_error("Illegal arguments");

    const char *operand = argv[optind];
    check_operand(operand, opt);
    std::FILE *in = open_input(operand);
    const std::string output = output_name(operand, opt);
    if (!opt.no_output && same_file(in, output))
        usage_error("The output file would replace the input file");
    start_compiler(opt);
    const int errors = store_source(in, opt.settings);
    int code = 0;
    if (errors < 0)
        code = 1;
    else if (errors > 0 || opt.no_output)
        code = no_output_file(errors);
    else {
        save(opt, output);
        store_end();
    }
    console_check_output(TOOL);
    return code;
}
