#include "sfa_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string le16(std::uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}

std::string le32(std::uint32_t v)
{
    return le16(std::uint16_t(v)) + le16(std::uint16_t(v >> 16));
}

std::string sfa_header(const char *magic, std::uint16_t order)
{
    std::string bytes(magic, 6);
    bytes += '\0';
    bytes += '\0';
    return bytes + le16(order);
}

std::string sfa_segment_bytes(const SegmentSpec &seg)
{
    std::string name = seg.name;
    name.resize(24, '\0');
    std::string bytes = le32(std::uint32_t(seg.lines.size())) + le32(seg.loaded) + name;
    for (const LineSpec &line : seg.lines)
        bytes += le32(line.number) + le32(line.count) + le32(line.time);
    return bytes;
}

std::string sfa_image(const std::vector<SegmentSpec> &segments)
{
    std::string bytes = sfa_header();
    for (const SegmentSpec &seg : segments)
        bytes += sfa_segment_bytes(seg);
    return bytes;
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string &path)
{
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

TempDir::TempDir()
{
    std::string pattern = std::filesystem::temp_directory_path() / "kest-sfa-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::filesystem::remove_all(path_);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
