// The items of a payload: big-endian integers, counted strings, objects and containers.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Diag.h"
#include "platform/SysUtil.h"
#include "platform/UserException.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"

namespace {

// Character sets as the converter numbers them.
constexpr int kRoman8 = 0;
constexpr int kIso8859 = 1;
// Requests grow by this many bytes beyond what is needed, so that items append cheaply.
constexpr std::size_t kGrowth = 256 * 4;
constexpr std::size_t kMaxStringText = 0xFFFE;  // its length + 1 must fit 16 bits

// Writes the low bytes of value from the last position back, so 0x0102 in two bytes becomes 01 02;
// higher bits are dropped.
void StoreBigEndian(unsigned char *out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<unsigned char>(value);
}

std::uint32_t LoadBigEndian(const unsigned char *in, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | in[i];
    return value;
}

}  // namespace

// Extends the request by n bytes and returns where they start. The first call also makes room for
// the length slot: Append(2) on an empty buffer resizes it to 6 and returns offset 4. The pointer
// holds only until the next call, which may move the buffer.
unsigned char *SrvQueue::Append(std::size_t n)
{
    std::size_t used = m_send.empty() ? kSlot : m_send.size();
    std::size_t needed = used + n;
    if (needed > UINT32_MAX) {
        Diag_GeneralFailure("Unable to setup communication buffer:\nOut of memory (size=%zu).",
                            needed);
        throw UserException();
    }
    try {
        if (needed > m_send.capacity())
            m_send.reserve(needed + kGrowth);
        m_send.resize(needed);
    } catch (const std::bad_alloc &) {
        Diag_GeneralFailure("Unable to setup communication buffer:\nOut of memory (size=%zu).",
                            needed + kGrowth);
        throw UserException();
    }
    if (m_containerSlot != kNoContainer)
        m_containerLen += static_cast<std::uint32_t>(n);
    return m_send.data() + used;
}

void SrvQueue::PutByte(std::uint8_t val)
{
    *Append(1) = val;
}

void SrvQueue::PutInt16(std::int16_t val)
{
    StoreBigEndian(Append(2), static_cast<std::uint16_t>(val), 2);
}

void SrvQueue::PutInt32(std::int32_t val)
{
    StoreBigEndian(Append(4), static_cast<std::uint32_t>(val), 4);
}

// The transaction's convert flag outranks the connection's set; a local buffer without the flag
// uses Latin-1.
SrvCharset SrvQueue::WireCharset() const
{
    if (flags & SrvQueue_CONVERT)
        return SrvCharset::Roman8;
    return conn_link ? conn_link->charset : SrvCharset::Latin1;
}

// Outside a container the text gets a 16-bit count that includes its NUL, so "ab" goes out as 00
// 03 61 62 00. Inside one only 61 62 is added, with neither count nor NUL.
void SrvQueue::PutText(std::string_view text)
{
    bool counted = m_containerSlot == kNoContainer;
    if (counted && text.size() > kMaxStringText) {
        Diag_GeneralFailure("Unable to send a text of %zu bytes:\nThe limit is %zu bytes.",
                            text.size(), kMaxStringText);
        throw UserException();
    }
    // Counts above 32767 turn negative in the cast but keep their bits, and GetText reads them as
    // unsigned.
    if (counted)
        PutInt16(static_cast<std::int16_t>(text.size() + 1));
    auto *out = reinterpret_cast<char *>(Append(counted ? text.size() + 1 : text.size()));
    std::memcpy(out, text.data(), text.size());
    if (counted)
        out[text.size()] = '\0';
}

void SrvQueue::PutString(const char *text)
{
    KS_ASSERT(text);
    std::string wire;
    std::string why;
    // Encoding comes before any byte is appended, so a refused text leaves the request as it was.
    if (!SrvCharset_Encode(WireCharset(), text, wire, why)) {
        Diag_GeneralFailure("The text \"%s\" cannot be sent to the server:\n%s",
                            SrvCharset_Printable(text).c_str(), why.c_str());
        throw UserException();
    }
    PutText(wire);
}

