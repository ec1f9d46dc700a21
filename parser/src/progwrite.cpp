// Program-file writer: checks the segment chain against the chosen layout, sizes the
// image, and dumps the chain into it. progread.cpp is its mirror image.
#include "progfile.h"

#include "atomicfile.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// ---- Output --------------------------------------------------------------------------

// Cursor over the image buffer; the sizes computed beforehand bound every write.
struct Out {
    // Next free byte; only reserve moves it forward.
    std::uint8_t *p;
    // One past the last byte of the image; it stays fixed while the image is built.
    std::uint8_t *end;
};

// Hands out the next n bytes and moves the cursor past them. All output passes through here, so
// the size functions and the dump functions must agree byte for byte; a record added to one side
// alone trips this assert or the one in ks__prog_build_image.
std::uint8_t *reserve(Out &out, std::size_t n)
{
    assert(std::size_t(out.end - out.p) >= n);
    std::uint8_t *at = out.p;
    out.p += n;
    return at;
}

// Keeps only the low 16 bits of v: 0x1234 becomes the bytes 12 34, and higher bits are dropped, so
// callers pass values already checked to fit.
void put_u16be(Out &out, unsigned v)
{
    std::uint8_t *at = reserve(out, 2);
    at[0] = std::uint8_t(v >> 8);
    at[1] = std::uint8_t(v);
}

// High half first: 0x00012345 becomes 00 01 23 45.
void put_u32be(Out &out, std::uint32_t v)
{
    put_u16be(out, v >> 16);
    put_u16be(out, v & 0xFFFF);
}

void put_bytes(Out &out, const void *data, std::size_t n)
{
    std::memcpy(reserve(out, n), data, n);
}

// Splits each word by shifting rather than copying memory, so the result does not depend on the
// host's byte order: 0x1234 becomes 12 34, or 34 12 when little_endian is set.
void put_words(Out &out, const word_t *words, int count, bool little_endian)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t *at = reserve(out, 2);
        at[little_endian ? 1 : 0] = std::uint8_t(words[i] >> 8);
        at[little_endian ? 0 : 1] = std::uint8_t(words[i]);
    }
}

// A head is the tag, a zero byte and a four-byte length that counts the body only. The length is
// big-endian even in a little-endian file.
void put_record_head(Out &out, ProgTag tag, std::uint32_t len)
{
    const std::uint8_t head[2] = {tag, 0};
    put_bytes(out, head, 2);
    put_u32be(out, len);
}

// The symbol table with every constant in its file form.
void put_symtab(Out &out, const Segment *seg, bool little_endian)
{
    // Entries vary in length, so pos moves on by the length of the entry just written; the lengths
    // must add up to exactly symsz.
    for (int pos = 0; pos < seg->symsz;) {
        const word_t *entry = sym_entry_at(seg->symtab, seg->symsz, pos);
        assert(entry != nullptr);
        // Constants are converted in this local copy, so the symbol table in memory stays as it
        // is.
        word_t file_entry[SYM_CONST_WORDS];
        const bool constant = sym_is_const(entry);
        if (constant) {
            assert(sym_length(entry) == SYM_CONST_WORDS);
            prog_const_to_file(entry, file_entry);
        }
        // Both forms of a constant have the same length, which is why the sizes can be computed
        // from symsz without looking at the entries.
        put_words(out, constant ? file_entry : entry, sym_length(entry), little_endian);
        pos += sym_length(entry);
    }
}

// ---- Sizes ---------------------------------------------------------------------------

charset_id segment_charset(const Segment *seg, const ProgInfo &info)
{
    // A segment with no charset of its own takes the file's.
    return seg->charset == CHARSET_NOT_SET ? info.charset : seg->charset;
}

// Counts the head as well as code and symbols, and is also the number stored in the segment's
// first head word.
std::int64_t classic_segment_words(const Segment *seg)
{
    return CLASSIC_SEG_HEAD_WORDS + seg->codesz + seg->symsz;
}

// Must follow dump_tagged_header record for record, with the same conditions for the optional
// ones. The last TAG_HEAD_SIZE in the first sum is the end record, which has no body.
std::int64_t tagged_header_bytes(const ProgInfo &info)
{
    std::int64_t bytes = PROG_MAGIC_SIZE + TAG_HEAD_SIZE + TAG_FILE_SIZE + TAG_HEAD_SIZE;
    if (info.revision[0] != '\0')
        bytes += TAG_HEAD_SIZE + PROG_REVISION_SIZE;
    if (info.secured)
        bytes += TAG_HEAD_SIZE + TAG_SECURED_SIZE;
    return bytes;
}

