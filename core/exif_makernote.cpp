// Maker notes: the camera table and the IFD link table, the lookups over
// them, the signature check that refines the camera and the offset bases a
// maker-note walk starts from.
#include "core/exif_makernote.h"

#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_ifd.h"
#include "core/exif_record.h"
#include "core/pixlore.h"

namespace pixlore {

// clang-format off
static const uint8_t SIG_9[] = {0x46, 0x55, 0x4A, 0x49, 0x46, 0x49, 0x4C, 0x4D, 0x0C, 0x00, 0x00, 0x00};
static const uint8_t SIG_10[] = {0x41, 0x4F, 0x43, 0x00, 0x00, 0x00};
static const uint8_t SIG_12[] = {0x41, 0x4F, 0x43, 0x00, 0x49, 0x49};
static const uint8_t SIG_13[] = {0x41, 0x4F, 0x43, 0x00, 0x4D, 0x4D};
static const uint8_t SIG_14[] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x00, 0x01, 0x00};
static const uint8_t SIG_15[] = {0x4F, 0x4C, 0x59, 0x4D, 0x50, 0x00, 0x01, 0x00};
static const uint8_t SIG_18[] = {0x4F, 0x4C, 0x59, 0x4D, 0x50, 0x00, 0x02, 0x00};
static const uint8_t SIG_19[] = {0x4F, 0x4C, 0x59, 0x4D, 0x50, 0x00, 0x02, 0x01};
static const uint8_t SIG_20[] = {0x4F, 0x4C, 0x59, 0x4D, 0x50, 0x55, 0x53, 0x00, 0x49, 0x49, 0x03, 0x00};
static const uint8_t SIG_21[] = {0x4F, 0x4C, 0x59, 0x4D, 0x50, 0x55, 0x53, 0x00, 0x4D, 0x4D, 0x03, 0x00};
static const uint8_t SIG_27[] = {0x51, 0x56, 0x43, 0x00, 0x00, 0x00};
static const uint8_t SIG_39[] = {0x4E, 0x69, 0x6B, 0x6F, 0x6E, 0x00, 0x01, 0x00};
static const uint8_t SIG_40[] = {0x4E, 0x69, 0x6B, 0x6F, 0x6E, 0x00, 0x02, 0x00, 0x00, 0x00};
static const uint8_t SIG_41[] = {0x4E, 0x69, 0x6B, 0x6F, 0x6E, 0x00, 0x02, 0x10, 0x00, 0x00};
static const uint8_t SIG_42[] = {0x50, 0x61, 0x6E, 0x61, 0x73, 0x6F, 0x6E, 0x69, 0x63, 0x00, 0x00, 0x00};
static const uint8_t SIG_43[] = {0x52, 0x69, 0x63, 0x6F, 0x68, 0xAA, 0x00, 0x00};
static const uint8_t SIG_44[] = {0x53, 0x4F, 0x4E, 0x59, 0x20, 0x44, 0x53, 0x43, 0x20, 0x00, 0x00, 0x00};

