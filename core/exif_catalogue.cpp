// Field catalogue lookups: tag and nickname lookups over the catalogue rows,
// value-list lookups, the group and data-type name tables, and type checks.
#include "core/exif_catalogue.h"

#include "core/exif_win.h"

#include <cstring>
#include <initializer_list>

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
    // The id is signed, so both ends are tested; a negative id would otherwise index before the
    // table.
    return group >= 0 && group < FIELD_GROUP_COUNT ? exif_group_names[group] : "";
}

static bool text_equal_nocase(const char *a, const char *b) {
    // A null on either side counts as no match, even when both are null, so a list row with a null
    // abbreviation or name is never found through that field.
    return a && b && str_icmp(a, b) == 0;
}

// ---------------------------------------------------------------------------
// Catalogue lookups
//
// Both lookups run for every field of every file, so they go through hash
// indexes over the fixed rows (0 up to the user rows): one by tag, one by
// folded nickname over the non-IFD-pointer rows. Each is built on its first
// lookup, in one pass without sorting (a run that never looks a nickname up
// never builds that one), and keeps the rows of a bucket in row order, so it
// yields the same row as a scan in row order. The ten user rows change at
// run time and are always scanned; they come after every fixed row, which
// keeps the order.

const int NICKNAME_COMPARE_MAX = 50;

// Order of nicknames as compared case-blind over at most 50 characters;
// 0 exactly when the nickname lookup counts them equal.
static int nickname_order(const char *a, const char *b) {
    // The sorting, the binary search and the final equality test all go through this one
    // comparison. If one of them used another length limit or case rule, the search would run over
    // an index that is not sorted by its own order and could miss rows.
    return str_nicmp(a, b, NICKNAME_COMPARE_MAX);
}

// A chained hash index of fixed rows: head[bucket] and next[row] hold a row
// number + 1, 0 ending the chain.
const int INDEX_BUCKET_BITS = 11;  // 2048 buckets for 1424 fixed rows
const uint32_t INDEX_BUCKETS = 1u << INDEX_BUCKET_BITS;
static_assert(EXIF_FIRST_USER_ROW < 0xFFFF, "row numbers + 1 fit the chain links");

struct ROW_INDEX {
    bool built;
    uint16_t head[INDEX_BUCKETS];
    uint16_t next[EXIF_FIRST_USER_ROW];
};

static ROW_INDEX tag_index;   // by tag: the rows a field of another group may borrow
static ROW_INDEX pair_index;  // by tag and group: the row a field is first looked for
static ROW_INDEX nick_index;

// The tag and group of every fixed row, side by side, so that a tag lookup
// walks its chain in a few cache lines instead of one catalogue row each.
struct TAG_KEY {
    uint32_t tag;
    int32_t group;
};
static TAG_KEY tag_keys[EXIF_FIRST_USER_ROW];

// Replaces a null nickname by an empty text, so the comparison functions are always given a
// string.
static const char *row_nickname(int32_t row) {
    const char *n = exif_catalogue[row].nickname;
    return n ? n : "";
}

static uint32_t tag_bucket(uint32_t tag) { return (tag * 2654435761u) >> (32 - INDEX_BUCKET_BITS); }
static uint32_t pair_bucket(uint32_t tag, int32_t group) { return tag_bucket(tag ^ ((uint32_t)group * 0x9E3779B9u)); }

