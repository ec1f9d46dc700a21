/*
 * Turns loaded SFA data into one of three text reports, picked from a table by the report type.
 * Each report first finds which lines, segments or files pass the percentage limits and gathers
 * their sums and largest time, then repeats the same test and prints rows scaled by those figures.
 * The line report does this file by file, the other two over all files together. Output starts
 * only after the first pass has found something, so a false result means that nothing was printed.
 */
#include "flowreport.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace {

const char rule[] = "------------------------------------------------------------------------";
constexpr int HISTOGRAM_LIMIT = 80;  // widths stay below this

// A whole of 0 gives 0 instead of a division by zero, so data without any measured time still
// passes a lower limit of 0.
double pct(double part, double whole)
{
    return whole == 0 ? 0.0 : part / whole * 100;
}

double seconds(double hundredths)
{
    return hundredths * 0.01;
}

// As many stars as the value's share of the largest one fills of the width.
std::string histogram(int width, double value, double largest)
{
    assert(width < HISTOGRAM_LIMIT);
    // The cast drops the fraction: width 30, value 50 and largest 80 give 62.5 %, which is 18.75
    // and so 18 stars. A largest value of 0 gives an empty string.
    return std::string(std::size_t(int(width * pct(value, largest) * 0.01)), '*');
}

