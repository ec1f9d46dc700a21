// What the program-file writer and reader share: the information block and its setters,
// password digests, the error record, scrambling and the file form of constants.
// The one-shot MD5 call, deprecated but without the start-up cost that linking the EVP layer
// brings to every run of the tools (its relocations outweigh a short program's compilation).
#define OPENSSL_SUPPRESS_DEPRECATED
#include "progfile.h"

#include "hextext.h"
#include "proglib.h"

#include <openssl/md5.h>

#include <cassert>
#include <cstdio>
#include <cstring>

const std::uint8_t PROG_MAGIC[PROG_MAGIC_SIZE] = {'K', 'S', '.',  'P',  'R',
                                                  'O', 'G', '\0', '\r', '\n'};

namespace {

char pswd_md5_text[PROG_DIGEST_TEXT_LEN + 1];

}  // namespace

// ---- Information block ---------------------------------------------------------------

void ks__prog_init_info(ProgInfo *info)
{
    std::memset(info, 0, sizeof *info);
    info->format = PROG_FORMAT_CLASSIC;
    info->byte_order = PROG_BIG_ENDIAN;
    info->charset = CHARSET_ROMAN8;
}

void ks__prog_set_revision(ProgInfo *info, const char *text)
{
    std::memset(info->revision, 0, sizeof info->revision);
    if (text != nullptr)
        std::strncpy(info->revision, text, sizeof info->revision - 1);
}

int ks__prog_set_pswd(ProgInfo *info, const char *digest_text)
{
    if (digest_text == nullptr) {
        info->secured = 0;
        std::memset(info->digest, 0, sizeof info->digest);
        return 0;
    }
    if (std::strlen(digest_text) != PROG_DIGEST_TEXT_LEN)
        return -1;
    std::uint8_t digest[PROG_DIGEST_SIZE];
    if (!hex_to_bytes(digest_text, PROG_DIGEST_SIZE, digest))
        return -1;
    std::memcpy(info->digest, digest, sizeof digest);
    info->secured = 1;
    return 0;
}

void ks__prog_pswd_digest(const char *text, std::size_t len, std::uint8_t digest[PROG_DIGEST_SIZE])
{
    static_assert(PROG_DIGEST_SIZE == MD5_DIGEST_LENGTH);
    MD5(reinterpret_cast<const unsigned char *>(text), len, digest);
}

const char *ks__prog_pswd_md5(const char *text, std::size_t len)
{
    std::uint8_t digest[PROG_DIGEST_SIZE];
    ks__prog_pswd_digest(text, len, digest);
    hex_from_bytes(digest, PROG_DIGEST_SIZE, pswd_md5_text);
    return pswd_md5_text;
}

// ---- Error record --------------------------------------------------------------------

namespace {

void set_error(ProgHdr *hdr, int code, const char *message, const char *source, int line)
{
    hdr->error = ProgError{code, message, source, line};
}

}  // namespace

int prog_fail(ProgHdr *hdr, int code, const char *message, const char *source, int line)
{
    set_error(hdr, code, message, source, line);
    return -1;
}

int prog_warn(ProgHdr *hdr, int code, const char *message, const char *source, int line)
{
    set_error(hdr, code, message, source, line);
    return 1;
}

// ---- Scrambling ------------------------------------------------------------------------

void prog_scramble(std::uint8_t *data, std::size_t len, const std::uint8_t digest[PROG_DIGEST_SIZE],
                   std::uint16_t mask)
{
    const std::uint8_t mask_bytes[2] = {std::uint8_t(mask & 0xFF), std::uint8_t(mask >> 8)};
    for (std::size_t i = 0; i < len; ++i)
        data[i] ^= digest[i % PROG_DIGEST_SIZE] ^ mask_bytes[i % 2];
}

// ---- Constants in files ----------------------------------------------------------------

namespace {

// Whether the runtime lists a constant with an exponent: e is the power of ten of its
// first digit, digits the count of significant digits written beside it.
bool lists_with_exponent(int e, int digits)
{
    if (e >= 0)
        return e > 10 || e - (digits - 1) > 4;
    return e < -12 || (1 - digits) - e > 4;
}

}  // namespace

void prog_const_to_file(const word_t *entry, word_t *file_entry)
{
    decnum value;
    prog_get_const(entry, &value);
    char digits[CONST_DIGITS + 1];
    int point, sign;
    dec_to_digits(&value, CONST_DIGITS, digits, &point, &sign);
    const bool zero = dec_sign_test(&value) == 0;
    const int e = zero ? 0 : point - 1;
    int significant = CONST_DIGITS;
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    // Values below 1 count one digit, as the runtime expects.
    const int count = e < 0 ? 1 : significant;

    file_entry[0] = entry[0];
    file_entry[1] = word_t(count << CONST_DIGITS_SHIFT |
                           (lists_with_exponent(e, count) ? CONST_EXP_FORM : 0) | SYM_CONST_WORDS);
    file_entry[2] = word_t((unsigned(e) & 0x3FF) << CONST_EXP_SHIFT |
                           (sign == DEC_NEGATIVE && !zero ? CONST_NEGATIVE : 0));
    for (int w = 0; w < 3; ++w) {
        unsigned bcd = 0;
        for (int d = 0; d < 4; ++d)
            bcd = bcd << 4 | unsigned(digits[4 * w + d] - '0');
        file_entry[3 + w] = word_t(bcd);
    }
}

namespace {

bool is_bcd(word_t w)
{
    for (int shift = 0; shift < 16; shift += 4)
        if (((w >> shift) & 0xF) > 9)
            return false;
    return true;
}

}  // namespace

bool prog_const_from_file(word_t *entry)
{
    if (sym_length(entry) != SYM_CONST_WORDS || !is_bcd(entry[3]) || !is_bcd(entry[4]) ||
        !is_bcd(entry[5]))
        return false;
    // The 10-bit exponent field, sign-extended.
    const int e = int(entry[2] >> CONST_EXP_SHIFT ^ 0x200) - 0x200;
    char text[40];
    const int len =
        std::snprintf(text, sizeof text, "%c0.%04x%04x%04xE%d",
                      entry[2] & CONST_NEGATIVE ? '-' : ' ', entry[3], entry[4], entry[5], e + 1);
    decnum value;
    if (dec_from_text(text, std::size_t(len), &value) != DEC_OK)
        return false;
    word_t packed_entry[SYM_CONST_WORDS] = {};
    if (prog_put_const(packed_entry, &value) != DEC_OK)
        return false;
    std::memcpy(entry + SYM_HEAD_WORDS, packed_entry + SYM_HEAD_WORDS, PACKED_CONST_BYTES);
    return true;
}
