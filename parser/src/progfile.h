// Program files (".PROG"): the classic layout (format revisions 0 and 1: big-endian words,
// Roman-8, no protection) and the tagged layout (revision 2: a magic text and typed
// records, either byte order, a character set per file and per segment, optional password
// protection and a revision text).
//
// The writer (progwrite) builds an image of the library's segment chain; the reader
// (progread) rebuilds the chain from an image in memory or from a stream. Both keep their
// state in a ProgHdr that the caller owns, and report failures in its ProgError.
//
// Protection is obfuscation, not secrecy: a secured file carries the MD5 digest of its
// password and scrambles its code with that digest, so anyone holding the file can read it.
// The format is shared with the runtime and cannot change.
#pragma once

#include "progseg.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Information block ---------------------------------------------------------------

constexpr int PROG_FORMAT_CLASSIC = 0;       // revision 0: a 16-bit word count
constexpr int PROG_FORMAT_CLASSIC_LONG = 1;  // revision 1: a 32-bit word count
constexpr int PROG_FORMAT_TAGGED = 2;

constexpr int PROG_BIG_ENDIAN = 4321;  // code and symbol words, high byte first
constexpr int PROG_LITTLE_ENDIAN = 1234;

constexpr int PROG_DIGEST_SIZE = 16;      // MD5
constexpr int PROG_DIGEST_TEXT_LEN = 32;  // the digest as lowercase hexadecimal digits
constexpr int PROG_REVISION_SIZE = 8;     // at most 7 characters and a NUL

struct ProgInfo {
    std::int32_t format;                    // PROG_FORMAT_*
    std::int32_t byte_order;                // PROG_BIG_ENDIAN or PROG_LITTLE_ENDIAN
    std::int32_t charset;                   // charset_id of the file
    std::int32_t secured;                   // 1: password-protected
    std::uint8_t digest[PROG_DIGEST_SIZE];  // MD5 of the password
    char revision[PROG_REVISION_SIZE];      // NUL-terminated; empty: none
};

// Format 0, big-endian, Roman-8, not secured, digest and revision zero.
void ks__prog_init_info(ProgInfo *info);

// Copies at most 7 characters of text and zero-fills the rest; null clears it.
void ks__prog_set_revision(ProgInfo *info, const char *text);

// Null clears the protection and the digest. Otherwise the text must be 32 hexadecimal
// digits (either case): the digest is taken from it and the block becomes secured, 0.
// Any other text leaves the block unchanged and gives -1.
int ks__prog_set_pswd(ProgInfo *info, const char *digest_text);

// MD5 of the password's bytes (no terminator).
void ks__prog_pswd_digest(const char *text, std::size_t len, std::uint8_t digest[PROG_DIGEST_SIZE]);

// The same digest as 32 lowercase hexadecimal digits, in a buffer that the next call
// overwrites.
const char *ks__prog_pswd_md5(const char *text, std::size_t len);

// ---- Error record --------------------------------------------------------------------

constexpr int PROG_ERR_MEMORY = 2;
constexpr int PROG_ERR_EMPTY = 46;
constexpr int PROG_ERR_NOT_AUTHORISED = 66;
constexpr int PROG_ERR_WRITE = 90;  // errno tells why
constexpr int PROG_ERR_FORMAT = 999;

// The last failure or warning: code, message, and the source module and line that
// detected it.
struct ProgError {
    int code;
    const char *message;
    const char *source;
    int line;
};

// ---- Context ---------------------------------------------------------------------------

// The 16-bit value that, with the digest, scrambles the code and symbol tables of secured
// files. It travels in every secured file, and readers take it from there.
constexpr std::uint16_t PROG_SCRAMBLE_MASK = 0x5AC3;

constexpr int PROG_MAGIC_SIZE = 10;

// One image being written or read.
struct ProgHdr {
    std::FILE *stream;          // reading from a stream, or null
    const std::uint8_t *image;  // reading from memory, or null
    std::uint8_t *mem;          // writing: the buffer the image is built in
    std::size_t size;           // bytes of the image (reading: as given)
    ProgError error;
    ProgInfo info;
    std::uint16_t mask;        // scramble mask of a secured file
    int authorised;            // the password check succeeded
    std::int64_t hdr_words;    // words of the file header
    std::int64_t total_words;  // words after the header
    std::size_t offset;        // read position from the start of the file
    std::size_t left;          // bytes that may still be read
    // A stream's first bytes, read ahead to tell the layouts apart.
    std::uint8_t head[PROG_MAGIC_SIZE];
    std::size_t head_len;
};

// ---- Writer ----------------------------------------------------------------------------

// Clears the context, copies the information block (defaults when null), checks the
// segment chain against the chosen format and computes the image size. 0, or -1 with the
// error record set. A classic revision-0 request for 32,768 or more words becomes
// revision 1.
int ks__prog_init_store(ProgHdr *hdr, const ProgInfo *info);

// Bytes of the image that ks__prog_init_store sized.
std::size_t ks__prog_image_size(const ProgHdr *hdr);

// Builds the image into hdr->mem, which holds ks__prog_image_size bytes. The in-memory
// program is not changed, and must not have changed since ks__prog_init_store.
void ks__prog_build_image(ProgHdr *hdr);

