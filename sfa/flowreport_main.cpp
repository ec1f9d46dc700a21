// flowreport: prints statement-flow reports from SFA files whose counters the runtime
// has filled. Reports go to standard output, messages to standard error.
#include "banner.h"
#include "console.h"
#include "flowload.h"
#include "flowreport.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char tool_name[] = "flowreport";
const char sfa_suffix[] = ".SFA";

const char *const usage[] = {
    "usage: flowreport [options] sfafile [ ... ]",
    "options:",
    " -f        - file report",
    " -s        - segment report",
    " -n        - suppress report header",
    " -l n      - ignore less than n% execution time    (default = 0%)",
    " -g n      - ignore greater than n% execution time (default = 100%)",
    " -b line   - start line number                     (only line report)",
    " -e line   - end line number                       (only line report)",
    "Default report type is line report.",
    "Files without suffix .SFA are silently ignored.",
    "<$END>",
};

// Each long name maps to the letter of its short option, so apply_option needs one case for both;
// "less" and "lt" share 'l'. The entry of zeros ends the table for getopt_long.
const option long_options[] = {
    {"segment", no_argument, nullptr, 's'},   {"file", no_argument, nullptr, 'f'},
    {"noheader", no_argument, nullptr, 'n'},  {"less", required_argument, nullptr, 'l'},
    {"lt", required_argument, nullptr, 'l'},  {"greater", required_argument, nullptr, 'g'},
    {"gt", required_argument, nullptr, 'g'},  {"begin", required_argument, nullptr, 'b'},
    {"end", required_argument, nullptr, 'e'}, {nullptr, 0, nullptr, 0},
};

// Whether any file could not be read: the run then ends with exit code 1.
bool some_file_failed = false;

[[noreturn]] void usage_error(const char *text)
{
    console_message(tool_name, text);
    print_usage(usage);
}

bool parse_percent(const char *text, double *value)
{
    char *end;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail below.
    errno = 0;
    *value = std::strtod(text, &end);
    // Refuses empty text, text after the number such as "5%", values out of range, and "inf" or
    // "nan", which strtod itself accepts.
    return end != text && *end == '\0' && errno == 0 && std::isfinite(*value);
}

bool parse_line_number(const char *text, int *value)
{
    long number;
    // The limits are those of int, so the long fits when it is narrowed below.
    if (!console_parse_long(text, INT_MIN, INT_MAX, &number))
        return false;
    *value = int(number);
    return true;
}

bool apply_option(int c, FlowOptions *options)
{
    // Options are applied in order and a later one wins: -s followed by -f gives the file report.
    // Unknown options and missing arguments arrive as '?' and reach the default case.
    switch (c) {
    case 's': options->type = FLOW_SEGMENT_REPORT; return true;
    case 'f': options->type = FLOW_FILE_REPORT; return true;
    case 'n': options->header = false; return true;
    case 'l': return parse_percent(optarg, &options->less);
    case 'g': return parse_percent(optarg, &options->greater);
    case 'b': return parse_line_number(optarg, &options->begin);
    case 'e': return parse_line_number(optarg, &options->end);
    default: return false;
    }
}

FlowOptions parse_options(int argc, char **argv)
{
    FlowOptions options;
    // Turns off getopt's own messages, since usage_error reports the problem.
    opterr = 0;
    int c;
    // The leading '+' stops the scan at the first operand, so options must come before the files;
    // in "a.SFA -s" the "-s" is taken as a file name.
    while ((c = getopt_long(argc, argv, "+l:g:b:e:sfn", long_options, nullptr)) != -1)
        if (!apply_option(c, &options))
            usage_error("Illegal arguments");
    // optind now stands at the first operand, which is where main starts reading.
    if (optind >= argc)
        usage_error("No inputfile specified");
    return options;
}

bool ends_with_suffix(const std::string &name)
{
    // sizeof counts the terminating zero, hence the 1. The name must be longer than the suffix, so
    // a bare ".SFA" does not count as having one.
    const std::size_t n = sizeof sfa_suffix - 1;
    return name.size() > n && name.compare(name.size() - n, n, sfa_suffix) == 0;
}

// Memory that runs out while a file is read skips the file, as does a damaged header;
// a file that ends inside a record ends the run.
constexpr int OUT_OF_MEMORY = -1;

void report_load_error(const char *name, int result, const char *step)
{
    some_file_failed = true;
    // This code is not an SfaResult, so it is handled before sfa_result_text, which has no text
    // for it.
    if (result == OUT_OF_MEMORY)
        console_message(step, std::strerror(ENOMEM));
    else if (result == SFA_SHORT_SEGMENT || result == SFA_SHORT_LINE)
        console_fatal(name, sfa_result_text(result));
    else
        console_message(name, sfa_result_text(result));
}

// Reads one file and keeps it when it is whole.
void read_file(const char *name, std::vector<FlowFile> *files)
{
    std::FILE *in = std::fopen(name, "rb");
    if (in == nullptr) {
        some_file_failed = true;
        console_message(name, std::strerror(errno));
        return;
    }
    // A bad_alloc does not tell what was being allocated, so step is set ahead of each stage and
    // names it in the message.
    const char *step = "prog header allocation failed";
    int result;
    try {
        // The file lives inside the try block, so a partly read one is destroyed unless it is
        // moved into the list.
        FlowFile file;
        step = "prog/fname allocation failed";
        file.name = name;
        result = flow_load(in, &file, &step);
        // flow_load leaves its own text in step, but push_back may allocate as well.
        step = "prog header allocation failed";
        if (result == SFA_OK)
            files->push_back(std::move(file));
    } catch (const std::bad_alloc &) {
        result = OUT_OF_MEMORY;
    }
    // Reached after success, failure and bad_alloc alike, and placed before the error report
    // because that may end the program.
    std::fclose(in);
    if (result != SFA_OK)
        report_load_error(name, result, step);
}

// A name that ends in ".SFA" is read; any other gets ".SFA" and is read only when that
// file exists.
void read_operand(const char *operand, std::vector<FlowFile> *files)
{
    if (ends_with_suffix(operand)) {
        read_file(operand, files);
        return;
    }
    const std::string name = std::string(operand) + sfa_suffix;
    struct stat st;
    // A missing file is passed over here without a message or an effect on the exit code, while a
    // missing name given with the suffix is reported by read_file.
    if (stat(name.c_str(), &st) == 0)
        read_file(name.c_str(), files);
}

}  // namespace

int main(int argc, char **argv)
{
    show_banner("FLOWREPORT");
    const FlowOptions options = parse_options(argc, argv);
    std::vector<FlowFile> files;
    // All files are loaded before anything is printed, because the segment and file reports need
    // the total time of all of them.
    for (int i = optind; i < argc; ++i)
        read_operand(argv[i], &files);
    if (files.empty())
        console_fatal(tool_name, "nothing to print");
    if (!flow_report(stdout, files, options))
        console_fatal(tool_name, "parameters prohibit any output");
    console_check_output(tool_name);
    // A file that failed gives exit code 1 even though the report of the others was printed.
    return some_file_failed ? 1 : 0;
}
