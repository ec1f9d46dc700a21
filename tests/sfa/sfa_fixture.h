// SFA files made byte by byte in the tests, independently of the module's writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LineSpec {
    std::uint32_t number, count, time;
};

struct SegmentSpec {
    std::string name;  // stored as given (up to 24 bytes), NUL-padded
    std::uint32_t loaded;
    std::vector<LineSpec> lines;
};

std::string le16(std::uint16_t v);
std::string le32(std::uint32_t v);

// The 10-byte header: the 7 magic bytes (text and NUL), a reserved 0, the byte order as
// two bytes in the given sequence.
std::string sfa_header(const char *magic = "SFA v2", std::uint16_t order = 1234);
std::string sfa_segment_bytes(const SegmentSpec &seg);
std::string sfa_image(const std::vector<SegmentSpec> &segments);