// id  IFD  base  order  signature length, signature  Make  Model
const CAMERA_DEF camera_table[CAMERA_TABLE_ROWS + 1] = {
    {0, 0, 0, 0, 0, nullptr, "Generic", "NeVer MaTcH"},
    {1, 1, 1, 0, 0, nullptr, "Canon", ""},
    {2, 1, 1, 0, 0, nullptr, "Canon", "Canon 40D"},
    {3, 1, 1, 0, 0, nullptr, "Canon", "Canon 50D"},
    {4, 1, 1, 0, 0, nullptr, "Canon", "Canon 450D"},
    {5, 1, 1, 0, 0, nullptr, "Canon", "Canon 500D"},
    {6, 1, 1, 0, 0, nullptr, "Canon", "Canon 1000D"},
    {7, 1, 1, 0, 0, nullptr, "Canon", "Canon 5D Mk II"},
    {8, 1, 1, 0, 0, nullptr, "Canon", "Canon 1D Mk III"},
    {9, 1, 2, 2, 12, SIG_9, "FUJIFILM", ""},
    {10, 1, 1, 0, 6, SIG_10, "PENTAX Corporation ", ""},
    {11, 1, 1, 0, 6, SIG_10, "PENTAX Corporation", ""},
    {12, 1, 1, 2, 6, SIG_12, "PENTAX Corporation", ""},
    {13, 1, 1, 1, 6, SIG_13, "PENTAX Corporation", ""},
    {14, 1, 1, 0, 8, SIG_14, "SEIKO EPSON CORP.", ""},
    {15, 1, 1, 0, 8, SIG_15, "OLYMPUS OPTICAL CO.,LTD", "C920Z,D450Z"},
    {16, 1, 1, 0, 8, SIG_15, "OLYMPUS OPTICAL CO.,LTD", "E-20,E-20N,E-20P"},
    {17, 1, 1, 0, 8, SIG_15, "OLYMPUS OPTICAL CO.,LTD", "E-10        "},
    {18, 1, 1, 0, 8, SIG_18, "OLYMPUS CORPORATION    ", ""},
    {19, 1, 1, 0, 8, SIG_19, "OLYMPUS IMAGING CORP.", ""},
    {20, 1, 2, 2, 12, SIG_20, "OLYMPUS IMAGING CORP.  ", ""},
    {21, 1, 2, 1, 12, SIG_21, "OLYMPUS IMAGING CORP.  ", ""},
    {22, 1, 1, 0, 8, SIG_15, "OLYMPUS OPTICAL CO.,LTD", ""},
    {23, 1, 1, 0, 0, nullptr, "CASIO", "QV-2000UX"},
    {24, 1, 1, 0, 0, nullptr, "CASIO", "QV-8000SX"},
    {25, 1, 1, 0, 0, nullptr, "CASIO", "QV-3500EX"},
    {26, 1, 1, 0, 0, nullptr, "CASIO", ""},
    {27, 1, 1, 0, 6, SIG_27, "CASIO COMPUTER CO.,LTD ", ""},
    {28, 1, 1, 0, 0, nullptr, "Minolta Co., Ltd.", "DiMAGE 5"},
    {29, 1, 1, 0, 0, nullptr, "Minolta Co., Ltd.", "DiMAGE 7Hi"},
    {30, 0, 0, 0, 0, nullptr, "Minolta Co., Ltd.", "DiMAGE G500"},
    {31, 1, 1, 0, 0, nullptr, "KONICA MINOLTA ", ""},
    {32, 1, 1, 0, 0, nullptr, "Minolta Co., Ltd.", ""},
    {33, 1, 1, 0, 0, nullptr, "NIKON", "E5000"},
    {34, 1, 1, 0, 0, nullptr, "NIKON CORPORATION", "NIKON D1 "},
    {35, 1, 1, 0, 0, nullptr, "NIKON CORPORATION", "NIKON D1H"},
    {36, 1, 1, 0, 0, nullptr, "NIKON CORPORATION", "NIKON D1X"},
    {37, 1, 1, 0, 0, nullptr, "NIKON", ""},
    {38, 1, 1, 0, 0, nullptr, "NIKON CORPORATION", ""},
    {39, 1, 1, 0, 8, SIG_39, "NIKON", ""},
    {40, 1, 3, 0, 10, SIG_40, "NIKON CORPORATION", ""},
    {41, 1, 3, 0, 10, SIG_41, "NIKON CORPORATION", ""},
    {42, 1, 1, 0, 12, SIG_42, "Panasonic", ""},
    {43, 1, 1, 0, 8, SIG_43, "RICOH      ", ""},
    {44, 1, 1, 0, 12, SIG_44, "SONY           ", ""},
    {45, 1, 1, 0, 0, nullptr, "SONY ", ""},
    {46, 1, 1, 0, 12, SIG_44, "SONY", ""},
    {47, 0, 0, 0, 0, nullptr, "Not YeT Determined", "Not YeT Determined"},
    {-1, 0, 0, 0, 0, nullptr, "End of Table Mark", ""},
};
// clang-format on