void SrvQueue::PutProgramText(const char *text)
{
    KS_ASSERT(text);
    std::string wire = text;
    if (flags & SrvQueue_CONVERT)
        Sys_ConvertCharset(kIso8859, kRoman8, wire.data(), wire.size());
    PutText(wire);
}

void SrvQueue::PutStringRaw(const char *text)
{
    KS_ASSERT(text);
    PutText(text);
}

// Outside a container, three bytes become 00 00 00 04, the bytes themselves and a zero, which the
// length counts. Inside one only the caller's bytes are added, since the container has its own
// length and trailing zero.
unsigned char *SrvQueue::PutObject(std::size_t n)
{
    if (m_containerSlot != kNoContainer)
        return Append(n);
    if (n >= UINT32_MAX) {
        Diag_GeneralFailure("Unable to setup communication buffer:\nOut of memory (size=%zu).", n);
        throw UserException();
    }
    StoreBigEndian(Append(4), n + 1, 4);
    unsigned char *data = Append(n + 1);
    data[n] = 0;
    return data;
}

unsigned char *SrvQueue::PutRaw(std::size_t n)
{
    return Append(n);
}

// Containers do not nest. The slot is kept as an offset because the buffer may move, and it is set
// after Append(4) so that the length does not count its own four bytes.
void SrvQueue::BeginContainer()
{
    KS_ASSERT(m_containerSlot == kNoContainer);
    Append(4);
    m_containerSlot = m_send.size() - 4;
    m_containerLen = 0;
}

// The closing zero is appended while the container is still open, so it is counted: a byte and the
// text "ab" give length 4. The result has the layout GetObject reads.
void SrvQueue::EndContainer()
{
    KS_ASSERT(m_containerSlot != kNoContainer);
    *Append(1) = 0;
    StoreBigEndian(m_send.data() + m_containerSlot, m_containerLen, 4);
    m_containerSlot = kNoContainer;
    m_containerLen = 0;
}

void SrvQueue::DecodeFailure(const char *label, std::uint32_t offset) const
{
    Diag_GeneralFailure("Client/Server Protocol Failure:\nUnable to decode server "
                        "message.\nExpected: %s at offset %u\n",
                        label, offset);
    throw UserException();
}

// The next n bytes of the reply, or the decode failure for the item being read.
const unsigned char *SrvQueue::Take(std::size_t n, const char *label)
{
    KS_ASSERT(flags & SrvQueue_SUCCESS);
    // The read position never passes the reply size, so the subtraction cannot wrap. On failure
    // the position is left unmoved.
    if (n > m_recvSize - m_readPos)
        DecodeFailure(label, m_readPos);
    const unsigned char *data = m_recv.data() + m_readPos;
    m_readPos += static_cast<std::uint32_t>(n);
    return data;
}

void SrvQueue::GetByte(std::uint8_t &val)
{
    val = *Take(1, "16bit Integer");
}

void SrvQueue::GetInt16(std::int16_t &val)
{
    val = static_cast<std::int16_t>(LoadBigEndian(Take(2, "16bit Integer"), 2));
}

void SrvQueue::GetUInt16(std::uint16_t &val)
{
    val = static_cast<std::uint16_t>(LoadBigEndian(Take(2, "16bit Integer"), 2));
}

void SrvQueue::GetInt32(std::int32_t &val)
{
    val = static_cast<std::int32_t>(LoadBigEndian(Take(4, "32bit Integer"), 4));
}

