// Frame assembly: a frame is a 32-bit big-endian payload length followed by the payload.
// The reader is fed whatever the socket gave and never blocks; it refuses a length above
// its limit before allocating anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest reply payload accepted, and the largest start-up reply.
inline constexpr std::uint64_t SrvFrame_MaxPayload = 64ull * 1024 * 1024;
inline constexpr std::uint64_t SrvFrame_MaxStartup = 512;
// Transfers go in pieces of at most this many bytes.
inline constexpr std::size_t SrvFrame_Piece = 8192;

class SrvFrameReader {
public:
    enum class Step {
        NeedMore,    // feed more bytes
        HeaderDone,  // Length() is known; call StartPayload() or refuse the frame
        FrameDone,   // the payload is complete; TakePayload()
    };

    // Where the next received bytes go, and how many may go there (at most one piece).
    unsigned char *Space();
    std::size_t SpaceSize() const;
    // Counts n bytes written into Space().
    Step Advance(std::size_t n);

    // Accepts the announced length; keep = false discards the payload as it arrives.
    // False when the buffer cannot be allocated.
    bool StartPayload(bool keep);
    std::vector<unsigned char> TakePayload();
    // Forgets a half-read frame (after a failure).
    void Reset();

    std::uint32_t Length() const { return m_length; }
    // Some byte of the current frame has arrived.
    bool Begun() const { return m_headerGot > 0; }
    bool InPayload() const { return m_inPayload; }
    // Payload bytes received so far.
    std::uint32_t Received() const { return m_payloadGot; }
    // Discards the rest of the payload being read (its owner went away).
    void Discard() { m_keep = false; }

private:
    unsigned char m_header[4] = {};
    std::size_t m_headerGot = 0;
    std::uint32_t m_length = 0;
    bool m_inPayload = false;
    bool m_keep = false;
    std::uint32_t m_payloadGot = 0;
    std::vector<unsigned char> m_payload;
    unsigned char m_scratch[SrvFrame_Piece] = {};
};

// The allocation for a payload: its length rounded up to a multiple of 4, in 64 bits.
inline std::uint64_t SrvFrame_RoundedSize(std::uint32_t length)
{
    return (static_cast<std::uint64_t>(length) + 3) & ~std::uint64_t{3};
}