// clang-format off
// parent tag   index  camera  child group
const IFD_LINK ifd_link_table[IFD_LINK_ROWS + 1] = {
    {0xFFFFFFFF, 0, 0, 0},
    {0xFFFFFFFF, 1, 0, 3},
    {0xEEEEEEEE, 0, 0, 19},
    {0xEEEEEEEE, 1, 0, 20},
    {0xFFFFFFFF, 2, 0, 21},
    {0xFFFFFFFF, 3, 0, 22},
    {0xDDDDDDDD, 0, 0, 1},
    {0xDDDDDDDD, 1, 0, 4},
    {0x00008769, 0, 0, 2},
    {0x0000A005, 0, 0, 5},
    {0x00008825, 0, 0, 16},
    {0x00000011, 0, 0, 34},
    {0x0000014A, 0, 0, 23},
    {0x0000014A, 1, 0, 24},
    {0x0000014A, 2, 0, 25},
    {0x0000014A, 3, 0, 26},
    {0x0000014A, 4, 0, 27},
    {0x0000014A, 5, 0, 32},
    {0x0000014A, 6, 0, 33},
    {0x0000014A, 7, 0, 37},
    {0x0000014A, 8, 0, 38},
    {0x0000927C, 0, 23, 10},
    {0x0000927C, 0, 24, 10},
    {0x0000927C, 0, 25, 10},
    {0x0000927C, 0, 26, 10},
    {0x0000927C, 0, 27, 10},
    {0x0000927C, 0, 22, 14},
    {0x0000927C, 0, 9, 15},
    {0x0000927C, 0, 32, 17},
    {0x0000927C, 0, 31, 17},
    {0x0000927C, 0, 29, 17},
    {0x0000927C, 0, 28, 17},
    {0x0000927C, 0, 1, 11},
    {0x0000927C, 0, 14, 28},
    {0x0000927C, 0, 10, 29},
    {0x0000927C, 0, 11, 29},
    {0x0000927C, 0, 12, 29},
    {0x0000927C, 0, 13, 29},
    {0x0000927C, 0, 15, 6},
    {0x0000927C, 0, 17, 6},
    {0x0000927C, 0, 16, 7},
    {0x0000927C, 0, 18, 7},
    {0x0000927C, 0, 19, 7},
    {0x0000927C, 0, 20, 62},
    {0x0000927C, 0, 21, 62},
    {0x0000927C, 0, 37, 9},
    {0x0000927C, 0, 38, 9},
    {0x0000927C, 0, 39, 8},
    {0x0000927C, 0, 40, 18},
    {0x0000927C, 0, 41, 18},
    {0x0000927C, 0, 33, 18},
    {0x0000927C, 0, 34, 18},
    {0x0000927C, 0, 35, 18},
    {0x0000927C, 0, 36, 18},
    {0x0000927C, 0, 42, 31},
    {0x0000927C, 0, 43, 35},
    {0x0000927C, 0, 44, 40},
    {0x0000927C, 0, 45, 40},
    {0x0000927C, 0, 46, 40},
    {0x0000B028, 0, 44, 17},
    {0x00000001, 0, 20, 17},
    {0x00000001, 0, 21, 17},
    {0x00002010, 0, 20, 44},
    {0x00002020, 0, 20, 45},
    {0x00002030, 0, 20, 46},
    {0x00002031, 0, 20, 47},
    {0x00002040, 0, 20, 48},
    {0x00002050, 0, 20, 49},
    {0x00002100, 0, 20, 50},
    {0x00002200, 0, 20, 51},
    {0x00002300, 0, 20, 52},
    {0x00002400, 0, 20, 53},
    {0x00002500, 0, 20, 54},
    {0x00002600, 0, 20, 55},
    {0x00002700, 0, 20, 56},
    {0x00002800, 0, 20, 57},
    {0x00002900, 0, 20, 58},
    {0x00003000, 0, 20, 59},
    {0x00004000, 0, 20, 60},
    {0x00005000, 0, 20, 61},
    {0x00002010, 0, 21, 44},
    {0x00002020, 0, 21, 45},
    {0x00002030, 0, 21, 46},
    {0x00002031, 0, 21, 47},
    {0x00002040, 0, 21, 48},
    {0x00002050, 0, 21, 49},
    {0x00002100, 0, 21, 50},
    {0x00002200, 0, 21, 51},
    {0x00002300, 0, 21, 52},
    {0x00002400, 0, 21, 53},
    {0x00002500, 0, 21, 54},
    {0x00002600, 0, 21, 55},
    {0x00002700, 0, 21, 56},
    {0x00002800, 0, 21, 57},
    {0x00002900, 0, 21, 58},
    {0x00003000, 0, 21, 59},
    {0x00004000, 0, 21, 60},
    {0x00005000, 0, 21, 61},
    {0x00002001, 0, 43, 36},
    {0x00000099, 0, 1, 41},
    {0x00000090, 0, 1, 42},
    {0x00000011, 0, 41, 43},
    {0x00000000, 99, 0, 63},
};
// clang-format on

