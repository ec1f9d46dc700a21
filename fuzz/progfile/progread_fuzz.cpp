// Program-file reader under libFuzzer. An input is either a file image as it is, or (first
// byte with bit 7 set) a list of byte patches to one of a few valid images, so that short
// runs reach deep into well-formed files too. Whatever reads back must write again and read
// back the same.
#include "progfile.h"
#include "proglib.h"
#include "seg_chain.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<word_t>;

void add_segment(const Words &code, const Words &symtab, charset_id charset)
{
    Segment *seg = seg_alloc();
    seg_insert_code(seg, 0, code.data(), int(code.size()));
    seg_append_symtab(seg, symtab.data(), int(symtab.size()));
    seg->charset = charset;
}

Bytes image_of(int format, int byte_order, const char *password)
{
    ProgInfo info;
    ks__prog_init_info(&info);
    info.format = format;
    info.byte_order = byte_order;
    ks__prog_set_revision(&info, "A.06.00");
    if (password != nullptr)
        ks__prog_set_pswd(&info, ks__prog_pswd_md5(password, std::strlen(password)));
    ProgHdr hdr;
    if (ks__prog_init_store(&hdr, &info) != 0)
        std::abort();
    Bytes image(ks__prog_image_size(&hdr));
    hdr.mem = image.data();
    ks__prog_build_image(&hdr);
    return image;
}

// Valid images of a small program: a main segment with a constant, and a SUB segment.
std::vector<Bytes> seed_images()
{
    seg_free_all();
    const word_t seven[] = {0, SYM_CONST_KIND_WORD};
    Words constant(seven, seven + 2);
    constant.resize(SYM_CONST_WORDS);
    decnum value;
    dec_from_int(7, &value);
    prog_put_const(constant.data(), &value);
    Words main_symtab = {0x0000, 0x5003, 0x4300, 0x0000, 0x5003, 0x4400,
                         0x0000, 0x5003, 0x4200, 0x0000, 0x5003, 0x4100};
    main_symtab.insert(main_symtab.end(), constant.begin(), constant.end());
    add_segment({0x000A, 0x040D, 0x06B4, 0x0876, 0x8000, 0x8003, 0x0872, 0x8006, 0x79ED, 0x0896,
                 0x8009, 0x79F1, 0x08C0},
                main_symtab, CHARSET_ROMAN8);
    add_segment({0x0014, 0x0405, 0x0674, 0x8000, 0x08C0}, {0xFFFF, 0x1E04, 0x4361, 0x6C63},
                CHARSET_ROMAN8);
    std::vector<Bytes> images = {image_of(0, PROG_BIG_ENDIAN, nullptr),
                                 image_of(1, PROG_BIG_ENDIAN, nullptr),
                                 image_of(2, PROG_LITTLE_ENDIAN, nullptr)};
    seg_chain->next->charset = CHARSET_ISO8859_1;
    images.push_back(image_of(2, PROG_BIG_ENDIAN, "secret"));
    seg_free_all();
    return images;
}

// Patch mode: byte 1 picks the image, then {offset high, offset low, value} triples; a
// trailing pair cuts the image to that length.
Bytes patched_seed(const std::uint8_t *data, std::size_t size)
{
    static const std::vector<Bytes> seeds = seed_images();
    if (size < 2)
        return {};
    Bytes image = seeds[data[1] % seeds.size()];
    std::size_t at = 2;
    for (; at + 3 <= size; at += 3)
        image[(std::size_t(data[at]) << 8 | data[at + 1]) % image.size()] = data[at + 2];
    if (at + 2 <= size)
        image.resize(std::min(image.size(), std::size_t(data[at]) << 8 | data[at + 1]));
    return image;
}

struct Segments {
    std::vector<Words> code, symtab;
    std::vector<int> charset;
    std::vector<std::uint32_t> flags;
    bool operator==(const Segments &) const = default;
};

// The chain, with the bits that constants keep from their file form cleared (whatever a
// file holds above the length, the writer recomputes).
Segments chain_contents()
{
    Segments out;
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        out.code.emplace_back(seg->code, seg->code + seg->codesz);
        Words symtab(seg->symtab, seg->symtab + seg->symsz);
        for (int pos = 0; pos < seg->symsz; pos += sym_length(seg->symtab + pos))
            if (sym_is_const(seg->symtab + pos))
                symtab[std::size_t(pos) + 1] &= word_t(~0x0FF0);
        out.symtab.push_back(symtab);
        out.charset.push_back(seg->charset);
        out.flags.push_back(seg->flags);
    }
    return out;
}

void authorise(ProgHdr *hdr)
{
    char digest[PROG_DIGEST_TEXT_LEN + 1];
    for (int i = 0; i < PROG_DIGEST_SIZE; ++i)
        std::snprintf(digest + 2 * i, 3, "%02x", hdr->info.digest[i]);
    if (ks__prog_check_pswd(hdr, digest) != 1)
        std::abort();
}

// Reads the image; when it reads, writes it in the tagged layout and reads that back.
void read_and_rewrite(const Bytes &image)
{
    ProgHdr hdr;
    if (ks__prog_open_image(image.data(), image.size(), &hdr) < 0)
        return;
    authorise(&hdr);
    if (ks__prog_read_segments(&hdr) != 0)
        return;
    const Segments first = chain_contents();
    ProgInfo info = hdr.info;
    info.format = PROG_FORMAT_TAGGED;
    ProgHdr out;
    if (ks__prog_init_store(&out, &info) != 0)
        return;
    Bytes again(ks__prog_image_size(&out));
    out.mem = again.data();
    ks__prog_build_image(&out);
    if (ks__prog_open_image(again.data(), again.size(), &hdr) != 0)
        std::abort();
    authorise(&hdr);
    if (ks__prog_read_segments(&hdr) != 0 || !(chain_contents() == first))
        std::abort();
}

void read_stream(const Bytes &image)
{
    if (image.empty())
        return;
    std::FILE *stream = ::fmemopen(const_cast<std::uint8_t *>(image.data()), image.size(), "rb");
    if (stream == nullptr)
        return;
    ProgHdr hdr;
    if (ks__prog_open_file(stream, &hdr) >= 0)
        ks__prog_read_segments(&hdr);
    std::fclose(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Bytes image =
        size > 0 && (data[0] & 0x80) ? patched_seed(data, size) : Bytes(data, data + size);
    read_and_rewrite(image);
    read_stream(image);
    seg_free_all();
    return 0;
}
