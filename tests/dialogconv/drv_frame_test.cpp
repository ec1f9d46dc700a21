/*
 * Checks the driver wire format in both directions: drv_hton turning a DrvMessage into a frame,
 * and drv_ntoh turning reply bytes back into a message. The encoding tests read frames with the
 * small big-endian helpers here instead of drv_ntoh, so a mistake shared by both directions would
 * still show. Replies come from ReplyBytes, and the refusal tests collect the reported errors in a
 * MessageLog.
 */
#include "drv_frame.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

namespace {

// Does no bounds check, so the tests assert that encoding succeeded before they call it. Each high
// byte is widened before the shift, because 0x80 or more shifted left by 24 would not fit an int.
std::uint32_t word_at(const std::vector<unsigned char> &frame, std::size_t offset)
{
    return std::uint32_t(frame[offset]) << 24 | std::uint32_t(frame[offset + 1]) << 16 |
           std::uint32_t(frame[offset + 2]) << 8 | frame[offset + 3];
}

// The parameters follow four header words, so index 2 is read at byte 16 + 8 = 24.
std::uint32_t param(const std::vector<unsigned char> &frame, int index)
{
    return word_at(frame, 16 + 4 * std::size_t(index));
}

// The string area starts after 16 header bytes and 19 parameter words, 16 + 76 = 92. A shorter
// frame would give an invalid iterator range.
std::string string_area(const std::vector<unsigned char> &frame)
{
    return std::string(frame.begin() + 92, frame.end());
}

TEST(DrvHton, SetOfAStringIsTheKnownFrame)
{
    std::vector<unsigned char> frame;
    const DrvMessage set{DMDRV_SET, {DrvValue::String("D.t"), DrvValue::String("abc")}, {}};
    ASSERT_EQ(drv_hton(set, 1024, &frame), 0);
    // Each string takes four bytes with its NUL, so the frame has 92 + 4 + 4 = 100 bytes. The
    // second word does not count the first one, hence 96.
    ASSERT_EQ(frame.size(), 100u);
    EXPECT_EQ(word_at(frame, 0), 100u);
    EXPECT_EQ(word_at(frame, 4), 96u);
    EXPECT_EQ(word_at(frame, 8), 0u);
    EXPECT_EQ(word_at(frame, 12), 6u);
    EXPECT_EQ(param(frame, 0), 1u);
    // The value is sent as two words: type 2 for a string, then the reference 5, which is 1 +
    // offset 4, just after "D.t" and its NUL.
    EXPECT_EQ(param(frame, 1), 2u);
    EXPECT_EQ(param(frame, 2), 5u);
    for (int i = 3; i < kDrvParamCount; ++i)
        EXPECT_EQ(param(frame, i), 0u) << i;
    EXPECT_EQ(string_area(frame), std::string("D.t\0abc\0", 8));
}

TEST(DrvHton, StringsTakeTheirLengthPlusOneRoundedToFour)
{
    std::vector<unsigned char> frame;
    // "abc" and its NUL fill four bytes exactly, while "abcd" needs five and is padded to eight.
    const DrvMessage create{DMDRV_NEW, {DrvValue::String("abc"), DrvValue::String("abcd")}, {}};
    ASSERT_EQ(drv_hton(create, 1024, &frame), 0);
    EXPECT_EQ(frame.size(), 92u + 4 + 8);
    EXPECT_EQ(param(frame, 0), 1u);
    EXPECT_EQ(param(frame, 1), 5u);
    EXPECT_EQ(string_area(frame), std::string("abc\0abcd\0\0\0\0", 12));
}

TEST(DrvHton, IntegerValueAndRuleArguments)
{
    std::vector<unsigned char> frame;
    ASSERT_EQ(drv_hton({DMDRV_SET, {DrvValue::String("a"), DrvValue::Int(-2)}, {}}, 64, &frame), 0);
    EXPECT_EQ(param(frame, 1), 1u);
    // An integer travels in the value word itself as two's complement, so -2 becomes 0xfffffffe
    // and takes no room in the string area.
    EXPECT_EQ(param(frame, 2), 0xfffffffeu);

    const DrvMessage rule{DMDRV_RULE,
                          {DrvValue::String("KsSaveDialog"), DrvValue::String("")},
                          {DrvValue::String("out.idm"), DrvValue::Int(7), DrvValue{}}};
    ASSERT_EQ(drv_hton(rule, 1024, &frame), 0);
    // "KsSaveDialog" takes 16 bytes with padding and the empty string 4, which gives the
    // references 1 and 17. Then come the argument count 3 and a type and value pair for each
    // argument: a string at reference 21, the integer 7, and 0, 0 for the empty DrvValue.
    const std::uint32_t expected[kDrvParamCount] = {1, 17, 3, 2, 21, 1, 7, 0, 0};
    for (int i = 0; i < kDrvParamCount; ++i)
        EXPECT_EQ(param(frame, i), expected[i]) << i;
    EXPECT_EQ(string_area(frame), std::string("KsSaveDialog\0\0\0\0\0\0\0\0out.idm\0", 28));
}

TEST(DrvHton, RefusesWhatCannotBeSent)
{
    // The capacity limits the string area, not the whole frame: 4 + 4 bytes fit in 8, but "abcd"
    // raises the need to 12 and gives 34. The nine rule arguments of the last row would need 3 + 2
    // * 9 = 21 parameter words, and there are 19, which eight arguments fill exactly.
    const struct {
        DrvMessage request;
        std::size_t capacity;
        int result;
        const char *message;
    } cases[] = {
        {{DMDRV_SET, {DrvValue::String("D.t"), DrvValue::String("abc")}, {}}, 8, 0, nullptr},
        {{DMDRV_SET, {DrvValue::String("D.t"), DrvValue::String("abcd")}, {}}, 8, 34, nullptr},
        {{99, {}, {}}, 1024, 36, "drv_hton: bad req = 99"},
        {{DMDRV_NEW, {DrvValue::String("only one")}, {}}, 1024, 36, "drv_hton: bad req = 4"},
        {{DMDRV_SET, {DrvValue::String("a"), DrvValue{7, 0, {}}}, {}},
         1024,
         36,
         "DMDRV_SET: bad type = 7"},
        {{DMDRV_RULE,
          {DrvValue::String("r"), DrvValue::String("")},
          std::vector<DrvValue>(9, DrvValue::Int(1))},
         1024,
         36,
         "drv_hton: bad req = 14"},
    };
    for (const auto &c : cases) {
        MessageLog log;
        std::vector<unsigned char> frame;
        EXPECT_EQ(drv_hton(c.request, c.capacity, &frame), c.result) << c.request.code;
        // Rows with a null message leave the log unchecked.
        if (c.message) {
            EXPECT_EQ(log.errors(), std::vector<std::string>{c.message});
        }
    }
}

TEST(DrvNtoh, DecodesReplies)
{
    DrvMessage reply;
    auto status = ReplyBytes{{0xffffffff}}.frame();
    ASSERT_EQ(drv_ntoh(status.data(), status.size(), &reply), 0);
    EXPECT_EQ(reply.code, DMDRV_STATUS);
    EXPECT_EQ(reply.fields[0].iv, -1);

    // Reference 5 means offset 4, past "x" and its padding, where "ok" begins.
    auto rule = ReplyBytes{{0, DRV_STRING, 5}, std::string("x\0\0\0ok\0\0", 8), DMDRV_RULE}.frame();
    ASSERT_EQ(drv_ntoh(rule.data(), rule.size(), &reply), 0);
    EXPECT_EQ(reply.code, DMDRV_RULE);
    EXPECT_EQ(reply.fields[1].type, DRV_STRING);
    EXPECT_EQ(reply.fields[1].sv, "ok");

    // A string reference of 0 stands for no string and decodes to an empty one.
    auto done = ReplyBytes{{3, 4, 0}, "", DMDRV_DO}.frame();
    ASSERT_EQ(drv_ntoh(done.data(), done.size(), &reply), 0);
    EXPECT_EQ(reply.fields[1].iv, 4);
    EXPECT_EQ(reply.fields[2].sv, "");
}

TEST(DrvNtoh, RejectsDamagedReplies)
{
    // The results separate two kinds of damage: 35 when the size and the length words do not fit
    // together, 36 when the framing holds but the error word, the code or the contents are not
    // acceptable. "abcd" fills its area without a NUL, so looking for the end of the string must
    // stop at the end of the frame.
    const struct {
        const char *what;
        ReplyBytes bytes;
        std::size_t cut;  // bytes removed from the end
        int result;
    } cases[] = {
        {"shorter than the fixed part", {{0}, "", DMDRV_STATUS, 0, -4, -4}, 4, 35},
        {"length word not n - 4", {{0}, "", DMDRV_STATUS, 0, 0, 4}, 0, 35},
        {"total length disagrees", {{0}, "", DMDRV_STATUS, 0, 4, 0}, 0, 35},
        {"refused frame", {{0}, "", DMDRV_STATUS, 1}, 0, 36},
        {"unknown code", {{0}, "", 99}, 0, 36},
        {"bad value type", {{0, 3, 0}, "", DMDRV_RULE}, 0, 36},
        {"reference past the area",
         {{0, DRV_STRING, 9}, std::string("ab\0\0", 4), DMDRV_RULE},
         0,
         36},
        {"string without a NUL", {{0, DRV_STRING, 1}, "abcd", DMDRV_RULE}, 0, 36},
        {"reference in an empty area", {{0, 0, 1}, "", DMDRV_DO}, 0, 36},
    };
    for (const auto &c : cases) {
        MessageLog log;
        std::vector<unsigned char> frame = c.bytes.frame();
        frame.resize(frame.size() - c.cut);
        DrvMessage reply;
        EXPECT_EQ(drv_ntoh(frame.data(), frame.size(), &reply), c.result) << c.what;
        // The count also catches a decoder that reports the same damage twice.
        EXPECT_EQ(log.errors().size(), 1u) << c.what;
    }
}

}  // namespace
