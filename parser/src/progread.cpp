// Program-file reader: checks a file's header and rebuilds the segment chain from it.
// progwrite.cpp is its mirror image. Nothing in a file is trusted: every length, count
// and offset is checked against the bytes left, the segment and the limits of the
// program model before it is used.
#include "progfile.h"

#include "hextext.h"
#include "seg_chain.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Word buffers come from malloc in load_words, so they go back through free; add_segment releases
// them to the Segment, and any earlier failure frees them here.
struct FreeWords {
    void operator()(word_t *words) const { std::free(words); }
};
using Words = std::unique_ptr<word_t, FreeWords>;

// The code and symbol table of a segment being read.
struct SegmentData {
    Words code;
    int codesz = 0;
    // Set as soon as a code record is met, even an empty one, so codesz 0 alone does not tell a
    // missing record from an empty one.
    bool has_code = false;
    Words symtab;
    int symsz = 0;
    bool has_symtab = false;
};

// ---- Input ---------------------------------------------------------------------------

// Reads n bytes at the read position; false when they are not there. A stream's first
// bytes come from the look-ahead buffer; the stream itself stands at
// max(offset, head_len).
bool load(ProgHdr *hdr, void *buf, std::size_t n)
{
    // This comparison is what bounds every read, since left shrinks with each one. A request for 0
    // bytes passes and moves nothing.
    if (n > hdr->left)
        return false;
    auto *out = static_cast<std::uint8_t *>(buf);
    if (hdr->stream == nullptr) {
        if (n > 0)
            std::memcpy(out, hdr->image + hdr->offset, n);
    } else {
        // A read may straddle the look-ahead and the stream: with head_len 10, offset 8 and n 6,
        // two bytes come from head and four from fread.
        std::size_t from_head = 0;
        if (hdr->offset < hdr->head_len) {
            from_head = std::min(n, hdr->head_len - hdr->offset);
            std::memcpy(out, hdr->head + hdr->offset, from_head);
        }
        // On a short read the stream has already advanced but offset has not, so the context
        // cannot be read further; callers turn this into a failure.
        if (std::fread(out + from_head, 1, n - from_head, hdr->stream) != n - from_head)
            return false;
    }
    // The sum of offset and left stays the same across reads, which is why seek_to can take it as
    // the end of the readable bytes.
    hdr->offset += n;
    hdr->left -= n;
    return true;
}

// Moves the read position within the bytes that may be read. A stream moves forward by
// reading, so that pipes work too.
bool seek_to(ProgHdr *hdr, std::size_t target)
{
    const std::size_t end = hdr->offset + hdr->left;
    if (target > end)
        return false;
    if (hdr->stream != nullptr && target > hdr->offset) {
        std::uint8_t scratch[4096];
        // A skip of 10,000 bytes takes three reads: 4096, 4096 and 1808. load moves offset itself,
        // so the loop needs no bookkeeping.
        while (hdr->offset < target)
            if (!load(hdr, scratch, std::min(sizeof scratch, target - hdr->offset)))
                return false;
        return true;
    }
    // A stream goes back only while nothing past its look-ahead has been read.
    if (hdr->stream != nullptr && target < hdr->offset && hdr->offset > hdr->head_len)
        return false;
    // For memory this is the whole move. For a stream it is reached when the target lies inside
    // the look-ahead or equals the present offset, and load then serves the bytes from head again.
    hdr->left = end - target;
    hdr->offset = target;
    return true;
}

// Header and record numbers are big-endian whatever order the file's code words use, so they can
// be read before that order is known. On failure *v keeps its value.
bool load_u16be(ProgHdr *hdr, unsigned *v)
{
    std::uint8_t b[2];
    if (!load(hdr, b, 2))
        return false;
    *v = unsigned(b[0] << 8 | b[1]);
    return true;
}

// The high half is read first: halves 0x0001 and 0x0002 give 0x00010002, which is 65538.
bool load_u32be(ProgHdr *hdr, std::uint32_t *v)
{
    unsigned high, low;
    if (!load_u16be(hdr, &high) || !load_u16be(hdr, &low))
        return false;
    *v = std::uint32_t(high) << 16 | low;
    return true;
}

// The six bytes before each record's data in the tagged layout. len counts the data alone, so the
// next record starts len bytes after the head.
struct RecordHead {
    unsigned tag;
    unsigned flags;
    std::uint32_t len;
};

