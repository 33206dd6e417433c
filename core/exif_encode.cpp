// Field value encoding: edit-value texts to stored EXIF/TIFF values by the
// catalogue row's rules (value lists, GPS, the APEX and version fields, user
// comments and Windows XP texts, then one encoder per data type), and the
// user rows for "tag-XXXX" names.
#include "core/exif_encode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_charset.h"
#include "core/exif_date.h"
#include "core/exif_list.h"
#include "core/exif_template.h"

namespace pixlore {

const uint64_t U32_LIMIT = 0xFFFFFFFFull;
const uint64_t S32_POSITIVE_LIMIT = 0x7FFFFFFFull;
const uint64_t S32_NEGATIVE_LIMIT = 0x80000000ull;  // magnitude of INT32_MIN

// Tags with encoding rules of their own.
const uint32_t TAG_EXPOSURE_TIME = 0x829A;
const uint32_t TAG_SHUTTER = 0x9201;
const uint32_t TAG_APERTURE = 0x9202;
const uint32_t TAG_MAX_APERTURE = 0x9205;
const uint32_t TAG_EXIF_VERSION = 0x9000;
const uint32_t TAG_FLASHPIX_VERSION = 0xA000;
const uint32_t TAG_INTEROP_VERSION = 0x0002;
const uint32_t TAG_USER_COMMENT = 0x9286;
const uint32_t TAG_XP_DIP_TAGS = 0x4747;
const uint32_t TAG_XP_FIRST = 0x9C9B;
const uint32_t TAG_XP_LAST = 0x9C9F;
const uint32_t GPS_TAG_VERSION = 0;
const uint32_t GPS_TAG_LATITUDE = 2;
const uint32_t GPS_TAG_LONGITUDE = 4;
const uint32_t GPS_TAG_DEST_LATITUDE = 20;
const uint32_t GPS_TAG_DEST_LONGITUDE = 22;
const uint32_t GPS_TAG_TIME = 7;

const int COMMENT_HEADER = 8;         // "UNICODE\0" or "ASCII\0\0\0"
const int COMMENT_WIDE_UNITS = 995;   // UTF-16 units of a Unicode comment
const int COMMENT_TEXT_MAX = EXIF_ENCODE_BUFFER - COMMENT_HEADER;  // bytes of a plain comment
const int XP_TEXT_UNITS = 1000;       // UTF-16 units of a Windows XP text
const int ASCII_TEXT_MAX = EXIF_ENCODE_BUFFER - 1;  // bytes of an ASCII value, its NUL after them
const int VERSION_LENGTH = 4;         // characters of a version text ("0220")

// A cursor over an output buffer: the encoders' 2000-byte window.
static void out_cursor(BUF_CURSOR *c, uint8_t *out, uint8_t big_endian) {
    buf_init(c, nullptr, out, EXIF_ENCODE_MAX, 0);
    c->big_endian = big_endian ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Decimal numbers read from their digits

// A number as written: sign, integer digits, fraction digits, exponent. Its
// value is (int digits . fraction digits) * 10^exponent.
struct DECIMAL {
    bool negative;
    const char *int_digits;
    int int_len;
    const char *frac_digits;
    int frac_len;
    int exponent;
};

const int EXPONENT_CAP = 100000;  // beyond this every value is 0 or too large

// Reads the leading number of text (blanks, sign, digits, '.', digits, an
// exponent that has digits); what follows is ignored. False when there is
// no digit before the exponent.
static bool parse_decimal(const char *text, DECIMAL *d) {
    const char *p = text;
    memset(d, 0, sizeof *d);
    while (*p == ' ' || *p == '\t') p++;
    if (*p == '+' || *p == '-') d->negative = *p++ == '-';
    d->int_digits = p;
    while (*p >= '0' && *p <= '9') p++;
    d->int_len = (int)(p - d->int_digits);
    d->frac_digits = p;
    if (*p == '.') {
        d->frac_digits = ++p;
        while (*p >= '0' && *p <= '9') p++;
        d->frac_len = (int)(p - d->frac_digits);
    }
    if (d->int_len == 0 && d->frac_len == 0) return false;
    if (*p == 'e' || *p == 'E') {
        const char *q = p + 1;
        bool neg = false;
        if (*q == '+' || *q == '-') neg = *q++ == '-';
        if (*q >= '0' && *q <= '9') {
            int e = 0;
            for (; *q >= '0' && *q <= '9'; q++)
                if (e < EXPONENT_CAP) e = e * 10 + (*q - '0');
            d->exponent = neg ? -e : e;
        }
    }
    return true;
}

// The i-th digit of the number's digit string (integer then fraction digits).
static int decimal_digit(const DECIMAL *d, int i) {
    return i < d->int_len ? d->int_digits[i] - '0' : d->frac_digits[i - d->int_len] - '0';
}

static bool decimal_is_zero(const DECIMAL *d) {
    for (int i = 0; i < d->int_len + d->frac_len; i++)
        if (decimal_digit(d, i)) return false;
    return true;
}

// True when the value has a non-zero digit below the units.
static bool decimal_has_fraction(const DECIMAL *d) {
    int digits = d->int_len + d->frac_len;
    int units = d->int_len + d->exponent;  // digits before the decimal point
    for (int i = units < 0 ? 0 : units; i < digits; i++)
        if (decimal_digit(d, i)) return true;
    return false;
}

// The magnitude of the value * 10^places, digits beyond dropped. False when
// it exceeds limit (which is below 2^34, so the arithmetic stays in 64 bits).
static bool decimal_scaled(const DECIMAL *d, int places, uint64_t limit, uint64_t *out) {
    int digits = d->int_len + d->frac_len;
    int shift = d->exponent + places - d->frac_len;  // value * 10^places = digits * 10^shift
    int used = shift < 0 ? digits + shift : digits;
    uint64_t acc = 0;
    for (int i = 0; i < used; i++) {
        acc = acc * 10 + (uint64_t)decimal_digit(d, i);
        if (acc > limit) return false;
    }
    for (int i = 0; acc && i < shift; i++) {
        acc *= 10;
        if (acc > limit) return false;
    }
    *out = acc;
    return true;
}

static bool power_of_ten(int places, uint64_t *out) {
    if (places < 0) return false;
    uint64_t p = 1;
    for (int i = 0; i < places; i++) {
        p *= 10;
        if (p > U32_LIMIT) return false;
    }
    *out = p;
    return true;
}

// Numerator of a decimal for a RATIONAL (unsigned) or SRATIONAL row as its
// 32-bit pattern; false when it does not fit.
static bool decimal_numerator(const DECIMAL *d, int places, bool is_signed, uint32_t *out) {
    bool negative = d->negative && !decimal_is_zero(d);
    uint64_t limit = !is_signed ? U32_LIMIT : negative ? S32_NEGATIVE_LIMIT : S32_POSITIVE_LIMIT;
    uint64_t magnitude;
    if (!decimal_scaled(d, places, limit, &magnitude)) return false;
    *out = negative ? (uint32_t)(0 - magnitude) : (uint32_t)magnitude;
    return true;
}

static EXIF_ERROR put_rational(BUF_CURSOR *c, uint32_t numerator, uint32_t denominator) {
    EXIF_ERROR r = buf_put4(c, numerator);
    if (r == 0) r = buf_put4(c, denominator);
    return r;
}

static bool is_rational(DATA_TYPE t) {
    return t == DT_URATIONAL || t == DT_SRATIONAL;
}

// ---------------------------------------------------------------------------
// Single values

EXIF_ERROR encode_enum_value(DATA_TYPE type, uint32_t field_count, uint8_t big_endian, int32_t value,
                             uint8_t *out, uint32_t *count) {
    if (field_count != 1) return EXIF_ERR_FORMAT_UNSUPPORTED;
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    EXIF_ERROR r;
    switch (type) {
    case DT_UBYTE:
    case DT_UNDEFINED: {
        uint8_t b = (uint8_t)value;
        r = buf_put_bytes(&c, &b, 1);
        break;
    }
    case DT_USHORT: r = buf_put2(&c, (uint16_t)value); break;
    case DT_ULONG:
    case DT_SHORT_OR_LONG: r = buf_put4(&c, (uint32_t)value); break;
    default: return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
    if (r) return r;
    *count = 1;
    return 0;
}

EXIF_ERROR encode_signed_value(uint16_t row, uint8_t big_endian, int32_t value, uint8_t *out,
                               uint32_t *count) {
    const FIELD_DEF &def = exif_catalogue[row];
    if (def.count != 1) return EXIF_ERR_FORMAT_UNSUPPORTED;
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    EXIF_ERROR r;
    switch (def.data_type) {
    case DT_SBYTE: {
        uint8_t b = (uint8_t)value;
        r = buf_put_bytes(&c, &b, 1);
        break;
    }
    case DT_SSHORT: r = buf_put2(&c, (uint16_t)value); break;
    case DT_SLONG: r = buf_put4(&c, (uint32_t)value); break;
    default: return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
    if (r) return r;
    *count = 1;
    return 0;
}

EXIF_ERROR encode_ascii_char(uint16_t row, uint8_t big_endian, char ch, uint8_t *out, uint32_t *count) {
    (void)big_endian;
    if (exif_catalogue[row].count != 2) return EXIF_ERR_FORMAT_UNSUPPORTED;
    out[0] = (uint8_t)ch;
    out[1] = 0;
    *count = 2;
    return 0;
}

EXIF_ERROR decode_hex_string(const char *text, uint8_t *out, uint32_t *count) {
    size_t n = strlen(text);
    *count = 0;
    if (n % 2) return EXIF_ERR_HEX_ODD_LENGTH;
    if (n / 2 > (size_t)EXIF_ENCODE_MAX) return EXIF_ERR_VALUE_TOO_LONG;
    for (size_t i = 0; i < n; i += 2) {
        int hi = hex_digit_value(text[i]);
        int lo = hex_digit_value(text[i + 1]);
        if (hi < 0 || lo < 0) return EXIF_ERR_HEX_BAD_CHAR;
        out[i / 2] = (uint8_t)(hi << 4 | lo);
    }
    *count = (uint32_t)(n / 2);
    return 0;
}

// ---------------------------------------------------------------------------
// Lists

// A whole number by its leading digits as a 32-bit pattern ('-' negates
// modulo 2^32); false without digits or beyond 32 bits.
static bool parse_u32(const char *text, uint32_t *out) {
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (uint64_t)(*p - '0');
        if (v > U32_LIMIT) return false;
    }
    *out = negative ? (uint32_t)(0 - v) : (uint32_t)v;
    return true;
}

// True when n more bytes fit the cursor's window.
static bool fits(const BUF_CURSOR *c, int64_t n) { return c->pos <= c->length - n; }

// The text from p to end as a whole decimal number and nothing else: an
// optional sign, then at least one digit, its magnitude within 32 bits.
static bool parse_whole(const char *p, const char *end, bool *negative, uint64_t *magnitude) {
    *negative = false;
    if (p < end && (*p == '+' || *p == '-')) *negative = *p++ == '-';
    if (p == end) return false;
    uint64_t v = 0;
    for (; p < end; p++) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (uint64_t)(*p - '0');
        if (v > U32_LIMIT) return false;
    }
    *magnitude = v;
    return true;
}

// A value written as a fraction of two whole numbers, "n/d" (a sign before
// either for a signed row): its 32-bit numerator and denominator. False for
// any other text, or when a part leaves 32 bits (signed ones for a signed
// row).
static bool parse_fraction(const char *text, bool is_signed, uint32_t *numerator, uint32_t *denominator) {
    const char *slash = strchr(text, '/');
    if (!slash) return false;
    uint32_t parts[2];
    const char *starts[2] = {text, slash + 1};
    const char *ends[2] = {slash, text + strlen(text)};
    for (int i = 0; i < 2; i++) {
        bool negative;
        uint64_t v;
        if (!parse_whole(starts[i], ends[i], &negative, &v) || (negative && !is_signed)) return false;
        uint64_t limit = !is_signed ? U32_LIMIT : negative ? S32_NEGATIVE_LIMIT : S32_POSITIVE_LIMIT;
        if (v > limit) return false;
        parts[i] = negative ? (uint32_t)(0 - v) : (uint32_t)v;
    }
    *numerator = parts[0];
    *denominator = parts[1];
    return true;
}

static const char *next_list_value(const char **pos, const char *end) {
    return list_next_value(pos, end, exif_settings->quote);
}

EXIF_ERROR encode_number_list(DATA_TYPE type, uint8_t big_endian, const char *text, uint8_t *out,
                              uint32_t *count) {
    bool two_bytes = type == DT_USHORT || type == DT_SSHORT;
    if (!two_bytes && type != DT_ULONG && type != DT_SLONG && type != DT_SHORT_OR_LONG)
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    EXIF_ERROR result = 0;
    const char *pos = text;
    const char *end = text + strlen(text);
    *count = 0;
    list_scan_init(exif_settings->quote, ',');
    for (const char *v = next_list_value(&pos, end); *v; v = next_list_value(&pos, end)) {
        uint32_t n;
        if (!parse_u32(v, &n) || (type == DT_USHORT && n > 0xFFFF) ||
            (type == DT_SSHORT && ((int32_t)n < -32768 || (int32_t)n > 32767))) {
            result = EXIF_ERR_INVALID_NUMBER;
            continue;
        }
        // A list longer than the window is refused, never stored cut.
        if (!fits(&c, two_bytes ? 2 : 4)) return EXIF_ERR_VALUE_TOO_LONG;
        if (two_bytes)
            buf_put2(&c, (uint16_t)n);
        else
            buf_put4(&c, n);
        (*count)++;
    }
    return result;
}

EXIF_ERROR encode_rational_list(uint16_t row, uint8_t big_endian, const char *text, int decimals,
                                uint8_t *out, uint32_t *count) {
    DATA_TYPE type = exif_catalogue[row].data_type;
    if (!is_rational(type)) return EXIF_ERR_FORMAT_UNSUPPORTED;
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    EXIF_ERROR result = 0;
    const char *pos = text;
    const char *end = text + strlen(text);
    *count = 0;
    list_scan_init(exif_settings->quote, ',');
    for (const char *v = next_list_value(&pos, end); *v; v = next_list_value(&pos, end)) {
        uint32_t numerator, denominator;
        if (!parse_fraction(v, type == DT_SRATIONAL, &numerator, &denominator)) {
            DECIMAL d;
            int places = strchr(v, '.') ? decimals : 0;
            uint64_t power;
            if (!parse_decimal(v, &d) || (type == DT_URATIONAL && d.negative && !decimal_is_zero(&d)) ||
                !power_of_ten(places, &power) ||
                !decimal_numerator(&d, places, type == DT_SRATIONAL, &numerator)) {
                result = EXIF_ERR_INVALID_NUMBER;
                continue;
            }
            denominator = (uint32_t)power;
        }
        if (!fits(&c, 8)) return EXIF_ERR_VALUE_TOO_LONG;
        put_rational(&c, numerator, denominator);
        (*count)++;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Rationals of the APEX and exposure fields

static EXIF_ERROR put_single_rational(uint8_t big_endian, uint32_t numerator, uint32_t denominator,
                                      uint8_t *out, uint32_t *count) {
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    EXIF_ERROR r = put_rational(&c, numerator, denominator);
    if (r) return r;
    *count = 1;
    return 0;
}

EXIF_ERROR encode_decimal_rational(uint16_t row, uint8_t big_endian, double value, int decimals,
                                   uint8_t *out, uint32_t *count) {
    DATA_TYPE type = exif_catalogue[row].data_type;
    EXIF_ASSERT(is_rational(type));
    if (std::isnan(value) || std::isinf(value)) return EXIF_ERR_INVALID_NUMBER;
    if (type == DT_URATIONAL && value < 0) return EXIF_ERR_INVALID_VALUE;
    uint64_t denominator;
    if (!power_of_ten(decimals, &denominator)) return EXIF_ERR_INVALID_NUMBER;
    long double scaled = std::trunc((long double)value * (long double)denominator);
    long double low = type == DT_URATIONAL ? 0.0L : -(long double)S32_NEGATIVE_LIMIT;
    long double high = type == DT_URATIONAL ? (long double)U32_LIMIT : (long double)S32_POSITIVE_LIMIT;
    if (scaled < low || scaled > high) return EXIF_ERR_INVALID_NUMBER;
    uint32_t numerator = scaled < 0 ? (uint32_t)(int32_t)(int64_t)scaled : (uint32_t)(uint64_t)scaled;
    return put_single_rational(big_endian, numerator, (uint32_t)denominator, out, count);
}

// The same for a value given as decimal text: exact in the text's digits.
static EXIF_ERROR encode_decimal_text(uint16_t row, uint8_t big_endian, const DECIMAL *d, int decimals,
                                      uint8_t *out, uint32_t *count) {
    DATA_TYPE type = exif_catalogue[row].data_type;
    EXIF_ASSERT(is_rational(type));
    if (type == DT_URATIONAL && d->negative && !decimal_is_zero(d)) return EXIF_ERR_INVALID_VALUE;
    uint64_t denominator;
    uint32_t numerator;
    if (!power_of_ten(decimals, &denominator) ||
        !decimal_numerator(d, decimals, type == DT_SRATIONAL, &numerator))
        return EXIF_ERR_INVALID_NUMBER;
    return put_single_rational(big_endian, numerator, (uint32_t)denominator, out, count);
}

// The reciprocal 1/x of a decimal x as value * 10^decimals, truncated, for an
// unsigned row: exact while x has at most 25 significant digits (so that
// 10^p stays in 128 bits until the quotient is known to be too large).
static EXIF_ERROR encode_reciprocal(uint16_t row, uint8_t big_endian, const DECIMAL *x, int decimals,
                                    uint8_t *out, uint32_t *count) {
    if (decimal_is_zero(x)) return EXIF_ERR_INVALID_NUMBER;  // 1/0
    if (x->negative) return EXIF_ERR_INVALID_NUMBER;
    uint64_t denominator;
    if (!power_of_ten(decimals, &denominator)) return EXIF_ERR_INVALID_NUMBER;
    // x = m * 10^e with m the significant digits.
    int digits = x->int_len + x->frac_len;
    int first = 0, last = digits - 1;
    while (decimal_digit(x, first) == 0) first++;
    while (decimal_digit(x, last) == 0) last--;
    int e = x->exponent - x->frac_len + (digits - 1 - last);
    if (last - first + 1 > 25) {
        long double v = 0;
        for (int i = first; i <= last; i++) v = v * 10 + decimal_digit(x, i);
        return encode_decimal_rational(row, big_endian, (double)(1.0L / (v * powl(10.0L, e))), decimals,
                                       out, count);
    }
    unsigned __int128 m = 0;
    for (int i = first; i <= last; i++) m = m * 10 + (unsigned)decimal_digit(x, i);
    // 10^decimals / x = 10^(decimals - e) / m
    int p = decimals - e;
    if (p < 0) return put_single_rational(big_endian, 0, (uint32_t)denominator, out, count);
    unsigned __int128 num = 1;
    for (int i = 0; i < p; i++) {
        num *= 10;
        if (num / m > U32_LIMIT) return EXIF_ERR_INVALID_NUMBER;
    }
    unsigned __int128 q = num / m;
    if (q > U32_LIMIT) return EXIF_ERR_INVALID_NUMBER;
    return put_single_rational(big_endian, (uint32_t)q, (uint32_t)denominator, out, count);
}

// Exposure time: "1/x" or seconds as a decimal, six decimals.
static EXIF_ERROR encode_exposure(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                  uint32_t *count) {
    DECIMAL d;
    uint32_t numerator, denominator;
    // A fraction is the stored value itself: 1/75 stays 1/75.
    if (parse_fraction(text, false, &numerator, &denominator) && denominator != 0)
        return put_single_rational(big_endian, numerator, denominator, out, count);
    if (text[0] == '1' && text[1] == '/') {
        if (!parse_decimal(text + 2, &d)) return EXIF_ERR_INVALID_NUMBER;
        return encode_reciprocal(row, big_endian, &d, 6, out, count);
    }
    if (!parse_decimal(text, &d)) return EXIF_ERR_INVALID_NUMBER;
    if (d.negative && !decimal_is_zero(&d)) return EXIF_ERR_INVALID_NUMBER;
    return encode_decimal_text(row, big_endian, &d, 6, out, count);
}

static bool decimal_value(const DECIMAL *d, double *out) {
    char text[80];
    // Through the C library's reader, which rounds correctly; the digits are
    // a prefix of the text, so they fit after the cut of list values.
    int n = snprintf(text, sizeof text, "%s%.*s.%.*se%d", d->negative ? "-" : "", d->int_len > 30 ? 30 : d->int_len,
                     d->int_digits, d->frac_len > 30 ? 30 : d->frac_len, d->frac_digits,
                     d->exponent + (d->int_len > 30 ? d->int_len - 30 : 0));
    if (n <= 0 || n >= (int)sizeof text) return false;
    *out = strtod(text, nullptr);
    return true;
}

// Shutter speed in APEX: "1/t" gives log2 t, t seconds give -log2 t.
static EXIF_ERROR encode_shutter(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                 uint32_t *count) {
    DECIMAL d;
    double sign = -1;
    if (text[0] == '1' && text[1] == '/') {
        text += 2;
        sign = 1;
    }
    double t;
    if (!parse_decimal(text, &d) || !decimal_value(&d, &t)) return EXIF_ERR_INVALID_NUMBER;
    if (t <= 0) return EXIF_ERR_INVALID_NUMBER;
    return encode_decimal_rational(row, big_endian, sign * std::log2(t), 6, out, count);
}

// Aperture in APEX from an f-number N: 2 log2 N.
static EXIF_ERROR encode_aperture(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                  uint32_t *count) {
    DECIMAL d;
    double n;
    if (!parse_decimal(text, &d) || !decimal_value(&d, &n)) return EXIF_ERR_INVALID_NUMBER;
    if (n < 0) return EXIF_ERR_INVALID_NUMBER;
    if (n == 0) return EXIF_ERR_INVALID_NUMBER;  // f/0 has no APEX value
    return encode_decimal_rational(row, big_endian, 2 * std::log2(n), 4, out, count);
}

// ---------------------------------------------------------------------------
// GPS

EXIF_ERROR encode_dms_triplet(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                              uint32_t *count) {
    (void)row;
    char parts[4][LIST_NAME_MAX + 1];
    const char *pos = text;
    const char *end = text + strlen(text);
    list_scan_init(exif_settings->quote, ',');
    for (int i = 0; i < 4; i++) {
        const char *v = next_list_value(&pos, end);
        memcpy(parts[i], v, strlen(v) + 1);
        if (!*v) {
            for (int k = i + 1; k < 4; k++) parts[k][0] = 0;
            break;
        }
    }
    BUF_CURSOR c;
    out_cursor(&c, out, big_endian);
    DECIMAL d;
    uint32_t n;
    EXIF_ERROR r;
    *count = 0;

    // Degrees: whole, not negative.
    if (!parts[0][0]) return EXIF_ERR_TOO_FEW_VALUES;
    if (!parse_decimal(parts[0], &d) || (d.negative && !decimal_is_zero(&d))) return EXIF_ERR_INVALID_NUMBER;
    if (decimal_has_fraction(&d)) return EXIF_ERR_FRACTION_NOT_ALLOWED;
    if (!decimal_numerator(&d, 0, false, &n)) return EXIF_ERR_INVALID_NUMBER;
    if ((r = put_rational(&c, n, 1)) != 0) return r;

    // Minutes: decimal minutes end the value.
    if (!parts[1][0]) return EXIF_ERR_TOO_FEW_VALUES;
    if (!parse_decimal(parts[1], &d) || (d.negative && !decimal_is_zero(&d))) return EXIF_ERR_INVALID_NUMBER;
    bool decimal_minutes = strchr(parts[1], '.') != nullptr;
    if (!decimal_numerator(&d, decimal_minutes ? 4 : 0, false, &n)) return EXIF_ERR_INVALID_NUMBER;
    if ((r = put_rational(&c, n, decimal_minutes ? 10000 : 1)) != 0) return r;

    // Seconds.
    if (decimal_minutes) {
        if (parts[2][0]) return EXIF_ERR_TOO_MANY_VALUES;
        if ((r = put_rational(&c, 0, 1)) != 0) return r;
    } else {
        if (!parts[2][0]) return EXIF_ERR_TOO_FEW_VALUES;
        if (!parse_decimal(parts[2], &d) || (d.negative && !decimal_is_zero(&d)))
            return EXIF_ERR_INVALID_NUMBER;
        bool fractional = decimal_has_fraction(&d);
        if (!decimal_numerator(&d, fractional ? 4 : 0, false, &n)) return EXIF_ERR_INVALID_NUMBER;
        if ((r = put_rational(&c, n, fractional ? 10000 : 1)) != 0) return r;
        if (parts[3][0]) return EXIF_ERR_TOO_MANY_VALUES;
    }
    *count = 3;
    return 0;
}

// ---------------------------------------------------------------------------
// Texts

// The text in the command code page as little-endian UTF-16 bytes at out,
// at most units units. Returns the bytes written, -1 when a non-empty text
// could not be converted, -2 when it needs more units (it is never cut).
static int put_wide_text(const char *text, uint8_t *out, int units) {
    static char16_t wide[EXIF_ENCODE_BUFFER];
    int len = (int)strlen(text);
    if (len == 0) return 0;
    // One unit beyond the room tells a text that does not fit from one that does.
    int room = (units + 1) * 2;
    if (room > (int)sizeof wide) room = (int)sizeof wide;
    int bytes = cmd_to_wide(text, len, wide, room);
    if (bytes <= 0) return len > units ? -2 : -1;
    int n = bytes / 2;
    if (n > units) return -2;
    for (int i = 0; i < n; i++) {
        out[2 * i] = (uint8_t)(wide[i] & 0xFF);
        out[2 * i + 1] = (uint8_t)(wide[i] >> 8);
    }
    return n * 2;
}

static EXIF_ERROR wide_result(int bytes) {
    return bytes == -2 ? EXIF_ERR_TEXT_TOO_LONG : EXIF_ERR_INVALID_VALUE;
}

static EXIF_ERROR encode_comment(const char *text, uint8_t *out, uint32_t *count) {
    if (exif_settings->unicode_comment) {
        memcpy(out, "UNICODE\0", COMMENT_HEADER);
        int bytes = put_wide_text(text, out + COMMENT_HEADER, COMMENT_WIDE_UNITS);
        if (bytes < 0) return wide_result(bytes);
        *count = (uint32_t)(COMMENT_HEADER + bytes);
        return 0;
    }
    memcpy(out, "ASCII\0\0\0", COMMENT_HEADER);
    size_t len = strlen(text);
    if (len > (size_t)COMMENT_TEXT_MAX) return EXIF_ERR_TEXT_TOO_LONG;
    memcpy(out + COMMENT_HEADER, text, len);
    *count = (uint32_t)(COMMENT_HEADER + len);
    return 0;
}

// The text converted to the EXIF code page at out, with its NUL; *length
// is its length without the NUL. 27 when it needs more than the buffer
// (never cut), 25 when it cannot be converted.
static EXIF_ERROR put_exif_text(const char *text, uint8_t *out, int *length) {
    int len = (int)strlen(text);
    *length = 0;
    out[0] = 0;
    if (len == 0) return 0;
    int n;
    if (exif_settings->exif_cp == CP_UNKNOWN) {
        if (len > ASCII_TEXT_MAX) return EXIF_ERR_TEXT_TOO_LONG;
        memcpy(out, text, (size_t)len);
        n = len;
    } else {
        // Converted into room for more than fits, so that a cut shows.
        static char converted[4 * EXIF_ENCODE_BUFFER];
        n = charset_convert(exif_settings->cmd_cp, exif_settings->exif_cp, text, len, converted,
                            (int)sizeof converted, CHARSET_WIDE_UNITS_UTF8);
        if (n <= 0) return len > ASCII_TEXT_MAX ? EXIF_ERR_TEXT_TOO_LONG : EXIF_ERR_INVALID_VALUE;
        if (n > ASCII_TEXT_MAX) return EXIF_ERR_TEXT_TOO_LONG;
        memcpy(out, converted, (size_t)n);
    }
    out[n] = 0;
    *length = n;
    return 0;
}

// An ASCII text with its NUL, checked against a fixed count unless it is a
// stored one.
static EXIF_ERROR encode_text(const FIELD_DEF &def, const char *text, uint8_t *out, uint32_t *count,
                              bool stored = false) {
    int n = 0;
    EXIF_ERROR r = put_exif_text(text, out, &n);
    if (r) return r;
    if (def.count != ANY_COUNT && !stored) {
        if ((uint32_t)n + 1 < def.count) return EXIF_ERR_TEXT_TOO_SHORT;
        if ((uint32_t)n + 1 > def.count) return EXIF_ERR_TEXT_TOO_LONG;
    }
    *count = (uint32_t)n + 1;
    return 0;
}

static EXIF_ERROR encode_ascii(const FIELD_DEF &def, const char *text, uint8_t *out, uint32_t *count) {
    if (def.date) {
        PARSED_DATE date;
        EXIF_ERROR r = exif_parse_date(text, &date, DATE_REQ_DATE_TIME);
        if (r) return r;
        char formatted[DATE_TEXT_SIZE];
        parsed_date_to_exif(&date, formatted, sizeof formatted);
        size_t n = strlen(formatted) + 1;
        memcpy(out, formatted, n);
        *count = (uint32_t)n;
        return 0;
    }
    return encode_text(def, text, out, count);
}

// ---------------------------------------------------------------------------
// The field encoder

// A whole decimal number (the text and nothing else) in the range of the
// row's type, as the reader shows a value its list does not name.
static bool list_value_number(const FIELD_DEF &def, const char *text, int32_t *value) {
    bool negative;
    uint64_t magnitude;
    if (!parse_whole(text, text + strlen(text), &negative, &magnitude)) return false;
    const int64_t v = negative ? -(int64_t)magnitude : (int64_t)magnitude;
    int64_t low = 0, high = 0;
    switch (def.data_type) {
    case DT_UBYTE:
    case DT_UNDEFINED:
    case DT_STRING: high = 0xFF; break;
    case DT_USHORT: high = 0xFFFF; break;
    case DT_SBYTE: low = -128, high = 127; break;
    case DT_SSHORT: low = -32768, high = 32767; break;
    case DT_SLONG: low = INT32_MIN, high = INT32_MAX; break;
    default: low = INT32_MIN, high = (int64_t)U32_LIMIT; break;  // LONG: "%d" shows the upper half negative
    }
    if (v < low || v > high) return false;
    *value = (int32_t)(uint32_t)(uint64_t)v;
    return true;
}

static EXIF_ERROR encode_from_list(uint16_t row, uint8_t big_endian, int32_t camera, const char *text,
                                   uint8_t *out, uint32_t *count) {
    const FIELD_DEF &def = exif_catalogue[row];
    if (def.count != 1) {
        const uint8_t *bytes = nullptr;
        int32_t length = 0;
        if (!bytes_list_find_text(def.bytes_list, camera, text, &bytes, &length))
            return EXIF_ERR_INVALID_VALUE;
        if (length < 0 || length > EXIF_ENCODE_MAX) return EXIF_ERR_INVALID_VALUE;
        if (length && bytes) memcpy(out, bytes, (size_t)length);
        *count = (uint32_t)length;
        return 0;
    }
    int32_t value;
    // A value the list does not name is shown as its number: that is taken too.
    if (!value_list_find_text(def.value_list, camera, text, &value) && !list_value_number(def, text, &value))
        return EXIF_ERR_INVALID_VALUE;
    switch (def.data_type) {
    case DT_UBYTE:
    case DT_USHORT:
    case DT_ULONG:
    case DT_UNDEFINED:
    case DT_SHORT_OR_LONG: return encode_enum_value(def.data_type, def.count, big_endian, value, out, count);
    case DT_STRING: return encode_ascii_char(row, big_endian, (char)value, out, count);
    case DT_SBYTE:
    case DT_SSHORT:
    case DT_SLONG: return encode_signed_value(row, big_endian, value, out, count);
    default:
        exif_error("Unexpected datatype %d after decode\n", def.data_type);
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

// A GPS version as the reader shows it, four numbers 0-255 joined by dots
// ("2.2.0.0"): the four bytes. 25 for any other text.
static EXIF_ERROR encode_dotted_version(const char *text, uint8_t *out, uint32_t *count) {
    const char *p = text;
    for (int i = 0; i < 4; i++) {
        if (i > 0 && *p++ != '.') return EXIF_ERR_INVALID_VALUE;
        if (*p < '0' || *p > '9') return EXIF_ERR_INVALID_VALUE;
        int v = 0;
        for (int digits = 0; *p >= '0' && *p <= '9'; p++, digits++) {
            if (digits == 3) return EXIF_ERR_INVALID_VALUE;
            v = v * 10 + (*p - '0');
        }
        if (v > 255) return EXIF_ERR_INVALID_VALUE;
        out[i] = (uint8_t)v;
    }
    if (*p) return EXIF_ERR_INVALID_VALUE;
    *count = 4;
    return 0;
}

// A time of day as the reader shows the GPS time stamp, "14:27:07": hours,
// minutes and seconds as three rationals, each by the rational-list rule.
static EXIF_ERROR encode_clock_time(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                    uint32_t *count) {
    char list[EXIF_ENCODE_BUFFER];
    snprintf(list, sizeof list, "%s", text);
    for (char *c = list; *c; c++)
        if (*c == ':') *c = ' ';
    return encode_rational_list(row, big_endian, list, 4, out, count);
}

static EXIF_ERROR encode_gps(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                             uint32_t *count, bool *handled) {
    uint32_t tag = exif_catalogue[row].tag;
    *handled = true;
    if (tag == GPS_TAG_VERSION) return encode_dotted_version(text, out, count);
    if (tag == GPS_TAG_TIME && strchr(text, ':')) return encode_clock_time(row, big_endian, text, out, count);
    if (tag == GPS_TAG_LATITUDE || tag == GPS_TAG_LONGITUDE || tag == GPS_TAG_DEST_LATITUDE ||
        tag == GPS_TAG_DEST_LONGITUDE)
        return encode_dms_triplet(row, big_endian, text, out, count);
    *handled = false;
    return 0;
}

// A version as the reader shows it, its four characters ("0220"); the count
// is the text's length, so that a text of another length gives 22 or 23.
static EXIF_ERROR encode_version_text(const char *text, uint8_t *out, uint32_t *count) {
    size_t len = strlen(text);
    memcpy(out, text, len < (size_t)VERSION_LENGTH ? len : (size_t)VERSION_LENGTH);
    *count = (uint32_t)len;
    return 0;
}

static EXIF_ERROR encode_by_tag(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                uint32_t *count, bool *handled) {
    const FIELD_DEF &def = exif_catalogue[row];
    *handled = true;
    switch (def.tag) {
    case TAG_EXPOSURE_TIME: return encode_exposure(row, big_endian, text, out, count);
    case TAG_SHUTTER: return encode_shutter(row, big_endian, text, out, count);
    case TAG_APERTURE:
    case TAG_MAX_APERTURE: return encode_aperture(row, big_endian, text, out, count);
    case TAG_EXIF_VERSION: return encode_version_text(text, out, count);
    case TAG_USER_COMMENT: return encode_comment(text, out, count);
    default: break;
    }
    // The FlashPix and interoperability versions are shown as their four
    // characters too; a text of another length is taken as hexadecimal.
    if (((def.tag == TAG_FLASHPIX_VERSION && def.group == GROUP_EXIF) ||
         (def.tag == TAG_INTEROP_VERSION && def.group == GROUP_INTEROP)) &&
        strlen(text) == (size_t)VERSION_LENGTH)
        return encode_version_text(text, out, count);
    if (def.tag == TAG_XP_DIP_TAGS || (def.tag >= TAG_XP_FIRST && def.tag <= TAG_XP_LAST)) {
        int bytes = put_wide_text(text, out, XP_TEXT_UNITS);
        if (bytes < 0) return wide_result(bytes);
        *count = (uint32_t)bytes;
        return 0;
    }
    *handled = false;
    return 0;
}

static EXIF_ERROR encode_by_type(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                                 uint32_t *count) {
    const FIELD_DEF &def = exif_catalogue[row];
    switch (def.data_type) {
    case DT_UBYTE:
    case DT_SBYTE:
    case DT_UNDEFINED: return decode_hex_string(text, out, count);
    case DT_STRING: return encode_ascii(def, text, out, count);
    case DT_USHORT:
    case DT_ULONG:
    case DT_SSHORT:
    case DT_SLONG:
    case DT_SHORT_OR_LONG: return encode_number_list(def.data_type, big_endian, text, out, count);
    case DT_URATIONAL:
    case DT_SRATIONAL: return encode_rational_list(row, big_endian, text, 4, out, count);
    default: return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

// A value of a field with a fixed count must make up that count (texts
// were checked with their NUL).
static EXIF_ERROR check_fixed_count(const FIELD_DEF &def, uint32_t count) {
    if (def.data_type == DT_STRING || def.count == ANY_COUNT) return 0;
    if (count < def.count) return EXIF_ERR_TOO_FEW_VALUES;
    if (count > def.count) return EXIF_ERR_TOO_MANY_VALUES;
    return 0;
}

// The raw form: by data type alone, as format_raw_value shows values.
static EXIF_ERROR encode_raw(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                             uint32_t *count) {
    const FIELD_DEF &def = exif_catalogue[row];
    switch (def.data_type) {
    case DT_STRING: return encode_text(def, text, out, count, true);
    case DT_URATIONAL:
    case DT_SRATIONAL: return encode_rational_list(row, big_endian, text, 4, out, count);
    default: return encode_by_type(row, big_endian, text, out, count);
    }
}

EXIF_ERROR exif_encode_field(uint16_t row, uint8_t big_endian, int32_t camera, const char *value,
                             uint8_t *out, uint32_t *count, uint8_t mode) {
    *count = 0;
    if (row >= EXIF_CATALOGUE_ROWS) return EXIF_ERR_FORMAT_UNSUPPORTED;
    const FIELD_DEF &def = exif_catalogue[row];
    if (!def.editable) return EXIF_ERR_EDIT_NOT_PERMITTED;
    if (def.ifd_pointer) return EXIF_ERR_FORMAT_UNSUPPORTED;
    const char *v = value ? value : "";

    EXIF_ERROR r;
    // A stored value keeps its count, the catalogue's or not (a text of 20
    // characters in an 11-character date, as some cameras write).
    if (mode & EXIF_ENCODE_RAW) return encode_raw(row, big_endian, v, out, count);

    char text[EXIF_ENCODE_BUFFER];
    size_t len = strlen(v);
    EXIF_ERROR expanded = template_expand(v, len > 0xFFFF ? 0xFFFF : (int)len, TEMPLATE_FILE, text,
                                          (uint16_t)sizeof text);
    bool has_nickname = expanded == 0;
    if ((mode & EXIF_ENCODE_VALIDATE) && has_nickname) return 0;
    if (has_nickname && text[0] == 0) return EXIF_ERR_EMPTY_SUBSTITUTION;

    bool handled = true;
    if (def.value_list || def.bytes_list)
        r = encode_from_list(row, big_endian, camera, text, out, count);
    else if (def.group == GROUP_GPS)
        r = encode_gps(row, big_endian, text, out, count, &handled);
    else
        r = encode_by_tag(row, big_endian, text, out, count, &handled);
    if (!handled) r = encode_by_type(row, big_endian, text, out, count);
    return r ? r : check_fixed_count(def, *count);
}

// ---------------------------------------------------------------------------
// User rows for "tag-XXXX"

static int32_t next_user_row = 0;

EXIF_ERROR add_undefined_field(const char *name, int32_t *row) {
    if (next_user_row == 0) {
        for (int32_t r = 0; r < EXIF_END_ROW; r++) {
            if (exif_catalogue[r].tag == TAG_USER_ROW) {
                next_user_row = r;
                break;
            }
        }
        if (next_user_row == 0) {
            exif_error("Internal Error: No undefined field entries in IFD table\n");
            return EXIF_ERR_INTERNAL;
        }
    }
    if (next_user_row >= EXIF_END_ROW) return EXIF_ERR_TOO_MANY_UNDEFINED;
    const char *n = name ? name : "";
    uint32_t tag = 0;
    for (int i = 0; i < 4; i++) {
        int h = strlen(n) > (size_t)(4 + i) ? hex_digit_value(n[4 + i]) : -1;
        if (h < 0) return EXIF_ERR_HEX_BAD_CHAR;
        tag = tag << 4 | (uint32_t)h;
    }
    char long_name[EXIF_USER_TEXT_MAX + 1];
    snprintf(long_name, sizeof long_name, "Undefined field %s", n);
    if (catalogue_fill_user_row(next_user_row, tag, n, long_name) != 0) {
        exif_error("Internal Error: Row %d of the IFD table is no undefined field entry\n", (int)next_user_row);
        return EXIF_ERR_INTERNAL;
    }
    exif_catalogue[next_user_row].slot = SLOT_OFF;
    *row = next_user_row++;
    return 0;
}

}  // namespace pixlore
