// Pseudo fields (values that come from the file itself: name parts,
// generated names, size and times, the parts of the date taken, and the group
// names) and the one lookup that turns any nickname into a value text.
#ifndef PIXLORE_EXIF_PSEUDO_H
#define PIXLORE_EXIF_PSEUDO_H

#include <cstdint>

#include "core/pixlore.h"

namespace pixlore {

// Categories of pseudo fields.
enum : int {
    PSEUDO_NAME_PARTS = 0,
    PSEUDO_GENERATED_NAMES = 1,
    PSEUDO_FILE_ATTRIBUTES = 2,
    PSEUDO_GROUP_FIELDS = 3,
    PSEUDO_DATE_PARTS = 4,
};
const int PSEUDO_CATEGORY_COUNT = 5;
extern const char *const pseudo_category_names[PSEUDO_CATEGORY_COUNT];  // "File Name Parts", ...

// One row of the pseudo-field table.
struct PSEUDO_FIELD {
    int category;              // PSEUDO_...
    const char *nickname;      // null in the end row
    const char *description;   // shown by the listings
    uint8_t group;             // 1: stands for a set of fields, has no value
    uint8_t text;              // 1: the value is text (SQL output quotes it)
    mutable int slot;          // selection slot: -2 never, -1 not selected, 0.. column;
                               // written only by the field-selection code
};

const int PSEUDO_FIELD_ROWS = 28;  // rows 0..26 and the end row 27
const int PSEUDO_END_ROW = 27;

// Row numbers that callers name.
enum : int {
    PSEUDO_UNKNOWN = 0,
    PSEUDO_ALL = 1,
    PSEUDO_EXIF = 2,
    PSEUDO_IPTC = 3,
    PSEUDO_XMP = 4,
    PSEUDO_RMETA = 5,
    PSEUDO_EXIF_COMMON = 6,
    PSEUDO_FILE_DIR = 7,
    PSEUDO_FILE_NAME_FULL = 8,
    PSEUDO_FILE_NAME = 9,
    PSEUDO_FILE_EXT = 10,
    PSEUDO_FILE_BASE = 11,
    PSEUDO_FILE_NAME_THUMB = 12,
    PSEUDO_FILE_NAME_AUDIO = 13,
    PSEUDO_FILE_NAME_BACKUP = 14,
    PSEUDO_FILE_NAME_EXI = 15,
    PSEUDO_FILE_SIZE = 16,
    PSEUDO_FILE_DATE_MOD = 17,
    PSEUDO_FILE_DATE_CREATED = 18,
    PSEUDO_YYYY = 19,
    PSEUDO_SEC = 26,
};

extern const PSEUDO_FIELD pseudo_fields[PSEUDO_FIELD_ROWS];

// Value of a pseudo field of the current file (exif_file_record): 0 and the
// text for rows 7 to 26, 48 for any other row. The text lives in the record
// or in a buffer of this module, valid until the next file is read or the
// same row is asked for again. A generated name (rows 12, 13, 15) whose
// template refers back to a generated name being rendered gets the empty
// text for that inner reference.
EXIF_ERROR pseudo_field_value(int row, const char **value);

// First row from start whose nickname matches (the catalogue's rules:
// case-blind, at most 50 characters, a trailing '*' matches any ending and
// then skips the group rows); -1 when none.
int pseudo_find_nickname_from(const char *nickname, int start);
int pseudo_find_nickname(const char *nickname);

// The value text of a nickname in the current file, looked up in the EXIF
// catalogue, then the IPTC datasets, the XMP properties and the pseudo
// fields; the first table that knows the name decides. An EXIF field's value
// is that of the record its row takes (field_index_for_row: a record of the
// row's own group first, the first of them). Returns 0 and the
// text; 46 when that field is not in the file; 62 for a group nickname; 48
// when no table knows the name. The text stays valid until the next file
// (for pseudo fields: see pseudo_field_value).
EXIF_ERROR field_value_by_nickname(const char *nickname, const char **value);

}  // namespace pixlore

#endif
