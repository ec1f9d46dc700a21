// The clock of the dialog benchmarks: the seconds a piece of work takes, and the median of
// several runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

template <typename Work>
double BenchTiming_Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double BenchTiming_Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
