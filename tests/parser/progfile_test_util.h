// Helpers of the program-file writer and reader tests: a fixture that owns the library's
// segment chain, hand-built segments, and hexadecimal images.
#pragma once

#include "hextext.h"
#include "progfile.h"
#include "proglib.h"
#include "seg_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace progtest {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<word_t>;

inline Bytes from_hex(const std::string &hex)
{
    Bytes out(hex.size() / 2);
    EXPECT_TRUE(hex_to_bytes(hex.data(), out.size(), out.data())) << hex;
    return out;
}

inline std::string to_hex(const Bytes &bytes)
{
    std::string out(2 * bytes.size(), '\0');
    hex_from_bytes(bytes.data(), bytes.size(), out.data());
    return out;
}

inline Bytes concat_bytes(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A segment appended to the chain with the given words.
inline Segment *add_segment(const Words &code, const Words &symtab,
                            charset_id charset = CHARSET_ROMAN8, std::uint32_t flags = 0)
{
    Segment *seg = seg_alloc();
    EXPECT_EQ(seg_insert_code(seg, 0, code.data(), int(code.size())), 0);
    EXPECT_EQ(seg_append_symtab(seg, symtab.data(), int(symtab.size())), 0);
    seg->charset = charset;
    seg->flags = flags;
    return seg;
}

// The line "10 A=B+C*D" as the code generator stores it in an empty segment.
inline const Words assign_code = {0x000A, 0x040D, 0x06B4, 0x0876, 0x8000, 0x8003, 0x0872,
                                  0x8006, 0x79ED, 0x0896, 0x8009, 0x79F1, 0x08C0};
inline const Words assign_symtab = {0x0000, 0x5003, 0x4300, 0x0000, 0x5003, 0x4400,
                                    0x0000, 0x5003, 0x4200, 0x0000, 0x5003, 0x4100};

// A constant entry as the code generator makes it from text.
inline Words const_entry(const char *text)
{
    decnum value;
    EXPECT_EQ(dec_from_text(text, std::strlen(text), &value), 0) << text;
    EXPECT_EQ(dec_round(&value, DEC_SCAN_DECIMALS), 0) << text;
    Words entry(SYM_CONST_WORDS);
    entry[1] = SYM_CONST_KIND_WORD;
    EXPECT_EQ(prog_put_const(entry.data(), &value), 0) << text;
    return entry;
}

inline Words concat(std::initializer_list<Words> parts)
{
    Words out;
    for (const Words &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

struct SegmentCopy {
    Words code;
    Words symtab;
    charset_id charset;
    std::uint32_t flags;
    bool operator==(const SegmentCopy &) const = default;
};

inline std::vector<SegmentCopy> chain_copy()
{
    std::vector<SegmentCopy> out;
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next)
        out.push_back({Words(seg->code, seg->code + seg->codesz),
                       Words(seg->symtab, seg->symtab + seg->symsz), seg->charset, seg->flags});
    return out;
}

inline ProgInfo make_info(int format, int byte_order = PROG_BIG_ENDIAN,
                          const char *revision = nullptr, const char *password = nullptr)
{
    ProgInfo info;
    ks__prog_init_info(&info);
    info.format = format;
    info.byte_order = byte_order;
    ks__prog_set_revision(&info, revision);
    if (password != nullptr) {
        EXPECT_EQ(ks__prog_set_pswd(&info, ks__prog_pswd_md5(password, std::strlen(password))), 0);
    }
    return info;
}

// The image of the current chain, or an empty one when init_store fails.
inline Bytes build_image(const ProgInfo &info, ProgHdr *hdr)
{
    if (ks__prog_init_store(hdr, &info) != 0)
        return {};
    Bytes image(ks__prog_image_size(hdr));
    hdr->mem = image.data();
    ks__prog_build_image(hdr);
    hdr->mem = nullptr;
    return image;
}

inline Bytes build_image(const ProgInfo &info)
{
    ProgHdr hdr;
    return build_image(info, &hdr);
}

// ---- Golden images ------------------------------------------------------------------------
//
// Worked out by hand from the layouts for the line "10 A=B+C*D" (13 code words, 12 symbol
// words): a classic segment is [28][13][12] and the words; a tagged segment is tag 5 (78),
// tag 8 (26 bytes), tag 9 (24 bytes), tag 6. Secured: password "secret" (MD5
// 5ebe2294ecd0e0f08eab7690d2a6ee69), mask 0x5AC3 stored low byte first.

struct Golden {
    const char *name;
    ProgInfo info;
    std::int64_t hdr_words;
    std::int64_t total_words;
    const char *hex;
};

inline const Golden goldens[] = {
    {"classic revision 0", make_info(0), 1, 28,
     "001c001c000d000c000a040d06b40876800080030872800679ed0896800979f1"
     "08c0000050034300000050034400000050034200000050034100"},
    {"classic revision 1", make_info(1), 3, 28,
     "00000000001c001c000d000c000a040d06b40876800080030872800679ed0896"
     "800979f108c0000050034300000050034400000050034200000050034100"},
    {"tagged, no revision", make_info(2), 15, 39,
     "4b532e50524f47000d0a01000000000810e100000000006c0200000000000500"
     "000000040000004e08000000001a000a040d06b40876800080030872800679ed"
     "0896800979f108c0090000000018000050034300000050034400000050034200"
     "000050034100060000000000"},
    {"tagged, revision A.06.00", make_info(2, PROG_BIG_ENDIAN, "A.06.00"), 22, 39,
     "4b532e50524f47000d0a01000000000810e100000000007a040000000008412e"
     "30362e3030000200000000000500000000040000004e08000000001a000a040d"
     "06b40876800080030872800679ed0896800979f108c009000000001800005003"
     "4300000050034400000050034200000050034100060000000000"},
    {"tagged, little-endian", make_info(2, PROG_LITTLE_ENDIAN, "A.06.00"), 22, 39,
     "4b532e50524f47000d0a01000000000804d200000000007a040000000008412e"
     "30362e3030000200000000000500000000040000004e08000000001a0a000d04"
     "b40676080080038072080680ed7996080980f179c00809000000001800000350"
     "0043000003500044000003500042000003500041060000000000"},
    {"tagged, secured", make_info(2, PROG_BIG_ENDIAN, "A.06.00", "secret"), 34, 39,
     "4b532e50524f47000d0a01000000000810e1000000000092040000000008412e"
     "30362e303000030000000012c35a5ebe2294ecd0e0f08eab7690d2a6ee690200"
     "000000000500000000040000004e08000000001a9deee5c3293e2bdccdf135c9"
     "198ead35e409e958af835a5b45310900000000189de4b1cd6c8a23aa1df2f1ca"
     "11fc7d30dfe4e1ce7f8962aa060000000000"},
};

// Owns the library's segment chain for one test.
class ChainTest : public ::testing::Test {
protected:
    void SetUp() override { seg_free_all(); }
    void TearDown() override { seg_free_all(); }
};

}  // namespace progtest
