// Field catalogue: one static row for every EXIF, TIFF, GPS, maker-note and
// Canon raw field the suite knows, the value lists that translate field values
// to names and back, the group and data-type names, and the lookups over them.
#ifndef PIXLORE_EXIF_CATALOGUE_H
#define PIXLORE_EXIF_CATALOGUE_H

#include <cstdint>

namespace pixlore {

// ---------------------------------------------------------------------------
// Data types (TIFF types 1..12 plus the suite's own codes)

typedef uint16_t DATA_TYPE;

enum : uint16_t {
    DT_ZERO = 0,
    DT_UBYTE = 1,
    DT_STRING = 2,
    DT_USHORT = 3,
    DT_ULONG = 4,
    DT_URATIONAL = 5,
    DT_SBYTE = 6,
    DT_UNDEFINED = 7,
    DT_SSHORT = 8,
    DT_SLONG = 9,
    DT_SRATIONAL = 10,
    DT_FLOAT = 11,
    DT_DOUBLE = 12,
    DT_IFD = 13,            // marks an IFD offset
    DT_IPTC_DATE = 14,      // IPTC datasets only
    DT_IPTC_TIME = 15,      // IPTC datasets only
    DT_SHORT_OR_LONG = 16,  // catalogue rows only: stored as SHORT or LONG
};

const int DATA_TYPE_NAME_COUNT = 17;    // codes 0..16
const int DATA_TYPE_ABBREV_COUNT = 15;  // codes 0..14
const int DATA_TYPE_SIZE_COUNT = 16;    // codes 0..15

// Raw tables, indexed by code; index only below the counts above.
extern const char *const data_type_names[DATA_TYPE_NAME_COUNT];    // "UNSIGNED SHORT", ...
extern const char *const data_type_abbrevs[DATA_TYPE_ABBREV_COUNT];  // "USH", ...
extern const uint8_t data_type_sizes[DATA_TYPE_SIZE_COUNT];         // bytes per value

// Bounded accessors for any code: a code outside its table gives "" (name,
// abbreviation; so 15 and 16 have the empty abbreviation) or 0 (size; so 16
// and anything above have size 0). Never read past the tables.
const char *data_type_name(uint32_t code);
const char *data_type_abbrev(uint32_t code);
uint32_t data_type_size(uint32_t code);

// ---------------------------------------------------------------------------
// Field groups: the directory or block a field lives in (0..63)

typedef int32_t FIELD_GROUP;

enum : int32_t {
    GROUP_IFD0 = 0,
    GROUP_IFD0_EMBEDDED = 1,   // TIFF block inside Photoshop resources
    GROUP_EXIF = 2,
    GROUP_THUMB = 3,           // IFD1
    GROUP_THUMB_EMBEDDED = 4,
    GROUP_INTEROP = 5,
    GROUP_OLYMPUS1 = 6,
    GROUP_OLYMPUS2 = 7,
    GROUP_NIKON1 = 8,
    GROUP_NIKON2 = 9,
    GROUP_CASIO = 10,
    GROUP_CANON = 11,
    GROUP_CANON_S100 = 12,
    GROUP_CANON_D30 = 13,
    GROUP_OLYMPUS3 = 14,       // "Maker Note (Olympus Type 3)", olc2500l- rows
    GROUP_FUJIFILM = 15,
    GROUP_GPS = 16,
    GROUP_MINOLTA = 17,
    GROUP_NIKON3 = 18,
    GROUP_TIFF = 19,           // IFD0 of a TIFF container
    GROUP_TIFF_1 = 20,
    GROUP_TIFF_2 = 21,
    GROUP_TIFF_3 = 22,
    GROUP_TIFF_1_0 = 23,
    GROUP_TIFF_1_1 = 24,
    GROUP_TIFF_1_2 = 25,
    GROUP_TIFF_1_3 = 26,
    GROUP_TIFF_1_4 = 27,
    GROUP_EPSON = 28,
    GROUP_PENTAX = 29,
    GROUP_CANON_RAW = 30,
    GROUP_PANASONIC = 31,
    GROUP_TIFF_1_5 = 32,
    GROUP_TIFF_1_6 = 33,
    GROUP_NIKON_THUMB = 34,
    GROUP_RICOH = 35,
    GROUP_RICOH_CAMERA_INFO = 36,
    GROUP_TIFF_1_7 = 37,
    GROUP_TIFF_1_8 = 38,
    GROUP_RICOH_CUSTOM = 39,
    GROUP_SONY = 40,
    GROUP_CANON_CF2 = 41,
    GROUP_CANON_CF1D = 42,
    GROUP_NIKON_PREVIEW = 43,
    GROUP_OLYMPUS_EQUIP = 44,
    GROUP_OLYMPUS_CAMERA = 45,
    GROUP_OLYMPUS_RAW_DEV = 46,
    GROUP_OLYMPUS_RAW_DEV2 = 47,
    GROUP_OLYMPUS_IMAGE_PROC = 48,
    GROUP_OLYMPUS_FOCUS = 49,
    GROUP_OLYMPUS_2100 = 50,
    GROUP_OLYMPUS_2200 = 51,
    GROUP_OLYMPUS_2300 = 52,
    GROUP_OLYMPUS_2400 = 53,
    GROUP_OLYMPUS_2500 = 54,
    GROUP_OLYMPUS_2600 = 55,
    GROUP_OLYMPUS_2700 = 56,
    GROUP_OLYMPUS_2800 = 57,
    GROUP_OLYMPUS_2900 = 58,
    GROUP_OLYMPUS_RAW_INFO = 59,
    GROUP_OLYMPUS_MAIN_INFO = 60,
    GROUP_OLYMPUS_UNKNOWN = 61,
    GROUP_OLYMPUS_T3 = 62,     // "Olympus (Type 3)", ol3- rows
    GROUP_GENERIC = 63,        // IFD whose group the link table does not settle
};

const int FIELD_GROUP_COUNT = 64;

// Display names, printed as is (several carry trailing blanks: "Camera   ").
extern const char *const exif_group_names[FIELD_GROUP_COUNT];

// Bounded accessor: "" for an id outside 0..63.
const char *exif_group_name(int32_t group);

// ---------------------------------------------------------------------------
// Value lists

// Camera ids a list row can name; 0 applies to every camera, and a lookup for
// ANY_CAMERA sees every row.
const int32_t ALL_CAMERAS = 0;
const int32_t ANY_CAMERA = 47;  // the camera table's "Not YeT Determined" id

// One row of a numeric value list. The list ends with a row whose keyword is
// null (the end row is all zero).
struct VALUE_ITEM {
    int32_t camera;         // camera id, 0 = every camera
    int32_t value;          // stored value
    const char *name;       // display form
    const char *keyword;    // lower-case keyword; null ends the list
    const char *abbrev;     // abbreviation
};

// One row of a byte-sequence value list (fields stored as several bytes, such
// as "N\0" of a GPS reference). Ends with a null keyword.
struct BYTES_ITEM {
    int32_t camera;         // camera id, 0 = every camera
    const uint8_t *bytes;   // stored bytes
    int32_t length;         // stored length, counting a final NUL where stored
    const char *name;       // display form
    const char *keyword;    // lower-case keyword; null ends the list
    const char *abbrev;     // abbreviation
};

// ---------------------------------------------------------------------------
// Catalogue rows

// Selection slot values (see FIELD_DEF::slot).
const int32_t SLOT_NEVER = -2;  // never selected by itself
const int32_t SLOT_OFF = -1;    // not selected

// Count 0: any number of values.
const uint32_t ANY_COUNT = 0;

// Special tags.
const uint32_t TAG_UNKNOWN_ROW = 0x0000FFFFu;  // row 0
const uint32_t TAG_USER_ROW = 0xFFFFFFFEu;     // unfilled user rows
const uint32_t TAG_END_ROW = 0xFFFFFFFFu;      // end row

// One catalogue row.
//
// The catalogue is const except two columns, declared `mutable`:
//  - slot: the row's column in the current field selection. Statically 1..11
//    for the default columns, SLOT_NEVER or SLOT_OFF for the rest. Only the
//    field-selection code of pixshow and pixfields writes it, directly:
//    `exif_catalogue[row].slot = n;`.
//  - tag: changes only in the ten user rows, and only through
//    catalogue_fill_user_row (which also writes their nickname and long name
//    texts, held in buffers of the catalogue module).
struct FIELD_DEF {
    mutable uint32_t tag;        // tag in the low half, array element or block offset in the high half
    FIELD_GROUP group;           // group of the directory the field lives in
    const char *nickname;        // short name ("date-taken"); never null
    const char *long_name;       // display name, becomes the field record's name; never null
    DATA_TYPE data_type;         // type stored with (DT_SHORT_OR_LONG: either)
    uint32_t count;              // number of values; ANY_COUNT = any
    uint8_t ifd_pointer;         // 1: the value is the offset of a sub-directory
    mutable int32_t slot;        // selection slot, see above
    uint8_t text_value;          // 1: the formatted value is text (SQL output quotes it)
    uint8_t date;                // 1: a "YYYY:MM:DD HH:MM:SS" date/time field
    uint8_t editable;            // 1: pixamend may add, change or remove it ('W')
    uint8_t exif_common;         // 1: member of the exif-common set ('E')
    char standard;               // 'S' for an EXIF/TIFF standard field, '-' otherwise
    const VALUE_ITEM *value_list;  // value list of a count-1 row, else null
    const BYTES_ITEM *bytes_list;  // value list of a row with another count, else null
    const char *values_help;     // null, or a description of the allowed values
};

const int32_t EXIF_CATALOGUE_ROWS = 1435;
const int32_t EXIF_UNKNOWN_ROW = 0;
const int32_t EXIF_FIRST_USER_ROW = 1424;
const int32_t EXIF_USER_ROW_COUNT = 10;
const int32_t EXIF_END_ROW = 1434;
const int32_t EXIF_USER_TEXT_MAX = 127;  // characters of a user row's nickname or long name

// Row 0 is the unknown field, rows 1..1423 the known fields by group, rows
// 1424..1433 the user rows, row 1434 the end row (tag TAG_END_ROW).
extern const FIELD_DEF exif_catalogue[EXIF_CATALOGUE_ROWS];

// ---------------------------------------------------------------------------
// Lookups. All are cheap: an index is built on first use (it returns exactly
// what a scan of the rows in order would return, user rows included).

// Row for a tag met in an IFD of the given group: the first row with this
// whole tag and group; otherwise, unless strict is set, the last row (highest
// number) with the tag in any group, provided that row is not an IFD pointer;
// otherwise 0 (the unknown field). Never fails.
int32_t catalogue_find_tag(FIELD_GROUP group, uint32_t tag, bool strict);

// First row from `start` up to (not including) the end row whose nickname
// matches, skipping IFD-pointer rows; -1 when none. Matching ignores case
// (A-Z only) and compares at most 50 characters; a pattern ending in '*'
// matches every nickname beginning with what precedes the '*' (a lone "*"
// matches every row). A null nickname counts as "" (which matches only the
// empty nicknames of unfilled user rows). A start below 0 counts as 0; a
// start at or past the end row gives -1. To find every match, call again from
// the last result + 1.
int32_t catalogue_find_nickname_from(const char *nickname, int32_t start);
int32_t catalogue_find_nickname(const char *nickname);  // from row 0

// Fills a user row (EXIF_FIRST_USER_ROW .. EXIF_END_ROW-1) for pixshow's
// "tag-XXXX" field names: sets its tag and copies nickname and long name
// (each cut to EXIF_USER_TEXT_MAX characters); the slot is left to the
// caller. Returns 0, or -1 when row is not a user row (nothing changed).
int catalogue_fill_user_row(int32_t row, uint32_t tag, const char *nickname,
                            const char *long_name);

// Value-list lookups. A list row applies to camera c when its camera id is 0,
// equals c, or c is ANY_CAMERA; the first applicable matching row wins. A
// null list finds nothing. Outputs are written only when found; returned
// texts and bytes point into the static tables.

// Text matches a row's keyword, abbreviation or name, ignoring case (tested
// in that order); gives the row's value.
bool value_list_find_text(const VALUE_ITEM *list, int32_t camera, const char *text,
                          int32_t *value);

// Value equals the row's value, compared in 32 bits; gives the row's name.
bool value_list_find_value(const VALUE_ITEM *list, int32_t camera, int32_t value,
                           const char **name);

// The same, comparing in the width of the stored data type: the low 16 bits
// for DT_USHORT and DT_SSHORT (so a stored SSHORT -1 finds a row of 65535),
// 32 bits for every other type. Formatters pass the value as read.
bool value_list_find_value_as(const VALUE_ITEM *list, int32_t camera, DATA_TYPE stored_type,
                              int32_t value, const char **name);

// Text matches a row's keyword, abbreviation or name, ignoring case; gives
// the stored bytes and their length.
bool bytes_list_find_text(const BYTES_ITEM *list, int32_t camera, const char *text,
                          const uint8_t **bytes, int32_t *length);

// Length and bytes equal a row's stored length and bytes; gives its name.
bool bytes_list_find_bytes(const BYTES_ITEM *list, int32_t camera, const uint8_t *bytes,
                           int32_t length, const char **name);

// True when a value stored with `stored` is acceptable for the row: equal
// types; DT_SHORT_OR_LONG rows take SHORT or LONG; BYTE and ASCII take each
// other; SSHORT rows take SHORT, SLONG rows LONG, SRATIONAL rows RATIONAL; the
// IPTC-NAA row (tag 0x83BB) takes BYTE. A null row gives false.
bool data_type_matches(DATA_TYPE stored, const FIELD_DEF *row);

}  // namespace pixlore

#endif