// A string must hold at least its NUL, and end in it, so that the text never runs on.
char *SrvQueue::GetText(std::uint32_t &length)
{
    std::uint32_t start = m_readPos;
    length = LoadBigEndian(Take(2, "String"), 2);
    // The order matters: zero is ruled out before length - 1 is formed, and the bound is checked
    // before the last byte is read.
    if (length == 0 || length > m_recvSize - m_readPos || m_recv[m_readPos + length - 1] != 0) {
        m_readPos = start;
        DecodeFailure("String", start);
    }
    auto *text = reinterpret_cast<char *>(m_recv.data() + m_readPos);
    m_readPos += length;
    return text;
}

// ASCII reads the same in every set the wire uses, so such a text stays where it is.
void SrvQueue::GetString(const char *&val)
{
    std::uint32_t length = 0;
    const char *text = GetText(length);
    std::string_view wire(text);
    bool ascii = std::all_of(wire.begin(), wire.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        val = text;
        return;
    }
    // A deque keeps its elements in place as it grows at the end, so pointers handed out earlier
    // stay good until m_decoded is cleared.
    val = m_decoded.emplace_back(SrvCharset_Decode(WireCharset(), wire)).c_str();
}

void SrvQueue::GetProgramText(const char *&val)
{
    std::uint32_t length = 0;
    char *text = GetText(length);
    if (flags & SrvQueue_CONVERT)
        Sys_ConvertCharset(kRoman8, kIso8859, text, length);
    val = text;
}

void SrvQueue::GetStringRaw(const char *&val)
{
    std::uint32_t length = 0;
    val = GetText(length);
}

void SrvQueue::GetObject(unsigned char *&data, std::uint32_t &size)
{
    std::uint32_t start = m_readPos;
    // The length counts the trailing byte: 00 00 00 04 gives size 3 and moves the position 8 bytes
    // in all.
    std::uint32_t length = LoadBigEndian(Take(4, "Object"), 4);
    if (length == 0 || length > m_recvSize - m_readPos) {
        m_readPos = start;
        DecodeFailure("Object", start);
    }
    data = m_recv.data() + m_readPos;
    size = length - 1;
    m_readPos += length;
}

// Feeds the written payload, less its slot, through TakeReply, which sets the SUCCESS flag that
// Take asserts.
void SrvQueue::Loopback()
{
    KS_ASSERT(!conn_link);
    KS_ASSERT(!m_send.empty());
    KS_ASSERT(m_recv.empty());
    std::uint32_t size = static_cast<std::uint32_t>(m_send.size() - kSlot);
    std::vector<unsigned char> payload(m_send.begin() + kSlot, m_send.end());
    ResetSend();
    TakeReply(std::move(payload), size);
}

// Replaces the previous reply, so texts and objects taken from it are no longer valid. Setting
// SUCCESS ends the wait in WaitModal; STARTUP is cleared and must be set again for each start-up
// exchange.
void SrvQueue::TakeReply(std::vector<unsigned char> payload, std::uint32_t size)
{
    m_decoded.clear();
    m_recv = std::move(payload);
    m_recvSize = size;
    m_readPos = 0;
    flags &= ~(SrvQueue_BUSY | SrvQueue_RECV_WAIT | SrvQueue_STARTUP);
    flags |= SrvQueue_SUCCESS;
}

// The request as a frame: the slot gets the payload length.
std::vector<unsigned char> SrvQueue::TakeFrame()
{
    KS_ASSERT(m_containerSlot == kNoContainer);
    // An empty request still needs its slot, and goes out as four zero bytes.
    if (m_send.empty())
        Append(0);
    StoreBigEndian(m_send.data(), m_send.size() - kSlot, 4);
    std::vector<unsigned char> frame = std::move(m_send);
    ResetSend();
    return frame;
}

// Also forgets an open container, whose offset would refer to the old buffer.
void SrvQueue::ResetSend()
{
    m_send = {};
    m_containerSlot = kNoContainer;
    m_containerLen = 0;
}

void SrvQueue::ResetRecv()
{
    m_decoded.clear();
    m_recv = {};
    m_recvSize = 0;
    m_readPos = 0;
}
