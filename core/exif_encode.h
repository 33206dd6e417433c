// Field value encoding: turns the text of an edit value into the bytes and
// count that the EXIF/TIFF writer stores for a catalogue field, in the file's
// byte order; and the user rows that name fields the catalogue does not know
// ("tag-XXXX").
#ifndef PIXLORE_EXIF_ENCODE_H
#define PIXLORE_EXIF_ENCODE_H

#include <cstdint>

#include "core/exif_catalogue.h"
#include "core/pixlore.h"

namespace pixlore {

const int EXIF_ENCODE_BUFFER = 2001;  // size of every output buffer below; a text may fill it
const int EXIF_ENCODE_MAX = 2000;     // bytes of numbers or binary an encoder produces at most

// Every encoder writes into out (EXIF_ENCODE_BUFFER bytes) and sets *count to
// the number of elements of the field's data type: values for SHORT, LONG,
// RATIONAL and their signed forms, bytes for BYTE, UNDEFINED and ASCII (an
// ASCII text the edit makes counts its terminating NUL). big_endian selects
// "MM" order. After a failure out may hold partial data.

// Modes of exif_encode_field, or-ed together.
const uint8_t EXIF_ENCODE_VALIDATE = 1;  // check only: a value with nicknames is left for later
const uint8_t EXIF_ENCODE_RAW = 2;       // the value as pixshow /u lists it, see below

// Encodes the value text for the catalogue row. The text is first expanded
// as a template (section 1) against the current file. Returns 0 or: 21 the
// field is not editable; 16 an IFD pointer or a type without encoder; 72 a
// value with nicknames that expanded to nothing; 25 not in the value list /
// a bad version text; 20 a bad number; 22 / 23 fewer / more values than the
// field's fixed count; 26 / 27 a text too short / long for its fixed count,
// or (27) a value whose stored form does not fit the 2000-byte output whole
// (no value is ever cut); 37 fractional degrees; 57 / 59 bad hexadecimal; the
// date parser's 18 / 51. A field with a value list also takes the number
// the reader shows for a value the list does not name; a rational takes a
// fraction "n/d", stored as that fraction. With EXIF_ENCODE_VALIDATE, a value
// that holds a nickname gives 0 and nothing is encoded (*count 0): it is
// encoded for each file later. With EXIF_ENCODE_RAW the text is the stored
// value as the reader's raw form shows it, taken literally (no template, no
// value names, no unit conversion): BYTE, SBYTE and UNDEFINED as pairs of
// hexadecimal digits, ASCII as the text, the integer types as decimal
// numbers, the rationals as fractions "n/d" (decimals are taken too), all
// separated by blanks; the count is the value's own, whatever count the
// catalogue gives the field. camera is the file's camera id for value lists,
// ANY_CAMERA for any.
EXIF_ERROR exif_encode_field(uint16_t row, uint8_t big_endian, int32_t camera, const char *value,
                             uint8_t *out, uint32_t *count, uint8_t mode);

// One value of a value list for a field of count 1 (field_count; else 16):
// BYTE and UNDEFINED one byte, SHORT two, LONG and SHORT-or-LONG four; other
// types 16. Count 1.
EXIF_ERROR encode_enum_value(DATA_TYPE type, uint32_t field_count, uint8_t big_endian, int32_t value,
                             uint8_t *out, uint32_t *count);

// One SBYTE, SSHORT or SLONG value for a row of count 1; else 16. Count 1.
EXIF_ERROR encode_signed_value(uint16_t row, uint8_t big_endian, int32_t value, uint8_t *out,
                               uint32_t *count);

// One character and a terminator for an ASCII row of count 2; else 16. Count 2.
EXIF_ERROR encode_ascii_char(uint16_t row, uint8_t big_endian, char c, uint8_t *out, uint32_t *count);

// Pairs of hexadecimal digits (either case) to bytes: 0 (the empty text
// gives no bytes), 57 for an odd number of characters, 59 for a character
// that is no hexadecimal digit, 17 for more than 2000 bytes.
EXIF_ERROR decode_hex_string(const char *text, uint8_t *out, uint32_t *count);

// A list of whole numbers (blank- or comma-separated) for SHORT, LONG,
// SSHORT, SLONG and SHORT-or-LONG (other types 16). Each value is read by its
// leading digits, an optional sign before them ('-' negates modulo 2^32);
// what follows is ignored. 20 for a value without digits, one above
// 4294967295 in magnitude, a SHORT above 65535, an SSHORT outside -32768 to
// 32767: such values are skipped and the rest written. The count is the
// number of values written. 27 for a list whose values do not all fit the
// 2000-byte window (never stored cut).
EXIF_ERROR encode_number_list(DATA_TYPE type, uint8_t big_endian, const char *text, uint8_t *out,
                              uint32_t *count);

// A list of decimal numbers for a RATIONAL or SRATIONAL row (else 16), each
// stored as numerator / 10^decimals when its text holds a '.', else as
// number / 1; the numerator is computed from the text's digits (12.7 with 4
// decimals is 127000/10000 exactly; digits beyond the last decimal dropped).
// A value written as a fraction of two whole numbers ("4/300") is stored as
// that fraction, any denominator included. 20 for a value that is no number,
// a negative RATIONAL, or a numerator or denominator outside 32 bits
// (unsigned for RATIONAL, signed for SRATIONAL); such values are skipped. 27
// when the list does not fit the window, as above.
EXIF_ERROR encode_rational_list(uint16_t row, uint8_t big_endian, const char *text, int decimals,
                                uint8_t *out, uint32_t *count);

// One computed value as value * 10^decimals (truncated toward zero) /
// 10^decimals for a RATIONAL or SRATIONAL row (any other type fails the
// internal check). 25 for a negative RATIONAL; 20 for an infinite or NaN
// value or one whose numerator leaves 32 bits. Count 1.
EXIF_ERROR encode_decimal_rational(uint16_t row, uint8_t big_endian, double value, int decimals,
                                   uint8_t *out, uint32_t *count);

// Degrees, minutes and seconds ("51 28 38.5", or "51 28.642" with decimal
// minutes) as three unsigned rationals: degrees/1; minutes/1 or minutes *
// 10000 / 10000; seconds/1, seconds * 10000 / 10000, or 0/1 after decimal
// minutes. 22 for a missing part, 20 for a part that is no number or
// negative, 37 for fractional degrees, 23 for a part after the seconds or
// after decimal minutes. Count 3.
EXIF_ERROR encode_dms_triplet(uint16_t row, uint8_t big_endian, const char *text, uint8_t *out,
                              uint32_t *count);

// Fills the next free user row of the catalogue for a name "tag-XXXX" (four
// hexadecimal digits after "tag-"): tag XXXX, nickname the name, long name
// "Undefined field " and the name, slot not selected; *row is the row.
// Returns 0; 59 when the four characters are not hexadecimal; 71 when all
// ten user rows are taken; 58 after "Internal Error: No undefined field
// entries in IFD table\n" when the catalogue has no user rows.
EXIF_ERROR add_undefined_field(const char *name, int32_t *row);

}  // namespace pixlore

#endif
