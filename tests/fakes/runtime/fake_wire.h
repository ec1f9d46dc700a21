// The fake runtime server's own codec of the wire format, kept apart from the IDE's, so that
// a misreading on one side is not repeated on the other.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fake {

using Bytes = std::vector<unsigned char>;

// Builds a payload item by item.
class Writer {
public:
    void i8(unsigned value) { m_bytes.push_back(static_cast<unsigned char>(value)); }
    void i16(unsigned value);
    void i32(std::uint32_t value);
    void str(const std::string &text);
    void obj(const Bytes &data);
    void raw(const Bytes &data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
    const Bytes &bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a request payload; a short or malformed item throws BadRequest.
class Reader {
public:
    explicit Reader(const Bytes &bytes) : m_bytes(bytes) {}
    unsigned i8();
    unsigned i16();
    std::uint32_t i32();
    std::string str();
    Bytes obj();
    bool done() const { return m_pos == m_bytes.size(); }

private:
    const unsigned char *take(std::size_t n);
    const Bytes &m_bytes;
    std::size_t m_pos = 0;
};

// Blocking transfer on a socket or file (SIGPIPE is ignored by the program). read_frame:
// false at a clean end of the stream.
bool read_frame(int fd, Bytes &payload);
bool write_all(int fd, const unsigned char *data, std::size_t size);
Bytes frame_of(const Bytes &payload);
// Hexadecimal text (blanks allowed) to bytes; throws std::invalid_argument on a bad digit.
Bytes from_hex(const std::string &text);

}  // namespace fake
