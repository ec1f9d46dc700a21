/*
 * Encodes and decodes the big-endian items of the wire format and moves length-prefixed frames
 * over a descriptor. Writer appends items to a byte vector, and frame_of puts a four-byte length
 * before a finished payload. In the other direction read_frame fills a payload that a Reader
 * consumes item by item, each getter reaching the bytes through take, which checks the bounds.
 * Malformed items raise BadRequest, while failed transfers come back as false.
 */
#include "fake_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace fake {

void Writer::i16(unsigned value)
{
    i8(value >> 8 & 0xFF);
    i8(value & 0xFF);
}

void Writer::i32(std::uint32_t value)
{
    i16(value >> 16);
    i16(value & 0xFFFF);
}

void Writer::str(const std::string &text)
{
    // The length counts the closing NUL, so "AB" goes out as 00 03 41 42 00 and an empty text as
    // 00 01 00.
    i16(static_cast<unsigned>(text.size() + 1));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    i8(0);
}

void Writer::obj(const Bytes &data)
{
    i32(static_cast<std::uint32_t>(data.size() + 1));
    raw(data);
    i8(0);
}

const unsigned char *Reader::take(std::size_t n)
{
    // Comparing with what is left, instead of adding n to m_pos, keeps a huge length from wrapping
    // the sum. m_pos never passes the size, so the subtraction cannot wrap either.
    if (n > m_bytes.size() - m_pos)
        throw BadRequest("request too short");
    const unsigned char *at = m_bytes.data() + m_pos;
    m_pos += n;
    return at;
}

unsigned Reader::i8()
{
    return *take(1);
}

unsigned Reader::i16()
{
    const unsigned char *at = take(2);
    return static_cast<unsigned>(at[0] << 8 | at[1]);
}

std::uint32_t Reader::i32()
{
    // The high half is read in a statement of its own because the operands of | have no fixed
    // order of evaluation.
    std::uint32_t high = i16();
    return high << 16 | i16();
}

std::string Reader::str()
{
    unsigned length = i16();
    if (length == 0)
        throw BadRequest("string of length 0");
    const unsigned char *at = take(length);
    if (at[length - 1] != 0)
        throw BadRequest("string without NUL");
    return std::string(reinterpret_cast<const char *>(at), length - 1);
}

Bytes Reader::obj()
{
    std::uint32_t length = i32();
    if (length == 0)
        throw BadRequest("object of length 0");
    const unsigned char *at = take(length);
    return Bytes(at, at + length - 1);
}

namespace {

// 0 at a clean end before any byte, -1 on an error or an end inside the data, 1 when read.
int read_all(int fd, unsigned char *data, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return got == 0 && n == 0 ? 0 : -1;
        got += static_cast<std::size_t>(n);
    }
    return 1;
}

constexpr std::uint32_t kLargestRequest = 256u * 1024 * 1024;

}  // namespace

bool read_frame(int fd, Bytes &payload)
{
    unsigned char header[4];
    int result = read_all(fd, header, 4);
    if (result <= 0)
        return false;
    std::uint32_t length =
        static_cast<std::uint32_t>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
    // Checked before the payload is allocated, so a garbage header cannot demand up to 4 GB.
    if (length > kLargestRequest)
        return false;
    payload.assign(length, 0);
    // The header promised these bytes, so even an end before the first of them (0 from read_all)
    // is a failure here.
    return length == 0 || read_all(fd, payload.data(), length) == 1;
}

bool write_all(int fd, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

Bytes frame_of(const Bytes &payload)
{
    Writer out;
    out.i32(static_cast<std::uint32_t>(payload.size()));
    out.raw(payload);
    return out.bytes();
}

Bytes from_hex(const std::string &text)
{
    Bytes out;
    // The first digit of a pair waits here, and -1 means that none does. Blanks may even split a
    // pair: "4 1" gives the byte 0x41.
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("bad hex digit");
        int digit =
            std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<unsigned char>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return out;
}

}  // namespace fake