// Length of a text without its trailing blanks.
static size_t trimmed_length(const char* text) {
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ') n--;
    return n;
}

// True when the row's Make equals make with trailing blanks left out of
// both; n is make's length without them.
static bool trimmed_make_matches(const CAMERA_DEF* row, const char* make, size_t n) {
    return trimmed_length(row->make) == n && strncmp(row->make, make, n) == 0;
}

static bool model_matches(const CAMERA_DEF* row, const char* model) {
    return row->model[0] == '\0' || strcmp(row->model, model) == 0;
}

int32_t camera_id_from_make(const char* make, const char* model) {
    if (model == nullptr) model = "";
    if (make == nullptr) {
        for (const CAMERA_DEF* row = camera_table; row->camera_id != -1; row++)
            if (strcmp(row->model, model) == 0) return row->camera_id;
        return CAMERA_GENERIC;
    }
    for (const CAMERA_DEF* row = camera_table; row->camera_id != -1; row++)
        if (strcmp(row->make, make) == 0 && model_matches(row, model)) return row->camera_id;
    // Cameras and editors pad the Make differently: without an exact match,
    // the Make matches a row's with trailing blanks left out on both sides
    // (the text ends at its first NUL, so trailing NULs are gone already).
    // The exact pass comes first, so rows of the same Make that differ only
    // in their blanks keep telling their cameras apart.
    const size_t n = trimmed_length(make);
    for (const CAMERA_DEF* row = camera_table; row->camera_id != -1; row++)
        if (trimmed_make_matches(row, make, n) && model_matches(row, model))
            return row->camera_id;
    return CAMERA_GENERIC;
}

int32_t ifd_link_group(uint32_t parent, uint32_t sequence, int32_t camera) {
    // The walk asks once per entry, nearly always what it asked last; the
    // table is constant, so the last answer stays right.
    static uint32_t last_parent = 0, last_sequence = 0;
    static int32_t last_camera = -1, last_group = GROUP_GENERIC_IFD;
    if (camera == last_camera && parent == last_parent && sequence == last_sequence) return last_group;
    int32_t index = (int32_t)(sequence & 0xFFFF);
    int32_t group = GROUP_GENERIC_IFD;
    for (const IFD_LINK* row = ifd_link_table; row->group != GROUP_GENERIC_IFD; row++) {
        if (row->parent != parent || row->index != index) continue;
        if (row->camera == camera) {
            group = row->group;
            break;
        }
        if (row->camera == 0) group = row->group;
    }
    last_parent = parent;
    last_sequence = sequence;
    last_camera = camera;
    last_group = group;
    return group;
}

uint16_t ifd_link_parent_tag(int32_t group) {
    for (const IFD_LINK* row = ifd_link_table; row->group != GROUP_GENERIC_IFD; row++)
        if (row->group == group) return (uint16_t)(row->parent & 0xFFFF);
    return 0xFFFF;
}