bool load_record_head(ProgHdr *hdr, RecordHead *head)
{
    std::uint8_t b[2];
    if (!load(hdr, b, 2))
        return false;
    head->tag = b[0];
    head->flags = b[1];
    return load_u32be(hdr, &head->len);
}

// Reads count words stored in the given byte order, descrambling them first when the
// file is secured. Nothing is allocated for no words.
int load_words(ProgHdr *hdr, int count, bool scrambled, bool little_endian, Words *out,
               const char *no_memory)
{
    // *out stays null here, so a segment without code or symbols ends up with a null pointer and
    // size 0; the consistency checks do not dereference it, as their loops do not run.
    if (count == 0)
        return 0;
    Words words(static_cast<word_t *>(std::malloc(sizeof(word_t) * std::size_t(count))));
    if (words == nullptr)
        return PROG_FAIL(hdr, PROG_ERR_MEMORY, no_memory);
    auto *bytes = reinterpret_cast<std::uint8_t *>(words.get());
    if (!load(hdr, bytes, 2 * std::size_t(count)))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // Descrambling must come before the byte-order step, because the digest and mask bytes are
    // matched to positions in the file, not to values. The positions count from 0 in each record.
    if (scrambled)
        prog_scramble(bytes, 2 * std::size_t(count), hdr->info.digest, hdr->mask);
    // Converts in place: both bytes of a word are fetched before the word is stored over them.
    // File bytes 12 34 (hexadecimal) become 0x1234 in big-endian order and 0x3412 in little-endian
    // order.
    for (int i = 0; i < count; ++i) {
        const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
        words.get()[i] = word_t(little_endian ? second << 8 | first : first << 8 | second);
    }
    *out = std::move(words);
    return 0;
}

// ---- Segments --------------------------------------------------------------------------

// Every line at least its two head words long and ending inside the code.
bool lines_consistent(const word_t *code, int codesz)
{
    for (int pos = 0; pos < codesz;) {
        // pl_length is asked only when both head words lie inside the code; a lone last word gets
        // length 0 and is refused below.
        const int length = pos + 2 <= codesz ? pl_length(code + pos) : 0;
        // The lower bound also guarantees progress, since a length of 0 would keep pos where it is
        // for ever. The upper bound lets a line end exactly at codesz but not beyond.
        if (length < 2 || length > codesz - pos)
            return false;
        pos += length;
    }
    return true;
}

// Every entry inside the table; constants turned back from their file form.
bool symtab_consistent(word_t *symtab, int symsz)
{
    for (int pos = 0; pos < symsz;) {
        if (sym_entry_at(symtab, symsz, pos) == nullptr)
            return false;
        word_t *entry = symtab + pos;
        // The conversion overwrites the digits with the packed value, so this pass belongs to a
        // freshly read table and must not be run on it twice. The entry is checked to lie inside
        // the table before it is rewritten.
        if (sym_is_const(entry) && !prog_const_from_file(entry))
            return false;
        pos += sym_length(entry);
    }
    return true;
}

// Checks what was read and appends it to the chain as a segment.
int add_segment(ProgHdr *hdr, SegmentData &data, charset_id charset)
{
    // Both checks precede seg_alloc, so damaged data is refused before a segment exists, and data
    // still owns the buffers and frees them.
    if (!lines_consistent(data.code.get(), data.codesz))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent segment code");
    if (!symtab_consistent(data.symtab.get(), data.symsz))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent symbol table");
    Segment *seg = seg_alloc();
    if (seg == nullptr)
        return PROG_FAIL(hdr, PROG_ERR_MEMORY, "Unable to allocate segment");
    // release hands ownership to the segment; with get instead, the buffers would be freed when
    // data goes out of scope.
    seg->code = data.code.release();
    // The buffer is exactly as long as the code, so there is no spare room in it.
    seg->codesz = seg->codemax = data.codesz;
    seg->symtab = data.symtab.release();
    seg->symsz = data.symsz;
    seg->charset = charset;
    // The authorisation is copied as it stands now, so a password check made after this segment
    // was read does not change its flags.
    if (hdr->info.secured)
        seg->flags = SEG_SECURED | (hdr->authorised ? SEG_AUTHORISED : 0);
    return 0;
}

// ---- Classic layout ------------------------------------------------------------------------

