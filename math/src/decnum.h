// Decimal numbers of the language: 12-byte decnum values (base-100 digits, base-100
// exponent) and the 8-byte packed form that symbol tables store constants in.
//
// Conventions: plain functions over decnum records, inputs first and outputs last;
// results are 0 for success, otherwise one of the DEC_ result or error codes below.
// Every function that reads a decnum ends the process with a fatal math error when the
// record is not a valid value (a sign other than 0 or 1, a digit count above 8, a digit
// above 99, a zero first digit, an exponent out of range), and so does a digit count n
// below 1 or a pack buffer shorter than 8 bytes: those are faults of the caller.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int DEC_DIGITS = 8;         // base-100 digits of a value
constexpr int DEC_MAX_DECIMALS = 16;  // decimal digits a value can hold
constexpr int DEC_PACKED_SIZE = 8;    // bytes of a packed constant
constexpr int DEC_EXP_MIN = -64;      // base-100 exponent range
constexpr int DEC_EXP_MAX = 63;
constexpr int DEC_SCAN_DECIMALS = 12;       // significant digits of program constants
constexpr std::size_t DEC_TEXT_SIZE = 160;  // a dec_to_text buffer that always holds the fixed form

// Sign byte values.
constexpr int DEC_NEGATIVE = 0;
constexpr int DEC_POSITIVE = 1;
constexpr int DEC_INVALID = 255;

// Results seen by callers.
constexpr int DEC_OK = 0;
constexpr int DEC_RANGE = 23;       // overflow or underflow; the value is the largest or zero
constexpr int DEC_NOT_NUMBER = 32;  // bad text or exponent out of range; the value is zero
constexpr int DEC_NO_VALUE = 204;   // packed bytes that hold no value

// Internal condition codes (reported through dec_from_text's cc and fatal errors).
constexpr int DEC_ERR_OVERFLOW = -1200;
constexpr int DEC_ERR_UNDERFLOW = -1201;
constexpr int DEC_ERR_BAD_TEXT = -1213;
constexpr int DEC_ERR_EXPONENT = -1216;
constexpr int DEC_ERR_INVALID = -1299;  // an operand that is not a valid decnum

struct decnum {
    std::uint32_t head;              // bits 0-15 exponent (signed), 16-23 sign, 24-31 digit count
    std::uint8_t digit[DEC_DIGITS];  // base-100 digits, most significant first
};
static_assert(sizeof(decnum) == 12, "decnum is a 12-byte record");

// Header word fields.
constexpr std::uint32_t dec_head(int sign, int exponent, int count)
{
    return (std::uint32_t(exponent) & 0xFFFFu) | (std::uint32_t(sign & 0xFF) << 16) |
           (std::uint32_t(count & 0xFF) << 24);
}
constexpr int dec_head_exponent(const decnum *v)
{
    return std::int16_t(v->head & 0xFFFFu);
}
constexpr int dec_head_sign(const decnum *v)
{
    return int((v->head >> 16) & 0xFFu);
}
constexpr int dec_head_count(const decnum *v)
{
    return int(v->head >> 24);
}

extern const decnum dec_zero;     // sign +, no digits, exponent 0
extern const decnum dec_largest;  // 99...99 x 100^63 - the result of an overflow
extern const decnum dec_int_min;  // the integer -2147483648

// -1, 0 or 1.
int dec_sign_test(const decnum *v);

// Copy with the sign flipped; zero stays positive.
void dec_negate(const decnum *v, decnum *out);

// Always 0.
int dec_from_int(std::int32_t i, decnum *out);

// Reads a number from text that is not NUL-terminated: blanks, an optional sign, digits
// with at most one '.', an optional exponent ('E' or 'e', optional sign, digits), blanks.
// 0; DEC_NOT_NUMBER (value zero) for bad text or an exponent of 1000 or more;
// DEC_RANGE for overflow (largest value with the sign) or underflow (zero).
// cc, when given, receives 0 or the internal code DEC_ERR_*.
int dec_from_text(const char *text, std::size_t len, decnum *out, int *cc = nullptr);

// Rounds in place to n significant decimal digits (half up; n of 16 or more changes nothing).
// 0, or DEC_RANGE when the rounded exponent exceeds 63 (the value becomes the largest).
int dec_round(decnum *v, int n);

// n decimal digits (rounded half up, NUL-terminated, so digits holds n + 1 bytes), the
// decimal exponent x with value = 0.digits x 10^x, and the sign byte. Zero gives n '0's,
// exponent 0 and DEC_POSITIVE. Always 0.
int dec_to_digits(const decnum *v, int n, char *digits, int *exponent, int *sign);

// Text of at most n significant digits, trailing zeros removed: fixed notation when the
// decimal exponent is at most n, else d.dddE+xx; zero is "0". Never writes more than size
// bytes: when the fixed form does not fit the exponent form is used; when neither fits the
// text is cut and the result is DEC_RANGE. Otherwise 0.
int dec_to_text(const decnum *v, int n, char *buf, std::size_t size);

// Writes the 8 packed bytes: the first holds sign and exponent, the others seven digits,
// rounded at the eighth (negative values as their 100's complement).
// 0, or DEC_RANGE when rounding would carry the exponent past 63 (the largest value with
// the sign is packed).
int dec_pack(const decnum *v, std::uint8_t *buf, int size);

// Reads min(size, 8) bytes, missing ones as 0. 0; DEC_NO_VALUE (value zero) when all the
// bytes are 0; DEC_NOT_NUMBER (value zero) when a digit byte is not a base-100 digit or
// the first digit is 0 before non-zero ones.
int dec_unpack(const std::uint8_t *buf, int size, decnum *out);

// Prints "fatal math error cc #<cc>" and the source position to standard error and ends
// the process with exit code 1.
[[noreturn]] void dec_fatal(int cc, const char *file, int line);