static uint32_t folded(char c) { return (uint8_t)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Bucket of a nickname: a hash of the length of its compared part (at most
// 50 characters) and of that part's first two and last characters, folded as
// str_nicmp folds them, so that nicknames the lookup counts equal share it.
// A few characters spread the rows as well as all of them would, and cost
// little to hash for every row when the index is built.
static uint32_t nickname_bucket(const char *nickname) {
    const size_t n = strnlen(nickname, NICKNAME_COMPARE_MAX);
    if (n == 0) return 0;
    uint32_t h = 2166136261u;
    for (uint32_t v : {(uint32_t)n, folded(nickname[0]), folded(nickname[n > 1 ? 1 : 0]), folded(nickname[n - 1])})
        h = (h ^ v) * 16777619u;
    return (h ^ (h >> 15)) & (INDEX_BUCKETS - 1);
}

// Rows are put at the head of their chain from the last to the first, so
// every chain runs in row order.
static void build_tag_index() {
    for (int32_t row = EXIF_FIRST_USER_ROW - 1; row >= 0; row--) {
        tag_keys[row] = {exif_catalogue[row].tag, exif_catalogue[row].group};
        uint32_t b = tag_bucket(exif_catalogue[row].tag);
        tag_index.next[row] = tag_index.head[b];
        tag_index.head[b] = (uint16_t)(row + 1);
        b = pair_bucket(exif_catalogue[row].tag, exif_catalogue[row].group);
        pair_index.next[row] = pair_index.head[b];
        pair_index.head[b] = (uint16_t)(row + 1);
    }
    tag_index.built = true;
}

static void build_nick_index() {
    for (int32_t row = EXIF_FIRST_USER_ROW - 1; row >= 0; row--) {
        if (exif_catalogue[row].ifd_pointer) continue;
        uint32_t b = nickname_bucket(row_nickname(row));
        nick_index.next[row] = nick_index.head[b];
        nick_index.head[b] = (uint16_t)(row + 1);
    }
    nick_index.built = true;
}

static bool is_user_row(int32_t row) {
    return row >= EXIF_FIRST_USER_ROW && row < EXIF_FIRST_USER_ROW + EXIF_USER_ROW_COUNT;
}

int32_t catalogue_find_tag(FIELD_GROUP group, uint32_t tag, bool strict) {
    if (!tag_index.built) build_tag_index();
    for (uint16_t link = pair_index.head[pair_bucket(tag, group)]; link != 0; link = pair_index.next[link - 1]) {
        const int32_t row = link - 1;
        if (tag_keys[row].tag == tag && tag_keys[row].group == group) return row;
    }
    // No fixed row of the group: the last fixed row of the tag, if the user
    // rows have none.
    int32_t remembered = 0;
    for (uint16_t link = tag_index.head[tag_bucket(tag)]; link != 0; link = tag_index.next[link - 1]) {
        const int32_t row = link - 1;
        if (tag_keys[row].tag == tag) remembered = row;
    }
    for (int32_t row = EXIF_FIRST_USER_ROW; is_user_row(row); row++) {
        const FIELD_DEF &def = exif_catalogue[row];
        if (def.tag != tag) continue;
        if (def.group == group) return row;
        remembered = row;
    }
    if (strict || exif_catalogue[remembered].ifd_pointer) return 0;
    return remembered;
}

// Exact nicknames: the first indexed row from `start` on whose nickname
// compares equal, else the first such user row.
static int32_t find_exact_nickname(const char *nickname, int32_t start) {
    if (!nick_index.built) build_nick_index();
    for (uint16_t link = nick_index.head[nickname_bucket(nickname)]; link != 0; link = nick_index.next[link - 1]) {
        const int32_t row = link - 1;
        if (row >= start && nickname_order(row_nickname(row), nickname) == 0) return row;
    }
    for (int32_t row = start > EXIF_FIRST_USER_ROW ? start : EXIF_FIRST_USER_ROW; is_user_row(row); row++)
        if (nickname_order(row_nickname(row), nickname) == 0) return row;
    return -1;
}

int32_t catalogue_find_nickname_from(const char *nickname, int32_t start) {
    if (!nickname) nickname = "";
    if (start < 0) start = 0;
    if (start >= EXIF_END_ROW) return -1;
    size_t n = strlen(nickname);
    // The empty text is tested first, because n - 1 would wrap around for it. Only a final '*'
    // makes a pattern; one elsewhere is compared as an ordinary character.
    if (n == 0 || nickname[n - 1] != '*') return find_exact_nickname(nickname, start);
    // Patterns scan the rows; they come from command lines, not from files.
    int prefix = n - 1 > (size_t)INT32_MAX ? INT32_MAX : (int)(n - 1);
    // The prefix leaves out the '*', so "date*" compares 4 characters. It is not cut to the 50
    // characters of the exact comparison.
    for (int32_t row = start; row < EXIF_END_ROW; row++) {
        if (exif_catalogue[row].ifd_pointer) continue;
        if (str_nicmp(row_nickname(row), nickname, prefix) == 0) return row;
    }
    return -1;
}

int32_t catalogue_find_nickname(const char *nickname) {
    return catalogue_find_nickname_from(nickname, 0);
}

// User rows: tag, nickname and long name are filled at run time.
extern char exif_user_nicknames[EXIF_USER_ROW_COUNT][EXIF_USER_TEXT_MAX + 1];
extern char exif_user_long_names[EXIF_USER_ROW_COUNT][EXIF_USER_TEXT_MAX + 1];

// The destination must hold EXIF_USER_TEXT_MAX + 1 bytes. A null source gives an empty text, and a
// text of 200 characters keeps its first 127, with the NUL at index 127.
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
    // The tag can be written although the catalogue is const, because the column is mutable. The
    // indexes need no rebuilding, since user rows are scanned on each lookup.
    exif_catalogue[row].tag = tag;
    return 0;
}

// ---------------------------------------------------------------------------
// Value lists

static bool camera_applies(int32_t row_camera, int32_t camera) {
    // A lookup for camera 0 sees only the rows meant for every camera; it is ANY_CAMERA that opens
    // the whole list.
    return row_camera == ALL_CAMERAS || row_camera == camera || camera == ANY_CAMERA;
}

static bool item_text_matches(const char *text, const char *keyword, const char *abbrev,
                              const char *name) {
    return text_equal_nocase(text, keyword) || text_equal_nocase(text, abbrev) ||
           text_equal_nocase(text, name);
}

// The three texts of one row are tried before the next row, so an earlier row matching by name
// wins over a later one matching by keyword. The list must have its end row, as nothing else stops
// the loop.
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
        // Both sides are masked as unsigned numbers, so the sign drops out in the 16-bit case: a
        // row value of -2 and a stored 65534 both become 0xFFFE and match, while under the full
        // mask 0xFFFFFFFE and 0x0000FFFE differ.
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
            // The bytes may contain or end in a NUL, so the length has to be used with them rather
            // than a string length.
            if (length) *length = it->length;
            return true;
        }
    }
    return false;
}

