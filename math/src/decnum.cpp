// Decimal numbers: interface in place; the conversions follow.
#include "decnum.h"

#include <cstdio>
#include <cstdlib>

const decnum dec_zero = {dec_head(DEC_POSITIVE, 0, 0), {}};
const decnum dec_largest = {dec_head(DEC_POSITIVE, DEC_EXP_MAX, DEC_DIGITS),
                            {99, 99, 99, 99, 99, 99, 99, 99}};
const decnum dec_int_min = {dec_head(DEC_NEGATIVE, 5, 5), {21, 47, 48, 36, 48}};

[[noreturn]] void dec_fatal(int cc, const char *file, int line) {
  std::fflush(stdout);
  std::fprintf(stderr, "fatal math error cc #%d\n", cc);
  std::fprintf(stderr, "file = %s, line = %d\n", file, line);
  std::exit(1);
}

int dec_sign_test(const decnum *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
void dec_negate(const decnum *, decnum *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_from_int(std::int32_t, decnum *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_from_text(const char *, std::size_t, decnum *, int *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_round(decnum *, int) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_to_digits(const decnum *, int, char *, int *, int *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_to_text(const decnum *, int, char *, std::size_t) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_pack(const decnum *, std::uint8_t *, int) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
int dec_unpack(const std::uint8_t *, int, decnum *) { dec_fatal(DEC_ERR_INVALID, __FILE__, __LINE__); }