// Builds the image in memory of its own and writes it to the stream in one piece.
// 0, or -1 with the error record set (2 memory, 90 write failed).
int ks__prog_write_file(ProgHdr *hdr, std::FILE *out);

// Writes the image to a temporary file beside path and renames it over path, so that the
// old file stays as it was when anything fails (the temporary file is removed then).
// A path that names a symbolic link replaces the file it points to; an existing path that
// is not a regular file is refused. 0, or -1 with the error record set.
int ks__prog_write_path(ProgHdr *hdr, const char *path);

// ---- Reader ----------------------------------------------------------------------------

// Clear the context and read the header of an image in memory (size bytes, kept in place
// until its segments are read) or of a stream positioned at the start of a program file.
// 0; 1 with a warning in the error record (an old binary program, or an image longer than
// its header states); -1 on failure.
int ks__prog_open_image(const void *image, std::size_t size, ProgHdr *hdr);
int ks__prog_open_file(std::FILE *stream, ProgHdr *hdr);

const ProgInfo *ks__prog_get_info(const ProgHdr *hdr);
const ProgError *ks__prog_get_error(const ProgHdr *hdr);

// Frees the library's segment chain and reads every segment of the file into it.
// 0, or -1 with the error record set and the chain freed.
int ks__prog_read_segments(ProgHdr *hdr);

// Reads the next segment and appends it to the chain, or with skip set only passes over
// it. 0, or -1 with the error record set (the chain keeps the segments read before).
int ks__prog_read_segment(ProgHdr *hdr, bool skip);

// 1 when the program is not secured, or when the text is the stored digest as 32
// lowercase hexadecimal digits (segments read afterwards are then authorised); else 0,
// also for no text.
int ks__prog_check_pswd(ProgHdr *hdr, const char *digest_text);

// ---- File form of the layouts (shared by writer and reader) ------------------------------

extern const std::uint8_t PROG_MAGIC[PROG_MAGIC_SIZE];  // "KS.PROG\0\r\n"

// Tags of the tagged layout's records {tag, flags, 32-bit big-endian length, data}.
enum ProgTag : std::uint8_t {
    TAG_FILE = 1,  // byte order, charset, file size
    TAG_HDR_END = 2,
    TAG_SECURED = 3,  // scramble mask (low byte first), digest
    TAG_REVISION = 4,
    TAG_SEGMENT = 5,  // bytes from this record to the end of the segment's TAG_SEG_END
    TAG_SEG_END = 6,
    TAG_CHARSET = 7,  // the segment's charset, when it differs from the file's
    TAG_CODE = 8,
    TAG_SYMTAB = 9,
};
constexpr std::uint8_t TAG_FLAG_SKIPPABLE =
    0x01;  // a reader that does not know the tag may skip it
constexpr int TAG_HEAD_SIZE = 6;
constexpr int TAG_FILE_SIZE = 8;
constexpr int TAG_SECURED_SIZE = 2 + PROG_DIGEST_SIZE;
constexpr int TAG_SEGMENT_SIZE = 4;
constexpr int TAG_CHARSET_SIZE = 2;

constexpr int CLASSIC_SEG_HEAD_WORDS = 3;            // code + symbols + 3, code, symbols
constexpr std::int64_t CLASSIC_SHORT_LIMIT = 32768;  // words that need revision 1

// XORs the data of a secured record: byte i with digest byte i mod 16 and mask byte i mod 2
// (byte 0 the low byte). Scrambling twice gives the data back.
void prog_scramble(std::uint8_t *data, std::size_t len, const std::uint8_t digest[PROG_DIGEST_SIZE],
                   std::uint16_t mask);

// A constant symbol-table entry in its file form: word 1 holds the number of significant
// digits (bits 5-8) and the exponent-form flag (bit 4) beside the length 6; word 2 the sign
// (bit 0) and the decimal exponent e (bits 6-15, signed), value = d1.d2...d12 x 10^e;
// words 3-5 twelve BCD digits.
constexpr int CONST_DIGITS = 12;
constexpr int CONST_DIGITS_SHIFT = 5;
constexpr word_t CONST_EXP_FORM = 0x0010;
constexpr int CONST_EXP_SHIFT = 6;
constexpr word_t CONST_NEGATIVE = 0x0001;

inline bool sym_is_const(const word_t *entry)
{
    return sym_kind(entry) == SYM_CONST;
}

// The file form of an in-memory constant entry (6 words each).
void prog_const_to_file(const word_t *entry, word_t *file_entry);
// Turns a file-form constant entry back into the packed form in place; the kind word keeps
// its digit-count and exponent-form bits. false (entry unchanged) when its digits are not
// BCD or its value is out of range.
bool prog_const_from_file(word_t *entry);

// Records a failure (-1) or a warning (1) in the error record.
int prog_fail(ProgHdr *hdr, int code, const char *message, const char *source, int line);
int prog_warn(ProgHdr *hdr, int code, const char *message, const char *source, int line);
#define PROG_FAIL(hdr, code, message) prog_fail((hdr), (code), (message), __FILE_NAME__, __LINE__)
#define PROG_WARN(hdr, code, message) prog_warn((hdr), (code), (message), __FILE_NAME__, __LINE__)
