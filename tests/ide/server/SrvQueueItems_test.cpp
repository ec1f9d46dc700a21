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

// Copies the bytes written so far. The four-byte frame length is not among them; it shows up in
// what TakeFrame returns, so an expected payload starts with the first item.
Bytes Payload(const SrvQueue &queue)
{
    return Bytes(queue.SendPayload(), queue.SendPayload() + queue.SendLength());
}

// A local buffer whose written bytes are read back as a reply.
void LoadReply(SrvQueue &queue, const Bytes &bytes)
{
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    // PutRaw(0) still runs, so an empty reply takes the same path as the others.
    if (!bytes.empty())
        std::memcpy(queue.PutRaw(bytes.size()), bytes.data(), bytes.size());
    else
        queue.PutRaw(0);
    // Turns the written bytes into received ones, so everything has to be written before this
    // call. Reading then starts at offset 0.
    queue.Loopback();
}

TEST(SrvQueueItems, IntegersAreBigEndian)
{
    SrvQueue queue(nullptr);
    queue.PutByte(0xAB);
    // In 16-bit two's complement -2 is 0xFFFE, so FF comes first.
    queue.PutInt16(-2);
    queue.PutInt32(0x01020304);
    EXPECT_EQ(Payload(queue), (Bytes{0xAB, 0xFF, 0xFE, 1, 2, 3, 4}));
}

TEST(SrvQueueItems, StartupFrame)
{
    SrvQueue queue(nullptr);
    SrvLogin_WriteStartup(queue);
    // The frame length counts what follows it, not its own four bytes: 8 for the leading
    // characters, 4 for the two Int16 values, 2 + 11 for the first string and 2 + 10 for the
    // second, 37 in all. Each string length includes the closing NUL.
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
    // The length counts the NUL, so even an empty text has length 1. The reader can therefore
    // treat length 0 as damage.
    queue.PutString("");
    EXPECT_EQ(Payload(queue), (Bytes{0x00, 0x01, 0x00}));
}

TEST(SrvQueueItems, EmptyContainerIsObjectOfOneZeroByte)
{
    SrvQueue queue(nullptr);
    // The four-byte length also counts the zero byte that closes the container, so a container
    // with nothing in it still has length 1.
    queue.BeginContainer();
    queue.EndContainer();
    EXPECT_EQ(Payload(queue), (Bytes{0, 0, 0, 1, 0}));
}

TEST(SrvQueueItems, StringInContainerAddsOnlyItsText)
{
    SrvQueue queue(nullptr);
    queue.BeginContainer();
    // Inside a container a string loses its own length and its NUL. The container's length is then
    // 3 for the text, 2 for the Int16 and 1 for the closing zero, 6 in all.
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
    // The object gets no length of its own here, as it lies inside the container. The container's
    // length sits at offset 2 and has to be found again after the buffer has grown, when an
    // address kept from BeginContainer could be stale. 100000 bytes and the closing zero make
    // 100001, or 0x186A1.
    std::memset(queue.PutObject(100000), 'x', 100000);
    queue.EndContainer();
    Bytes payload = Payload(queue);
    ASSERT_EQ(payload.size(), 2u + 4 + 100001);
    EXPECT_EQ(Bytes(payload.begin() + 2, payload.begin() + 6), (Bytes{0x00, 0x01, 0x86, 0xA1}));
}

TEST(SrvQueueItems, ObjectCarriesTrailingZero)
{
    SrvQueue queue(nullptr);
    // PutObject writes the length and returns the place where the caller fills in the data. Two
    // bytes and the zero behind them give length 3.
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
    // Length 13 is 2 for the operation, 2 + 4 for "usr", 2 + 1 for the empty string and 2 for the
    // last Int16.
    EXPECT_EQ(frame, (Bytes{0x00, 0x00, 0x00, 0x0D, 0x00, 0x3D, 0x00, 0x04, 0x75, 0x73, 0x72, 0x00,
                            0x00, 0x01, 0x00, 0x00, 0x00}));
}

// e-acute is U+00E9 (UTF-8 C3 A9), 0xE9 in ISO 8859-1 and 0xC5 in QX Roman-8. A String is
// the IDE's UTF-8 text, a program text the editor's ISO 8859-1, a StringRaw never changes.
enum class TextItem { String, Program, Raw };

// The same text is given to the writer and expected back from the reader. The wire bytes start
// with a two-byte length that counts the converted text and its NUL.
struct TextItemCase {
    const char *what;
    TextItem item;
    bool roman8;  // a debug transaction whose session has started
    std::string text;
    Bytes wire;
};

// The first name has 13 characters but 14 UTF-8 bytes, because e-acute takes two. On the wire it
// takes one, so the length is 13 + 1 = 14 and not 15.
const TextItemCase kTextItems[] = {
    {"name, ISO 8859-1",
     TextItem::String,
     false,
     "notes \u00e9 1.txt",
     {0, 14, 'n', 'o', 't', 'e', 's', ' ', 0xE9, ' ', '1', '.', 't', 'x', 't', 0}},
    {"name, Roman-8", TextItem::String, true, "\u00e9\u00ff", {0, 3, 0xC5, 0xEF, 0}},
    {"ASCII name", TextItem::String, true, "a b", {0, 4, 'a', ' ', 'b', 0}},
    {"program text, ISO 8859-1", TextItem::Program, false, "\xE9", {0, 2, 0xE9, 0}},
    {"program text, Roman-8", TextItem::Program, true, "\xE9", {0, 2, 0xC5, 0}},
    {"raw, Roman-8 session", TextItem::Raw, true, "\xE9", {0, 2, 0xE9, 0}},
};

