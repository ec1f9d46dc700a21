// SFA files made byte by byte in the tests, independently of the module's writer, and
// a private directory for the files a test writes.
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

void write_bytes(const std::string &path, const std::string &bytes);
std::string read_bytes(const std::string &path);
bool file_exists(const std::string &path);

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    // The names of the entries, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};
