// XMP editing: a value text turned into an XMP value for a property-table row
// (checked against the row's value type, value list and range), set into or
// deleted from the file's XMP tree by row and sub-part, the edited tree
// serialised back into the record's packet, the packet written as a JPEG APP1
// segment, and the empty packet given to a file that has none.
#ifndef PIXLORE_XMP_EDIT_H
#define PIXLORE_XMP_EDIT_H

#include <cstdint>

#include "blocks/xmp.h"
#include "core/pixlore.h"

namespace pixlore {

struct MFILE;

// Encodes text for property row `row`. With `validate` set the record may be
// null, nothing is stored and only the result counts; otherwise *out points at
// the encoded value in the record's context pool. Returns 0 or an EXIF_ERROR
// (20, 23, 25, 68, 69, 70, 72, date codes...).
EXIF_ERROR xmp_encode_value(XMP_RECORD *record, int row, const char *text, const char **out, bool validate);

EXIF_ERROR xmp_encode_integer(XMP_CONTEXT *context, const char *text, int64_t minimum, int64_t maximum,
                              bool validate, const char **out);
EXIF_ERROR xmp_encode_decimal(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                              bool validate, const char **out);
EXIF_ERROR xmp_encode_rational(XMP_CONTEXT *context, const char *text, double minimum, double maximum,
                               bool validate, const char **out);
EXIF_ERROR xmp_encode_number_list(XMP_CONTEXT *context, const char *text, int item_type, int max_count,
                                  bool validate, const char **out);
EXIF_ERROR xmp_encode_choice(XMP_CONTEXT *context, const char *text, bool validate, const char **out);
EXIF_ERROR xmp_parse_decimal(const char *text, int64_t *integer_part, int64_t *fraction, int *fraction_digits);
EXIF_ERROR xmp_parse_rational(const char *text, int64_t *numerator, int64_t *denominator);

// Sets, or deletes, the property of `row` in the record's tree; `sub_part` is
// the bracketed part that followed the nickname ("" when none).
EXIF_ERROR xmp_set_value(XMP_RECORD *record, int row, const char *sub_part, const char *value);
EXIF_ERROR xmp_set_array_value(XMP_RECORD *record, int row, const char *sub_part, const char *value);
EXIF_ERROR xmp_delete_value(XMP_RECORD *record, int row, const char *sub_part);
EXIF_ERROR xmp_delete_array_value(XMP_RECORD *record, int row, const char *sub_part);

// Serialises the context into *packet (a tracked "XM" block, replaced when it
// must grow) and *size (bytes including the terminating NUL). 0, 39 or 67.
EXIF_ERROR xmp_serialize_block(XMP_CONTEXT *context, uint8_t **packet, int *size);

// Writes the APP1 XMP segment (marker, length, 29-byte signature, packet) at
// the file's position. 0 or the code of the first write that fails; a packet
// too long for one segment is refused before anything is written.
EXIF_ERROR xmp_write_app1(MFILE *file, const uint8_t *packet, int size);

// Gives the record the empty packet and its context; returns the record.
XMP_RECORD *xmp_create_empty_block(XMP_RECORD *record);

}  // namespace pixlore

#endif
