// Canon CRW reader: the CIFF heap tree walked to the records that hold the
// catalogue's Canon raw rows, and the preview's position.
#include "core/exif_crw.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/exif_buf.h"
#include "core/exif_canon.h"
#include "core/exif_catalogue.h"
#include "core/exif_date.h"
#include "core/exif_fileio.h"
#include "core/exif_format.h"
#include "core/exif_list.h"
#include "core/exif_record.h"

namespace pixlore {

namespace {

const char ZERO_DATE[] = "0000:00:00 00:00:00";
const char NO_PROPERTIES[] = "Error: Canon Raw file holds no image properties heap\n";
const char DAMAGED_HEAP[] = "Warning: Damaged Canon Raw heap in %s; records in the damaged part are skipped\n";

// Offsets inside the block whose values have a form of their own.
const uint32_t CRW_DATE = 0x0000;
const uint32_t CRW_FOCUS_LOWER = 0x02AA;
const uint32_t CRW_FOCUS_UPPER = 0x02AC;
const uint32_t CRW_SHUTTER = 0x02B0;
const uint32_t CRW_SHUTTER_DELAY = 0x02BE;
const uint32_t CRW_APERTURE = 0x02AE;
const uint32_t CRW_ZOOM_LOWER = 0x02E8;
const uint32_t CRW_ZOOM_UPPER = 0x02EA;
const uint32_t CRW_FOCAL_LENGTH = 0x152E;
const uint32_t CRW_CUSTOM_FIRST = 0x0F1C;  // custom function 2
const uint32_t CRW_CUSTOM_RUN = 0x0F1E;    // custom functions 3.. at even offsets
const uint32_t CRW_CUSTOM_LAST = 0x0F36;
const uint16_t CRW_INFINITY = 0xFFFF;

// Records that hold the Canon raw rows' values.
const uint16_t REC_FILE_DESCRIPTION = 0x0805;  // text; also the properties heap's comment
const uint16_t REC_OWNER = 0x0810;             // text
const uint16_t REC_MAKE_MODEL = 0x080A;        // make, NUL, model
const uint16_t REC_FIRMWARE = 0x080B;          // text
const uint16_t REC_ORIGINAL_NAME = 0x0816;     // text
const uint16_t REC_THUMBNAIL_NAME = 0x0817;    // text
const uint16_t REC_SERIAL = 0x180B;            // 32-bit
const uint16_t REC_TIME_STAMP = 0x180E;        // 32-bit: seconds, time zone, flags
const uint16_t REC_IMAGE_INFO = 0x1810;        // 32-bit: width, height, ratio, rotation, ...
const uint16_t REC_SHOT_INFO = 0x102A;         // 16-bit elements
const uint16_t REC_CAMERA_SETTINGS = 0x102D;   // 16-bit elements
const uint16_t REC_CUSTOM_FUNCTIONS = 0x1033;  // 16-bit elements, one per function
const uint16_t REC_FOCAL_LENGTH = 0x5029;      // 16-bit: type, focal length, ...
const uint16_t REC_IMAGE_DESCRIPTION = 0x2804; // heap holding the file description
const uint16_t ANY_HEAP = 0;
// Camera-settings element that gives the focal lengths' units per mm.
const uint16_t FOCAL_UNITS_ELEMENT = 25;

// Where the value of a row lies inside its record.
const uint8_t AT_BYTE = 0;     // at the given byte
const uint8_t AFTER_NUL = 1;   // just after the record's first NUL
const uint8_t LOW_HALF = 2;    // the low 16 bits of the 32-bit value at the given byte

// Byte of 16-bit element n of a record.
constexpr uint16_t el16(uint16_t n) { return (uint16_t)(2 * n); }
// Byte of 32-bit value n of a record.
constexpr uint16_t el32(uint16_t n) { return (uint16_t)(4 * n); }

// The catalogue's offsets are positions in one camera's properties heap; a
// row's value is read from the record, wherever the file put it, that the
// row's name and type describe.
struct CRW_ROW_SOURCE {
    uint16_t offset;  // the row's offset: low half of its catalogue tag
    uint16_t record;  // tag of the record (compared by CRW_TAG_ID)
    uint16_t heap;    // tag of the heap the record must sit in, or ANY_HEAP
    uint16_t at;      // byte of the value inside the record
    uint8_t place;    // AT_BYTE, AFTER_NUL or LOW_HALF
};

// clang-format off
const CRW_ROW_SOURCE crw_row_sources[] = {
    // offset  record                 heap                    at          place       nickname
    // image properties
    {0x0000, REC_TIME_STAMP,        ANY_HEAP,               el32(0),  AT_BYTE},   // crw-date
    {0x000C, REC_IMAGE_INFO,        ANY_HEAP,               el32(3),  LOW_HALF},  // crw-rotation
    {0x0028, REC_ORIGINAL_NAME,     ANY_HEAP,               0,        AT_BYTE},   // crw-orig-file-name
    {0x0048, REC_THUMBNAIL_NAME,    ANY_HEAP,               0,        AT_BYTE},   // crw-thumb-file-name
    {0x0178, REC_FILE_DESCRIPTION,  REC_IMAGE_DESCRIPTION,  0,        AT_BYTE},   // crw-file-format
    {0x01D2, REC_OWNER,             ANY_HEAP,               0,        AT_BYTE},   // crw-owner
    {0x01F2, REC_MAKE_MODEL,        ANY_HEAP,               0,        AT_BYTE},   // crw-vendor
    {0x01F8, REC_MAKE_MODEL,        ANY_HEAP,               0,        AFTER_NUL}, // crw-model
    {0x0212, REC_FIRMWARE,          ANY_HEAP,               0,        AT_BYTE},   // crw-firm-ver
    {0x0236, REC_SERIAL,            ANY_HEAP,               el32(0),  AT_BYTE},   // crw-serial-num
    // shot information
    {0x0288, REC_SHOT_INFO,         ANY_HEAP,               el16(2),  AT_BYTE},   // crw-iso
    {0x0290, REC_SHOT_INFO,         ANY_HEAP,               el16(6),  AT_BYTE},   // crw-exp-comp
    {0x0292, REC_SHOT_INFO,         ANY_HEAP,               el16(7),  AT_BYTE},   // crw-white-point
    {0x0296, REC_SHOT_INFO,         ANY_HEAP,               el16(9),  AT_BYTE},   // crw-photo-in-seq
    {0x02A2, REC_SHOT_INFO,         ANY_HEAP,               el16(15), AT_BYTE},   // crw-flash-comp
    {0x02A4, REC_SHOT_INFO,         ANY_HEAP,               el16(16), AT_BYTE},   // crw-aeb-seq
    {0x02A6, REC_SHOT_INFO,         ANY_HEAP,               el16(17), AT_BYTE},   // crw-aeb-value
    {0x02AA, REC_SHOT_INFO,         ANY_HEAP,               el16(20), AT_BYTE},   // crw-focus-lower
    {0x02AC, REC_SHOT_INFO,         ANY_HEAP,               el16(19), AT_BYTE},   // crw-focus-upper
    {0x02AE, REC_SHOT_INFO,         ANY_HEAP,               el16(21), AT_BYTE},   // crw-aperture
    {0x02B0, REC_SHOT_INFO,         ANY_HEAP,               el16(22), AT_BYTE},   // crw-shutter
    {0x02B4, REC_SHOT_INFO,         ANY_HEAP,               el16(24), AT_BYTE},   // crw-bulb-duration
    // camera settings
    {0x02BE, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(2),  AT_BYTE},   // crw-shutter-delay
    {0x02C2, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(4),  AT_BYTE},   // crw-flash-mode
    {0x02C4, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(5),  AT_BYTE},   // crw-drive-mode
    {0x02C8, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(7),  AT_BYTE},   // crw-autofocus-mode
    {0x02D4, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(13), AT_BYTE},   // crw-param-contrast
    {0x02D6, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(14), AT_BYTE},   // crw-param-saturation
    {0x02D8, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(15), AT_BYTE},   // crw-param-sharpness
    {0x02DC, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(17), AT_BYTE},   // crw-meter-mode
    {0x02E2, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(20), AT_BYTE},   // crw-creative-mode
    {0x02E8, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(24), AT_BYTE},   // crw-zoom-lower
    {0x02EA, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(23), AT_BYTE},   // crw-zoom-upper
    {0x030E, REC_CAMERA_SETTINGS,   ANY_HEAP,               el16(42), AT_BYTE},   // crw-param-tone
    // custom functions: function n is element n
    {0x0F1C, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(2),  AT_BYTE},   // crw-custom-2
    {0x0F1E, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(3),  AT_BYTE},   // crw-custom-3
    {0x0F20, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(4),  AT_BYTE},   // crw-custom-4
    {0x0F22, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(5),  AT_BYTE},   // crw-custom-5
    {0x0F24, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(6),  AT_BYTE},   // crw-custom-6
    {0x0F26, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(7),  AT_BYTE},   // crw-custom-7
    {0x0F28, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(8),  AT_BYTE},   // crw-custom-8
    {0x0F2A, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(9),  AT_BYTE},   // crw-custom-9
    {0x0F2C, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(10), AT_BYTE},   // crw-custom-10
    {0x0F2E, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(11), AT_BYTE},   // crw-custom-11
    {0x0F30, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(12), AT_BYTE},   // crw-custom-12
    {0x0F32, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(13), AT_BYTE},   // crw-custom-13
    {0x0F34, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(14), AT_BYTE},   // crw-custom-14
    {0x0F36, REC_CUSTOM_FUNCTIONS,  ANY_HEAP,               el16(15), AT_BYTE},   // crw-custom-15
    // lens
    {0x152E, REC_FOCAL_LENGTH,      ANY_HEAP,               el16(1),  AT_BYTE},   // crw-focal-len-used
    // crw-orient (0x15F4) names no record the heap keeps: it is never read.
};
// clang-format on
const size_t CRW_ROW_SOURCE_COUNT = sizeof crw_row_sources / sizeof crw_row_sources[0];
static_assert(sizeof crw_row_sources / sizeof crw_row_sources[0] == 49, "one source per row but crw-orient");

// One directory entry, with where its data lies in the cursor's window.
struct CRW_ENTRY {
    uint16_t tag;
    uint32_t size;      // data bytes
    uint32_t offset;    // inside the heap
    int64_t data_pos;   // window position of the data
};

// A record the walk found: its window position and size (size 0: absent).
struct CRW_FOUND {
    int64_t pos;
    uint32_t size;
};

struct CRW_WALK {
    BUF_CURSOR *heap;                          // over the properties heap
    uint32_t entries;                          // entries looked at
    int damaged;                               // an entry or sub-heap was skipped
    CRW_FOUND found[CRW_ROW_SOURCE_COUNT];     // per row source, the first match
};

// Seeks to a position counted from the start (from_end 0) or back from the
// end of the file and reads a 32-bit value there.
EXIF_ERROR read_tail_value(MFILE *file, int64_t distance, bool from_end, uint8_t big_endian,
                           const char *seek_message, uint32_t *value) {
    int failed = from_end ? mfseek(file, -distance, SEEK_END) : mfseek(file, distance, SEEK_SET);
    if (failed != 0) {
        exif_error(seek_message, strerror(errno ? errno : EINVAL));
        return EXIF_ERR_SEEK;
    }
    return mf_read_u32(file, value, big_endian);
}

int64_t file_length(MFILE *file) {
    if (mfseek(file, 0, SEEK_END) != 0) return -1;
    return mftell(file);
}

int32_t first_canon_raw_row() {
    static int32_t first = -1;
    if (first < 0) {
        for (int32_t r = 0; r < EXIF_END_ROW; r++) {
            if (exif_catalogue[r].group == GROUP_CANON_RAW) {
                first = r;
                break;
            }
        }
    }
    return first;
}

bool is_heap(uint16_t tag) {
    uint16_t kind = tag & CRW_TAG_KIND;
    return (tag & CRW_TAG_LOCATION) == CRW_IN_HEAP && (kind == CRW_KIND_HEAP || kind == CRW_KIND_HEAP2);
}

// Reads the entry at window position pos of a heap that starts at window
// position heap_start and holds heap_size bytes. Returns false when the
// entry's data does not lie inside the heap or its location bits are unknown.
bool read_entry(BUF_CURSOR *c, int64_t heap_start, uint32_t heap_size, int64_t pos, CRW_ENTRY *e) {
    buf_set_pos(c, pos);
    e->tag = exif_get2(c);
    e->size = exif_get4(c);
    e->offset = exif_get4(c);
    if (c->errors != 0) return false;
    switch (e->tag & CRW_TAG_LOCATION) {
    case CRW_IN_ENTRY:
        e->size = CRW_ENTRY_SIZE - 2;
        e->offset = 0;
        e->data_pos = pos + 2;
        return true;
    case CRW_IN_HEAP:
        if (e->size > heap_size || e->offset > heap_size - e->size) return false;
        e->data_pos = heap_start + e->offset;
        return true;
    default:
        return false;
    }
}

// The directory of the heap [start, start + size) of the window: its window
// position and entry count. Returns false when the directory offset or the
// entries do not lie inside the heap before its last 4 bytes.
bool open_directory(BUF_CURSOR *c, int64_t start, uint32_t size, int64_t *dir, uint16_t *count) {
    if (size < 4 + 2) return false;
    buf_set_pos(c, start + size - 4);
    uint32_t d = exif_get4(c);
    const uint32_t room = size - 4;  // bytes before the directory offset
    if (c->errors != 0 || d > room - 2) return false;
    buf_set_pos(c, start + d);
    uint16_t n = exif_get2(c);
    if (c->errors != 0 || n > (room - d - 2) / CRW_ENTRY_SIZE) return false;
    *dir = start + d;
    *count = n;
    return true;
}

// Remembers the entry for every row source it is the first match of.
void note_record(CRW_WALK *w, const CRW_ENTRY *e, uint16_t heap_tag) {
    for (size_t i = 0; i < CRW_ROW_SOURCE_COUNT; i++) {
        const CRW_ROW_SOURCE *s = &crw_row_sources[i];
        if (w->found[i].size != 0 || (e->tag & CRW_TAG_ID) != (s->record & CRW_TAG_ID)) continue;
        if (s->heap != ANY_HEAP && (heap_tag & CRW_TAG_ID) != (s->heap & CRW_TAG_ID)) continue;
        w->found[i].pos = e->data_pos;
        w->found[i].size = e->size;
    }
}

// Walks the heap [start, start + size) of the properties heap, whose own
// tag is heap_tag, and the heaps inside it. A sub-heap must be smaller than
// the heap holding it, so no chain of heaps can loop; depth and the entry
// budget bound what overlapping heaps could make the walk look at.
void walk_heap(CRW_WALK *w, int64_t start, uint32_t size, uint16_t heap_tag, int depth) {
    BUF_CURSOR *c = w->heap;
    int64_t dir = 0;
    uint16_t count = 0;
    if (!open_directory(c, start, size, &dir, &count)) {
        w->damaged = 1;
        return;
    }
    for (uint16_t i = 0; i < count; i++) {
        if (w->entries >= CRW_MAX_ENTRIES) {
            w->damaged = 1;
            return;
        }
        w->entries++;
        CRW_ENTRY e;
        if (!read_entry(c, start, size, dir + 2 + (int64_t)i * CRW_ENTRY_SIZE, &e)) {
            c->errors = 0;
            w->damaged = 1;
            continue;
        }
        note_record(w, &e, heap_tag);
        if (!is_heap(e.tag)) continue;
        if (depth >= CRW_MAX_DEPTH || e.size >= size) {
            w->damaged = 1;
            continue;
        }
        walk_heap(w, e.data_pos, e.size, e.tag, depth + 1);
    }
}

// A cursor over the record f of the properties heap alone, so a short record
// can never lend the bytes of the next one.
void record_cursor(const BUF_CURSOR *heap, const CRW_FOUND *f, BUF_CURSOR *v) {
    buf_init(v, heap->file, heap->start + f->pos, f->size, heap->file_offset + f->pos);
    v->big_endian = heap->big_endian;
}

// The focal lengths' units per mm, from the camera settings; 1 when the
// record is absent or too short to hold them.
uint16_t focal_units(const CRW_WALK *w) {
    const uint32_t at = el16(FOCAL_UNITS_ELEMENT);
    for (size_t i = 0; i < CRW_ROW_SOURCE_COUNT; i++) {
        if (crw_row_sources[i].record != REC_CAMERA_SETTINGS) continue;
        if (w->found[i].size < at + 2) return 1;
        BUF_CURSOR v;
        record_cursor(w->heap, &w->found[i], &v);
        buf_set_pos(&v, at);
        return exif_get2(&v);
    }
    return 1;
}

// The root heap: from the header length to the end of the file, with its
// directory's entries read into a tracked "CR" buffer.
struct CRW_ROOT {
    uint32_t h;          // header length: file offset of the root heap
    uint32_t size;       // root heap bytes
    BUF_CURSOR entries;  // over the directory's entries (count x 10 bytes)
    uint16_t count;
};

// Reads the root directory. Returns 0, or 10, 8, 11 (with a message) or 39
// as crw_read_heap; on failure nothing is left allocated.
EXIF_ERROR read_root(MFILE *file, uint8_t big_endian, CRW_ROOT *root) {
    uint32_t h = 0, d = 0;
    EXIF_ERROR rc = read_tail_value(file, CRW_HEADER_LENGTH_AT, false, big_endian,
                                    "Error: Can't seek to Canon Raw header len offset: %s\n", &h);
    if (rc != EXIF_OK) return rc;
    int64_t length = file_length(file);
    if (length < 0 || length > (int64_t)UINT32_MAX || h > length || length - h < 4 + 2) {
        exif_error("Error: Canon Raw heap (header length %u) does not lie inside the file\n", h);
        return EXIF_ERR_READ;
    }
    const uint32_t size = (uint32_t)(length - h);
    rc = read_tail_value(file, 4, true, big_endian,
                         "Error: Can't seek to Canon Raw heap directory offset: %s\n", &d);
    if (rc != EXIF_OK) return rc;
    uint16_t count = 0;
    const uint32_t room = size - 4;
    if (d <= room - 2) rc = mf_read_u16_at(file, (int64_t)h + d, big_endian, &count);
    if (d > room - 2 || rc != EXIF_OK || count > (room - d - 2) / CRW_ENTRY_SIZE) {
        exif_error("Error: Canon Raw heap directory (offset %u, %u entries) does not lie inside the file\n",
                   d, (unsigned)count);
        return EXIF_ERR_READ;
    }
    const uint32_t n = (uint32_t)count * CRW_ENTRY_SIZE;
    uint8_t *buffer = (uint8_t *)EXIF_MALLOC(n ? n : 1, EXIF_OWNER_CR);
    if (buffer == nullptr) {
        exif_error("Error: Can't allocate memory for Canon Raw info block\n");
        return EXIF_ERR_NO_MEMORY;
    }
    size_t got = 0;
    rc = n ? mf_read_at(file, n, (int64_t)h + d + 2, buffer, &got) : EXIF_OK;
    if (rc != EXIF_OK || got < n) {
        exif_mfree(buffer, EXIF_OWNER_CR);
        return rc == EXIF_ERR_SEEK ? rc : EXIF_ERR_READ;
    }
    root->h = h;
    root->size = size;
    root->count = count;
    buf_init(&root->entries, file, buffer, n, (int64_t)h + d + 2);
    root->entries.big_endian = big_endian;
    return EXIF_OK;
}

// The first root entry with the given tag whose data lies inside the root
// heap, or false; *damaged (when given) tells whether an entry with the tag
// was passed over because its data does not lie there.
bool find_root_entry(CRW_ROOT *root, uint16_t tag, CRW_ENTRY *e, bool *damaged = nullptr) {
    if (damaged != nullptr) *damaged = false;
    for (uint16_t i = 0; i < root->count; i++) {
        // Window positions count from the directory's entries; the heap
        // itself is not in the window, only offsets into it are used.
        bool inside = read_entry(&root->entries, 0, root->size, (int64_t)i * CRW_ENTRY_SIZE, e);
        if (inside && (e->tag & CRW_TAG_LOCATION) == CRW_IN_HEAP && e->tag == tag) return true;
        if (!inside && e->tag == tag && damaged != nullptr) *damaged = true;
        root->entries.errors = 0;
    }
    return false;
}

// Why read_properties found no heap to read.
const uint8_t PROPS_FOUND = 0;    // found (or the root itself failed)
const uint8_t PROPS_MISSING = 1;  // the root names none, or an empty one
const uint8_t PROPS_DAMAGED = 2;  // the root places it outside itself

// Reads the image-properties heap into a tracked "CR" buffer with the cursor
// over it, as crw_read_heap, without its message for a missing heap: 11 then,
// with *absent PROPS_MISSING or PROPS_DAMAGED.
EXIF_ERROR read_properties(MFILE *file, uint8_t big_endian, BUF_CURSOR *c, uint32_t *block_size,
                           uint8_t *absent) {
    CRW_ROOT root;
    *absent = PROPS_FOUND;
    EXIF_ERROR rc = read_root(file, big_endian, &root);
    if (rc != EXIF_OK) return rc;
    CRW_ENTRY e;
    bool damaged = false;
    bool found = find_root_entry(&root, CRW_PROPERTIES, &e, &damaged);
    exif_mfree(root.entries.start, EXIF_OWNER_CR);
    if (!found || e.size == 0) {
        *absent = !found && damaged ? PROPS_DAMAGED : PROPS_MISSING;
        return EXIF_ERR_READ;
    }
    const uint32_t n = e.size;
    uint8_t *block = (uint8_t *)EXIF_MALLOC(n, EXIF_OWNER_CR);
    if (block == nullptr) {
        exif_error("Error: Can't allocate memory for Canon Raw info block\n");
        return EXIF_ERR_NO_MEMORY;
    }
    const int64_t at = (int64_t)root.h + e.offset;
    size_t got = 0;
    rc = mf_read_at(file, n, at, block, &got);
    if (rc == EXIF_ERR_END_OF_BUFFER || (rc == EXIF_OK && got < n)) rc = EXIF_ERR_READ;
    if (rc != EXIF_OK) {
        exif_mfree(block, EXIF_OWNER_CR);
        return rc;
    }
    buf_init(c, file, block, n, at);
    c->big_endian = big_endian;
    *block_size = n;
    return EXIF_OK;
}

}  // namespace

EXIF_ERROR crw_read_heap(const char *directory, const char *file_name, MFILE *file,
                         uint8_t big_endian, BUF_CURSOR *c, uint32_t *block_size) {
    (void)directory;
    (void)file_name;
    uint8_t absent = PROPS_FOUND;
    EXIF_ERROR rc = read_properties(file, big_endian, c, block_size, &absent);
    if (absent != PROPS_FOUND) exif_error(NO_PROPERTIES);
    return rc;
}

EXIF_ERROR crw_find_blocks(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, uint32_t *thumb_offset, uint32_t *thumb_length) {
    (void)directory;
    (void)file_name;
    CRW_ROOT root;
    EXIF_ERROR rc = read_root(file, big_endian, &root);
    if (rc != EXIF_OK) return rc;
    for (uint16_t tag : {CRW_THUMBNAIL, CRW_JPEG_FROM_RAW}) {
        CRW_ENTRY e;
        if (!find_root_entry(&root, tag, &e) || e.size < 2) continue;
        // Some files keep a text placeholder under the preview's tag.
        uint8_t soi[2] = {0, 0};
        size_t got = 0;
        if (mf_read_at(file, 2, (int64_t)root.h + e.offset, soi, &got) != EXIF_OK || soi[0] != 0xFF ||
            soi[1] != 0xD8)
            continue;
        *thumb_offset = root.h + e.offset;
        *thumb_length = e.size;
        break;
    }
    exif_mfree(root.entries.start, EXIF_OWNER_CR);
    return EXIF_OK;
}

void crw_format_shutter(int16_t v, char *out) {
    if (v == CRW_SHUTTER_BULB) {
        strcpy(out, "Bulb");
        return;
    }
    double c = v / 32.0;
    // Values far beyond any shutter (a damaged field) are shown in the
    // exponent form instead of overflowing the integer or the text.
    if (v <= 0 || c < 2) {
        double seconds = 1.0 / pow(2.0, c);
        snprintf(out, 32, seconds < 1e15 ? "%.1f" : "%.6g", seconds);
    } else {
        double speed = round_nearest(pow(2.0, c));
        if (speed <= INT_MAX)
            snprintf(out, 32, "1/%d", (int)speed);
        else
            snprintf(out, 32, "1/%.6g", speed);
    }
}

void crw_format_value(BUF_CURSOR *c, int32_t row, uint16_t type, uint32_t count,
                      const FILE_RECORD *record, uint16_t focal_units, char *out) {
    const FIELD_DEF *def = &exif_catalogue[row];
    const uint32_t o = def->tag & 0xFFFF;
    out[0] = '\0';
    if (exif_settings->raw_values) {
        format_raw_value(c, type, count, out);
        return;
    }
    if (def->value_list != nullptr && type == DT_SSHORT) {
        // A setting the list does not name shows its stored number, signed
        // as it is stored; an aperture the list does not name, its f-number.
        int16_t v = (int16_t)exif_get2(c);
        const char *name = nullptr;
        if (value_list_find_value_as(def->value_list, record->camera_id, DT_SSHORT, v, &name))
            snprintf(out, FIELD_VALUE_SIZE, "%s", name);
        else if (o == CRW_APERTURE)
            canon_format_aperture(v, out);
        else
            snprintf(out, FIELD_VALUE_SIZE, "%d", v);
        return;
    }
    if (def->value_list != nullptr || def->bytes_list != nullptr) {
        format_enum_value(c, def->value_list, def->bytes_list, type, count, record->camera_id, out);
        return;
    }
    if (o == CRW_DATE) {
        // Seconds since 1970 on the camera's clock, which knows no time
        // zone: shown as they are, wherever the file is read. 0 and times
        // before 1970 stand for no date.
        int32_t t = (int32_t)exif_get4(c);
        if (t <= 0)
            strcpy(out, ZERO_DATE);
        else
            format_clock_time(t, out, FIELD_VALUE_SIZE);
    } else if (o == CRW_FOCUS_LOWER || o == CRW_FOCUS_UPPER) {
        uint16_t v = exif_get2(c);
        if (v == CRW_INFINITY)
            strcpy(out, "Infinity");
        else
            snprintf(out, FIELD_VALUE_SIZE, "%.3f", v * 0.01);
    } else if (o == CRW_SHUTTER) {
        crw_format_shutter((int16_t)exif_get2(c), out);
    } else if (o == CRW_ZOOM_LOWER || o == CRW_ZOOM_UPPER || o == CRW_FOCAL_LENGTH) {
        canon_format_focal_length(exif_get2(c), focal_units, out);
    } else if (o == CRW_SHUTTER_DELAY) {
        snprintf(out, FIELD_VALUE_SIZE, "%.2f", exif_get2(c) * 0.1);
    } else if (o == CRW_CUSTOM_FIRST ||
               (o >= CRW_CUSTOM_RUN && o <= CRW_CUSTOM_LAST && o % 2 == 0)) {
        snprintf(out, FIELD_VALUE_SIZE, "%hu", (unsigned short)(exif_get2(c) & 0xFF));
    } else {
        format_default_value(c, type, count, out);
    }
}

EXIF_ERROR crw_read_fields(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, FILE_RECORD *record) {
    BUF_CURSOR c;
    uint32_t size = 0;
    uint8_t absent = PROPS_FOUND;
    EXIF_ERROR rc = read_properties(file, big_endian, &c, &size, &absent);
    if (absent == PROPS_DAMAGED) {
        // The metadata are lost, but the rest of the file is intact: its
        // preview is still found.
        exif_warning(DAMAGED_HEAP, file_name);
        crw_find_blocks(directory, file_name, file, big_endian, &record->thumb_offset, &record->thumb_length);
        return EXIF_OK;
    }
    if (absent == PROPS_MISSING) exif_error(NO_PROPERTIES);
    if (rc != EXIF_OK) return rc;
    int32_t first = first_canon_raw_row();
    if (first < 0) exif_fatal(EXIF_EXIT_FATAL, "Internal Error: Can't find Canon Raw field definitions\n");
    CRW_WALK w;
    memset(&w, 0, sizeof w);
    w.heap = &c;
    walk_heap(&w, 0, size, CRW_PROPERTIES, 0);
    c.errors = 0;
    if (w.damaged) exif_warning(DAMAGED_HEAP, file_name);
    const uint16_t units = focal_units(&w);
    char text[FIELD_VALUE_SIZE];
    for (int32_t r = first; r < EXIF_END_ROW && exif_catalogue[r].group == GROUP_CANON_RAW; r++) {
        const FIELD_DEF *def = &exif_catalogue[r];
        const uint32_t o = def->tag & 0xFFFF;
        size_t s = 0;
        while (s < CRW_ROW_SOURCE_COUNT && crw_row_sources[s].offset != o) s++;
        if (s == CRW_ROW_SOURCE_COUNT || w.found[s].size == 0) continue;
        const CRW_ROW_SOURCE *src = &crw_row_sources[s];
        BUF_CURSOR v;
        record_cursor(&c, &w.found[s], &v);
        uint32_t at = src->at;
        if (src->place == LOW_HALF && big_endian) at += 2;
        if (src->place == AFTER_NUL) {
            const uint8_t *bytes = buf_peek(&v, w.found[s].size);
            const void *nul = bytes ? memchr(bytes, 0, w.found[s].size) : nullptr;
            if (nul == nullptr) continue;
            at = (uint32_t)((const uint8_t *)nul - bytes) + 1;
        }
        if (at >= w.found[s].size) continue;
        const uint32_t left = w.found[s].size - at;
        uint32_t count = def->count ? def->count : 1;
        if (def->data_type == DT_STRING) {
            // A text ends with its record, or with its NUL: the bytes a
            // camera leaves behind the NUL are not converted with it.
            if (count > left) count = left;
            const uint8_t *bytes = buf_peek(&v, w.found[s].size);
            const void *nul = bytes ? memchr(bytes + at, 0, count) : nullptr;
            if (nul != nullptr) count = (uint32_t)((const uint8_t *)nul - (bytes + at)) + 1;
        } else if ((uint64_t)data_type_size(def->data_type) * count > left) {
            continue;
        }
        buf_set_pos(&v, at);
        crw_format_value(&v, r, def->data_type, count, record, units, text);
        rc = push_field(record, GROUP_CANON_RAW, 1, 0, def->tag, (uint32_t)r, def->long_name, text,
                        (uint32_t)(w.found[s].pos + at), def->data_type, count, nullptr);
        if (rc != EXIF_OK) break;
    }
    crw_find_blocks(directory, file_name, file, big_endian, &record->thumb_offset,
                    &record->thumb_length);
    exif_mfree(c.start, EXIF_OWNER_CR);
    return rc;
}

}  // namespace pixlore
