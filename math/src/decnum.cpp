// Decimal numbers: conversions between decnum values, text, integers, decimal digit
// strings and the packed form of program constants.
//
// Two working forms carry every conversion: a run of base-100 digits with a base-100
// exponent (what a decnum holds), and a string of decimal digits with a decimal exponent
// x (value = 0.digits x 10^x). regroup() turns the second into the first; expand() the
// first into the second; build() rounds, normalises and range-checks the first.
#include "decnum.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Zero has no digits. build() and dec_negate() return this one form whatever the sign was, so they
// never produce a negative zero.
const decnum dec_zero = {dec_head(DEC_POSITIVE, 0, 0), {}};
const decnum dec_largest = {dec_head(DEC_POSITIVE, DEC_EXP_MAX, DEC_DIGITS),
                            {99, 99, 99, 99, 99, 99, 99, 99}};
// -2147483648: the ten decimal digits make five base-100 digits, and exponent 5 puts the point
// after the last of them.
const decnum dec_int_min = {dec_head(DEC_NEGATIVE, 5, 5), {21, 47, 48, 36, 48}};

namespace {

constexpr int TEXT_DIGITS =
    18;  // significant digits read from text; later ones only move the point
// A written exponent of this size or more is refused; 999 is the largest accepted.
constexpr int EXPONENT_LIMIT = 1000;
// The first packed byte holds sign and exponent together, the rest one base-100 digit each.
constexpr int PACKED_DIGITS = DEC_PACKED_SIZE - 1;
// Exponents beyond this stay out of range after a rounding carry; clamping keeps them small.
constexpr long long EXP_CLAMP = 1000;

// Decimal digits of a value: value = 0.digit[0..len) x 10^x.
struct decimals {
    char digit[TEXT_DIGITS + 2];
    int len;
    long long x;
};

// A macro, so that __LINE__ names the line of the function being called with the bad value.
#define DEC_CHECK(v) check((v), __LINE__)

bool is_valid(const decnum *v)
{
    // The count is tested before the digits are, which keeps all_of within the array. The exponent
    // range and the non-zero first digit are required only of non-zero values.
    const int count = dec_head_count(v);
    const int sign = dec_head_sign(v);
    const int exponent = dec_head_exponent(v);
    if ((sign != DEC_POSITIVE && sign != DEC_NEGATIVE) || count > DEC_DIGITS)
        return false;
    if (count > 0 && (v->digit[0] == 0 || exponent < DEC_EXP_MIN || exponent > DEC_EXP_MAX))
        return false;
    return std::all_of(v->digit, v->digit + count, [](std::uint8_t d) { return d <= 99; });
}

void check(const decnum *v, int line)
{
    if (!is_valid(v))
        dec_fatal(DEC_ERR_INVALID, __FILE__, line);
}

void check_digit_count(int n, int line)
{
    if (n < 1)
        dec_fatal(DEC_ERR_INVALID, __FILE__, line);
}

decnum largest_with_sign(int sign)
{
    decnum v = dec_largest;
    v.head = dec_head(sign, DEC_EXP_MAX, DEC_DIGITS);
    return v;
}

// Rounds base-100 digits d[0..count) at exponent e to `keep` digits (50 or more rounds
// up), drops leading and trailing zero digits and checks the exponent range.
int build(int sign, long long e, const std::uint8_t *d, int count, int keep, decnum *out)
{
    // Each dropped leading zero lowers the exponent: digits 0 5 at exponent 3 are the same value
    // as 5 at exponent 2.
    while (count > 0 && d[0] == 0) {
        ++d;
        --count;
        --e;
    }
    // keep may not exceed DEC_DIGITS, the room in this array.
    std::uint8_t kept[DEC_DIGITS] = {};
    int n = std::min(count, keep);
    std::copy(d, d + n, kept);
    // Only the first dropped digit decides. Keeping two of 12 99 50 carries 99 to 0 and gives 13
    // 0; keeping two of 99 99 50 carries out of the front and gives 1 0 with the exponent one
    // higher.
    if (count > keep && d[keep] >= 50) {
        int i = n - 1;
        while (i >= 0 && ++kept[i] == 100)
            kept[i--] = 0;
        if (i < 0) {
            kept[0] = 1;
            ++e;
        }
    }
    while (n > 0 && kept[n - 1] == 0)
        --n;
    if (n == 0) {
        *out = dec_zero;
        return DEC_OK;
    }
    // The range is checked after rounding, because the carry can push an exponent of DEC_EXP_MAX
    // over the limit.
    if (e > DEC_EXP_MAX) {
        *out = largest_with_sign(sign);
        return DEC_ERR_OVERFLOW;
    }
    if (e < DEC_EXP_MIN) {
        *out = dec_zero;
        return DEC_ERR_UNDERFLOW;
    }
    out->head = dec_head(sign, int(e), n);
    // Unused digits must be zero: dec_pack copies a fixed number of them without looking at the
    // count.
    std::memset(out->digit, 0, sizeof out->digit);
    std::copy(kept, kept + n, out->digit);
    return DEC_OK;
}

// Pairs decimal digits into base-100 digits; an odd decimal exponent shifts them by one place.
int regroup(int sign, const decimals &dec, int keep, decnum *out)
{
    // x & 1 is 1 for negative odd exponents too, so x + shift is even and halves exactly. For 1.5,
    // digits "15" with x = 1 get a shift of 1 and become the pairs 01 50 at exponent 1.
    const int shift = int(dec.x & 1);
    // Both bounds are even, so a clamped exponent still halves exactly and fits the int that
    // build() makes of it.
    const long long x = std::clamp(dec.x + shift, -2 * EXP_CLAMP, 2 * EXP_CLAMP);
    std::uint8_t pairs[(TEXT_DIGITS + 2) / 2] = {};
    for (int i = 0; i < dec.len; ++i) {
        const int place = i + shift;
        pairs[place / 2] += std::uint8_t((dec.digit[i] - '0') * (place % 2 ? 1 : 10));
    }
    // The count rounds up to include a half-filled last pair. With a shift the first pair holds
    // one decimal digit, so keep pairs then hold 2 * keep - 1 significant digits.
    return build(sign, x / 2, pairs, (dec.len + shift + 1) / 2, keep, out);
}

decimals expand(const decnum *v)
{
    decimals dec = {{}, 2 * dec_head_count(v), 2LL * dec_head_exponent(v)};
    for (int i = 0; i < dec_head_count(v); ++i) {
        dec.digit[2 * i] = char('0' + v->digit[i] / 10);
        dec.digit[2 * i + 1] = char('0' + v->digit[i] % 10);
    }
    // A first base-100 digit below 10 gives a leading '0', which must go so that rounding counts
    // significant digits. 1.5 is 01 50 at exponent 1, expands to "0150" with x = 2 and ends as
    // "150" with x = 1. Trailing zeros may remain.
    if (dec.len > 0 && dec.digit[0] == '0') {
        std::memmove(dec.digit, dec.digit + 1, --dec.len);
        --dec.x;
    }
    return dec;
}

// Half-up rounding to n significant digits; a carry out of the first digit moves the point.
void round_decimals(decimals &dec, int n)
{
    if (dec.len <= n)
        return;
    const bool up = dec.digit[n] >= '5';
    dec.len = n;
    if (!up)
        return;
    // Trailing nines turn to zeros until a digit can take the carry. "996" rounded to two digits
    // becomes "00", then "10" with x one higher; the length stays n.
    int i = n - 1;
    while (i >= 0 && dec.digit[i] == '9')
        dec.digit[i--] = '0';
    if (i < 0) {
        dec.digit[0] = '1';
        ++dec.x;
    } else {
        ++dec.digit[i];
    }
}

// ---- text in ----

struct text_reader {
    const char *text;
    std::size_t len, pos;

