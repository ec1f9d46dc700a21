// How long a network frame may take once its first byte has arrived. A stall limit alone
// restarts with every byte, so a peer sending one byte just inside it would hold a frame for
// ever; a whole frame gets the stall limit plus the time its size takes at a slow but real
// line rate.
#pragma once

#include <cstdint>

// About a 64 kbit/s line.
inline constexpr std::uint64_t kFrameSlowBytesPerSecond = 8 * 1024;

inline std::int64_t frame_allowance_ms(std::int64_t stall_ms, std::uint64_t size)
{
    return stall_ms + static_cast<std::int64_t>(size * 1000 / kFrameSlowBytesPerSecond);
}
