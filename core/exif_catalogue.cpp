// Field catalogue lookups: tag and nickname lookups over the catalogue rows,
// value-list lookups, the group and data-type name tables, and type checks.
#include "core/exif_catalogue.h"

#include <cstring>

namespace pixlore {

// clang-format off
// code  name
const char *const data_type_names[DATA_TYPE_NAME_COUNT] = {
    /*  0 */ "ZERO",
    /*  1 */ "UNSIGNED BYTE",
    /*  2 */ "STRING",
    /*  3 */ "UNSIGNED SHORT",
    /*  4 */ "UNSIGNED LONG",
    /*  5 */ "UNSIGNED RATIONAL",
    /*  6 */ "SIGNED BYTE",
    /*  7 */ "UNDEFINED",
    /*  8 */ "SIGNED SHORT",
    /*  9 */ "SIGNED LONG",
    /* 10 */ "SIGNED RATIONAL",
    /* 11 */ "SIGNED FLOAT",
    /* 12 */ "DOUBLE FLOAT",
    /* 13 */ "IFD OFFSET",
    /* 14 */ "IPTC DATE",
    /* 15 */ "IPTC TIME",
    /* 16 */ "UNSIGNED SHORT or UNSIGNED_LONG",
};

// code  abbreviation (none for 15 and 16)
const char *const data_type_abbrevs[DATA_TYPE_ABBREV_COUNT] = {
    "???", "UBY", "STR", "USH", "ULG", "URT", "SBY", "UND",
    "SSH", "SLG", "SRT", "SFL", "DFL", "IFD", "USL",
};

// code  size in bytes (none for 16)
const uint8_t data_type_sizes[DATA_TYPE_SIZE_COUNT] = {
    1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 1, 1,
};

// id  display name (printed as is, trailing blanks included)
const char *const exif_group_names[FIELD_GROUP_COUNT] = {
    /*  0 */ "Camera   ",
    /*  1 */ "Camera (Embedded)",
    /*  2 */ "Image    ",
    /*  3 */ "Thumbnail",
    /*  4 */ "Thumbnail (Embedded)",
    /*  5 */ "InterOp  ",
    /*  6 */ "Maker Note (Olympus Type 1)",
    /*  7 */ "Maker Note (Olympus Type 2)",
    /*  8 */ "Maker Note (Nikon Type 1)",
    /*  9 */ "Maker Note (Nikon Type 2)",
    /* 10 */ "Maker Note (Casio)",
    /* 11 */ "Maker Note (Canon)",
    /* 12 */ "Maker Note (Canon PowerShot S100)",
    /* 13 */ "Maker Note (Canon EOS D30)",
    /* 14 */ "Maker Note (Olympus Type 3)",
    /* 15 */ "Maker Note (FujiFilm)",
    /* 16 */ "GPS",
    /* 17 */ "Maker Note (Minolta)",
    /* 18 */ "Maker Note (Nikon Type 3)",
    /* 19 */ "TIFF Image ",
    /* 20 */ "TIFF Image 1",
    /* 21 */ "TIFF Image 2",
    /* 22 */ "TIFF Image 3",
    /* 23 */ "TIFF Image 1-0",
    /* 24 */ "TIFF Image 1-1",
    /* 25 */ "TIFF Image 1-2",
    /* 26 */ "TIFF Image 1-3",
    /* 27 */ "TIFF Image 1-4",
    /* 28 */ "Maker Note (Epson)",
    /* 29 */ "Maker Note (Pentax)",
    /* 30 */ "Canon Raw",
    /* 31 */ "Maker Note (Panasonic)",
    /* 32 */ "TIFF Image 1-5",
    /* 33 */ "TIFF Image 1-6",
    /* 34 */ "Nikon Thumbnail",
    /* 35 */ "Maker Note (Ricoh)",
    /* 36 */ "Maker Note (Ricoh Camera Info)",
    /* 37 */ "TIFF Image 1-7",
    /* 38 */ "TIFF Image 1-8",
    /* 39 */ "Ricoh Custom Fields",
    /* 40 */ "Maker Note (Sony)",
    /* 41 */ "Canon Custom Functions 2",
    /* 42 */ "Canon Custom Functions for 1D Models",
    /* 43 */ "Nikon Preview Image",
    /* 44 */ "Olympus Equipment Info",
    /* 45 */ "Olympus Camera Info",
    /* 46 */ "Olympus Raw Development",
    /* 47 */ "Olympus Raw Development 2",
    /* 48 */ "Olympus Image Processing",
    /* 49 */ "Olympus Focus Info",
    /* 50 */ "Olympus 2100",
    /* 51 */ "Olympus 2200",
    /* 52 */ "Olympus 2300",
    /* 53 */ "Olympus 2400",
    /* 54 */ "Olympus 2500",
    /* 55 */ "Olympus 2600",
    /* 56 */ "Olympus 2700",
    /* 57 */ "Olympus 2800",
    /* 58 */ "Olympus 2900",
    /* 59 */ "Olympus Raw Info",
    /* 60 */ "Olympus Main Info",
    /* 61 */ "Olympus Unknown",
    /* 62 */ "Olympus (Type 3)",
    /* 63 */ "Generic IFD",
};
// clang-format on

const char *data_type_name(uint32_t code) {
    return code < (uint32_t)DATA_TYPE_NAME_COUNT ? data_type_names[code] : "";
}

const char *data_type_abbrev(uint32_t code) {
    return code < (uint32_t)DATA_TYPE_ABBREV_COUNT ? data_type_abbrevs[code] : "";
}

uint32_t data_type_size(uint32_t code) {
    return code < (uint32_t)DATA_TYPE_SIZE_COUNT ? data_type_sizes[code] : 0;
}

const char *exif_group_name(int32_t group) {
    return group >= 0 && group < FIELD_GROUP_COUNT ? exif_group_names[group] : "";
}

// ---------------------------------------------------------------------------
// Case-blind comparison

// Case-blind compare of at most n characters (A-Z folded, characters compared
// as signed bytes); a text that ends first is the smaller.
static int nicmp(const char *a, const char *b, int n) {
    if (n < 0) {
        size_t la = strlen(a), lb = strlen(b);
        return la < lb ? -1 : la > lb ? 1 : 0;
    }
    for (int i = 0; i < n; i++) {
        signed char ca = (signed char)a[i], cb = (signed char)b[i];
        if (ca >= 'A' && ca <= 'Z') ca = (signed char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (signed char)(cb - 'A' + 'a');
        if (ca == 0 || cb == 0) return ca == cb ? 0 : ca == 0 ? -1 : 1;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

static bool text_equal_nocase(const char *a, const char *b) {
    if (!a || !b) return false;
    for (;; a++, b++) {
        unsigned char ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z') ca = (unsigned char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (unsigned char)(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

// ---------------------------------------------------------------------------
// Catalogue lookups

const int NICKNAME_COMPARE_MAX = 50;

int32_t catalogue_find_tag(FIELD_GROUP group, uint32_t tag, bool strict) {
    int32_t remembered = 0;
    for (int32_t row = 0; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        if (def.tag != tag) continue;
        if (def.group == group) return row;
        remembered = row;
    }
    if (strict || exif_catalogue[remembered].ifd_pointer) return 0;
    return remembered;
}

static bool nickname_matches(const char *pattern, size_t n, bool wildcard, const char *nickname) {
    if (wildcard) return nicmp(nickname, pattern, (int)(n - 1)) == 0;
    return nicmp(nickname, pattern, NICKNAME_COMPARE_MAX) == 0;
}

int32_t catalogue_find_nickname_from(const char *nickname, int32_t start) {
    if (!nickname) nickname = "";
    if (start < 0) start = 0;
    size_t n = strlen(nickname);
    bool wildcard = n > 0 && nickname[n - 1] == '*';
    for (int32_t row = start; row < EXIF_END_ROW; row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        if (def.ifd_pointer) continue;
        if (nickname_matches(nickname, n, wildcard, def.nickname ? def.nickname : "")) return row;
    }
    return -1;
}

int32_t catalogue_find_nickname(const char *nickname) {
    return catalogue_find_nickname_from(nickname, 0);
}

// User rows: tag, nickname and long name are filled at run time.
extern char exif_user_nicknames[EXIF_USER_ROW_COUNT][EXIF_USER_TEXT_MAX + 1];
extern char exif_user_long_names[EXIF_USER_ROW_COUNT][EXIF_USER_TEXT_MAX + 1];

static void copy_user_text(char *dst, const char *src) {
    size_t n = src ? strlen(src) : 0;
    if (n > (size_t)EXIF_USER_TEXT_MAX) n = EXIF_USER_TEXT_MAX;
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

int catalogue_fill_user_row(int32_t row, uint32_t tag, const char *nickname,
                            const char *long_name) {
    if (row < EXIF_FIRST_USER_ROW || row >= EXIF_FIRST_USER_ROW + EXIF_USER_ROW_COUNT) return -1;
    int32_t k = row - EXIF_FIRST_USER_ROW;
    copy_user_text(exif_user_nicknames[k], nickname);
    copy_user_text(exif_user_long_names[k], long_name);
    exif_catalogue[row].tag = tag;
    return 0;
}

// ---------------------------------------------------------------------------
// Value lists

static bool camera_applies(int32_t row_camera, int32_t camera) {
    return row_camera == ALL_CAMERAS || row_camera == camera || camera == ANY_CAMERA;
}

static bool item_text_matches(const char *text, const char *keyword, const char *abbrev,
                              const char *name) {
    return text_equal_nocase(text, keyword) || text_equal_nocase(text, abbrev) ||
           text_equal_nocase(text, name);
}

bool value_list_find_text(const VALUE_ITEM *list, int32_t camera, const char *text,
                          int32_t *value) {
    if (!list || !text) return false;
    for (const VALUE_ITEM *it = list; it->keyword; it++) {
        if (!camera_applies(it->camera, camera)) continue;
        if (item_text_matches(text, it->keyword, it->abbrev, it->name)) {
            if (value) *value = it->value;
            return true;
        }
    }
    return false;
}

static bool find_value(const VALUE_ITEM *list, int32_t camera, uint32_t mask, int32_t value,
                       const char **name) {
    if (!list) return false;
    for (const VALUE_ITEM *it = list; it->keyword; it++) {
        if (!camera_applies(it->camera, camera)) continue;
        if (((uint32_t)it->value & mask) == ((uint32_t)value & mask)) {
            if (name) *name = it->name;
            return true;
        }
    }
    return false;
}

bool value_list_find_value(const VALUE_ITEM *list, int32_t camera, int32_t value,
                           const char **name) {
    return find_value(list, camera, 0xFFFFFFFFu, value, name);
}

bool value_list_find_value_as(const VALUE_ITEM *list, int32_t camera, DATA_TYPE stored_type,
                              int32_t value, const char **name) {
    uint32_t mask = (stored_type == DT_USHORT || stored_type == DT_SSHORT) ? 0xFFFFu : 0xFFFFFFFFu;
    return find_value(list, camera, mask, value, name);
}

bool bytes_list_find_text(const BYTES_ITEM *list, int32_t camera, const char *text,
                          const uint8_t **bytes, int32_t *length) {
    if (!list || !text) return false;
    for (const BYTES_ITEM *it = list; it->keyword; it++) {
        if (!camera_applies(it->camera, camera)) continue;
        if (item_text_matches(text, it->keyword, it->abbrev, it->name)) {
            if (bytes) *bytes = it->bytes;
            if (length) *length = it->length;
            return true;
        }
    }
    return false;
}

bool bytes_list_find_bytes(const BYTES_ITEM *list, int32_t camera, const uint8_t *bytes,
                           int32_t length, const char **name) {
    if (!list || (!bytes && length > 0)) return false;
    for (const BYTES_ITEM *it = list; it->keyword; it++) {
        if (!camera_applies(it->camera, camera)) continue;
        if (it->length != length) continue;
        if (length > 0 && memcmp(it->bytes, bytes, (size_t)length) != 0) continue;
        if (name) *name = it->name;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Data types

const uint32_t TAG_IPTC_NAA = 0x83BB;

bool data_type_matches(DATA_TYPE stored, const FIELD_DEF *row) {
    if (!row) return false;
    DATA_TYPE r = row->data_type, s = stored;
    if (r == DT_SHORT_OR_LONG && (s == DT_USHORT || s == DT_ULONG)) return true;
    if (s == r) return true;
    if ((r == DT_UBYTE && s == DT_STRING) || (r == DT_STRING && s == DT_UBYTE)) return true;
    if (r == DT_SSHORT && s == DT_USHORT) return true;
    if (r == DT_SLONG && s == DT_ULONG) return true;
    if (r == DT_SRATIONAL && s == DT_URATIONAL) return true;
    if (row->tag == TAG_IPTC_NAA && s == DT_UBYTE) return true;
    return false;
}

}  // namespace pixlore