const CAMERA_DEF* camera_def(int32_t camera_id) {
    if (camera_id < 0 || camera_id >= CAMERA_TABLE_ROWS) return &camera_table[CAMERA_GENERIC];
    return &camera_table[camera_id];
}

// 1 when the maker note at the cursor starts with the row's signature.
static bool has_signature(const BUF_CURSOR* c, const CAMERA_DEF* row) {
    return row->signature_length > 0 && buf_peek_equals(c, row->signature, row->signature_length) == 1;
}

// First of the rows first..last whose signature the maker note carries; -1 when none.
static int32_t signature_row(const BUF_CURSOR* c, int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; id++)
        if (has_signature(c, &camera_table[id])) return id;
    return -1;
}

// Another row of the same Make (trailing blanks aside) and Model whose
// signature the maker note carries: the same camera's note in its other
// layout or byte order. -1 when none.
static int32_t same_make_row(const BUF_CURSOR* c, const CAMERA_DEF* row) {
    const size_t n = trimmed_length(row->make);
    for (const CAMERA_DEF* other = camera_table; other->camera_id != -1; other++)
        if (other != row && trimmed_make_matches(other, row->make, n) && strcmp(other->model, row->model) == 0 &&
            has_signature(c, other))
            return other->camera_id;
    return -1;
}

// The entry count of the IFD at the cursor read in the given order; true
// when it is a count an IFD of `room` bytes of maker note can hold (at least
// one entry, no more than the IFD limit, every entry inside the note).
static bool ifd_count_fits(const BUF_CURSOR* c, uint8_t big_endian, int64_t room, uint16_t* count) {
    BUF_CURSOR r;
    buf_copy(c, &r);
    r.big_endian = big_endian;
    *count = 0;
    if (buf_remaining(&r) < 2) return false;
    *count = buf_get2(&r);
    return *count >= 1 && *count <= IFD_MAX_ENTRIES && 2 + 12 * (int64_t)*count <= room;
}

// The byte order a maker note's IFD at the cursor is read in: the cursor's,
// unless its entry count does not fit the note and the other order's does
// (a note written in its own order inside a file of the other order).
static uint8_t sane_byte_order(const BUF_CURSOR* c, int64_t room) {
    uint16_t count = 0;
    if (ifd_count_fits(c, c->big_endian, room, &count)) return c->big_endian;
    uint8_t other = c->big_endian ? 0 : 1;
    return ifd_count_fits(c, other, room, &count) ? other : c->big_endian;
}

