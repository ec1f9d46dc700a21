// The three statement-flow reports (line, segment, file) over SFA files read with
// flow_load: execution times, shares of the total and star histograms.
#pragma once

#include "flowload.h"

#include <cstdio>
#include <vector>

enum FlowReportType { FLOW_LINE_REPORT = 0, FLOW_SEGMENT_REPORT = 1, FLOW_FILE_REPORT = 2 };

struct FlowOptions {
    int type = FLOW_LINE_REPORT;
    bool header = true;
    double less = 0.0;       // ignore less than this share of the time, in percent
    double greater = 100.0;  // ignore greater than this share
    int begin = 0;           // line numbers of the line report
    int end = 32767;
};

// Prints the report of the files, in their order, to out. false when the options select
// nothing, so that nothing was printed.
bool flow_report(std::FILE *out, const std::vector<FlowFile> &files, const FlowOptions &options);
