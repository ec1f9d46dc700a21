#!/usr/bin/env python3
"""Reference table for the decimal numbers of the language library.

Models the rules for 12-byte decimal values with Python's decimal module, independently
of the C++ code, and writes a table of cases that tests/math/decnum_test.cpp checks the
library against:

    python3 tools/decnum_ref.py > tests/math/data/decnum_cases.tsv

Columns (tab-separated, first line names them):
  kind       T text in, I integer in, P packed bytes in (unpacked)
  input      the text, the integer, or 16 hex digits
  cc         internal condition code of the conversion (0, -1200, -1201, -1213, -1216)
  result     result of the conversion (0, 23, 32, 204)
  sign       sign byte of the value (1 positive, 0 negative)
  exp        base-100 exponent
  count      number of base-100 digits
  digits     two decimal digits per base-100 digit, "-" for none (1.5 is 1 1 2 0150)
  pack       pack result (0 or 23) and packed bytes of the value, "0 C105000000000000"
  round12    result, sign, exponent, count and digits after rounding to 12 significant
             digits, "0 1 1 2 0150"
  scanned    packed bytes of the rounded value, as the scanner stores a constant
  digits12   12 digits and decimal exponent of the value, "150000000000 1"
  text12     text of the value with at most 12 significant digits
  text16     text of the value with at most 16 significant digits
"""
import re
import sys
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal, localcontext

EXP_MIN, EXP_MAX = -64, 63
USED_DIGITS = 18  # significant digits read from text; later ones only move the point
PACKED_DIGITS = 7

OK, RANGE, NOT_NUMBER, NO_VALUE = 0, 23, 32, 204
OVERFLOW, UNDERFLOW, BAD_TEXT, BAD_EXPONENT = -1200, -1201, -1213, -1216

LARGEST = Decimal("0.9999999999999999E126")  # eight digits 99 at exponent 63
LARGEST_PACKED = Decimal("0.99999999999999E126")  # the seven that a packed value holds

CONTEXT = Context(prec=400, Emin=-9999, Emax=9999)


# ---- value model: a Decimal that holds at most 8 base-100 digits ----

def base100_exponent(d):
    """e with 100^(e-1) <= |d| < 100^e."""
    return d.adjusted() // 2 + 1


def round_to_decimals(d, keep):
    """Half-up rounding to `keep` significant decimal digits."""
    if d == 0:
        return Decimal(0)
    quantum = Decimal(1).scaleb(d.adjusted() - keep + 1)
    r = d.quantize(quantum, rounding=ROUND_HALF_UP)
    return r.normalize()


def round_to_base100(d, keep):
    """Half-up rounding to `keep` base-100 digits (50 or more rounds up)."""
    if d == 0:
        return Decimal(0)
    quantum = Decimal(1).scaleb(2 * (base100_exponent(d) - keep))
    return d.quantize(quantum, rounding=ROUND_HALF_UP).normalize()


def range_check(d):
    """Value after the exponent range check, with the code."""
    if d == 0:
        return Decimal(0), OK
    e = base100_exponent(d)
    if e > EXP_MAX:
        return LARGEST.copy_sign(d), OVERFLOW
    if e < EXP_MIN:
        return Decimal(0), UNDERFLOW
    return d, OK


