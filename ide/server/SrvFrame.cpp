/*
 * Assembles one length-prefixed frame at a time from whatever pieces arrive. The caller receives
 * into Space, at most SpaceSize bytes, and reports the count to Advance; after HeaderDone it must
 * call StartPayload, and after FrameDone TakePayload, which readies the reader for the next
 * header.
 */
#include "server/SrvFrame.h"

#include <algorithm>
#include <new>

unsigned char *SrvFrameReader::Space()
{
    if (!m_inPayload)
        return m_header + m_headerGot;
    return m_keep ? m_payload.data() + m_payloadGot : m_scratch;
}

std::size_t SrvFrameReader::SpaceSize() const
{
    if (!m_inPayload)
        return sizeof m_header - m_headerGot;
    return std::min<std::size_t>(m_length - m_payloadGot, SrvFrame_Piece);
}

SrvFrameReader::Step SrvFrameReader::Advance(std::size_t n)
{
    if (!m_inPayload) {
        m_headerGot += n;
        if (m_headerGot < sizeof m_header)
            return Step::NeedMore;
        // The length is big-endian and excludes the header: bytes 0, 0, 1, 44 give 300.
        m_length = static_cast<std::uint32_t>(m_header[0]) << 24 | m_header[1] << 16 |
                   m_header[2] << 8 | m_header[3];
        return Step::HeaderDone;
    }
    m_payloadGot += static_cast<std::uint32_t>(n);
    return m_payloadGot == m_length ? Step::FrameDone : Step::NeedMore;
}

bool SrvFrameReader::StartPayload(bool keep)
{
    m_inPayload = true;
    m_keep = keep;
    m_payloadGot = 0;
    if (keep) {
        try {
            m_payload.assign(SrvFrame_RoundedSize(m_length), 0);
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    return true;
}

std::vector<unsigned char> SrvFrameReader::TakePayload()
{
    // The buffer has the rounded size, and Reset clears the length, so callers read Length first.
    std::vector<unsigned char> payload = std::move(m_payload);
    if (!m_keep)
        payload.clear();
    Reset();
    return payload;
}

void SrvFrameReader::Reset()
{
    m_headerGot = 0;
    m_length = 0;
    m_inPayload = false;
    m_keep = false;
    m_payloadGot = 0;
    m_payload = {};
}
