/*
 * Tests the SFA reader and writer against bytes that the tests fix themselves. Writer tests
 * collect the output in a memory stream through written and compare it with literals; reader tests
 * build images with the fixture and read them through open_bytes. Neither side is checked with the
 * other's output, so a mistake common to both cannot cancel itself out.
 */
#include "sfa_fixture.h"
#include "sfafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// The stream reads the caller's string in place, so the string must outlive the returned pointer.
// The stream is opened for reading only, so nothing is written through the const_cast.
FilePtr open_bytes(const std::string &bytes)
{
    // fmemopen of zero bytes fails, and an empty stream reads the same as one at its end.
    static char empty;
    void *data = bytes.empty() ? &empty : const_cast<char *>(bytes.data());
    return FilePtr(fmemopen(data, bytes.size(), "rb"), std::fclose);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. An ASSERT that fails
// inside one leaves only the lambda; the stream is still closed and the buffer freed.
std::string written(void (*write)(std::FILE *))
{
    char *data = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&data, &size);
    write(out);
    // open_memstream brings data and size up to date on a flush or close, so the buffer may be
    // read only after this.
    std::fclose(out);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

sfa_segment segment(std::uint32_t line_cnt, std::uint32_t loaded, const char *name)
{
    // The empty braces zero the name, and strncpy stops one byte short of its end, so a terminator
    // remains even for a long name.
    sfa_segment seg{line_cnt, loaded, {}};
    std::strncpy(seg.name, name, sizeof seg.name - 1);
    return seg;
}

TEST(SfaFile, WriterBytesAreLittleEndianWithoutPadding)
{
    const std::string bytes = written([](std::FILE *out) {
        ASSERT_EQ(sfa_write_header(out), SFA_OK);
        const sfa_segment seg = segment(2, 0x01020304, "SUB Calc");
        ASSERT_EQ(sfa_write_segment(out, &seg), SFA_OK);
        const sfa_line lines[] = {{10, 0x0A0B0C0D, 7}, {32767, 0, 0xFFFFFFFF}};
        for (const sfa_line &line : lines)
            ASSERT_EQ(sfa_write_line(out, &line), SFA_OK);
    });
    // The lengths are given because the literals contain NULs, at which a plain conversion to
    // std::string would stop. The default order 1234 is 0x04D2 and so appears as D2 04; line
    // number 32767 is 0x7FFF and appears as FF 7F 00 00.
    const std::string expected = std::string("SFA v2\0\0\xD2\x04", 10) +
                                 std::string("\x02\0\0\0\x04\x03\x02\x01", 8) +
                                 std::string("SUB Calc") + std::string(16, '\0') +
                                 std::string("\x0A\0\0\0\x0D\x0C\x0B\x0A\x07\0\0\0", 12) +
                                 std::string("\xFF\x7F\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 12);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 10u + 32 + 2 * 12);
}

TEST(SfaFile, WriterCutsLongNamesAndClearsTheRestOfTheField)
{
    const std::string bytes = written([](std::FILE *out) {
        sfa_segment seg{};
        std::memset(seg.name, 'N', sizeof seg.name);  // no terminator at all
        ASSERT_EQ(sfa_write_segment(out, &seg), SFA_OK);
        seg = segment(0, 0, "main");
        // "main" takes bytes 0 to 3 and its NUL byte 4, so the junk starts at 5. A writer that
        // copied the whole field would let it through to the file.
        std::memcpy(seg.name + 5, "junk", 4);  // after the terminator: not significant
        ASSERT_EQ(sfa_write_segment(out, &seg), SFA_OK);
    });
    // Two segments without lines take 32 bytes each. A name starts 8 bytes into its record, after
    // the line count and the loaded value, hence offsets 8 and 32 + 8 = 40.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes.substr(8, 24), std::string(23, 'N') + '\0');
    EXPECT_EQ(bytes.substr(40, 24), "main" + std::string(20, '\0'));
}

TEST(SfaFile, ReaderReadsSegmentsAndLinesUntilTheEnd)
{
    // The second segment uses 0xFFFFFFFF and 0x80000000 to show that the full unsigned range comes
    // back unchanged.
    const std::string image = sfa_image({{"main", 1, {{10, 5, 150}, {20, 0, 0}}},
                                         {"FN$ X", 0xFFFFFFFF, {{32767, 0xFFFFFFFF, 0x80000000}}}});
    FilePtr in = open_bytes(image);
    ASSERT_EQ(sfa_read_header(in.get()), SFA_OK);

    sfa_segment seg;
    sfa_line line;
    ASSERT_EQ(sfa_read_segment(in.get(), &seg), SFA_OK);
    EXPECT_EQ(seg.line_cnt, 2u);
    EXPECT_EQ(seg.loaded, 1u);
    EXPECT_STREQ(seg.name, "main");
    ASSERT_EQ(sfa_read_line(in.get(), &line), SFA_OK);
    EXPECT_EQ(line.number, 10u);
    EXPECT_EQ(line.count, 5u);
    EXPECT_EQ(line.time, 150u);
    ASSERT_EQ(sfa_read_line(in.get(), &line), SFA_OK);
    EXPECT_EQ(line.number, 20u);

    ASSERT_EQ(sfa_read_segment(in.get(), &seg), SFA_OK);
    EXPECT_EQ(seg.line_cnt, 1u);
    EXPECT_EQ(seg.loaded, 0xFFFFFFFFu);
    EXPECT_STREQ(seg.name, "FN$ X");
    ASSERT_EQ(sfa_read_line(in.get(), &line), SFA_OK);
    EXPECT_EQ(line.number, 32767u);
    EXPECT_EQ(line.count, 0xFFFFFFFFu);
    EXPECT_EQ(line.time, 0x80000000u);

    // Running out of bytes exactly between two segments is the normal end, not an error.
    EXPECT_EQ(sfa_read_segment(in.get(), &seg), SFA_END);
}

TEST(SfaFile, ReaderTerminatesNamesAndIgnoresBytesAfterTheTerminator)
{
    // The first name fills all 24 bytes with no NUL, so the reader has to give up the last
    // character to terminate it. The second needs its explicit length of 13 (5 + 1 + 7) to carry
    // the text behind the NUL.
    const std::string image = sfa_header() + sfa_segment_bytes({std::string(24, 'N'), 0, {}}) +
                              sfa_segment_bytes({std::string("SUB A\0garbage", 13), 0, {}});
    FilePtr in = open_bytes(image);
    ASSERT_EQ(sfa_read_header(in.get()), SFA_OK);
    sfa_segment seg;
    ASSERT_EQ(sfa_read_segment(in.get(), &seg), SFA_OK);
    EXPECT_EQ(std::string(seg.name), std::string(23, 'N'));
    ASSERT_EQ(sfa_read_segment(in.get(), &seg), SFA_OK);
    EXPECT_STREQ(seg.name, "SUB A");
}

// Reads a whole image the way every reader does and returns the first result that is
// not SFA_OK.
int read_whole(const std::string &image)
{
    FilePtr in = open_bytes(image);
    int result = sfa_read_header(in.get());
    sfa_segment seg;
    // A failed line read ends the inner loop and then this one, so its result is returned and not
    // overwritten by another segment read. A whole file therefore returns SFA_END.
    while (result == SFA_OK && (result = sfa_read_segment(in.get(), &seg)) == SFA_OK) {
        sfa_line line;
        for (std::uint32_t n = 0; n < seg.line_cnt && result == SFA_OK; ++n)
            result = sfa_read_line(in.get(), &line);
    }
    return result;
}

TEST(SfaFile, DamagedFilesGiveTheirError)
{
    // Holds 10 header bytes, a 32-byte segment record and two 12-byte lines, 66 in all; the cuts
    // below count from these sizes. Dropping 6 bytes leaves half of the second line, and dropping
    // 12 ends the file after the first line although the count still says 2.
    const std::string good = sfa_image({{"main", 0, {{10, 1, 1}, {20, 2, 2}}}});
    // The version 1 magic gets past the magic check, so this image is rejected for its last two
    // bytes. They are the same 10 E1 that le16 makes of 0xE110 in the version 2 case.
    const std::string v1_header = std::string("SFA v1\0\0\x10\xE1", 10);
    struct Case {
        const char *what;
        std::string image;
        int result;
        const char *text;
    };
    const Case cases[] = {
        {"whole", good, SFA_END, "end of file"},
        {"header only", sfa_header(), SFA_END, "end of file"},
        {"empty", "", SFA_SHORT_HEADER, "unable to read SFA header"},
        {"9 header bytes", good.substr(0, 9), SFA_SHORT_HEADER, "unable to read SFA header"},
        {"other magic", sfa_header("SFA v3"), SFA_BAD_MAGIC, "illegal SFA format"},
        {"no terminator", "SFA v2X" + good.substr(7), SFA_BAD_MAGIC, "illegal SFA format"},
        {"program file", std::string("KS.PROG\0\r\n", 10), SFA_BAD_MAGIC, "illegal SFA format"},
        {"version 1", v1_header + good.substr(10), SFA_BAD_BYTE_ORDER, "byte order does not match"},
        {"version 2 big-endian", sfa_header("SFA v2", 0xE110), SFA_BAD_BYTE_ORDER,
         "byte order does not match"},
        {"half a segment", good.substr(0, 10 + 16), SFA_SHORT_SEGMENT, "unable to read segment"},
        {"half a line", good.substr(0, good.size() - 6), SFA_SHORT_LINE, "unable to read line"},
        {"a line missing", good.substr(0, good.size() - 12), SFA_SHORT_LINE, "unable to read line"},
        {"count past the end", sfa_header() + le32(0xFFFFFFFF) + good.substr(14), SFA_SHORT_LINE,
         "unable to read line"},
    };
    for (const Case &c : cases) {
        const int result = read_whole(c.image);
        // EXPECT lets the remaining cases run after a mismatch, and the label tells which one
        // failed.
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_STREQ(sfa_result_text(result), c.text) << c.what;
    }
}

}  // namespace