// Must follow dump_tagged_segment in the same way. The result is also written into the segment
// record, so it covers that record itself, the optional records and the bare end record.
std::int64_t tagged_segment_bytes(const Segment *seg, const ProgInfo &info)
{
    std::int64_t bytes = TAG_HEAD_SIZE + TAG_SEGMENT_SIZE + TAG_HEAD_SIZE;
    if (segment_charset(seg, info) != info.charset)
        bytes += TAG_HEAD_SIZE + TAG_CHARSET_SIZE;
    // An empty part gets no record at all, not one of length zero. Ten code words add a record
    // head and 20 bytes.
    if (seg->codesz > 0)
        bytes += TAG_HEAD_SIZE + 2 * std::int64_t(seg->codesz);
    if (seg->symsz > 0)
        bytes += TAG_HEAD_SIZE + 2 * std::int64_t(seg->symsz);
    return bytes;
}

// ---- Checks ----------------------------------------------------------------------------

bool supported_charset(charset_id charset)
{
    return charset == CHARSET_ROMAN8 || charset == CHARSET_ISO8859_1;
}

// The rules every layout shares for one segment.
int check_segment(ProgHdr *hdr, const Segment *seg)
{
    // Broken magic or sizes out of range are errors in the program that built the chain, so they
    // are asserted; conditions a user can bring about are reported through hdr below.
    assert(seg->magic == SEGMENT_MAGIC);
    assert(seg->codesz >= 0 && seg->codesz <= SEG_MAX_CODE && seg->symsz >= 0 &&
           seg->symsz <= SEG_MAX_SYMTAB);
    // Refuses only a segment that is secured and not authorised; with both flags set, or without
    // SEG_SECURED, it passes.
    if ((seg->flags & (SEG_SECURED | SEG_AUTHORISED)) == SEG_SECURED)
        return PROG_FAIL(hdr, PROG_ERR_NOT_AUTHORISED,
                         "You are not authorized to store this program");
    if (!supported_charset(segment_charset(seg, hdr->info)))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given charset not supported for this format");
    return 0;
}

// Applies the shared rules first, then the limits of the classic layout, which writes no charset
// and so can take only the one it implies.
int check_classic_segment(ProgHdr *hdr, const Segment *seg)
{
    if (check_segment(hdr, seg) < 0)
        return -1;
    if (segment_charset(seg, hdr->info) != CHARSET_ROMAN8)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given charset not supported for this format");
    // Segments after the root must have code and symbols; the segment header word holds
    // the whole size in 16 bits.
    const bool empty_segment = seg != seg_chain && (seg->codesz == 0 || seg->symsz == 0);
    // 65535 words still fit the header word; 65536 would be stored as 0.
    if (seg->flags >= 4 || empty_segment || classic_segment_words(seg) > 0xFFFF)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Program is not compatible with file format");
    return 0;
}

// Checks every segment and adds up their sizes. A root without code is stored only when
// other segments follow it; without those there is nothing to store.
template <typename Check, typename Size>
int sum_segments(ProgHdr *hdr, Check check, Size size, std::int64_t *total)
{
    *total = 0;
    if (seg_chain == nullptr || (seg_chain->codesz == 0 && seg_chain->next == nullptr))
        return PROG_FAIL(hdr, PROG_ERR_EMPTY, "You cannot store an empty program");
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        // The check runs before size, so only segments within their limits are added up. After a
        // failure the total is partial and the callers do not use it.
        if (check(hdr, seg) < 0)
            return -1;
        *total += size(seg);
    }
    return 0;
}

// Sets hdr_words and total_words for the classic layouts, and may change the format in hdr, so the
// caller should read the format back from there.
int size_classic(ProgHdr *hdr)
{
    const ProgInfo &info = hdr->info;
    if (info.byte_order != PROG_BIG_ENDIAN)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given byte order not supported for this format");
    if (info.charset != CHARSET_ROMAN8)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given charset not supported for this format");
    std::int64_t words;
    if (sum_segments(hdr, check_classic_segment, classic_segment_words, &words) < 0)
        return -1;
    // The classic layout has no place for the digest: writing it would drop the protection.
    if (info.secured)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT,
                         "Password protection is not supported for this format");
    // Even the long form keeps the word total in 32 bits.
    if (words > 0xFFFFFFFF)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Program is not compatible with file format");
    // Too long for the short form, so the program is stored in the long one. The reverse never
    // happens: a small program asked for in the long form keeps it.
    if (info.format == PROG_FORMAT_CLASSIC && words >= CLASSIC_SHORT_LIMIT)
        hdr->info.format = PROG_FORMAT_CLASSIC_LONG;
    // One word for a 16-bit total, or three for a zero word and a 32-bit total. This has to come
    // after the format change above.
    hdr->hdr_words = hdr->info.format == PROG_FORMAT_CLASSIC ? 1 : 3;
    hdr->total_words = words;
    return 0;
}