bool bytes_list_find_bytes(const BYTES_ITEM *list, int32_t camera, const uint8_t *bytes,
                           int32_t length, const char **name) {
    // Null bytes are accepted with length 0, which can then match a row of length 0.
    if (!list || (!bytes && length > 0)) return false;
    for (const BYTES_ITEM *it = list; it->keyword; it++) {
        if (!camera_applies(it->camera, camera)) continue;
        // The lengths must agree before the bytes are compared, so memcmp stays within both
        // sequences. A single byte "N" does not find a row that stores "N\0" with length 2.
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

// The rules for signed rows work one way only: a stored unsigned short fits a signed short row,
// but a stored signed short does not fit an unsigned one.
bool data_type_matches(DATA_TYPE stored, const FIELD_DEF *row) {
    if (!row) return false;
    DATA_TYPE r = row->data_type, s = stored;
    if (r == DT_SHORT_OR_LONG && (s == DT_USHORT || s == DT_ULONG)) return true;
    if (s == r) return true;
    if ((r == DT_UBYTE && s == DT_STRING) || (r == DT_STRING && s == DT_UBYTE)) return true;
    if (r == DT_SSHORT && s == DT_USHORT) return true;
    if (r == DT_SLONG && s == DT_ULONG) return true;
    if (r == DT_SRATIONAL && s == DT_URATIONAL) return true;
    // This exception looks at the whole tag and not at the group, so it holds for a row with this
    // tag in any group.
    if (row->tag == TAG_IPTC_NAA && s == DT_UBYTE) return true;
    return false;
}

}  // namespace pixlore
