/*
 * Feeds SFA images built in memory to flow_load and checks the counters, sums and error codes that
 * come back. The load helper presents an image as a stream and returns the result code. Good
 * images are checked from the segments up to the file's sums, damaged ones for the error of the
 * part that broke.
 */
#include "flowload.h"
#include "sfa_fixture.h"

#include <gtest/gtest.h>

namespace {

int load(const std::string &image, FlowFile *file)
{
    // fmemopen takes a non-const buffer, but mode "rb" does not write to it. The stream reads the
    // string's own bytes, so it is closed while image still exists.
    std::FILE *in = fmemopen(const_cast<char *>(image.data()), image.size(), "rb");
    const char *step = nullptr;
    const int result = flow_load(in, file, &step);
    std::fclose(in);
    return result;
}

TEST(FlowLoad, SumsPerSegmentAndPerFile)
{
    FlowFile file;
    ASSERT_EQ(load(sfa_image({{"main", 2, {{10, 5, 150}, {20, 0, 0}, {30, 2, 50}}},
                              {"SUB Calc", 3, {{100, 3, 300}, {110, 1, 0}}},
                              {"FN  Empty", 0, {}}}),
                   &file),
              SFA_OK);
    ASSERT_EQ(file.segments.size(), 3u);
    const FlowSegment &main = file.segments[0];
    EXPECT_EQ(main.name, "main");
    EXPECT_EQ(main.loaded, 2u);
    EXPECT_EQ(main.lines.size(), 3u);
    EXPECT_EQ(main.sums.lines, 3);
    EXPECT_EQ(main.sums.executed, 2);
    EXPECT_EQ(main.sums.largest_time, 150u);
    EXPECT_EQ(main.sums.total_time, 200);
    const FlowSegment &sub = file.segments[1];
    EXPECT_EQ(sub.sums.executed, 2);  // a line run once in no measurable time counts
    EXPECT_EQ(sub.sums.total_time, 300);
    EXPECT_EQ(file.segments[2].sums.lines, 0);
    EXPECT_EQ(file.sums.lines, 5);
    EXPECT_EQ(file.sums.executed, 4);
    EXPECT_EQ(file.sums.largest_time, 300u);
    EXPECT_EQ(file.sums.total_time, 500);
}

TEST(FlowLoad, TotalsDoNotWrapAt32Bits)
{
    FlowFile file;
    ASSERT_EQ(load(sfa_image({{"main", 0, {{1, 1, 0xFFFFFFFF}, {2, 1, 0xFFFFFFFF}}},
                              {"SUB S", 0, {{3, 1, 0xFFFFFFFF}}}}),
                   &file),
              SFA_OK);
    // The LL suffix makes the expected product 64 bits wide: 2 x 4294967295 = 8589934590.
    EXPECT_EQ(file.segments[0].sums.total_time, 2 * 0xFFFFFFFFLL);
    EXPECT_EQ(file.sums.total_time, 3 * 0xFFFFFFFFLL);
}

TEST(FlowLoad, DamageEndsTheLoadWithItsError)
{
    // A 10-byte header comes first, then the 4-byte line count, so substr(14) below keeps what
    // follows the count.
    const std::string good = sfa_image({{"main", 0, {{10, 1, 1}}}});
    FlowFile file;
    EXPECT_EQ(load(sfa_header("SFA v1", 0xE110), &file), SFA_BAD_BYTE_ORDER);
    // A line count far beyond the file is never taken as the size of anything.
    EXPECT_EQ(load(sfa_header() + le32(0xFFFFFFF0) + good.substr(14), &file), SFA_SHORT_LINE);
    // After a complete segment, one more byte counts as the start of another segment, which then
    // cannot be read in full.
    EXPECT_EQ(load(good + "\x01", &file), SFA_SHORT_SEGMENT);
}

}  // namespace