int open_classic(ProgHdr *hdr, int *result)
{
    unsigned first;
    if (!load_u16be(hdr, &first))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // The sign of the first word selects the form: positive is the word count itself, zero
    // announces a 32-bit count, negative marks an old binary program.
    const int word0 = std::int16_t(first);
    hdr->info.format = PROG_FORMAT_CLASSIC;
    if (word0 > 0) {
        hdr->hdr_words = 1;
        hdr->total_words = word0;
    } else if (word0 == 0) {
        std::uint32_t count;
        if (!load_u32be(hdr, &count))
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        hdr->info.format = PROG_FORMAT_CLASSIC_LONG;
        hdr->hdr_words = 3;
        hdr->total_words = count;
    } else {
        // An old binary program: its header fills whole 128-word blocks.
        *result = PROG_WARN(hdr, PROG_ERR_FORMAT, "Program contains QX90 binary");
        unsigned count;
        if (!load_u16be(hdr, &count))
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        // The division rounds to whole blocks: first words from -3 to -130 give 128 header words,
        // and -131 gives (125 + 131) / 128 = 2 blocks, or 256 words.
        hdr->hdr_words = 128 * ((125 - word0) / 128);
        hdr->total_words = count;
        // hdr_words counts 16-bit words while seek_to takes a byte position from the start of the
        // file, hence the factor 2.
        if (!seek_to(hdr, std::size_t(2 * hdr->hdr_words)))
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Unexpected seek failure");
    }
    return 0;
}

int read_classic_segment(ProgHdr *hdr, bool skip)
{
    unsigned total, codesz, symsz;
    if (!load_u16be(hdr, &total) || !load_u16be(hdr, &codesz) || !load_u16be(hdr, &symsz))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // The counts are 16-bit values, so their sum cannot overflow. With 100 code words and 20
    // symbol words, total must be 123 and 240 bytes must follow.
    const std::size_t bytes = 2 * std::size_t(codesz + symsz);
    if (total != codesz + symsz + CLASSIC_SEG_HEAD_WORDS || codesz > SEG_MAX_CODE ||
        symsz > SEG_MAX_SYMTAB || bytes > hdr->left)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent segment header");
    // A skipped segment has only its header checked; its lines and symbols are not examined.
    if (skip)
        return seek_to(hdr, hdr->offset + bytes)
                   ? 0
                   : PROG_FAIL(hdr, PROG_ERR_FORMAT, "Unexpected seek failure");
    SegmentData data;
    data.codesz = int(codesz);
    data.symsz = int(symsz);
    // The classic layout has neither scrambling nor a choice of byte order, hence the two false
    // arguments. Code comes first in the file, so the two calls cannot be swapped.
    if (load_words(hdr, data.codesz, false, false, &data.code, "Unable to allocate segment code") <
            0 ||
        load_words(hdr, data.symsz, false, false, &data.symtab,
                   "Unable to allocate segment symtab") < 0)
        return -1;
    return add_segment(hdr, data, hdr->info.charset);
}

// ---- Tagged layout -------------------------------------------------------------------------

bool is_byte_order(unsigned v)
{
    // The order is stored as the number 4321 or 1234, itself big-endian; any other value makes the
    // header invalid.
    return v == PROG_BIG_ENDIAN || v == PROG_LITTLE_ENDIAN;
}

// Also guards the conversion to charset_id when a segment names its own character set.
bool is_charset(unsigned v)
{
    return v == CHARSET_ROMAN8 || v == CHARSET_ISO8859_1;
}

// The tag 1 record: byte order, charset and the size that bounds everything after it.
int open_file_record(ProgHdr *hdr, std::uint32_t *file_size)
{
    RecordHead head;
    unsigned byte_order, charset;
    if (!load_record_head(hdr, &head) || head.tag != TAG_FILE || head.len != TAG_FILE_SIZE ||
        !load_u16be(hdr, &byte_order) || !load_u16be(hdr, &charset) || !load_u32be(hdr, file_size))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // file_size counts from the first byte of the file, magic included, so it cannot be less than
    // the 24 bytes read by now: 10 of magic, 6 of record head and 8 of data.
    if (!is_byte_order(byte_order) || !is_charset(charset) || *file_size % 2 != 0 ||
        *file_size < hdr->offset)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    hdr->info.byte_order = int(byte_order);
    hdr->info.charset = int(charset);
    // The smaller bound wins: an image longer than stated is cut to the stated size, and one
    // shorter than stated keeps its real end until open_header compares the sizes.
    hdr->left = std::min(hdr->left, std::size_t(*file_size) - hdr->offset);
    return 0;
}