int makernote_check(BUF_CURSOR* c, uint32_t tiff_offset, uint32_t length, uint8_t* alt, uint32_t alt_length,
                    int32_t* camera_id) {
    int r = buf_seek_tiff(c, tiff_offset, alt, alt_length);
    if (r != 0) return r;
    int32_t id = *camera_id;
    const CAMERA_DEF* row = camera_def(id);
    if (id == CAMERA_CANON) {
        // A Canon maker note of five entries or fewer is not a real IFD. The
        // count is read in the order the walk will read the note in.
        BUF_CURSOR order;
        buf_copy(c, &order);
        order.big_endian = sane_byte_order(c, length);
        uint16_t entries = buf_get2(&order);
        if (entries <= 5) *camera_id = CAMERA_GENERIC;
        return buf_seek_tiff(c, tiff_offset, alt, alt_length);
    }
    if (id == CAMERA_PENTAX_BLANK) {
        int32_t found = signature_row(c, 10, 13);
        if (found >= 0) {
            *camera_id = found;
        } else {
            *camera_id = CAMERA_GENERIC;
            exif_warning("Warning: Unrecognised Pentax Maker Note format. Maker note will not be interpretted\n");
        }
        return 0;
    }
    if (id >= CAMERA_NIKON_FIRST && id <= CAMERA_NIKON_LAST) {
        int32_t found = signature_row(c, 39, 41);
        if (found >= 0) {
            *camera_id = found;
        } else if (buf_peek_equals(c, "Nikon", 5) == 1) {
            *camera_id = CAMERA_GENERIC;
            exif_warning("Warning: Unrecognised Nikon Maker Note format. Maker note will not be interpretted\n");
        }
        return 0;
    }
    if (row->signature_length > 0 && !has_signature(c, row)) {
        int32_t other = same_make_row(c, row);
        if (other >= 0) {
            *camera_id = other;
            return 0;
        }
        uint8_t first[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        int64_t n = buf_remaining(c);
        if (n > 8) n = 8;
        const uint8_t* p = n > 0 ? buf_peek(c, n) : nullptr;
        if (p != nullptr) memcpy(first, p, (size_t)n);
        exif_warning("Warning: %s Maker Note prefix is incorrect (0x%02x%02x%02x%02x%02x%02x%02x%02x)\n", row->make,
                     first[0], first[1], first[2], first[3], first[4], first[5], first[6], first[7]);
    }
    return 0;
}

// Where an out-of-line value of a maker note's IFD lies: TIFF offset and size.
struct NOTE_VALUE {
    uint32_t offset;
    uint64_t size;
};

// Most entries a shift is judged by; an IFD with more is judged by its first ones.
static const int SHIFT_ENTRIES_MAX = 128;

// true when every value, moved by shift, lies inside the note [t, t + length)
// and clear of the IFD's entries [ifd, entries_end): a value over the
// entries that point at it is no value.
static bool values_fit(const NOTE_VALUE* v, int n, int64_t shift, uint32_t t, uint32_t length, int64_t ifd,
                       int64_t entries_end) {
    for (int i = 0; i < n; i++) {
        int64_t at = (int64_t)v[i].offset + shift;
        if (at < (int64_t)t || v[i].size > length || at - (int64_t)t > (int64_t)(length - v[i].size)) return false;
        if (at < entries_end && at + (int64_t)v[i].size > ifd) return false;
    }
    return true;
}

// The TIFF offset a Canon maker note's trailer gives as the note's own: its
// last 8 bytes are "II*\0" or "MM\0*" and that offset in the same order.
static bool canon_trailer_offset(const BUF_CURSOR* c, uint32_t t, uint32_t length, uint8_t* alt,
                                 uint32_t alt_length, uint32_t* stored) {
    if (length < 8 || t > UINT32_MAX - (length - 8)) return false;
    BUF_CURSOR r;
    buf_copy(c, &r);
    if (buf_seek_tiff(&r, t + length - 8, alt, alt_length) != 0) return false;
    if (buf_peek_equals(&r, "II*\0", 4) == 1)
        r.big_endian = 0;
    else if (buf_peek_equals(&r, "MM\0*", 4) == 1)
        r.big_endian = 1;
    else
        return false;
    buf_skip(&r, 4);
    *stored = buf_get4(&r);
    return r.errors == 0;
}

// Detects a maker note that an earlier editor moved without fixing its
// offsets: its IFD is at TIFF offset ifd, its out-of-line values should
// follow the IFD, yet they lie one constant away, after it or before it.
// Only a clear case counts: the values do not start where the IFD ends and
// some lie outside the note or over the IFD's own entries, while moved by
// the shift they all lie inside it, clear of the entries. The shift comes from a
// Canon note's trailer, or else from where the first value lies against the
// end of the IFD (with or without its next-IFD offset). 0 when the note
// reads as it stands, or when nothing is clear.
static int32_t find_shift(const BUF_CURSOR* c, uint32_t t, uint32_t length, uint32_t ifd, int32_t camera_id,
                          uint8_t* alt, uint32_t alt_length) {
    BUF_CURSOR r;
    buf_copy(c, &r);
    if (buf_seek_tiff(&r, ifd, alt, alt_length) != 0) return 0;
    uint16_t count = 0;
    if (!ifd_count_fits(&r, r.big_endian, (int64_t)t + length - ifd, &count)) return 0;
    buf_skip(&r, 2);
    NOTE_VALUE values[SHIFT_ENTRIES_MAX];
    int n = 0;
    uint32_t first = UINT32_MAX;
    for (int i = 0; i < count && n < SHIFT_ENTRIES_MAX; i++) {
        buf_skip(&r, 2);
        uint16_t type = buf_get2(&r);
        uint32_t items = buf_get4(&r);
        uint32_t field = buf_get4(&r);
        if (r.errors != 0) return 0;
        uint64_t size = (uint64_t)data_type_size(type) * items;
        if (type < 1 || type > 12 || size <= 4) continue;
        values[n].offset = field;
        values[n].size = size;
        n++;
        if (field < first) first = field;
    }
    const int64_t end = (int64_t)ifd + 2 + 12 * (int64_t)count + 4;  // with the next-IFD offset
    const int64_t entries_end = end - 4;  // some notes leave the next-IFD offset out
    if (n == 0 || first == end || first == entries_end || values_fit(values, n, 0, t, length, ifd, entries_end))
        return 0;
    int64_t candidates[3];
    int k = 0;
    uint32_t stored = 0;
    if (camera_id >= CAMERA_CANON && camera_id <= CAMERA_CANON_LAST &&
        canon_trailer_offset(c, t, length, alt, alt_length, &stored))
        candidates[k++] = (int64_t)t - stored;
    candidates[k++] = end - first;
    candidates[k++] = end - 4 - first;
    for (int i = 0; i < k; i++) {
        int64_t shift = candidates[i];
        if (shift != 0 && shift >= INT32_MIN && shift <= INT32_MAX &&
            values_fit(values, n, shift, t, length, ifd, entries_end))
            return (int32_t)shift;
    }
    return 0;
}

int makernote_walk_start(BUF_CURSOR* c, uint32_t t, uint32_t length, int32_t camera_id, FILE_RECORD* record,
                         uint8_t* alt, uint32_t alt_length, uint32_t* ifd_offset, int32_t* shift) {
    const CAMERA_DEF* row = camera_def(camera_id);
    uint32_t s = row->signature_length;
    *shift = 0;
    switch (row->offset_base) {
    case MN_BASE_TIFF:
        // An IFD past the 32-bit range cannot be reached.
        if (t > UINT32_MAX - s) return EXIF_ERR_END_OF_BUFFER;
        *ifd_offset = t + s;
        break;
    case MN_BASE_START:
        c->tiff_base += t;
        *ifd_offset = s;
        break;
    case MN_BASE_HEADER: {
        c->tiff_base += (int64_t)t + s;
        int r = buf_seek_tiff(c, 0, alt, alt_length);
        if (r != 0) return r;
        c->big_endian = buf_peek_equals(c, "MM", 2) == 1 ? 1 : 0;
        record->mn_big_endian = c->big_endian;
        *ifd_offset = 8;
        return 0;
    }
    default:
        *ifd_offset = t;
        return 0;
    }
    switch (row->byte_order) {
    case MN_ORDER_FILE:
        break;
    case MN_ORDER_BIG:
        c->big_endian = 1;
        break;
    case MN_ORDER_LITTLE:
        c->big_endian = 0;
        break;
    default:
        exif_error("Internal Error: Unknown Maker Note byte ordering %d\n", row->byte_order);
        break;
    }
    // Even a note whose signature declares its order ("AOC\0MM") may be
    // written in the other one: the entry count tells.
    BUF_CURSOR at_ifd;
    buf_copy(c, &at_ifd);
    if (buf_seek_tiff(&at_ifd, *ifd_offset, alt, alt_length) == 0)
        c->big_endian = sane_byte_order(&at_ifd, (int64_t)length - s);
    record->mn_big_endian = c->big_endian;
    if (row->offset_base == MN_BASE_TIFF) {
        *shift = find_shift(c, t, length, *ifd_offset, camera_id, alt, alt_length);
        // The walk's offsets reach the data with the shift added; the IFD
        // itself stands where the note is.
        int64_t at = (int64_t)*ifd_offset - *shift;
        if (at < 0 || at > (int64_t)UINT32_MAX) {
            *shift = 0;
        } else {
            c->tiff_base += *shift;
            *ifd_offset = (uint32_t)at;
        }
    }
    return 0;
}

}  // namespace pixlore
