// flowgen: writes for each program file an SFA file that lists every segment and every
// line of the program with zeroed counters, for the runtime to fill while it runs.
#include "atomicfile.h"
#include "banner.h"
#include "console.h"
#include "progfile.h"
#include "proglib.h"
#include "progseg.h"
#include "seg_chain.h"
#include "sfafile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

const char *const usage[] = {"Usage: flowgen [-v] progfile [ ... ]", "<$END>"};
const char prog_suffix[] = ".PROG";
const char sfa_suffix[] = ".SFA";

// What flowgen keeps for one segment until the file is written: the segment record and
// its line records. It hangs on the segment's second extra block; the line records are
// freed before the chain.
struct SegmentLines {
    sfa_segment record;
    sfa_line *lines;
};

// ---- Names -------------------------------------------------------------------------------

// The extension of the last path component becomes ".PROG"; a name without one gets it.
std::string program_name(const std::string &operand)
{
    const std::size_t base = operand.rfind('/') + 1;  // 0 when there is no directory
    const std::size_t dot = operand.rfind('.');
    if (dot == std::string::npos || dot < base)
        return operand + prog_suffix;
    return operand.substr(0, dot) + prog_suffix;
}

std::string sfa_name(const std::string &program)
{
    return program.substr(0, program.size() - (sizeof prog_suffix - 1)) + sfa_suffix;
}

bool is_missing(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// ---- The program ----------------------------------------------------------------------------

int count_line(Segment *, word_t *, void *count)
{
    ++*static_cast<int *>(count);
    return 0;
}

int number_line(Segment *, word_t *line, void *next)
{
    auto **record = static_cast<sfa_line **>(next);
    (*record)++->number = std::uint32_t(pl_number(line));
    return 0;
}

int attach_lines(Segment *seg, void *)
{
    int count = 0;
    seg_for_each_line(count_line, &count, seg);
    auto *lines = static_cast<sfa_line *>(std::calloc(count > 0 ? count : 1, sizeof(sfa_line)));
    if (lines == nullptr)
        console_fatal("line allocation failed", std::strerror(errno));
    auto *ext = static_cast<SegmentLines *>(std::calloc(1, sizeof(SegmentLines)));
    if (ext == nullptr)
        console_fatal("segment ext allocation failed", std::strerror(errno));
    ext->record.line_cnt = std::uint32_t(count);
    std::snprintf(ext->record.name, sizeof ext->record.name, "%s", segname(seg));
    ext->lines = lines;
    seg->extra2 = ext;
    sfa_line *next = lines;
    return seg_for_each_line(number_line, &next, seg);
}

int free_lines(Segment *seg, void *)
{
    if (auto *ext = static_cast<SegmentLines *>(seg->extra2))
        std::free(ext->lines);
    return 0;
}

void free_program()
{
    seg_for_each(free_lines, nullptr);
    seg_free_all();
}

// 0, or the reader's failure or warning, which it has reported.
int read_program(std::FILE *in, const std::string &name)
{
    ProgHdr hdr;
    int result = ks__prog_open_file(in, &hdr);
    if (result == 0)
        result = ks__prog_read_segments(&hdr);
    if (result != 0) {
        const ProgError *error = ks__prog_get_error(&hdr);
        std::fprintf(console_errors(), "%s: %s [%d]\n", name.c_str(), error->message, error->code);
    }
    return result;
}

// ---- The SFA file ---------------------------------------------------------------------------

int write_records(std::FILE *out)
{
    int result = sfa_write_header(out);
    for (const Segment *seg = seg_chain; seg != nullptr && result == SFA_OK; seg = seg->next) {
        const auto *ext = static_cast<const SegmentLines *>(seg->extra2);
        result = sfa_write_segment(out, &ext->record);
        for (std::uint32_t n = 0; n < ext->record.line_cnt && result == SFA_OK; ++n)
            result = sfa_write_line(out, &ext->lines[n]);
    }
    return result;
}

// Replaces the file as a whole, so that a failure leaves any earlier one as it was.
void write_sfa(const std::string &path)
{
    AtomicFile file;
    if (!atomic_open(&file, path.c_str()))
        console_fatal(path.c_str(), std::strerror(errno));
    if (write_records(file.out) != SFA_OK) {
        atomic_discard(&file);
        console_fatal(sfa_result_text(SFA_WRITE_FAILED), std::strerror(errno));
    }
    if (!atomic_commit(&file))
        console_fatal(sfa_result_text(SFA_WRITE_FAILED), std::strerror(errno));
}

// A missing file is skipped silently; false when the file could not be read or holds no
// program (reported).
bool generate(const char *operand, bool verbose)
{
    const std::string name = program_name(operand);
    if (is_missing(name))
        return true;
    std::FILE *in = std::fopen(name.c_str(), "rb");
    if (in == nullptr) {
        console_message(name.c_str(), std::strerror(errno));
        return false;
    }
    if (verbose)
        std::printf("%s\n", name.c_str());
    const int result = read_program(in, name);
    std::fclose(in);
    const bool empty = result == 0 && seg_chain == nullptr;
    if (empty)
        console_message(name.c_str(), "empty file");
    if (result == 0 && !empty) {
        seg_for_each(attach_lines, nullptr);
        write_sfa(sfa_name(name));
    }
    free_program();
    return result == 0 && !empty;
}

}  // namespace

int main(int argc, char **argv)
{
    show_banner("FLOWGEN");
    if (argc < 2 || std::strcmp(argv[1], "-help") == 0)
        print_usage(usage);
    int first = 1;
    bool verbose = false;
    if (argc >= 3 && argv[1][0] == '-') {
        if (std::strcmp(argv[1], "-v") != 0)
            print_usage(usage);
        verbose = true;
        first = 2;
    }
    bool all_done = true;
    for (int i = first; i < argc; ++i)
        all_done = generate(argv[i], verbose) && all_done;
    console_check_output("flowgen");
    return all_done ? 0 : 1;
}
