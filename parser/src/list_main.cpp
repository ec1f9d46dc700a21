// list: prints a program file as source text, optionally with markup tags and in a chosen
// character set, and a cross-reference of the symbols of each segment.
#include "banner.h"
#include "console.h"
#include "keywords.h"
#include "list_xref.h"
#include "lister.h"
#include "progfile.h"
#include "proglib.h"
#include "pswd_input.h"
#include "seg_chain.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>

namespace {

// Turns the command line into an Options record, reads one program file into the global segment
// chain, and prints that chain to stdout as source lines, symbol tables or both. Control passes
// from main through run, which reads and authorises the program before any output. The listing
// walks segments and lines through callbacks that receive the Options as their user pointer, while
// the cross-reference follows the chain directly. Messages, dumps and verbose details go to the
// error stream, and a fatal one ends the process with status 1.
constexpr char TOOL[] = "list";
constexpr char PROGRAM_SUFFIX[] = ".PROG";
constexpr char STDIN_OPERAND[] = "-";
constexpr int DUMP_DEBUG_LEVEL = 2;  // -dd and more: the words of every line

const char *const usage_text[] = {
    "Usage: list [options] file",
    "options:",
    " -l      = list. This is the default unless -x is selected",
    " -n      = no line numbers (only referenced ones)",
    " -x[opt] = cross reference",
    "            l = labels/line numbers",
    "            c = constants",
    "            v = variables",
    "            s = subprograms / functions",
    "            o = order by name",
    "           Default -x options: lcvs",
    " -v      = Print additional information to stderr",
    "<$END>",
};

// The leading + stops option scanning at the first operand, so "list prog -l" leaves two operands
// and is refused. The double colon lets x take only attached letters: -xlc selects classes, but in
// "-x lc" the lc becomes the file operand.
const char short_options[] = "+p:nldc:Cvx::";

// Each long name returns its short letter, so one case in parse_options serves both spellings.
const option long_options[] = {
    {"pswd", required_argument, nullptr, 'p'},
    {"list", no_argument, nullptr, 'l'},
    {"xref", optional_argument, nullptr, 'x'},
    {"nolines", no_argument, nullptr, 'n'},
    {"debug", no_argument, nullptr, 'd'},
    {"charset", required_argument, nullptr, 'c'},
    {"format", no_argument, nullptr, 'C'},
    {"verbose", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
};

// Filled by parse_options before any file is opened. The listing callbacks get it back through a
// void pointer and must cast to exactly this type.
struct Options {
    std::string digest;  // the password's MD5 digest as text; empty: no password
    bool password_from_stdin = false;
    bool list = false;
    bool xref = false;
    XrefOptions xref_classes;
    bool no_lines = false;
    int debug = 0;
    int charset = CHARSET_ROMAN8;
    bool markup = false;
    bool verbose = false;
    // Counted rather than fatal at once, so that one run reports every bad option before main
    // stops.
    int bad = 0;  // bad options and values
};

// ---- Messages --------------------------------------------------------------------------

[[noreturn]] void usage_error(const char *text)
{
    console_usage_error(TOOL, text);
}

[[noreturn]] void fatal_end()
{
    std::fprintf(stderr, "%s: Fatal error - terminated\n", TOOL);
    std::exit(1);
}

[[noreturn]] void fatal(const std::string &file, const char *text)
{
    console_message(file.c_str(), text);
    fatal_end();
}

// ---- Options ---------------------------------------------------------------------------

void charset_option(Options &opt, const char *text)
{
    long value;
    // The comparison is made on the long, before narrowing to int, so an oversized number cannot
    // wrap round to an accepted charset.
    if (console_parse_long(text, LONG_MIN, LONG_MAX, &value) &&
        (value == CHARSET_ROMAN8 || value == CHARSET_ISO8859_1)) {
        opt.charset = int(value);
        return;
    }
    console_message(TOOL, "Bad charset");
    ++opt.bad;
}

void xref_option(Options &opt, const char *letters)
{
    // Repeated -x options all parse into the same xref_classes. The letters pointer is null when
    // -x carries none.
    opt.xref = true;
    if (const char bad = xref_parse_letters(letters, &opt.xref_classes)) {
        std::fprintf(stderr, "%s: %s -- %c\n", TOOL, "Illegal xref option", bad);
        ++opt.bad;
    }
}

// -p: only the digest is kept, and the text is wiped from the argument vector so that it does
// not stay visible in the process list; "-" reads it from standard input later.
void password_option(Options &opt, char *text)
{
    if (std::strcmp(text, STDIN_OPERAND) == 0) {
        opt.password_from_stdin = true;
        return;
    }
    // The digest must be taken before the wipe, which destroys the only copy of the text held
    // here.
    opt.digest = ks__prog_pswd_md5(text, std::strlen(text));
    pswd_wipe(text);
}

void parse_options(int argc, char **argv, Options &opt)
{
    int c;
    while ((c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        switch (c) {
        case 'p': password_option(opt, optarg); break;
        case 'l': opt.list = true; break;
        case 'x': xref_option(opt, optarg); break;
        case 'n': opt.no_lines = true; break;
        case 'd': ++opt.debug; break;
        case 'c': charset_option(opt, optarg); break;
        case 'C': opt.markup = true; break;
        case 'v': opt.verbose = true; break;
        default: ++opt.bad; break;
        }
    }
}

// prog and prog.PROG both name prog.PROG.
std::string program_file_name(const std::string &operand)
{
    // Only the last dot counts, and the suffix must match in capitals to the end of the name:
    // "a.PROG" stays as it is, "a.b" becomes "a.b.PROG", and "a.prog" becomes "a.prog.PROG".
    const std::size_t dot = operand.rfind('.');
    const bool has_suffix =
        dot != std::string::npos && operand.compare(dot, std::string::npos, PROGRAM_SUFFIX) == 0;
    return (has_suffix ? operand.substr(0, dot) : operand) + PROGRAM_SUFFIX;
}

// ---- Reading ---------------------------------------------------------------------------

void print_info(const ProgInfo &info)
{
    std::fprintf(stderr, "Program Information:\n");
    std::fprintf(stderr, "Program format: %d\n", info.format);
    std::fprintf(stderr, "Byte order    : %d\n", info.byte_order);
    std::fprintf(stderr, "Charset       : %d\n", info.charset);
    std::fprintf(stderr, "Secured       : %d\n", info.secured);
}

// A secured program needs its password; the segments read afterwards are then authorised.
void check_password(ProgHdr &hdr, const Options &opt, const std::string &file)
{
    if (!ks__prog_get_info(&hdr)->secured)
        return;
    // An empty digest means that no password was given. An unsecured program has already returned,
    // so a needless -p is ignored.
    if (opt.digest.empty())
        fatal(file, "Sorry, program is protected and no password provided.");
    if (ks__prog_check_pswd(&hdr, opt.digest.c_str()) != 1)
        fatal(file, "Sorry, wrong password.");
}

void read_program(const Options &opt, const std::string &file)
{
    std::FILE *in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        std::fprintf(console_errors(), "%s: %s: %s\n", file.c_str(), "open failed",
                     std::strerror(errno));
        fatal_end();
    }
    // The keyword finders and matchers rely on these indexes. Building them again does nothing.
    pkeywd_init();
    skeywd_init();
    ProgHdr hdr;
    if (ks__prog_open_file(in, &hdr) != 0)
        fatal(file, ks__prog_get_error(&hdr)->message);
    // Printed before the password check, so the information appears even for a program that is
    // then refused.
    if (opt.verbose)
        print_info(*ks__prog_get_info(&hdr));
    check_password(hdr, opt, file);
    // Must follow check_password, since authorisation applies to segments read afterwards. They
    // outlive the local header and are released by seg_free_all in run.
    if (ks__prog_read_segments(&hdr) != 0)
        fatal(file, ks__prog_get_error(&hdr)->message);
    std::fclose(in);
}

// ---- Listing ---------------------------------------------------------------------------

void dump_words(const word_t *line)
{
    for (int i = 0; i < pl_length(line); ++i)
        std::fprintf(stderr, i == 0 ? "%04x" : " %04x", unsigned(line[i]));
    std::fputc('\n', stderr);
}

int print_line(Segment *seg, word_t *line, void *user)
{
    const Options &opt = *static_cast<const Options *>(user);
    if (opt.debug >= DUMP_DEBUG_LEVEL)
        dump_words(line);
    // With -n a line keeps its number only if something refers to it, which relies on
    // list_collect_ref_lines having run first.
    const bool numbered = !opt.no_lines || list_line_referenced(pl_number(line));
    std::puts(list_line(seg, line, numbered ? 0 : LIST_NO_NUMBER));
    return 0;
}

int list_segment(Segment *seg, void *user)
{
    if (static_cast<const Options *>(user)->verbose) {
        std::fprintf(stderr, "Segment: %s\n", segname(seg));
        std::fprintf(stderr, "codesz = %d, symsz = %d\n", seg->codesz, seg->symsz);
    }
    // The lister must be pointed at this segment before its lines are walked. The result of the
    // walk is handed back to the segment walk.
    list_tool_set_segment(seg);
    return seg_for_each_line(print_line, user, seg);
}

void list_program(Options &opt)
{
    // Charset and markup are set once before the walk and hold for all segments, until the reset
    // that follows it.
    list_ctrl(LIST_SET_CHARSET, &opt.charset);
    if (opt.markup) {
        ListMarkup tags = list_markup_tags;
        list_ctrl(LIST_SET_MARKUP, &tags);
    }
    seg_for_each(list_segment, &opt);
    list_ctrl(LIST_RESET, nullptr);
}

void cross_reference(const Options &opt)
{
    for (Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        // With a listing every table is set off from what precedes it.
        if (opt.list || seg != seg_chain)
            std::fputc('\n', stdout);
        xref_print(stdout, seg, xref_collect(seg, opt.xref_classes));
    }
}

void run(Options &opt, const std::string &file)
{
    read_program(opt, file);
    // Needs the whole program in memory and must precede the listing. A non-null result is the
    // error text.
    if (opt.no_lines) {
        if (const char *error = list_collect_ref_lines())
            fatal(file, error);
    }
    list_symbol_name = list_tool_symbol_name;
    // -x alone suppresses the listing, -l with -x gives both, and neither option means a plain
    // listing.
    if (!opt.xref || opt.list)
        list_program(opt);
    if (opt.xref)
        cross_reference(opt);
    // Output is buffered, so a full disk may show only at the flush. The ferror test also catches
    // failures of earlier writes, whose results are not checked.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        fatal(file, "write failed");
    seg_free_all();
}

}  // namespace

int main(int argc, char **argv)
{
    show_banner("LIST");
    if (argc == 1 || (argc == 2 && std::strcmp(argv[1], "-help") == 0))
        print_usage(usage_text);
    argv[0] = const_cast<char *>(TOOL);  // getopt's own messages name the tool
    Options opt;
    parse_options(argc, argv, opt);
    if (opt.bad > 0)
        usage_error("Illegal arguments");
    if (optind == argc)
        usage_error("No inputfile specified");
    if (argc - optind > 1)
        usage_error("Illegal arguments");
    // Read only once the arguments are accepted, so a usage error never waits for input. It
    // replaces a digest from another -p, whatever their order.
    if (opt.password_from_stdin)
        opt.digest = pswd_read_digest(TOOL, true, ks__prog_pswd_md5);
    const std::string file = program_file_name(argv[optind]);
    try {
        run(opt, file);
    } catch (const ListNoMemory &failure) {
        const std::string text = std::string("Memory allocation failed (") + failure.table + ")";
        fatal(file, text.c_str());
    }
    return 0;
}