int size_tagged(ProgHdr *hdr)
{
    const ProgInfo &info = hdr->info;
    if (info.byte_order != PROG_BIG_ENDIAN && info.byte_order != PROG_LITTLE_ENDIAN)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given byte order not supported for this format");
    if (!supported_charset(info.charset))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Given charset not supported for this format");
    std::int64_t bytes;
    if (sum_segments(
            hdr, check_segment,
            [&info](const Segment *seg) { return tagged_segment_bytes(seg, info); }, &bytes) < 0)
        return -1;
    const std::int64_t header = tagged_header_bytes(info);
    // The file record holds the size of the whole image in 32 bits, so header and segments are
    // tested together.
    if (header + bytes > 0xFFFFFFFF)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Program is not compatible with file format");
    // Halving needs an even byte count: a record of odd length would lose a byte here and the
    // image would no longer match its size.
    hdr->hdr_words = header / 2;
    hdr->total_words = bytes / 2;
    return 0;
}

// ---- Classic layout ----------------------------------------------------------------------

void dump_classic_segment(Out &out, const Segment *seg)
{
    // The narrowing loses nothing, as check_classic_segment has limited the sum of these parts to
    // 16 bits.
    const word_t head[CLASSIC_SEG_HEAD_WORDS] = {word_t(classic_segment_words(seg)),
                                                 word_t(seg->codesz), word_t(seg->symsz)};
    put_words(out, head, CLASSIC_SEG_HEAD_WORDS, false);
    put_words(out, seg->code, seg->codesz, false);
    put_symtab(out, seg, false);
}

void dump_classic(ProgHdr *hdr, Out &out)
{
    if (hdr->info.format == PROG_FORMAT_CLASSIC) {
        put_u16be(out, unsigned(hdr->total_words));
    } else {
        // The zero word stands where the short form has its total and tells the two forms apart.
        put_u16be(out, 0);
        put_u32be(out, std::uint32_t(hdr->total_words));
    }
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next)
        dump_classic_segment(out, seg);
}

// ---- Tagged layout -----------------------------------------------------------------------

void dump_tagged_header(ProgHdr *hdr, Out &out)
{
    const ProgInfo &info = hdr->info;
    put_bytes(out, PROG_MAGIC, PROG_MAGIC_SIZE);
    put_record_head(out, TAG_FILE, TAG_FILE_SIZE);
    // The header fields are big-endian whatever byte order they announce, since that order applies
    // to code and symbol words only.
    put_u16be(out, unsigned(info.byte_order));
    put_u16be(out, unsigned(info.charset));
    // The size of the whole image, header included; it is known because ks__prog_init_store set it
    // before the image is built.
    put_u32be(out, std::uint32_t(ks__prog_image_size(hdr)));
    if (info.revision[0] != '\0') {
        put_record_head(out, TAG_REVISION, PROG_REVISION_SIZE);
        put_bytes(out, info.revision, PROG_REVISION_SIZE);
    }
    if (info.secured) {
        put_record_head(out, TAG_SECURED, TAG_SECURED_SIZE);
        // Low byte first, unlike the other header numbers: a mask of 0x1234 is stored as 34 12.
        const std::uint8_t mask[2] = {std::uint8_t(hdr->mask & 0xFF), std::uint8_t(hdr->mask >> 8)};
        put_bytes(out, mask, 2);
        put_bytes(out, info.digest, PROG_DIGEST_SIZE);
    }
    put_record_head(out, TAG_HDR_END, 0);
}

// A tag 8 or 9 record: words in the file's byte order, then scrambled when secured.
template <typename PutData>
void dump_words_record(ProgHdr *hdr, Out &out, ProgTag tag, int count, PutData put_data)
{
    put_record_head(out, tag, std::uint32_t(2 * count));
    // Remembers where the body starts, so that scrambling covers the body and leaves the record
    // head readable.
    std::uint8_t *data = out.p;
    put_data(hdr->info.byte_order == PROG_LITTLE_ENDIAN);
    if (hdr->info.secured)
        prog_scramble(data, std::size_t(out.p - data), hdr->info.digest, hdr->mask);
}

