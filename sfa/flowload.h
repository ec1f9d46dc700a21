// The flow data of SFA files as the reports use it: per file and per segment the line
// records and their sums. A file is read once and kept whole.
#pragma once

#include "sfafile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Sums over a group of line records (a segment or a whole file).
struct FlowSums {
    std::int64_t lines = 0;
    std::int64_t executed = 0;       // lines run at least once
    std::uint32_t largest_time = 0;  // of one line
    std::int64_t total_time = 0;     // hundredths of a second
};

// Adds the sums of a part (a segment, a file) to those of a whole.
void flow_add_sums(FlowSums *sums, const FlowSums &part);

struct FlowSegment {
    std::string name;
    std::uint32_t loaded = 0;
    std::vector<sfa_line> lines;
    FlowSums sums;
};

struct FlowFile {
    std::string name;  // as read, with ".SFA"
    std::vector<FlowSegment> segments;
    FlowSums sums;
};

// Reads a whole SFA file into file (whose name the caller sets): SFA_OK or an SfaResult
// error. When memory runs out it throws std::bad_alloc with *step naming the allocation.
int flow_load(std::FILE *in, FlowFile *file, const char **step);