int load_secured(ProgHdr *hdr, std::uint32_t len)
{
    std::uint8_t mask[2];
    if (len != TAG_SECURED_SIZE || !load(hdr, mask, 2) ||
        !load(hdr, hdr->info.digest, PROG_DIGEST_SIZE))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // The mask is stored low byte first even in a big-endian file: bytes C3 5A give 0x5AC3.
    hdr->mask = std::uint16_t(mask[1] << 8 | mask[0]);
    hdr->info.secured = 1;
    return 0;
}

int load_revision(ProgHdr *hdr, std::uint32_t len)
{
    // Clearing first ends a shorter text with zeros and leaves nothing of an earlier revision
    // record.
    std::memset(hdr->info.revision, 0, sizeof hdr->info.revision);
    if (len > PROG_REVISION_SIZE || !load(hdr, hdr->info.revision, len))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // A record may hold all 8 bytes, but the last is overwritten so that the text is terminated,
    // which leaves at most 7 characters.
    hdr->info.revision[PROG_REVISION_SIZE - 1] = '\0';
    return 0;
}

// Passes over a record's data, whose length has been checked against the bytes left.
int skip_record(ProgHdr *hdr, std::uint32_t len)
{
    return seek_to(hdr, hdr->offset + len)
               ? 0
               : PROG_FAIL(hdr, PROG_ERR_FORMAT, "Unexpected seek failure");
}

// Records a reader does not know: passed over when flagged so, else the file is newer
// than this reader.
int unknown_record(ProgHdr *hdr, const RecordHead &head)
{
    // The flag is consulted only for tags the caller does not handle; a known tag is read by its
    // own rules whatever its flags say.
    if (head.flags & TAG_FLAG_SKIPPABLE)
        return skip_record(hdr, head.len);
    return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Incompatible file revision");
}

// Each handler that succeeds consumes exactly head.len bytes, which leaves the read position on
// the next record head.
int load_header_record(ProgHdr *hdr, const RecordHead &head)
{
    switch (head.tag) {
    case TAG_HDR_END: return skip_record(hdr, head.len);
    case TAG_SECURED: return load_secured(hdr, head.len);
    case TAG_REVISION: return load_revision(hdr, head.len);
    default: return unknown_record(hdr, head);
    }
}

int open_tagged(ProgHdr *hdr, std::size_t *end)
{
    *end = 0;
    std::uint8_t magic[PROG_MAGIC_SIZE];
    std::uint32_t file_size;
    // open_header has already found the magic bytes, so this load just moves past them; the file
    // record must follow directly.
    if (!load(hdr, magic, PROG_MAGIC_SIZE) || open_file_record(hdr, &file_size) < 0)
        return -1;
    hdr->info.format = PROG_FORMAT_TAGGED;
    RecordHead head;
    do {
        // Checking the length here lets skip_record move by it without a test of its own. Each
        // pass consumes at least six bytes, so a header without its end record runs out of bytes
        // and fails.
        if (!load_record_head(hdr, &head) || head.len > hdr->left)
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        if (load_header_record(hdr, head) < 0)
            return -1;
    } while (head.tag != TAG_HDR_END);
    // Taken after the loop, when offset stands just past the header's end record.
    hdr->hdr_words = std::int64_t(hdr->offset / 2);
    hdr->total_words = std::int64_t((file_size - hdr->offset) / 2);
    *end = file_size;
    return 0;
}

// Overrides the file's character set for one segment; without this record *charset keeps the value
// that read_tagged_segment gave it.
int load_charset(ProgHdr *hdr, std::uint32_t len, charset_id *charset)
{
    unsigned value;
    if (len != TAG_CHARSET_SIZE || !load_u16be(hdr, &value) || !is_charset(value))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    *charset = charset_id(value);
    return 0;
}