void dump_tagged_segment(ProgHdr *hdr, Out &out, const Segment *seg)
{
    const ProgInfo &info = hdr->info;
    put_record_head(out, TAG_SEGMENT, TAG_SEGMENT_SIZE);
    put_u32be(out, std::uint32_t(tagged_segment_bytes(seg, info)));
    const charset_id charset = segment_charset(seg, info);
    if (charset != info.charset) {
        put_record_head(out, TAG_CHARSET, TAG_CHARSET_SIZE);
        put_u16be(out, unsigned(charset));
    }
    if (seg->codesz > 0)
        dump_words_record(hdr, out, TAG_CODE, seg->codesz,
                          [&](bool little) { put_words(out, seg->code, seg->codesz, little); });
    if (seg->symsz > 0)
        dump_words_record(hdr, out, TAG_SYMTAB, seg->symsz,
                          [&](bool little) { put_symtab(out, seg, little); });
    put_record_head(out, TAG_SEG_END, 0);
}

void dump_tagged(ProgHdr *hdr, Out &out)
{
    dump_tagged_header(hdr, out);
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next)
        dump_tagged_segment(hdr, out, seg);
}

// ---- Files -------------------------------------------------------------------------------

// Builds the image into memory of its own, hands it to write, and frees it.
template <typename Write>
int with_image(ProgHdr *hdr, Write write)
{
    const std::size_t size = ks__prog_image_size(hdr);
    auto *image = static_cast<std::uint8_t *>(std::malloc(size));
    if (image == nullptr)
        return PROG_FAIL(hdr, PROG_ERR_MEMORY, "Unable to allocate program image memory");
    // The header points at the buffer only while the image is built; clearing it before the buffer
    // is freed leaves no dangling pointer in hdr.
    hdr->mem = image;
    ks__prog_build_image(hdr);
    hdr->mem = nullptr;
    const bool written = write(image, size);
    // free may change errno, so the value left by the write is kept across it.
    const int saved = errno;
    std::free(image);
    errno = saved;
    return written ? 0 : PROG_FAIL(hdr, PROG_ERR_WRITE, "write failed");
}

}  // namespace

// ---- Interface ---------------------------------------------------------------------------

int ks__prog_init_store(ProgHdr *hdr, const ProgInfo *info)
{
    // Clears hdr before info is copied, so info must not point into hdr itself.
    std::memset(hdr, 0, sizeof *hdr);
    if (info != nullptr)
        hdr->info = *info;
    else
        ks__prog_init_info(&hdr->info);
    hdr->mask = PROG_SCRAMBLE_MASK;
    int result;
    switch (hdr->info.format) {
    case PROG_FORMAT_CLASSIC:
    // Both classic forms share one function because it decides which of them is used in the end.
    case PROG_FORMAT_CLASSIC_LONG: result = size_classic(hdr); break;
    case PROG_FORMAT_TAGGED: result = size_tagged(hdr); break;
    default: return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Illegal program format");
    }
    // Words to bytes: a short classic file of 100 words takes 2 * (1 + 100) = 202 bytes. After a
    // failure the size stays 0.
    if (result == 0)
        hdr->size = std::size_t(2 * (hdr->hdr_words + hdr->total_words));
    return result;
}

// Meaningful only after ks__prog_init_store has returned 0.
std::size_t ks__prog_image_size(const ProgHdr *hdr)
{
    return hdr->size;
}

// Fills hdr->mem, which must have room for ks__prog_image_size bytes. The sizes are not worked out
// again, so the segment chain and hdr->info must not change after ks__prog_init_store.
void ks__prog_build_image(ProgHdr *hdr)
{
    assert(hdr->mem != nullptr);
    Out out{hdr->mem, hdr->mem + hdr->size};
    if (hdr->info.format == PROG_FORMAT_TAGGED)
        dump_tagged(hdr, out);
    else
        dump_classic(hdr, out);
    // The cursor must end exactly at the computed size; stopping short would leave uninitialised
    // bytes in the file.
    assert(out.p == hdr->mem + 2 * (hdr->hdr_words + hdr->total_words));
}

int ks__prog_write_file(ProgHdr *hdr, std::FILE *stream)
{
    return with_image(hdr, [stream](const std::uint8_t *image, std::size_t size) {
        // fwrite may only fill the stream's buffer, so the flush is what brings out an error such
        // as a full disk. The stream stays open for the caller.
        return std::fwrite(image, 1, size, stream) == size && std::fflush(stream) == 0;
    });
}

// The image is complete before path is touched, so running out of memory leaves a file already
// there as it was.
int ks__prog_write_path(ProgHdr *hdr, const char *path)
{
    return with_image(hdr, [path](const std::uint8_t *image, std::size_t size) {
        return atomic_write(path, image, size);
    });
}