    // The length is tested before the text is read, so the text needs no closing NUL and a null
    // pointer with length 0 is never followed.
    bool at(char c) const { return pos < len && text[pos] == c; }
    bool at_digit() const { return pos < len && text[pos] >= '0' && text[pos] <= '9'; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++pos;
        return true;
    }
    void skip_blanks()
    {
        while (at(' '))
            ++pos;
    }
};

bool read_sign(text_reader &in)
{
    // Takes at most one sign: after '+' a '-' stays unread, and the digit check that follows
    // rejects it.
    return !in.take('+') && in.take('-');
}

// Digits with at most one point; leading zeros only move the point.
int read_mantissa(text_reader &in, decimals &dec)
{
    bool any_digit = false, seen_point = false;
    for (;; ++in.pos) {
        if (in.at('.')) {
            if (seen_point)
                return DEC_ERR_BAD_TEXT;
            seen_point = true;
        } else if (in.at_digit()) {
            const char c = in.text[in.pos];
            any_digit = true;
            // Zeros ahead of the first significant digit are not stored. In "0.05" the zero after
            // the point lowers x to -1 and the 5 is stored, giving 0.5 x 10^-1; a zero before the
            // point changes nothing.
            if (dec.len == 0 && c == '0') {
                if (seen_point)
                    --dec.x;
                continue;
            }
            // Digits past the limit are cut off without rounding, but those before the point still
            // raise x, so the magnitude stays right.
            if (dec.len < TEXT_DIGITS)
                dec.digit[dec.len++] = c;
            if (!seen_point)
                ++dec.x;
        } else {
            // Any other character ends the mantissa and is left for the caller to judge. A lone
            // point is an error, while "0" is accepted with no stored digits.
            return any_digit ? DEC_OK : DEC_ERR_BAD_TEXT;
        }
    }
}

int read_exponent(text_reader &in, long long *exponent)
{
    if (!in.take('E') && !in.take('e'))
        return DEC_OK;
    const bool negative = read_sign(in);
    if (!in.at_digit())
        return DEC_ERR_BAD_TEXT;
    long long value = 0;
    // Capping at every step keeps a long run of exponent digits from overflowing, and still
    // consumes all of them.
    for (; in.at_digit(); ++in.pos)
        value = std::min<long long>(value * 10 + (in.text[in.pos] - '0'), EXPONENT_LIMIT);
    if (value >= EXPONENT_LIMIT)
        return DEC_ERR_EXPONENT;
    *exponent = negative ? -value : value;
    return DEC_OK;
}

int read_number(text_reader &in, decnum *out)
{
    decimals dec = {{}, 0, 0};
    long long exponent = 0;
    in.skip_blanks();
    const int sign = read_sign(in) ? DEC_NEGATIVE : DEC_POSITIVE;
    int cc = read_mantissa(in, dec);
    if (cc == DEC_OK)
        cc = read_exponent(in, &exponent);
    if (cc != DEC_OK)
        return cc;
    // Only blanks may follow the number; anything else makes the whole text invalid.
    in.skip_blanks();
    if (in.pos != in.len)
        return DEC_ERR_BAD_TEXT;
    dec.x += exponent;
    return regroup(sign, dec, DEC_DIGITS, out);
}

// ---- text out ----

// The fixed form: at most ~150 characters for any valid value, so `out` has DEC_TEXT_SIZE.
void fixed_text(bool negative, const char *digits, int len, int x, char *out)
{
    char *p = out;
    if (negative)
        *p++ = '-';
    // x is the number of digits before the point. Digits "125" give 12.5 for x = 2, 0.0125 for x =
    // -1 and 12500 for x = 5, where the last fill supplies the missing zeros.
    if (x <= 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -x, '0');
    }
    for (int i = 0; i < len; ++i) {
        if (i == x && x > 0)
            *p++ = '.';
        *p++ = digits[i];
    }
    p = std::fill_n(p, std::max(0, x - len), '0');
    *p = '\0';
}

