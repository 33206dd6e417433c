// pixfields' field-definition listing: one line per field of the EXIF
// catalogue, the IPTC dataset table, the XMP property table and the pseudo
// fields, with the values each takes in the detail mode. Everything goes to
// standard output; the tables are only read.
#ifndef PIXLORE_TOOLS_FIELDS_LIST_H
#define PIXLORE_TOOLS_FIELDS_LIST_H

#include <cstdint>

#include "core/exif_catalogue.h"

namespace pixlore {

// The whole listing: the heading and four sections. all_fields: every row a
// field list could select (slot not -2); else only the selected rows (slot
// 0 and up). detail: each row is followed by its values and an empty line.
void print_field_definitions(int detail, int all_fields);

// One row of each table (its line and, with detail, its value lines).
void print_exif_field_definition(int32_t row, int detail);
void print_iptc_field_definition(int row, int detail);
void print_xmp_field_definition(int row, int detail);
void print_derived_field_definition(int row);

// A value list with its column heading, one line per row up to the end row;
// a row for one camera names that camera's make and model.
void print_value_list(const VALUE_ITEM *list, int editable, DATA_TYPE data_type);
void print_byte_value_list(const BYTES_ITEM *list, int editable);

// One line describing the values of a type and count (0 any number); iptc
// counts a text's length without a terminator.
void print_type_values(DATA_TYPE data_type, uint32_t count, int iptc);

}  // namespace pixlore

#endif
