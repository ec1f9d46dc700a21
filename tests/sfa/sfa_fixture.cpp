/*
 * Builds SFA images as byte strings: a header, then for each segment a 32-byte record followed by
 * 12 bytes per line. Integers are split by shifts in le16 and le32, so the bytes are the same on a
 * host of either byte order.
 */
#include "sfa_fixture.h"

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
    // Takes exactly six characters, so the magic must have at least that many.
    std::string bytes(magic, 6);
    bytes += '\0';
    bytes += '\0';
    return bytes + le16(order);
}

std::string sfa_segment_bytes(const SegmentSpec &seg)
{
    std::string name = seg.name;
    // Pads a short name and cuts a long one, which keeps the record at 4 + 4 + 24 bytes.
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