void exponent_text(bool negative, const char *digits, int len, int x, char *out)
{
    // One digit stands before the point, so the printed exponent is x - 1: "125" with x = 21 gives
    // 1.25E+20. The precision limits the copy because digits has no closing NUL.
    std::snprintf(out, DEC_TEXT_SIZE, "%s%c%s%.*sE%+03d", negative ? "-" : "", digits[0],
                  len > 1 ? "." : "", len - 1, digits + 1, x - 1);
}

// ---- packed form ----

// 100's complement of the digit run: from the last digit, zeros stay until the first
// non-zero digit d, which becomes 100 - d; every digit before it becomes 99 - d.
void complement(std::uint8_t *d, int n)
{
    // 12 50 0 becomes 87 50 0, and a second pass restores it, so packing and unpacking share this
    // function. A run of zeros is left alone.
    int i = n - 1;
    while (i >= 0 && d[i] == 0)
        --i;
    if (i < 0)
        return;
    d[i] = std::uint8_t(100 - d[i]);
    while (--i >= 0)
        d[i] = std::uint8_t(99 - d[i]);
}

}  // namespace

[[noreturn]] void dec_fatal(int cc, const char *file, int line)
{
    // Pending normal output goes out first, so that it is not lost or shown after the message.
    std::fflush(stdout);
    std::fprintf(stderr, "fatal math error cc #%d\n", cc);
    std::fprintf(stderr, "file = %s, line = %d\n", file, line);
    std::exit(1);
}