std::string name_without_suffix(const std::string &name)
{
    const std::string suffix = ".SFA";
    // The size is tested first because the subtraction in the next line is unsigned and would wrap
    // for a shorter name.
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

std::string base_name(const std::string &name)
{
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
    return name.substr(name.rfind('/') + 1);
}

// ---- Header pieces shared by the three reports ---------------------------------------------

void print_title(std::FILE *out, const char *kind)
{
    std::fprintf(out, "%s\n\n", rule);
    std::fprintf(out, "   STATEMENT FLOW ANALYZER - %s REPORT\n\n", kind);
}

void print_bounds(std::FILE *out, const FlowOptions &options)
{
    std::fprintf(out, "   Ignored less than    : %6.2f %% execution time\n", options.less);
    std::fprintf(out, "   Ignored greater than : %6.2f %% execution time\n", options.greater);
}

// The time comes separately from the line sums because the line report passes the time of its
// selected lines together with the line counts of the whole file.
void print_totals(std::FILE *out, std::int64_t time, const FlowSums &lines)
{
    std::fprintf(out, "   Total execution time : %01.2f Seconds\n", seconds(double(time)));
    std::fprintf(out, "   Number of lines      : %lld\n", static_cast<long long>(lines.lines));
    std::fprintf(out, "   Executed lines       : %01.2f %%\n\n",
                 pct(double(lines.executed), double(lines.lines)));
    std::fprintf(out, "%s\n\n", rule);
}

// ---- Line report ---------------------------------------------------------------------------

// The lines within the line numbers whose share of the file's time lies in [less, greater).
struct LineSelection {
    // Kept apart from the time, since selected lines may all have a time of 0.
    bool any = false;
    std::int64_t total_time = 0;
    std::uint32_t largest_time = 0;
};

bool line_selected(const sfa_line &line, const FlowFile &file, const FlowOptions &options)
{
    // Both sides are compared as 64-bit signed values; a negative begin would otherwise turn into
    // a huge unsigned number and shut out every line.
    if (std::int64_t(line.number) < options.begin || std::int64_t(line.number) > options.end)
        return false;
    // The share is taken of the whole file's time and not of the selection, which is still being
    // built when select_lines calls this.
    const double share = pct(line.time, double(file.sums.total_time));
    return options.less <= share && share < options.greater;
}

// The total gathered here is the base of the percentages in the rows. In a file with a total time
// of 200, a line of 50 is tested as 25 %; if the selected lines add up to 100, its row shows 50 %.
LineSelection select_lines(const FlowFile &file, const FlowOptions &options)
{
    LineSelection selection;
    for (const FlowSegment &seg : file.segments)
        for (const sfa_line &line : seg.lines)
            if (line_selected(line, file, options)) {
                selection.any = true;
                selection.total_time += line.time;
                selection.largest_time = std::max(selection.largest_time, line.time);
            }
    return selection;
}

void print_line_header(std::FILE *out, const FlowFile &file, const FlowOptions &options,
                       const LineSelection &selection)
{
    print_title(out, "LINE");
    std::fprintf(out, "   File name            : %s\n", name_without_suffix(file.name).c_str());
    print_bounds(out, options);
    std::fprintf(out, "   Beginning line number: %d\n", options.begin);
    std::fprintf(out, "   End line number      : %d\n\n", options.end);
    print_totals(out, selection.total_time, file.sums);
}

void print_line_table_heading(std::FILE *out)
{
    std::fprintf(out, "\n");
    std::fprintf(out, "LINE                                 EXECUTION\n");
    std::fprintf(out, "NO    HISTOGRAM                      SECONDS   %% RATE COUNT  AVG\n");
    std::fprintf(out, "----- ------------------------------ --------- ------ ------ -------\n");
}

void print_line_row(std::FILE *out, const sfa_line &line, const LineSelection &selection)
{
    const double time = seconds(line.time);
    // The precision cuts the bar at 30 characters and the width pads a shorter one with blanks, so
    // the columns after it stay aligned.
    std::fprintf(out, "%5u %-30.30s", line.number,
                 histogram(30, line.time, selection.largest_time).c_str());
    // The last column is seconds per execution: a time of 250 hundredths and a count of 5 give
    // 0.50. A line that did not run shows 0.00, which also avoids dividing by zero.
    std::fprintf(out, " %9.2f %6.2f %6u %7.2f\n", time,
                 pct(line.time, double(selection.total_time)), line.count,
                 line.count > 0 ? time / line.count : 0.0);
}

// Prints the summary of a segment even when none of its lines is selected; the summary figures
// cover all its lines, not just those listed below it.
void print_segment_lines(std::FILE *out, const FlowSegment &seg, int number, const FlowFile &file,
                         const FlowOptions &options, const LineSelection &selection)
{
    std::fprintf(out, "\n%s\n", rule);
    std::fprintf(out, "Segment        : #%d, %s\n", number, seg.name.c_str());
    std::fprintf(out, "Times loaded   : %u\n", seg.loaded);
    std::fprintf(out, "Execution time : %01.2f sec (%01.2f%%)\n",
                 seconds(double(seg.sums.total_time)),
                 pct(double(seg.sums.total_time), double(selection.total_time)));
    std::fprintf(out, "Number lines   : %lld\n", static_cast<long long>(seg.sums.lines));
    std::fprintf(out, "Executed lines : %lld\n", static_cast<long long>(seg.sums.executed));
    bool heading = false;
    for (const sfa_line &line : seg.lines) {
        if (!line_selected(line, file, options))
            continue;
        // The table heading waits for the first selected line, so a segment without one ends after
        // its summary.
        if (!heading)
            print_line_table_heading(out);
        heading = true;
        print_line_row(out, line, selection);
    }
}

bool line_report(std::FILE *out, const std::vector<FlowFile> &files, const FlowOptions &options)
{
    bool printed = false;
    for (const FlowFile &file : files) {
        const LineSelection selection = select_lines(file, options);
        if (!selection.any)
            continue;
        // The form feed goes between the reports of two files; since printed is set afterwards,
        // none comes before the first, and skipped files leave no empty page.
        if (printed)
            std::fprintf(out, "\n\f");
        printed = true;
        if (options.header)
            print_line_header(out, file, options, selection);
        // The numbers restart with each file and count segments that have lines, so a segment's
        // number can be lower than its position in the file.
        int number = 0;
        for (const FlowSegment &seg : file.segments)
            if (!seg.lines.empty())
                print_segment_lines(out, seg, ++number, file, options, selection);
    }
    return printed;
}

// ---- Segment and file reports ----------------------------------------------------------------

// Segments or files whose share of the whole time lies in [less, greater].
struct UnitSelection {
    // In the segment report this counts the files with at least one selected segment, in the file
    // report the selected files themselves.
    int files = 0;
    int segments = 0;
    FlowSums sums;                  // of the selected units
    // Not the same as sums.largest_time, which is the time of a single line; the bars of segments
    // and files are scaled by this one.
    std::int64_t largest_time = 0;  // of one selected unit
};

// Both limits are included, unlike in line_selected, so a single file that holds 100 % of the time
// passes the default upper limit.
bool share_selected(std::int64_t time, std::int64_t whole, const FlowOptions &options)
{
    const double share = pct(double(time), double(whole));
    return options.less <= share && share <= options.greater;
}

void add_unit(UnitSelection *selection, const FlowSums &sums)
{
    flow_add_sums(&selection->sums, sums);
    selection->largest_time = std::max(selection->largest_time, sums.total_time);
}

// Adds up all files, selected or not. It has to be known before the selection starts, because each
// share is measured against it.
std::int64_t whole_time(const std::vector<FlowFile> &files)
{
    std::int64_t whole = 0;
    for (const FlowFile &file : files)
        whole += file.sums.total_time;
    return whole;
}

void print_unit_header(std::FILE *out, const char *kind, const FlowOptions &options,
                       const UnitSelection &selection, bool with_segments)
{
    print_title(out, kind);
    print_bounds(out, options);
    std::fprintf(out, "\n");
    std::fprintf(out, "   Number of files      : %d\n", selection.files);
    if (with_segments)
        std::fprintf(out, "   Number of segments   : %d\n", selection.segments);
    print_totals(out, selection.sums.total_time, selection.sums);
}

// The time percentage is relative to the selected units, so the rows add up to about 100 %. The
// line percentage is relative to the unit itself: 30 executed of 40 lines give 75.00.
void print_unit_row_tail(std::FILE *out, const FlowSums &sums, const UnitSelection &selection)
{
    std::fprintf(out, " %9.2f %6.2f %5lld %6.2f\n", seconds(double(sums.total_time)),
                 pct(double(sums.total_time), double(selection.sums.total_time)),
                 static_cast<long long>(sums.executed),
                 pct(double(sums.executed), double(sums.lines)));
}

bool segment_report(std::FILE *out, const std::vector<FlowFile> &files, const FlowOptions &options)
{
    // The same whole is used in both passes, so the rows printed are exactly the segments counted
    // in the header.
    const std::int64_t whole = whole_time(files);
    UnitSelection selection;
    for (const FlowFile &file : files) {
        const int before = selection.segments;
        for (const FlowSegment &seg : file.segments)
            if (share_selected(seg.sums.total_time, whole, options)) {
                ++selection.segments;
                add_unit(&selection, seg.sums);
            }
        // The comparison adds 1 when this file brought in at least one segment and 0 otherwise.
        selection.files += selection.segments > before;
    }
    if (selection.segments == 0)
        return false;
    if (options.header)
        print_unit_header(out, "SEGMENT", options, selection, true);
    std::fprintf(out, "FILE/SEGMENT                              EXECUTION        LINES\n");
    std::fprintf(out,
                 "NAME                 HISTOGRAM            SECONDS   %% RATE EXEC  %% RATE\n");
    std::fprintf(out, "-------------------- -------------------- --------- ------ ----- ------\n");
    for (const FlowFile &file : files) {
        bool named = false;
        for (const FlowSegment &seg : file.segments) {
            if (!share_selected(seg.sums.total_time, whole, options))
                continue;
            // The file name is printed ahead of its first selected segment, so files without one
            // do not appear.
            if (!named)
                std::fprintf(out, "\n%s\n", name_without_suffix(file.name).c_str());
            named = true;
            std::fprintf(
                out, "%-20s %-20.20s", seg.name.c_str(),
                histogram(20, double(seg.sums.total_time), double(selection.largest_time)).c_str());
            print_unit_row_tail(out, seg.sums, selection);
        }
    }
    return true;
}

bool file_report(std::FILE *out, const std::vector<FlowFile> &files, const FlowOptions &options)
{
    // Works like segment_report with whole files as units: the first pass selects and sums, the
    // second prints.
    const std::int64_t whole = whole_time(files);
    UnitSelection selection;
    for (const FlowFile &file : files)
        if (share_selected(file.sums.total_time, whole, options)) {
            ++selection.files;
            add_unit(&selection, file.sums);
        }
    if (selection.files == 0)
        return false;
    if (options.header)
        print_unit_header(out, "FILE", options, selection, false);
    std::fprintf(out, "FILE                                    EXECUTION        LINES\n");
    std::fprintf(out, "NAME     HISTOGRAM                      SECONDS   %% RATE EXEC  %% RATE\n");
    std::fprintf(out, "-------- ------------------------------ --------- ------ ----- ------\n");
    for (const FlowFile &file : files) {
        if (!share_selected(file.sums.total_time, whole, options))
            continue;
        // The directory and suffix are removed and the rest is cut to 8 characters, so
        // "dir/LONGNAME1.SFA" shows as "LONGNAME".
        std::fprintf(
            out, "%-8.8s %-30.30s", base_name(name_without_suffix(file.name)).c_str(),
            histogram(30, double(file.sums.total_time), double(selection.largest_time)).c_str());
        print_unit_row_tail(out, file.sums, selection);
    }
    return true;
}

}  // namespace

bool flow_report(std::FILE *out, const std::vector<FlowFile> &files, const FlowOptions &options)
{
    using Report = bool (*)(std::FILE *, const std::vector<FlowFile> &, const FlowOptions &);
    // The order must match the values of FlowReportType, because the type is used directly as the
    // index.
    static const Report reports[] = {line_report, segment_report, file_report};
    assert(options.type >= FLOW_LINE_REPORT && options.type <= FLOW_FILE_REPORT);
    return reports[options.type](out, files, options);
}