// A tag 8 or 9 record of at most limit words.
int load_words_record(ProgHdr *hdr, std::uint32_t len, int limit, bool *seen, Words *words,
                      int *count, const char *no_memory)
{
    // A second code or symbol record in one segment is refused, even when the first was empty.
    if (*seen)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Incompatible program file");
    *seen = true;
    // len is in bytes and limit in words. Testing before the conversion to int keeps the count
    // within the program model.
    if (len % 2 != 0 || len / 2 > std::uint32_t(limit))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program file");
    *count = int(len / 2);
    return load_words(hdr, *count, hdr->info.secured, hdr->info.byte_order == PROG_LITTLE_ENDIAN,
                      words, no_memory);
}

// Code and symbols may come in either order, and either may be absent, in which case its size
// stays 0.
int load_segment_record(ProgHdr *hdr, const RecordHead &head, SegmentData &data,
                        charset_id *charset)
{
    switch (head.tag) {
    case TAG_SEG_END: return skip_record(hdr, head.len);
    case TAG_CHARSET: return load_charset(hdr, head.len, charset);
    case TAG_CODE:
        return load_words_record(hdr, head.len, SEG_MAX_CODE, &data.has_code, &data.code,
                                 &data.codesz, "Unable to allocate segment code");
    case TAG_SYMTAB:
        return load_words_record(hdr, head.len, SEG_MAX_SYMTAB, &data.has_symtab, &data.symtab,
                                 &data.symsz, "Unable to allocate segment symtab");
    default: return unknown_record(hdr, head);
    }
}

// The records of one segment up to its tag 6, which must end where tag 5 said.
int load_segment_records(ProgHdr *hdr, std::size_t seg_end, SegmentData &data, charset_id *charset)
{
    RecordHead head;
    do {
        // offset does not pass seg_end, so the unsigned difference cannot wrap: the caller starts
        // at least one record head before it, and each record's length is checked against what
        // remains.
        if (seg_end - hdr->offset < TAG_HEAD_SIZE)
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program file");
        if (!load_record_head(hdr, &head))
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        // The bound is the segment's end, not the file's, so a record cannot run into the next
        // segment.
        if (head.len > seg_end - hdr->offset)
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program file");
        if (load_segment_record(hdr, head, data, charset) < 0)
            return -1;
    } while (head.tag != TAG_SEG_END);
    // Bytes left between the end record and seg_end mean that the stated span was wrong.
    return hdr->offset == seg_end ? 0 : PROG_FAIL(hdr, PROG_ERR_FORMAT, "Invalid segment size");
}

int read_tagged_segment(ProgHdr *hdr, bool skip)
{
    // Kept before the first read because the span counts from the start of this record, not from
    // the end of its data.
    const std::size_t seg_start = hdr->offset;
    RecordHead head;
    std::uint32_t span;
    if (!load_record_head(hdr, &head))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    if (head.tag != TAG_SEGMENT || head.len != TAG_SEGMENT_SIZE)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program file");
    if (!load_u32be(hdr, &span))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
    // At least tag 5 and tag 6, and no further than the bytes left.
    const std::size_t tag5 = TAG_HEAD_SIZE + TAG_SEGMENT_SIZE;
    // tag5 is 10, so the smallest span is 16. The first 10 bytes are already consumed: a segment
    // at offset 100 with span 50 ends at 150 and needs 40 more bytes.
    if (span % 2 != 0 || span < tag5 + TAG_HEAD_SIZE || span - tag5 > hdr->left)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Invalid segment size");
    const std::size_t seg_end = seg_start + span;
    if (skip)
        return seek_to(hdr, seg_end) ? 0
                                     : PROG_FAIL(hdr, PROG_ERR_FORMAT, "Unexpected seek failure");
    SegmentData data;
    charset_id charset = hdr->info.charset;
    if (load_segment_records(hdr, seg_end, data, &charset) < 0)
        return -1;
    return add_segment(hdr, data, charset);
}

// ---- Opening ---------------------------------------------------------------------------------

