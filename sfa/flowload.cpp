/*
 * Builds the in-memory form of an SFA file from its stream: a header, then segment records, each
 * followed by its own line records. A line is stored in its segment and added to the segment's
 * sums at once, and the segment's sums join the file's once its last line has been read. On an
 * error the FlowFile keeps what was read so far, so the caller has to go by the result.
 */
#include "flowload.h"

#include <algorithm>

namespace {

void add_line(FlowSums *sums, const sfa_line &line)
{
    ++sums->lines;
    // A line counts once however often it ran: counts of 5, 0 and 2 give 3 lines, 2 of them
    // executed.
    if (line.count > 0)
        ++sums->executed;
    sums->largest_time = std::max(sums->largest_time, line.time);
    sums->total_time += line.time;
}

}  // namespace

void flow_add_sums(FlowSums *sums, const FlowSums &part)
{
    sums->lines += part.lines;
    sums->executed += part.executed;
    // This is the time of one line, so the whole takes the larger value and not the sum.
    sums->largest_time = std::max(sums->largest_time, part.largest_time);
    sums->total_time += part.total_time;
}

namespace {

// The line records of one segment; the count from the file is trusted only as far as
// records are actually there.
int load_lines(std::FILE *in, FlowSegment *seg, std::uint32_t line_cnt)
{
    for (std::uint32_t n = 0; n < line_cnt; ++n) {
        sfa_line line;
        const int result = sfa_read_line(in, &line);
        if (result != SFA_OK)
            return result;
        seg->lines.push_back(line);
        add_line(&seg->sums, line);
    }
    return SFA_OK;
}

int load_segments(std::FILE *in, FlowFile *file, const char **step)
{
    for (;;) {
        sfa_segment record;
        const int result = sfa_read_segment(in, &record);
        // The end of the file is a good end here, between segments; inside a record it comes back
        // as an error.
        if (result != SFA_OK)
            return result == SFA_END ? SFA_OK : result;
        *step = "segment allocation failed";
        // The reference holds until the next emplace_back, which may move the segments, so it is
        // not kept beyond this round.
        FlowSegment &seg = file->segments.emplace_back();
        seg.loaded = record.loaded;
        *step = "segment name allocation failed";
        seg.name = record.name;
        *step = "segment allocation failed";
        const int lines = load_lines(in, &seg, record.line_cnt);
        if (lines != SFA_OK)
            return lines;
        flow_add_sums(&file->sums, seg.sums);
    }
}

}  // namespace

int flow_load(std::FILE *in, FlowFile *file, const char **step)
{
    const int header = sfa_read_header(in);
    return header == SFA_OK ? load_segments(in, file, step) : header;
}
