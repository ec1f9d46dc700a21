// Statement-flow-analysis (SFA) files: a header, then for each program segment a segment
// record followed by its line records. All integers are little-endian and records carry no
// padding; the file's layout is fixed because the runtime fills its counters in place.
// The writer and the reader below are mirror images: one put/get pair per record.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int SFA_MAGIC_SIZE = 7;               // "SFA v2" and its NUL
constexpr int SFA_HEADER_SIZE = 10;             // magic, one reserved byte, byte order
constexpr int SFA_NAME_SIZE = 24;               // NUL-terminated segment name
constexpr int SFA_SEGMENT_SIZE = 32;            // line count, times loaded, name
constexpr int SFA_LINE_SIZE = 12;               // line number, count, time
constexpr std::uint16_t SFA_BYTE_ORDER = 1234;  // as written; 4321 in big-endian version 1
constexpr std::uint16_t SFA_BYTE_ORDER_V1 = 4321;

// A segment record as stored.
struct sfa_segment {
    std::uint32_t line_cnt;    // line records that follow
    std::uint32_t loaded;      // times the runtime loaded the segment
    char name[SFA_NAME_SIZE];  // always NUL-terminated once read
};

// A line record as stored.
struct sfa_line {
    std::uint32_t number;  // program line number
    std::uint32_t count;   // executions
    std::uint32_t time;    // hundredths of a second
};

// Results of the reader and the writer; sfa_result_text gives their messages.
enum SfaResult {
    SFA_OK = 0,
    SFA_END,  // no further segment: the file ends on a record boundary
    SFA_SHORT_HEADER,
    SFA_BAD_MAGIC,
    SFA_BAD_BYTE_ORDER,  // also every version-1 file
    SFA_SHORT_SEGMENT,
    SFA_SHORT_LINE,
    SFA_WRITE_FAILED,  // errno tells why
};

const char *sfa_result_text(int result);

// ---- Writing ----------------------------------------------------------------------------

// Each writes one record; SFA_OK or SFA_WRITE_FAILED. The name is stored with its NUL and
// zeros after it; a longer name is cut to SFA_NAME_SIZE - 1 characters.
int sfa_write_header(std::FILE *out);
int sfa_write_segment(std::FILE *out, const sfa_segment *seg);
int sfa_write_line(std::FILE *out, const sfa_line *line);

// ---- Reading ----------------------------------------------------------------------------

// SFA_OK for a version-2 header in this byte order; otherwise SFA_SHORT_HEADER,
// SFA_BAD_MAGIC or SFA_BAD_BYTE_ORDER.
int sfa_read_header(std::FILE *in);
// SFA_OK, SFA_END at the end of the file, or SFA_SHORT_SEGMENT for a partial record.
// The name is cut to SFA_NAME_SIZE - 1 characters when the stored one has no NUL.
int sfa_read_segment(std::FILE *in, sfa_segment *seg);
// SFA_OK or SFA_SHORT_LINE.
int sfa_read_line(std::FILE *in, sfa_line *line);
