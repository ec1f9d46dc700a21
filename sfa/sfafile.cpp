/*
 * Converts SFA headers, segments and lines between structs and fixed-size byte images, and moves
 * those images through stdio streams. Writing fills a local buffer and writes it whole; reading
 * fills the buffer first and decodes it only when it is complete. Numbers are stored byte by byte,
 * low byte first, so the files do not depend on the host's byte order. The records carry no tag,
 * so the caller must keep the order: the header, then each segment followed by as many lines as
 * its line_cnt says.
 */
#include "sfafile.h"

#include <cstring>

namespace {

const char sfa_magic_v2[SFA_MAGIC_SIZE] = "SFA v2";
const char sfa_magic_v1[SFA_MAGIC_SIZE] = "SFA v1";

// Indexed by the result code in sfa_result_text, so the order must follow the values of SfaResult.
const char *const result_texts[] = {
    "ok",
    "end of file",
    "unable to read SFA header",
    "illegal SFA format",
    "byte order does not match",
    "unable to read segment",
    "unable to read line",
    "write failed",
};

}  // namespace

const char *sfa_result_text(int result)
{
    // The size is cast to int so that the comparison stays signed.
    if (result < 0 || result >= int(sizeof result_texts / sizeof result_texts[0]))
        return "unknown SFA result";
    return result_texts[result];
}

// ---- Little-endian fields ------------------------------------------------------------------

namespace {

// The low byte goes first: 0x1234 is stored as 34 12.
void put16(std::uint8_t *p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t *p, std::uint32_t v)
{
    put16(p, std::uint16_t(v));
    put16(p + 2, std::uint16_t(v >> 16));
}

std::uint16_t get16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t get32(const std::uint8_t *p)
{
    // The upper half is widened before the shift, as a 16-bit value would be promoted to int and
    // could overflow it. The bytes 78 56 34 12 give 0x12345678.
    return get16(p) | std::uint32_t(get16(p + 2)) << 16;
}

// ---- Records: put and get ------------------------------------------------------------------

void put_header(std::uint8_t *p)
{
    std::memcpy(p, sfa_magic_v2, SFA_MAGIC_SIZE);
    // The caller's buffer is not initialised, so this byte has to be set or stray memory would
    // reach the file.
    p[SFA_MAGIC_SIZE] = 0;
    put16(p + 8, SFA_BYTE_ORDER);
}

// Version 1 wrote the same layout big-endian, so its byte-order field is taken as 4321.
int get_header(const std::uint8_t *p)
{
    std::uint16_t order;
    if (std::memcmp(p, sfa_magic_v2, SFA_MAGIC_SIZE) == 0)
        order = get16(p + 8);
    else if (std::memcmp(p, sfa_magic_v1, SFA_MAGIC_SIZE) == 0)
        order = SFA_BYTE_ORDER_V1;
    else
        return SFA_BAD_MAGIC;
    // A version 1 file is thus recognised but refused for its byte order, not as an unknown
    // format.
    return order == SFA_BYTE_ORDER ? SFA_OK : SFA_BAD_BYTE_ORDER;
}

void put_segment(std::uint8_t *p, const sfa_segment *seg)
{
    put32(p, seg->line_cnt);
    put32(p + 4, seg->loaded);
    // Clearing the field first and copying at most SFA_NAME_SIZE - 1 bytes keeps it
    // zero-terminated and free of leftover memory; a longer name is cut.
    std::memset(p + 8, 0, SFA_NAME_SIZE);
    std::memcpy(p + 8, seg->name, strnlen(seg->name, SFA_NAME_SIZE - 1));
}

void get_segment(const std::uint8_t *p, sfa_segment *seg)
{
    seg->line_cnt = get32(p);
    seg->loaded = get32(p + 4);
    // The name ends in a zero even when the field in the file has none.
    std::memset(seg->name, 0, SFA_NAME_SIZE);
    std::memcpy(seg->name, p + 8,
                strnlen(reinterpret_cast<const char *>(p + 8), SFA_NAME_SIZE - 1));
}

void put_line(std::uint8_t *p, const sfa_line *line)
{
    put32(p, line->number);
    put32(p + 4, line->count);
    put32(p + 8, line->time);
}

void get_line(const std::uint8_t *p, sfa_line *line)
{
    line->number = get32(p);
    line->count = get32(p + 4);
    line->time = get32(p + 8);
}

// ---- Streams -------------------------------------------------------------------------------

int write_bytes(std::FILE *out, const std::uint8_t *p, std::size_t n)
{
    return std::fwrite(p, 1, n, out) == n ? SFA_OK : SFA_WRITE_FAILED;
}

// N is given by the caller and must be the number of bytes that put fills, since put cannot check
// the size of the buffer.
template <std::size_t N, class Record>
int write_record(std::FILE *out, void (*put)(std::uint8_t *, const Record *), const Record *record)
{
    std::uint8_t buf[N];
    put(buf, record);
    return write_bytes(out, buf, N);
}

// at_end when the file ends before the record, partial when it ends inside it or the
// read fails.
template <std::size_t N, class Record>
int read_record(std::FILE *in, void (*get)(const std::uint8_t *, Record *), Record *record,
                int at_end, int partial)
{
    std::uint8_t buf[N];
    // With an element size of 1 fread returns the number of bytes, which tells a clean end (0)
    // from a record cut short.
    const std::size_t got = std::fread(buf, 1, N, in);
    if (got != N)
        return got == 0 && !std::ferror(in) ? at_end : partial;
    get(buf, record);
    return SFA_OK;
}

}  // namespace

int sfa_write_header(std::FILE *out)
{
    std::uint8_t buf[SFA_HEADER_SIZE];
    put_header(buf);
    return write_bytes(out, buf, sizeof buf);
}

int sfa_read_header(std::FILE *in)
{
    std::uint8_t buf[SFA_HEADER_SIZE];
    // An empty file fails here too, since a header is required.
    if (std::fread(buf, 1, sizeof buf, in) != sizeof buf)
        return SFA_SHORT_HEADER;
    return get_header(buf);
}

int sfa_write_segment(std::FILE *out, const sfa_segment *seg)
{
    return write_record<SFA_SEGMENT_SIZE>(out, put_segment, seg);
}

int sfa_read_segment(std::FILE *in, sfa_segment *seg)
{
    return read_record<SFA_SEGMENT_SIZE>(in, get_segment, seg, SFA_END, SFA_SHORT_SEGMENT);
}

int sfa_write_line(std::FILE *out, const sfa_line *line)
{
    return write_record<SFA_LINE_SIZE>(out, put_line, line);
}

int sfa_read_line(std::FILE *in, sfa_line *line)
{
    // Both cases give the same error: the segment's line_cnt has announced this line, so a file
    // that ends before it is as incomplete as one that ends inside it.
    return read_record<SFA_LINE_SIZE>(in, get_line, line, SFA_SHORT_LINE, SFA_SHORT_LINE);
}