void PutTextItem(SrvQueue &queue, TextItem item, const std::string &text)
{
    switch (item) {
    case TextItem::String: queue.PutString(text.c_str()); break;
    case TextItem::Program: queue.PutProgramText(text.c_str()); break;
    case TextItem::Raw: queue.PutStringRaw(text.c_str()); break;
    }
}

const char *GetTextItem(SrvQueue &queue, TextItem item)
{
    const char *text = nullptr;
    switch (item) {
    case TextItem::String: queue.GetString(text); break;
    case TextItem::Program: queue.GetProgramText(text); break;
    case TextItem::Raw: queue.GetStringRaw(text); break;
    }
    return text;
}

TEST(SrvQueueItems, TextsTravelInTheWireSetBothWays)
{
    for (const TextItemCase &c : kTextItems) {
        const unsigned convert = c.roman8 ? static_cast<unsigned>(SrvQueue_CONVERT) : 0U;
        SrvQueue request(nullptr);
        // The flag has to be set before the text is put: writers convert while they store, as the
        // payload taken right afterwards shows.
        request.flags |= convert;
        PutTextItem(request, c.item, c.text);
        EXPECT_EQ(Payload(request), c.wire) << c.what;

        // Twice in one reply: the first text must outlive the reading of the second.
        SrvQueue reply(nullptr);
        Bytes twice = c.wire;
        twice.insert(twice.end(), c.wire.begin(), c.wire.end());
        LoadReply(reply, twice);
        reply.flags |= convert;
        const char *first = GetTextItem(reply, c.item);
        const char *second = GetTextItem(reply, c.item);
        // A char pointer compared with a std::string compares the characters, not the addresses.
        EXPECT_EQ(first, c.text) << c.what;
        EXPECT_EQ(second, c.text) << c.what;
    }
}

TEST(SrvQueueItems, TextTheWireSetCannotCarryIsRefusedByName)
{
    const struct {
        const char *what;
        bool roman8;
        std::string text;
        // Differs from the text in the last case: a lone E9 byte is not UTF-8, so the message
        // shows it as the ISO 8859-1 character it would be.
        const char *named;  // as the message can show it
        const char *reason;
    } cases[] = {
        {"euro sign", false, "copy \u20ac.PROG", "copy \u20ac.PROG",
         "\"\u20ac\" (U+20AC) has no code in the character set ISO8859/1."},
        {"copyright sign in Roman-8", true, "\u00a9 1999", "\u00a9 1999",
         "\"\u00a9\" (U+00A9) has no code in the character set QX Roman-8."},
        {"no UTF-8", false, "copy \xE9.PROG", "copy \u00e9.PROG", "It is no valid UTF-8 text."},
    };
    for (const auto &c : cases) {
        // A new capture for each case, so that the count of one box below belongs to this case
        // alone.
        MsgBoxCapture boxes;
        SrvQueue queue(nullptr);
        queue.flags |= c.roman8 ? static_cast<unsigned>(SrvQueue_CONVERT) : 0U;
        // These two bytes are the ones SendLength must still report after the throw. Had PutString
        // stored its length before finding the bad character, there would be more.
        queue.PutInt16(SrvOp_WRITE_FILE);
        EXPECT_THROW(queue.PutString(c.text.c_str()), UserException) << c.what;
        EXPECT_EQ(queue.SendLength(), 2u) << c.what << ": nothing of the text is written";
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        const std::string &message = boxes.shown[0].text;
        EXPECT_NE(message.find("The text \"" + std::string(c.named) + "\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(SrvQueueItems, ReadersTakeWhatWritersWrote)
{
    SrvQueue queue(nullptr);
    queue.PutByte(9);
    queue.PutInt16(-300);
    // Stored as FF FF and read below with GetUInt16, which gives 65535: the sign is a matter of
    // the reader, not of the wire.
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
    // The size leaves out the trailing zero, but that byte is still there right behind the data.
    EXPECT_EQ(data[size], 0);
    // Holds only if GetObject also steps over the trailing zero; otherwise the next item would
    // start one byte early.
    EXPECT_EQ(queue.ReadPosition(), queue.RecvSize());
}

TEST(SrvQueueItems, EmptyObjectHasLengthOne)
{
    SrvQueue queue(nullptr);
    LoadReply(queue, Bytes{0, 0, 0, 1, 0});
    unsigned char *data = nullptr;
    // Starts at a wrong value, so that 0 proves the reader has set it.
    std::uint32_t size = 99;
    queue.GetObject(data, size);
    EXPECT_EQ(size, 0u);
}

// The expected text is just the end of the message; kDecodeHead goes in front of it.
struct DecodeCase {
    const char *what;
    Bytes reply;
    int item;  // which reader runs
    const char *expected;
};

enum { kByte, kInt16, kInt32, kString, kObject, kStatusThenString };

// The values read are dropped, since only the exception matters. The last item first reads a good
// Int16, so that the failing string starts at offset 2 and the message has to give an offset other
// than 0.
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
    // The offset is where the damaged item begins, even if its length could be read: 0 0 0 9
    // announces nine bytes, one follows, and the message still says offset 0. A missing byte is
    // reported in the words used for a 16-bit integer.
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
    // With its NUL this is 70001 bytes, more than the 65535 a two-byte length can hold. Cut to 16
    // bits the length would be 4465, and a reader would take the rest of the text for further
    // items.
    std::string text(70000, 'a');
    EXPECT_THROW(queue.PutString(text.c_str()), UserException);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
