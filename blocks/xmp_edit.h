// XMP editing: a value text turned into an XMP value for a property-table row
// (checked against the row's value type, value list and range), set into or
// deleted from the file's XMP tree by row and sub-part, the edited tree
// serialised back into the record's packet, the packet written as a JPEG APP1
// segment, and the empty packet given to a file that has none.
#ifndef PIXLORE_XMP_EDIT_H
#define PIXLORE_XMP_EDIT_H

#include <cstdint>

#include "blocks/xmp.h"
#include "core/exif_catalogue.h"
#include "core/pixlore.h"

namespace pixlore {

struct MFILE;

const int XMP_LIST_INTEGERS = 1;         // item types of xmp_encode_number_list
const int XMP_LIST_RATIONALS = 2;
const int XMP_POINT_COUNT = 2;           // integers of a Point
const int XMP_RATIONAL_LIST_COUNT = 4;   // numbers of a list of rationals
const int XMP_APP1_PACKET_MAX = 65504;   // packet bytes one APP1 segment holds (65535 - 2 - 29)
const int XMP_EMPTY_PACKET_SIZE = 3550;  // the empty packet's block, NUL included

// The True/False list: "True" for true, yes, t, y; "False" for false, no,
// f, n (any case).
extern const BYTES_ITEM xmp_true_false[];

// Encodes text for property row `row`. The text is first expanded as a
// template. With `validate` set the record may be null, nothing is stored,
// *out is not written and only the result counts; a value with a
// substitution, and one of a list row holding the separator, is accepted as
// it is (it is tested per file). Otherwise *out points at the encoded value
// (UTF-8 for texts) in the record's context pool. Returns 0 or: 20, 23, 25,
// 68, 69, 70, 72, the date parser's codes; 44 the pool is full; 48 a row
// outside the table; 58 encoding without a record or context.
EXIF_ERROR xmp_encode_value(XMP_RECORD *record, int row, const char *text, const char **out, bool validate);

// The encoders take a context (may be null in validation) and hand out the
// encoded text in its pool; in validation nothing is stored and *out is not
// written. A range applies when minimum or maximum is not 0 (bounds
// inclusive; 70 outside). Numbers are read in 64 bits: more digits than fit,
// a denominator of 0 and a rational half outside 32 bits give 20.
// Integer: sign and digits, blanks around; the text itself.
EXIF_ERROR xmp_encode_integer(XMP_CONTEXT *context, const char *text, int64_t minimum, int64_t maximum,
                              bool validate, const char **out);
// Decimal: sign, integer part, '.', the fraction digits as written ("0"
// when none): 2.50, 7.0, 0.5, -0.50.
EXIF_ERROR xmp_encode_decimal(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                              bool validate, const char **out);
// Rational: a decimal as its exact fraction (2.8 is 28/10), or n/d; "%d/%d".
EXIF_ERROR xmp_encode_rational(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                               bool validate, const char **out);
// Tokens split at spaces, commas and line feeds, each an integer
// (XMP_LIST_INTEGERS, joined by ", ") or a rational (joined by " "); more
// than max_count: 23; a token over 39 characters: 20; another item type: 58
// after an internal-error message. Tokens are checked in validation too.
EXIF_ERROR xmp_encode_number_list(XMP_CONTEXT *context, const char *text, int item_type, int max_count,
                                  bool validate, const char **out);
// 0 or 68; *out is the list's stored "True" or "False".
EXIF_ERROR xmp_encode_choice(XMP_CONTEXT *context, const char *text, bool validate, const char **out);
// True for a date in one of the forms XMP allows: YYYY, YYYY-MM,
// YYYY-MM-DD, or a day with a time of hours and minutes, seconds, or
// seconds and a fraction, each with or without a zone (Z, +hh:mm, -hh:mm).
// Such a date is encoded as given; any other goes through the date parser.
bool xmp_is_date_form(const char *text);
// True for a time of day alone with its zone (hh:mm, hh:mm:ss or with a
// fraction, then Z, +hh:mm or -hh:mm), as packets hold a GPS time without
// its date: encoded as given too. A time without a zone goes through the
// date parser, which refuses it.
bool xmp_is_zoned_time(const char *text);
// Parsers, 0 or 20. A decimal's sign is on both its parts (-0.5: 0 and -5,
// one digit). A rational's sign is on its numerator.
EXIF_ERROR xmp_parse_decimal(const char *text, int64_t *integer_part, int64_t *fraction, int *fraction_digits);
EXIF_ERROR xmp_parse_rational(const char *text, int64_t *numerator, int64_t *denominator);

// Sets, or deletes, the property of `row` in the record's tree; `sub_part` is
// the bracketed part that followed the nickname ("" when none). A struct
// field lies in its row's namespace, under that namespace's registered
// prefix, inside the struct of its parent row; a list row inside a struct is
// the array at that composed path. Set: 0, 65, 66; delete: 0, 63, 64, 65.
EXIF_ERROR xmp_set_value(XMP_RECORD *record, int row, const char *sub_part, const char *value);
EXIF_ERROR xmp_set_array_value(XMP_RECORD *record, int row, const char *sub_part, const char *value);
EXIF_ERROR xmp_delete_value(XMP_RECORD *record, int row, const char *sub_part);
EXIF_ERROR xmp_delete_array_value(XMP_RECORD *record, int row, const char *sub_part);

// Serialises the context into *packet (a tracked "XM" block, replaced when it
// must grow) and *size (bytes including the terminating NUL). A packet that
// fits keeps its block and size; otherwise the block grows in steps of 2048
// bytes to the first that takes it. 0; 39 or 67 with no block (null, 0).
EXIF_ERROR xmp_serialize_block(XMP_CONTEXT *context, uint8_t **packet, int *size);

// Writes the APP1 XMP segment (marker, length, 29-byte signature, packet) at
// the file's position. 0 or the code of the first write that fails; a packet
// longer than XMP_APP1_PACKET_MAX is refused with 17 after a message, before
// anything is written.
EXIF_ERROR xmp_write_app1(MFILE *file, const uint8_t *packet, int size);

// Gives the record the empty packet (its old packet and context are freed)
// and its context, offset 0, new-or-grown set; returns the record. Ends the
// process with status -1 when memory runs out or the packet does not parse.
XMP_RECORD *xmp_create_empty_block(XMP_RECORD *record);

// Tells the XMP bridge that the edits write the top-level property of row
// (the struct of a struct field), so that a packet read for an edit gives
// it the form its schema has, while every other property keeps the form
// the packet wrote (xmpw_keep_forms, blocks/xmp_kept.h).
void xmp_note_edited_row(int row);

// Sets exif:ExifVersion of the record's tree to version, or deletes it when
// version is null: a packet made for a file states the file's own EXIF
// version, or none. 0, 63 (nothing to delete), 64 or 66.
EXIF_ERROR xmp_state_exif_version(XMP_RECORD *record, const char *version);

}  // namespace pixlore

#endif