int dec_sign_test(const decnum *v)
{
    DEC_CHECK(v);
    if (dec_head_count(v) == 0)
        return 0;
    return dec_head_sign(v) == DEC_POSITIVE ? 1 : -1;
}

void dec_negate(const decnum *v, decnum *out)
{
    DEC_CHECK(v);
    if (dec_head_count(v) == 0) {
        *out = dec_zero;
        return;
    }
    const int flipped = dec_head_sign(v) == DEC_POSITIVE ? DEC_NEGATIVE : DEC_POSITIVE;
    *out = *v;
    out->head = dec_head(flipped, dec_head_exponent(v), dec_head_count(v));
}

int dec_from_int(std::int32_t i, decnum *out)
{
    // Widened before negating, since the magnitude of the smallest 32-bit integer does not fit in
    // 32 bits.
    long long magnitude = i < 0 ? -static_cast<long long>(i) : i;
    // Five base-100 digits hold the ten decimal digits of the largest magnitude. build() strips
    // the leading zeros: 7 starts as 0 0 0 0 7 at exponent 5 and ends as 7 at exponent 1.
    std::uint8_t d[5];
    for (int k = 4; k >= 0; --k, magnitude /= 100)
        d[k] = std::uint8_t(magnitude % 100);
    return build(i < 0 ? DEC_NEGATIVE : DEC_POSITIVE, 5, d, 5, DEC_DIGITS, out);
}

int dec_from_text(const char *text, std::size_t len, decnum *out, int *cc)
{
    // A null text is read as empty, which is not a number.
    text_reader in = {text, text ? len : 0, 0};
    const int code = read_number(in, out);
    if (cc)
        *cc = code;
    // The caller gets a coarse result, with the exact code in *cc if wanted. Out of range, *out
    // keeps what build() chose: the largest value with the sign, or zero on underflow.
    switch (code) {
    case DEC_OK: return DEC_OK;
    case DEC_ERR_OVERFLOW:
    case DEC_ERR_UNDERFLOW: return DEC_RANGE;
    case DEC_ERR_BAD_TEXT:
    case DEC_ERR_EXPONENT: *out = dec_zero; return DEC_NOT_NUMBER;
    default: dec_fatal(code, __FILE__, __LINE__);
    }
}

int dec_round(decnum *v, int n)
{
    DEC_CHECK(v);
    check_digit_count(n, __LINE__);
    decimals dec = expand(v);
    round_decimals(dec, n);
    // Rounding the largest values up can overflow; v then holds the largest value of its sign.
    return regroup(dec_head_sign(v), dec, DEC_DIGITS, v) == DEC_OK ? DEC_OK : DEC_RANGE;
}

int dec_to_digits(const decnum *v, int n, char *digits, int *exponent, int *sign)
{
    DEC_CHECK(v);
    check_digit_count(n, __LINE__);
    decimals dec = expand(v);
    round_decimals(dec, n);
    // digits needs room for n + 1 characters. Short values are padded with zeros: 1.5 with n = 4
    // gives "1500" and exponent 1.
    std::memset(digits, '0', std::size_t(n));
    std::copy(dec.digit, dec.digit + dec.len, digits);
    digits[n] = '\0';
    *exponent = dec.len ? int(dec.x) : 0;
    *sign = dec.len ? dec_head_sign(v) : DEC_POSITIVE;
    return DEC_OK;
}

