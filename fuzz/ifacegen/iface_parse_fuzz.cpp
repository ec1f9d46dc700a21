// Arbitrary header text through ifacegen's scanner and parser, and the glue of what they
// found when there was no error. The first byte switches the source listing on or off and
// chooses how the rest becomes the header: as it is, or each byte picking a piece of the
// declaration language, so that declarations, comments and blocks are met often.
#include "glue_writer.h"
#include "iface_listing.h"
#include "iface_parse.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

const char *const pieces[] = {
    "KsDLL ", "KsVoid", "KsInt ",     "KsReal ", "KsChar ", "KsString ", "name", "a",  "b",
    "12",     "(",      ")",          ",",       "...",     "*",         "[",    "]",  ";",
    " ",      "\t",     "\n",         "\r\n",    "/*",      "*/",        "\"",   "\\", "\n#if 0\n",
    "#if 0",  "#endif", "\n#endif\n", "x",       "0",       "\0",
};

std::string header_of_pieces(const std::uint8_t *data, std::size_t size)
{
    std::string text;
    for (std::size_t n = 0; n < size; ++n) {
        const char *piece = pieces[data[n] % std::size(pieces)];
        text += *piece == '\0' ? std::string(1, '\0') : std::string(piece);
    }
    return text;
}

std::FILE *discard()
{
    static std::FILE *const null_file = std::fopen("/dev/null", "w");
    if (null_file == nullptr)
        std::abort();
    return null_file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2 || size > 65536)
        return 0;
    std::string header(reinterpret_cast<const char *>(data + 1), size - 1);
    if (data[0] & 2)
        header = header_of_pieces(data + 1, size - 1);
    std::FILE *in = fmemopen(header.data(), header.size(), "r");
    if (in == nullptr)
        return 0;
    Listing listing(discard(), data[0] & 1);
    DllInterface interface;
    if (parse_interface(in, interface, listing, 0) != 0)
        std::abort();  // reading memory never fails
    std::fclose(in);
    if (listing.errors() == 0 && glue_text(interface, "glue.c").empty())
        std::abort();
    return 0;
}
