// XMP nicknames: lookup of a property by nickname with its bracketed
// sub-part, the values of the current file's XMP fields for a sub-part, the
// nicknames listings print for struct fields, array items and qualified
// items, and the output of the whole packet.
#ifndef PIXLORE_BLOCKS_XMP_NICK_H
#define PIXLORE_BLOCKS_XMP_NICK_H

namespace pixlore {

struct XMP_RECORD;  // blocks/xmp.h

const int XMP_NICKNAME_MAX = 99;  // characters of a nickname text
const int XMP_SUBPART_LANG_MAX = 29;  // characters of a language sub-part

// Sub-part predicates. A sub-part is the bracketed text behind a nickname,
// brackets included ("[2]", "[*]", "[de]"), or the empty text.
bool xmp_is_lang_subpart(const char *sub_part);      // second character a letter or '-'
bool xmp_is_empty_subpart(const char *sub_part);     // empty, or "[]"
bool xmp_is_wildcard_subpart(const char *sub_part);  // "[*]"
bool xmp_is_array_kind(int kind);                    // the list kinds 1 to 5

// Finds the property-table row named by text, scanning from start_row:
//   name            nickname or property name equal to name (case counts)
//   prefix*         the first nickname or property name beginning with prefix
//   name[sub]       the row, with the sub-part kept for a list row
//   parent.member   the member row of the struct row parent
// Returns the row, or -1 after a message on standard error for a malformed
// text (unless the no-errors flag is set); -1 without one when nothing
// matches. *sub_part receives the sub-part: a pointer into text from its '['
// on, or the empty text; a wrong sub-part is dropped with a message and the
// row is still returned.
int xmp_parse_nickname(const char *text, int start_row, const char **sub_part);
// xmp_parse_nickname from row 0.
int xmp_find_nickname(const char *text, const char **sub_part);

// Values of field index of record for a sub-part; raw: the value as stored
// rather than the display value. The texts live in the record's context pool
// or in static storage; callers never free them.
//
// A list row's field goes to xmp_array_value, any other its value.
const char *xmp_field_value(XMP_RECORD *record, int index, const char *sub_part, bool raw);
// Default sub-parts: [x-default] for lang-alt, [1] for an alternative, [*]
// for other lists. [n] gives item n, [*] all items, [lang] the language item.
const char *xmp_array_value(XMP_RECORD *record, int index, const char *sub_part, bool raw);
// Item n of sub-part "[n]"; the empty text when there is none.
const char *xmp_array_item_value(XMP_RECORD *record, int index, const char *sub_part, bool raw);
// All items joined by the settings' separator; "error" when the pool is full.
const char *xmp_array_joined_value(XMP_RECORD *record, int index, bool raw);
// The lang-alt item of sub-part "[lang]"; "Error" when there is none.
const char *xmp_localized_value(XMP_RECORD *record, int index, const char *sub_part);

// Nicknames for listings. xmp_field_nickname: a top-level row's nickname, or
// parent.member for a struct member. xmp_generate_array_nickname: the row's
// nickname and "[n]". xmp_generate_qualified_nickname: for a field carrying
// qualifiers followed by its qualifier, nickname[qualifier value]. On a
// wrong field or a full pool they fall back to the field's name (the row's
// own nickname) after a message.
const char *xmp_field_nickname(XMP_RECORD *record, int row);
const char *xmp_generate_array_nickname(XMP_RECORD *record, int index, int n);
const char *xmp_generate_qualified_nickname(XMP_RECORD *record, int index);

// Writes the record's packet (its recorded size) to standard output.
// Returns 0; 56 when the record holds no packet; 12 when the write fails.
int xmp_print_serialised(XMP_RECORD *record);

}  // namespace pixlore

#endif
