// Payload items: the exact bytes each writer produces, and the readers' refusal of damaged
// replies with the decode message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MsgBoxCapture.h"
#include "platform/UserException.h"
#include "server/SrvLogin.h"
#include "server/SrvQueue.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Payload(const SrvQueue &queue)
{
    return Bytes(queue.SendPayload(), queue.SendPayload() + queue.SendLength());
}

// A local buffer whose written bytes are read back as a reply.
void LoadReply(SrvQueue &queue, const Bytes &bytes)
{
    if (!bytes.empty())
        std::memcpy(queue.PutRaw(bytes.size()), bytes.data(), bytes.size());
    else
        queue.PutRaw(0);
    queue.Loopback();
}

TEST(SrvQueueItems, IntegersAreBigEndian)
{
    SrvQueue queue(nullptr);
    queue.PutByte(0xAB);
    queue.PutInt16(-2);
    queue.PutInt32(0x01020304);
    EXPECT_EQ(Payload(queue), (Bytes{0xAB, 0xFF, 0xFE, 1, 2, 3, 4}));
}

TEST(SrvQueueItems, StartupFrame)
{
    SrvQueue queue(nullptr);
    SrvLogin_WriteStartup(queue);
    const Bytes expected = {
        0x00, 0x00, 0x00, 0x25,                      // frame length 37
        'K',  'S',  '.',  'K',  'E', 'S', 'T', 'D',  // no length, no NUL
        0x00, 0x05, 0x04, 0xD2,                      // 5, 1234
        0x00, 0x0B, 'W',  'I',  'N', '3', '2', '/', 'I', 'x', '8', '6',  0x00,
        0x00, 0x0A, 'I',  'S',  'O', '8', '8', '5', '9', '/', '1', 0x00,
    };
    EXPECT_EQ(queue.TakeFrame(), expected);
}

TEST(SrvQueueItems, EmptyStringIsLengthOneAndNul)
{
    SrvQueue queue(nullptr);
    queue.PutString("");
    EXPECT_EQ(Payload(queue), (Bytes{0x00, 0x01, 0x00}));
}

TEST(SrvQueueItems, EmptyContainerIsObjectOfOneZeroByte)
{
    SrvQueue queue(nullptr);
    queue.BeginContainer();
    queue.EndContainer();
    EXPECT_EQ(Payload(queue), (Bytes{0, 0, 0, 1, 0}));
}

TEST(SrvQueueItems, StringInContainerAddsOnlyItsText)
{
    SrvQueue queue(nullptr);
    queue.BeginContainer();
    queue.PutString("abc");
    queue.PutInt16(7);
    queue.EndContainer();
    EXPECT_EQ(Payload(queue), (Bytes{0, 0, 0, 6, 'a', 'b', 'c', 0, 7, 0}));
}

TEST(SrvQueueItems, ContainerSurvivesBufferGrowth)
{
    SrvQueue queue(nullptr);
    queue.PutInt16(71);
    queue.BeginContainer();
    std::memset(queue.PutObject(100000), 'x', 100000);
    queue.EndContainer();
    Bytes payload = Payload(queue);
    ASSERT_EQ(payload.size(), 2u + 4 + 100001);
    EXPECT_EQ(Bytes(payload.begin() + 2, payload.begin() + 6), (Bytes{0x00, 0x01, 0x86, 0xA1}));
}

TEST(SrvQueueItems, ObjectCarriesTrailingZero)
{
    SrvQueue queue(nullptr);
    std::memcpy(queue.PutObject(2), "hi", 2);
    EXPECT_EQ(Payload(queue), (Bytes{0, 0, 0, 3, 'h', 'i', 0}));
}

TEST(SrvQueueItems, ListingRequestForUsr)
{
    SrvQueue queue(nullptr);
    queue.PutInt16(SrvOp_LIST_DIR);
    queue.PutString("usr");
    queue.PutString("");
    queue.PutInt16(0);
    std::vector<unsigned char> frame = queue.TakeFrame();
    EXPECT_EQ(frame, (Bytes{0x00, 0x00, 0x00, 0x0D, 0x00, 0x3D, 0x00, 0x04, 0x75, 0x73, 0x72, 0x00,
                            0x00, 0x01, 0x00, 0x00, 0x00}));
}