def base100_digits(d, count):
    """The first `count` base-100 digits of |d|."""
    e = base100_exponent(d)
    n = int((abs(d) * Decimal(100) ** (count - e)).to_integral_value(rounding=ROUND_DOWN))
    return [n // 100 ** (count - 1 - i) % 100 for i in range(count)]


def value_fields(d):
    """sign byte, base-100 exponent, digit count, digits ("-" for none)."""
    if d == 0:
        return ["1", "0", "0", "-"]
    digits = base100_digits(d, 8)
    while digits[-1] == 0:
        digits.pop()
    return ["0" if d < 0 else "1", str(base100_exponent(d)), str(len(digits)),
            "".join("%02d" % x for x in digits)]


# ---- text in ----

BLANKS = re.compile(r" *")
SIGN = re.compile(r"[+-]?")
MANTISSA = re.compile(r"([0-9]*)(?:\.([0-9]*))?")
EXPONENT = re.compile(r"[Ee]([+-]?)([0-9]+)")


def from_text(text):
    """(value, internal code), following the reading steps one by one."""
    pos = BLANKS.match(text).end()
    sign = SIGN.match(text, pos)
    negative, pos = sign.group() == "-", sign.end()
    mantissa = MANTISSA.match(text, pos)
    whole, fraction = mantissa.group(1), mantissa.group(2) or ""
    pos = mantissa.end()
    if not (whole + fraction) or text[pos:pos + 1] == ".":
        return Decimal(0), BAD_TEXT
    exponent = 0
    if text[pos:pos + 1] in ("E", "e"):
        m = EXPONENT.match(text, pos)
        if not m:
            return Decimal(0), BAD_TEXT
        if int(m.group(2)) >= 1000:
            return Decimal(0), BAD_EXPONENT
        exponent = int(m.group(2)) * (-1 if m.group(1) == "-" else 1)
        pos = m.end()
    if text[pos:].strip(" "):
        return Decimal(0), BAD_TEXT
    digits = (whole + fraction).lstrip("0")
    if not digits:
        return Decimal(0), OK
    # digits x 10^(exponent - len(fraction)), with the digits beyond USED_DIGITS dropped
    scale = exponent - len(fraction) + max(0, len(digits) - USED_DIGITS)
    d = Decimal(int(digits[:USED_DIGITS])).scaleb(scale)
    if negative:
        d = -d
    # a first base-100 digit below 10 leaves room for 15 decimal digits, else 16
    keep = 16 if d.adjusted() % 2 else 15
    return range_check(round_to_decimals(d, keep))


def public_result(cc):
    return {OK: OK, OVERFLOW: RANGE, UNDERFLOW: RANGE,
            BAD_TEXT: NOT_NUMBER, BAD_EXPONENT: NOT_NUMBER}[cc]


# ---- rounding and digits out ----

def round_n(d, n):
    d, cc = range_check(round_to_decimals(d, n))
    return d, (RANGE if cc == OVERFLOW else OK)


def to_digits(d, n):
    if d == 0:
        return "0" * n, 0
    r = round_to_decimals(abs(d), n)
    digits = str(int(r.scaleb(n - 1 - r.adjusted())))
    return digits, r.adjusted() + 1


def to_text(d, n):
    if d == 0:
        return "0"
    digits, x = to_digits(d, n)
    digits = digits.rstrip("0")
    sign = "-" if d < 0 else ""
    if x <= n:
        if x <= 0:
            return sign + "0." + "0" * -x + digits
        if len(digits) <= x:
            return sign + digits + "0" * (x - len(digits))
        return sign + digits[:x] + "." + digits[x:]
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return "%s%sE%+03d" % (sign, mantissa, x - 1)


# ---- packed form ----

def pack(d):
    """(result, 8 bytes)."""
    if d == 0:
        return OK, bytes([0xC0] + [0] * PACKED_DIGITS)
    result = OK
    r = round_to_base100(d, PACKED_DIGITS)
    if base100_exponent(r) > EXP_MAX:
        result, r = RANGE, LARGEST_PACKED.copy_sign(d)
    e = base100_exponent(r)
    n = int("".join("%02d" % x for x in base100_digits(r, PACKED_DIGITS)))
    if r < 0:
        # the walk from the last digit (zeros stay, first non-zero d -> 100-d, earlier
        # digits 99-d) is the 100's complement of the whole digit string
        n = 100 ** PACKED_DIGITS - n
        head = 0x3F - e
    else:
        head = 0xC0 + e
    return result, bytes([head] + [n // 100 ** (PACKED_DIGITS - 1 - i) % 100
                                  for i in range(PACKED_DIGITS)])


def unpack(data):
    """(value, result) of 8 packed bytes."""
    if not any(data):
        return Decimal(0), NO_VALUE
    if any(b > 99 for b in data[1:]):
        return Decimal(0), NOT_NUMBER
    negative = data[0] < 0x80
    e = 0x3F - data[0] if negative else data[0] - 0xC0
    n = 0
    for b in data[1:]:
        n = n * 100 + b
    if negative and n:
        n = 100 ** PACKED_DIGITS - n
    if n == 0:
        return Decimal(0), OK
    if n < 100 ** (PACKED_DIGITS - 1):
        return Decimal(0), NOT_NUMBER  # a value is stored with a non-zero first digit
    d = Decimal(n).scaleb(2 * (e - PACKED_DIGITS)).normalize()
    return (-d if negative else d), OK


# ---- cases ----

TEXT_CASES = [
    # plain values and the shapes of the syntax
    "0", "-0", "+0", "0.0", "000", "5", "-5", "+5", "1.5", "-0.001", ".5", "5.", "-.5",
    "00012", "  7", "7  ", "  -3  ", "100", "99", "101", "1E2", "1e2", "1E+2", "1E-2",
    "12.34E-5", "0.1", "0.01", "10", "1234.5", "-1234.5", "0.000001", "1E6", "1E15",
    "1E1", "1E-1", "1E0",
    # bad text
    "", " ", ".", "+", "-", "E5", "1E", "1E+", "1E-", "1..2", "12x", "1 2", "1.2.3",
    "--1", "+-1", "1e5.5", "0x10", "1,5", "NaN", "Inf", "1_000", "1E5 x", "- 1", ". 5",
    "1E 5", "1E5E5", ".E5", "x",
    # exponent limits
    "1E999", "1E-999", "1E1000", "1E-1000", "1E0999", "0E1000", "0E999",
    "1E00000000000000000000005", "1E99999999999999999999", "1E1000x", "1E200", "-1E200",
    "0.000000001E130", "100000000000E114",
    # range limits in both directions
    "1E125", "-1E125", "1E126", "-1E126", "9.999999999999999E125", "-9.999999999999999E125",
    "9.9999999999999999E125", "9.99999999999999949E125", "1E-130", "-1E-130", "1E-131",
    "-1E-131", "9.5E-131", "9.99999999999999999E-131", "9.9999999999999994E-131",
    "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000001",
    "1234567890123456E110", "1234567890123456E111", "123E-132", "12E-132",
    # 16 or 15 digits, depending on the width of the first base-100 digit
    "1234567890123456", "12345678901234567", "123456789012345.5", "123456789012345.4999",
    "1234567890123456.5", "1234567890123456.49", "9999999999999999.5",
    "999999999999999.5", "99999999999999999999", "123456789012345678901234567890",
    "0.000000000000000000000000000001234", "000000000000000000000000001",
    "1000000000000000004", "1000000000000000005", "0.12345678901234565", "0.1234567890123455",
    # 12-digit rounding, including the double rounding of scanner values
    "123456789012.5", "123456789012.4999", "-123456789012.5", "999999999999.5",
    "999999999999.4999999", "0.1234567890124999999", "0.12345678901249999",
    "0.123456789012499", "0.1234567890125", "1234567890123", "1234567890125",
    "12345678901249999999", "1.23456789012499999E50", "9.999999999995E125",
    "9.999999999994E125", "-9.999999999995E125", "0.99999999999949999", "5.0000000000005",
    # packing: seven digits kept, rounded at the eighth, and the complement of negatives
    "1234567890123450", "1234567890123449", "-1234567890123450", "-1234567890123449",
    "9999999999999950", "9999999999999949", "-9999999999999950", "99999999999999.5",
    "9.999999999999950E125", "-9.999999999999950E125", "9.999999999999949E125",
    "-100", "-1.01", "-10203", "-12345678901234", "-1234567890123456", "-0.5", "-99",
    "-0.01", "-1000000", "-10000000000000", "-10000000000001", "-1E-100",
]

INT_CASES = [0, 1, -1, 5, -5, 9, 10, 99, 100, -100, 101, 32767, 32768, -32768, 999999,
             1000000, 1000000000, 2000000000, 2147483647, -2147483647, -2147483648]

PACKED_CASES = [
    "0000000000000000", "005A000000000000", "C000000000000000", "C105000000000000",
    "3E5F000000000000", "C164000000000000", "C1FF000000000000", "C100050000000000",
    "3F00000000000000", "C500000000000000", "8001000000000000", "7F63000000000000",
    "FF63636363636363", "0001000000000000", "0000000000000001", "0000000000000100",
    "3D63000000000000", "C10C22380000004E", "3E62000000000000", "3E00000000000001",
    "4000000000000000",
]


def row(kind, given, value, cc, result):
    pack_result, packed = pack(value)
    rounded, round_result = round_n(value, 12)
    digits, x = to_digits(value, 12)
    return [kind, given, str(cc), str(result), *value_fields(value),
            "%d %s" % (pack_result, packed.hex().upper()),
            " ".join([str(round_result), *value_fields(rounded)]),
            pack(rounded)[1].hex().upper(),
            "%s %d" % (digits, x), to_text(value, 12), to_text(value, 16)]


def cases():
    for text in TEXT_CASES:
        value, cc = from_text(text)
        yield row("T", text, value, cc, public_result(cc))
    for i in INT_CASES:
        yield row("I", str(i), Decimal(i), OK, OK)
    for hexbytes in PACKED_CASES:
        value, result = unpack(bytes.fromhex(hexbytes))
        yield row("P", hexbytes, value, 0, result)


def main():
    with localcontext(CONTEXT):
        out = sys.stdout
        out.write("kind\tinput\tcc\tresult\tsign\texp\tcount\tdigits\tpack\tround12\tscanned\tdigits12\t"
                  "text12\ttext16\n")
        for r in cases():
            out.write("\t".join(r) + "\n")


if __name__ == "__main__":
    main()
