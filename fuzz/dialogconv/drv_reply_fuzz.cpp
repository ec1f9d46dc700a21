// Any bytes as a reply frame of the dialog-driver protocol: decoding ends with a result and
// never reads outside the frame.
#include "drv_frame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy of exactly the frame's size, so that the sanitizer sees any read beyond it.
    const std::vector<unsigned char> frame(data, data + size);
    DrvMessage reply;
    drv_ntoh(frame.data(), frame.size(), &reply);
    return 0;
}