// e-acute is 0xE9 in ISO 8859-1 and 0xC5 in QX Roman-8.
TEST(SrvQueueItems, ConvertedStringsTravelInRoman8AndRawOnesUnchanged)
{
    SrvQueue queue(nullptr);
    queue.flags |= SrvQueue_CONVERT;
    queue.PutString("\xE9");
    queue.PutStringRaw("\xE9");
    EXPECT_EQ(Payload(queue), (Bytes{0, 2, 0xC5, 0, 0, 2, 0xE9, 0}));

    SrvQueue reply(nullptr);
    LoadReply(reply, Bytes{0, 2, 0xC5, 0, 0, 2, 0xC5, 0});
    reply.flags |= SrvQueue_CONVERT;
    const char *converted = nullptr;
    const char *raw = nullptr;
    reply.GetString(converted);
    reply.GetStringRaw(raw);
    EXPECT_STREQ(converted, "\xE9");
    EXPECT_STREQ(raw, "\xC5");
}

TEST(SrvQueueItems, ReadersTakeWhatWritersWrote)
{
    SrvQueue queue(nullptr);
    queue.PutByte(9);
    queue.PutInt16(-300);
    queue.PutInt16(-1);
    queue.PutInt32(-70000);
    queue.PutString("name");
    std::memcpy(queue.PutObject(3), "xyz", 3);
    queue.Loopback();

    std::uint8_t byte = 0;
    std::int16_t int16 = 0;
    std::uint16_t uint16 = 0;
    std::int32_t int32 = 0;
    const char *text = nullptr;
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    queue.GetByte(byte);
    queue.GetInt16(int16);
    queue.GetUInt16(uint16);
    queue.GetInt32(int32);
    queue.GetString(text);
    queue.GetObject(data, size);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(int16, -300);
    EXPECT_EQ(uint16, 0xFFFF);
    EXPECT_EQ(int32, -70000);
    EXPECT_STREQ(text, "name");
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), size), "xyz");
    EXPECT_EQ(data[size], 0);
    EXPECT_EQ(queue.ReadPosition(), queue.RecvSize());
}

TEST(SrvQueueItems, EmptyObjectHasLengthOne)
{
    SrvQueue queue(nullptr);
    LoadReply(queue, Bytes{0, 0, 0, 1, 0});
    unsigned char *data = nullptr;
    std::uint32_t size = 99;
    queue.GetObject(data, size);
    EXPECT_EQ(size, 0u);
}

struct DecodeCase {
    const char *what;
    Bytes reply;
    int item;  // which reader runs
    const char *expected;
};

enum { kByte, kInt16, kInt32, kString, kObject, kStatusThenString };

void ReadItem(SrvQueue &queue, int item)
{
    std::uint8_t byte = 0;
    std::int16_t int16 = 0;
    std::int32_t int32 = 0;
    const char *text = nullptr;
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    switch (item) {
    case kByte: queue.GetByte(byte); break;
    case kInt16: queue.GetInt16(int16); break;
    case kInt32: queue.GetInt32(int32); break;
    case kString: queue.GetString(text); break;
    case kObject: queue.GetObject(data, size); break;
    case kStatusThenString:
        queue.GetInt16(int16);
        queue.GetString(text);
        break;
    }
}

const std::string kDecodeHead =
    "Client/Server Protocol Failure:\nUnable to decode server message.\nExpected: ";

TEST(SrvQueueItems, DamagedRepliesGiveTheDecodeMessage)
{
    const DecodeCase cases[] = {
        {"empty reply, byte", {}, kByte, "16bit Integer at offset 0\n"},
        {"short Int16", {0x01}, kInt16, "16bit Integer at offset 0\n"},
        {"short Int32", {0, 0, 0}, kInt32, "32bit Integer at offset 0\n"},
        {"String length beyond reply", {0, 5, 'a', 0}, kString, "String at offset 0\n"},
        {"String length 0", {0, 0}, kString, "String at offset 0\n"},
        {"String without NUL", {0, 2, 'a', 'b'}, kString, "String at offset 0\n"},
        {"Object length 0", {0, 0, 0, 0}, kObject, "Object at offset 0\n"},
        {"Object beyond reply", {0, 0, 0, 9, 1}, kObject, "Object at offset 0\n"},
        {"status 0 then nothing", {0, 0}, kStatusThenString, "String at offset 2\n"},
    };
    for (const DecodeCase &c : cases) {
        MsgBoxCapture boxes;
        SrvQueue queue(nullptr);
        LoadReply(queue, c.reply);
        EXPECT_THROW(ReadItem(queue, c.item), UserException) << c.what;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text, kDecodeHead + c.expected) << c.what;
    }
}

TEST(SrvQueueItems, TooLongTextIsRefusedNotTruncated)
{
    MsgBoxCapture boxes;
    SrvQueue queue(nullptr);
    std::string text(70000, 'a');
    EXPECT_THROW(queue.PutString(text.c_str()), UserException);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
