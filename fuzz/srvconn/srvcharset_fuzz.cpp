// Any bytes as a text of the wire and as a text of the IDE, in either wire set: decoding
// always gives valid UTF-8 that encodes back to the same letters, and an encoded text decodes
// to what was encoded. The first byte picks the set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/SrvCharset.h"

namespace {

bool IsUtf8(std::string_view text)
{
    return SrvCharset_Printable(text) == text;
}

void CheckWireText(SrvCharset set, std::string_view wire)
{
    const std::string text = SrvCharset_Decode(set, wire);
    std::string again;
    std::string why;
    if (!IsUtf8(text) || !SrvCharset_Encode(set, text, again, why))
        std::abort();
    if (SrvCharset_Decode(set, again) != text)
        std::abort();
    if (set == SrvCharset::Latin1 && again != wire)
        std::abort();
}

void CheckIdeText(SrvCharset set, std::string_view text)
{
    std::string wire;
    std::string why;
    if (SrvCharset_Encode(set, text, wire, why)) {
        if (wire.size() > text.size() || SrvCharset_Decode(set, wire) != text)
            std::abort();
    } else if (why.empty() || !IsUtf8(why) || !IsUtf8(SrvCharset_Printable(text))) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const SrvCharset set = (data[0] & 1) != 0 ? SrvCharset::Roman8 : SrvCharset::Latin1;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    CheckWireText(set, bytes);
    CheckIdeText(set, bytes);
    return 0;
}