int dec_to_text(const decnum *v, int n, char *buf, std::size_t size)
{
    DEC_CHECK(v);
    check_digit_count(n, __LINE__);
    char text[DEC_TEXT_SIZE] = "0";
    decimals dec = expand(v);
    round_decimals(dec, std::min(n, DEC_MAX_DECIMALS));
    // Zeros left by expanding or rounding carry no information, and fixed_text puts back those
    // needed before the point.
    while (dec.len > 0 && dec.digit[dec.len - 1] == '0')
        --dec.len;
    const bool negative = dec_head_sign(v) == DEC_NEGATIVE;
    // The fixed form is used when at most n digits stand before the point. 12.5 with n = 1 rounds
    // to "1" with x = 2 and is written 1E+01 instead.
    if (dec.len > 0 && dec.x <= n)
        fixed_text(negative, dec.digit, dec.len, int(dec.x), text);
    // A fixed text that does not fit the buffer with its NUL is replaced by the exponent form. If
    // that is too long as well, it is cut below and DEC_RANGE is returned.
    if (dec.len > 0 && (dec.x > n || std::strlen(text) >= size))
        exponent_text(negative, dec.digit, dec.len, int(dec.x), text);
    if (size == 0)
        return DEC_RANGE;
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    return length == std::strlen(text) ? DEC_OK : DEC_RANGE;
}

int dec_pack(const decnum *v, std::uint8_t *buf, int size)
{
    DEC_CHECK(v);
    if (size < DEC_PACKED_SIZE)
        dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__);
    const int sign = dec_head_sign(v);
    decnum kept;
    const int cc =
        build(sign, dec_head_exponent(v), v->digit, dec_head_count(v), PACKED_DIGITS, &kept);
    const int e = dec_head_exponent(&kept);
    // Judged after rounding, because a result of zero must be packed as positive, with first byte
    // 0xC0.
    const bool negative = dec_head_count(&kept) > 0 && sign == DEC_NEGATIVE;
    // Positive values have a first byte that grows with the exponent, negative ones a byte that
    // falls. 5 has exponent 1 and packs as 0xC1, 5; -5 packs as 0x3E, 95.
    buf[0] = std::uint8_t(negative ? 0x3F - e : 0xC0 + e);
    std::copy(kept.digit, kept.digit + PACKED_DIGITS, buf + 1);
    if (negative)
        complement(buf + 1, PACKED_DIGITS);
    return cc == DEC_OK ? DEC_OK : DEC_RANGE;
}

int dec_unpack(const std::uint8_t *buf, int size, decnum *out)
{
    // A short buffer is read as if zeros followed it, and bytes beyond the packed size are
    // ignored.
    std::uint8_t bytes[DEC_PACKED_SIZE] = {};
    std::copy(buf, buf + std::clamp(size, 0, DEC_PACKED_SIZE), bytes);
    *out = dec_zero;
    std::uint8_t *digit = bytes + 1;
    // All zero bytes mean no value at all, which differs from the number zero with its first byte
    // 0xC0.
    if (std::all_of(bytes, bytes + DEC_PACKED_SIZE, [](std::uint8_t b) { return b == 0; }))
        return DEC_NO_VALUE;
    // Must come before complement(), whose 99 - d would wrap around for larger bytes.
    if (std::any_of(digit, digit + PACKED_DIGITS, [](std::uint8_t b) { return b > 99; }))
        return DEC_NOT_NUMBER;
    const bool negative = bytes[0] < 0x80;
    if (negative)
        complement(digit, PACKED_DIGITS);
    const bool any_digit =
        std::any_of(digit, digit + PACKED_DIGITS, [](std::uint8_t b) { return b; });
    if (any_digit && digit[0] == 0)
        return DEC_NOT_NUMBER;  // stored values start with a non-zero digit
    // Undoes the first byte written by dec_pack: 0x3E gives exponent 1 again.
    const int e = negative ? 0x3F - bytes[0] : bytes[0] - 0xC0;
    build(negative ? DEC_NEGATIVE : DEC_POSITIVE, e, digit, PACKED_DIGITS, PACKED_DIGITS, out);
    return DEC_OK;
}