// Reads the header of either layout, then compares the size it states with the image.
int open_header(ProgHdr *hdr)
{
    std::uint8_t magic[PROG_MAGIC_SIZE];
    if (hdr->stream == nullptr) {
        if (hdr->size < PROG_MAGIC_SIZE)
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        std::memcpy(magic, hdr->image, PROG_MAGIC_SIZE);
    } else {
        // Read directly rather than through load, so offset stays 0 and the layout readers receive
        // the same bytes again from head.
        if (std::fread(hdr->head, 1, PROG_MAGIC_SIZE, hdr->stream) != PROG_MAGIC_SIZE)
            return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent file format");
        hdr->head_len = PROG_MAGIC_SIZE;
        std::memcpy(magic, hdr->head, PROG_MAGIC_SIZE);
    }
    int result = 0;
    std::size_t end;
    if (std::memcmp(magic, PROG_MAGIC, PROG_MAGIC_SIZE) == 0) {
        if (open_tagged(hdr, &end) < 0)
            return -1;
    } else {
        if (open_classic(hdr, &result) < 0)
            return -1;
        hdr->info.byte_order = PROG_BIG_ENDIAN;
        hdr->info.charset = CHARSET_ROMAN8;
        end = std::size_t(2 * (hdr->hdr_words + hdr->total_words));
    }
    // Only an image in memory has a known size; a stream that is cut short shows up later as a
    // short read.
    if (hdr->stream == nullptr && hdr->size < end)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program size");
    // The error record holds one entry, so the warning about an old binary program is kept rather
    // than replaced by this one.
    if (hdr->stream == nullptr && hdr->size > end && result == 0)
        result = PROG_WARN(hdr, PROG_ERR_FORMAT, "Program filesize exceeds logical size");
    // No writer stores an empty program; a header that announces one is damaged.
    if (end <= hdr->offset)
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Inconsistent program size");
    // Segments are read up to the stated end, so surplus bytes of an image are not taken for
    // another segment.
    hdr->left = end - hdr->offset;
    return result;
}

}  // namespace

// ---- Interface ---------------------------------------------------------------------------

int ks__prog_open_image(const void *image, std::size_t size, ProgHdr *hdr)
{
    // Clearing also drops the authorisation of an earlier open, so the password check must be
    // repeated for each opening.
    std::memset(hdr, 0, sizeof *hdr);
    hdr->image = static_cast<const std::uint8_t *>(image);
    hdr->size = size;
    hdr->left = size;
    return open_header(hdr);
}

int ks__prog_open_file(std::FILE *stream, ProgHdr *hdr)
{
    std::memset(hdr, 0, sizeof *hdr);
    hdr->stream = stream;
    // The length of a stream is unknown until its header has been read; open_header then sets the
    // real bound.
    hdr->left = SIZE_MAX;
    return open_header(hdr);
}

const ProgInfo *ks__prog_get_info(const ProgHdr *hdr)
{
    return &hdr->info;
}

const ProgError *ks__prog_get_error(const ProgHdr *hdr)
{
    return &hdr->error;
}

int ks__prog_read_segment(ProgHdr *hdr, bool skip)
{
    switch (hdr->info.format) {
    case PROG_FORMAT_CLASSIC:
    case PROG_FORMAT_CLASSIC_LONG: return read_classic_segment(hdr, skip);
    case PROG_FORMAT_TAGGED: return read_tagged_segment(hdr, skip);
    default: assert(!"ks__prog_read_segment: Internal inconsistency"); return -1;
    }
}

int ks__prog_read_segments(ProgHdr *hdr)
{
    // The chain is emptied before the first segment is read, so the program held until now is lost
    // even when reading fails.
    seg_free_all();
    // The opening set left to end with the last segment; each successful read consumes at least a
    // segment header, so the loop ends, and leftover bytes too few for a segment are a failure.
    while (hdr->left > 0) {
        if (ks__prog_read_segment(hdr, false) < 0) {
            // Drops the segments read before the failure, so no partial program remains.
            seg_free_all();
            return -1;
        }
    }
    return 0;
}

int ks__prog_check_pswd(ProgHdr *hdr, const char *digest)
{
    if (!hdr->info.secured)
        return 1;
    char stored[PROG_DIGEST_TEXT_LEN];
    hex_from_bytes(hdr->info.digest, PROG_DIGEST_SIZE, stored);
    // The length test comes first so that the comparison has 32 characters to read. CRYPTO_memcmp
    // takes the same time wherever the texts differ. The stored text is lowercase, so uppercase
    // digits do not match.
    if (digest == nullptr || std::strlen(digest) != PROG_DIGEST_TEXT_LEN ||
        CRYPTO_memcmp(digest, stored, PROG_DIGEST_TEXT_LEN) != 0)
        return 0;
    // add_segment reads this flag for each segment, so the check belongs between opening the file
    // and reading its segments.
    hdr->authorised = 1;
    return 1;
}
