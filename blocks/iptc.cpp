// IPTC reading: the per-file dataset list and its string pool, the walk over
// the Photoshop image resources of an APP13 segment, TIFF field or EPS block,
// the IIM dataset reader, and the lookups over the dataset table.
#include "blocks/iptc.h"

#include <cstdio>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_fileio.h"
#include "core/exif_filetype.h"
#include "core/exif_memfile.h"
#include "core/pixlore.h"

namespace pixlore {

IPTC_LIST iptc_list;

static char pool[IPTC_POOL_SIZE];
static int pool_used;  // bytes stored, each text followed by its NUL

static IPTC_TIFF_WALK tiff_walk;

static const uint8_t PHOTOSHOP_HEADER[] = "Photoshop 3.0";
static const int PHOTOSHOP_HEADER_LENGTH = 13;
static const uint8_t RESOURCE_MARK[] = "8BIM";
static const int IIM_HEADER_LENGTH = 5;       // 0x1C, record, dataset, u16 length
static const uint8_t IIM_TAG = 0x1C;

// The Photoshop APP13 segments of the current JPEG file, read as one block:
// the resource bytes of each (its header left out) back to back in
// app13_data, and where each segment's part lies in the file. The walk of
// the block goes on from app13_next as each segment arrives; a resource not
// yet complete starts there.
struct APP13_PART {
    int64_t file_offset;  // file offset of the part's first byte
    int64_t start;        // its position in app13_data
    int64_t length;       // its bytes
};
static uint8_t app13_data[IPTC_MAX_SEGMENTS * IPTC_SEGMENT_RESOURCES];
static APP13_PART app13_parts[IPTC_MAX_SEGMENTS];
static int app13_count;      // parts read
static int64_t app13_length;  // bytes in app13_data
static int64_t app13_next;    // where the walk goes on
static int64_t app13_base;    // what the padding there counts from

static int read_fault;  // first fault met while reading the file's IPTC, 0 when none

static void note_fault(int rc) {
    if (rc != 0 && read_fault == 0) read_fault = rc;
}

static void copy_name(char *dst, int size, const char *src) {
    if (!src) src = "";
    size_t n = strlen(src);
    if (n > static_cast<size_t>(size - 1)) n = size - 1;
    memcpy(dst, src, n);
    dst[n] = 0;
}

static bool valid_row(int row) { return row >= 0 && row < IPTC_END_ROW; }

// ---------------------------------------------------------------------------
// Start-up and per-file reset

void iptc_startup() {
    for (int row = 0; row < IPTC_TABLE_SIZE; row++) {
        iptc_dataset_table[row].count = 0;
        iptc_dataset_table[row].first = 0;
    }
    for (int record = 1; record <= 3; record++)
        iptc_list.version_rows[record - 1] =
            static_cast<uint16_t>(iptc_find_dataset_def(IPTC_RES_IIM, record, 0));
    iptc_list.copyright_row = static_cast<uint16_t>(iptc_find_dataset_def(IPTC_RES_COPYRIGHT, 0, 255));
    iptc_list.url_row = static_cast<uint16_t>(iptc_find_dataset_def(IPTC_RES_URL, 0, 255));
    iptc_list.exif_row = static_cast<uint16_t>(iptc_find_dataset_def(IPTC_RES_EXIF, 0, 255));
}

// Empties the list, its row counts and the pool.
static void clear_list() {
    for (int row = 0; row < IPTC_TABLE_SIZE; row++) {
        iptc_dataset_table[row].count = 0;
        iptc_dataset_table[row].first = 0;
    }
    iptc_list.count = 0;
    iptc_pool_reset();
    read_fault = 0;
}

void iptc_new_file(const char *directory, const char *file_name) {
    clear_list();
    copy_name(iptc_list.directory, IPTC_PATH_SIZE, directory);
    copy_name(iptc_list.file_name, IPTC_PATH_SIZE, file_name);
    app13_count = 0;
    app13_length = app13_next = app13_base = 0;
}

void iptc_set_tiff_walk(IPTC_TIFF_WALK walk) { tiff_walk = walk; }

// ---------------------------------------------------------------------------
// String pool

void iptc_pool_reset() {
    pool_used = 0;
    pool[0] = 0;
}

static bool pool_fits(int64_t n) { return n >= 0 && n <= IPTC_POOL_SIZE - 1 - pool_used; }

char *iptc_pool_add(const void *bytes, int n) {
    if (!pool_fits(n)) return nullptr;
    char *p = pool + pool_used;
    if (n > 0) memmove(p, bytes, n);
    p[n] = 0;
    pool_used += n + 1;
    return p;
}

char *iptc_pool_next() { return pool + (pool_used < IPTC_POOL_SIZE ? pool_used : IPTC_POOL_SIZE - 1); }

int iptc_pool_reserve(int n) {
    if (!pool_fits(n)) {
        pool_used = IPTC_POOL_SIZE;
        return 0;
    }
    pool[pool_used + n] = 0;
    pool_used += n + 1;
    return n;
}

// Joins the pieces to the last non-empty text stored at or after floor:
// steps back over the NULs that end the pool (not below floor), then stores
// a, b and a NUL. Nothing changes when they do not fit.
static bool pool_join(int floor, const void *a, int an, const void *b, int bn) {
    int p = pool_used;
    while (p > floor && pool[p - 1] == 0) p--;
    if (an < 0 || bn < 0 || static_cast<int64_t>(an) + bn > IPTC_POOL_SIZE - 1 - p) return false;
    if (an > 0) memmove(pool + p, a, an);
    if (bn > 0) memmove(pool + p + an, b, bn);
    pool[p + an + bn] = 0;
    pool_used = p + an + bn + 1;
    return true;
}

bool iptc_pool_append(const void *bytes, int n) { return pool_join(0, bytes, n, nullptr, 0); }

int iptc_pool_remaining() { return IPTC_POOL_SIZE - pool_used; }

// ---------------------------------------------------------------------------
// Cursor helpers

int get_bytes(BUF_CURSOR *cursor, void *destination, int n) {
    if (n <= 0) return 0;
    const uint8_t *p = buf_peek(cursor, n);
    if (!p) {
        exif_error("Error: Attempt to read past end of buffer in get_bytes()\n");
        return EXIF_ERR_IPTC_FORMAT;
    }
    memcpy(destination, p, n);
    buf_skip(cursor, n);
    return 0;
}

void iptc_align_even(BUF_CURSOR *cursor, bool write_zero) {
    if (cursor->pos % 2 == 0) return;
    if (write_zero) {
        static const uint8_t zero = 0;
        buf_put_bytes(cursor, &zero, 1);
    } else {
        buf_skip(cursor, 1);
    }
}

// Position `pos` moved to an even distance from `base`.
static int64_t even_from(int64_t base, int64_t pos) { return pos + ((pos - base) & 1); }

// One byte at the cursor, advancing; the caller has checked that it exists.
static uint8_t next_byte(BUF_CURSOR *c) {
    const uint8_t *p = buf_peek(c, 1);
    if (!p) return 0;
    buf_skip(c, 1);
    return *p;
}

// ---------------------------------------------------------------------------
// Datasets

int iptc_add_dataset(IPTC_LIST *list, int row, uint16_t resource_id, uint16_t record,
                     uint16_t dataset, const char *value, int value_length,
                     const char *resource_name, int name_length, uint32_t stored_offset,
                     uint32_t stored_length) {
    if (list->count >= IPTC_MAX_DATASETS) return EXIF_ERR_TOO_MANY_IPTC;
    if (!valid_row(row)) row = IPTC_UNKNOWN_ROW;
    IPTC_DATASET_DEF *def = &iptc_dataset_table[row];

    IPTC_DATASET *e = &list->datasets[list->count];
    e->row = static_cast<uint16_t>(row);
    e->resource_id = resource_id;
    e->record = record;
    e->dataset = dataset;
    e->sequence = list->count;
    e->reserved = 0;
    if (name_length < 0 || !resource_name) name_length = 0;
    if (name_length > IPTC_NAME_SIZE - 1) name_length = IPTC_NAME_SIZE - 1;
    if (name_length > 0) memcpy(e->resource_name, resource_name, name_length);
    e->resource_name[name_length] = 0;
    e->name_length = static_cast<uint16_t>(name_length);
    e->value = nullptr;
    e->value_length = 0;
    e->edited_value = nullptr;
    e->edited_length = 0;
    e->stored_offset = stored_offset;
    e->stored_length = stored_length;

    // Convert straight into the pool; the text and its NUL must leave room.
    int room = iptc_pool_remaining();
    if (room <= 1) return EXIF_ERR_POOL_FULL;
    if (!value || value_length < 0) {
        value = "";
        value_length = 0;
    }
    char *dst = pool + pool_used;
    int n = iptc_to_cmd(value, value_length, dst, room);
    // In the unconverted form the count includes the terminator.
    if (exif_settings->iptc_cp == CP_UNKNOWN && n > 0) n--;
    if (n < 0) n = 0;
    if (n > room - 1) n = room - 1;
    dst[n] = 0;
    if (n + 1 >= room) {
        // The pool is full: the dataset is not kept (a cut value would be wrong).
        dst[0] = 0;
        return EXIF_ERR_POOL_FULL;
    }
    pool_used += n + 1;
    e->value = dst;
    e->value_length = static_cast<uint16_t>(n);
    if (def->count == 0) def->first = list->count;
    def->count++;
    list->count++;
    return 0;
}

// Numbers formed from the first `have` of `want` big-endian bytes.
static uint32_t big_endian_value(const uint8_t *p, int have, int want) {
    uint32_t v = 0;
    for (int i = 0; i < want && i < have; i++) v = (v << 8) | p[i];
    return v;
}

void iptc_decode_value(BUF_CURSOR *cursor, int row, int length, char *buffer,
                       const char **text, int *text_length) {
    buffer[0] = 0;
    *text = buffer;
    *text_length = 0;
    if (length <= 0) return;
    const uint8_t *p = buf_peek(cursor, length);
    if (!p) return;
    uint16_t type = valid_row(row) ? iptc_dataset_table[row].type : IPTC_T_TEXT;
    switch (type) {
    case IPTC_T_BYTES: {
        int used = 0;
        for (int i = 0; i < length; i++) {
            char num[8];
            int k = snprintf(num, sizeof num, i ? " %d" : "%d", p[i]);
            if (used + k > IPTC_DECODE_SIZE - 1) break;
            memcpy(buffer + used, num, k);
            used += k;
        }
        buffer[used] = 0;
        *text_length = used;
        break;
    }
    case IPTC_T_U16:
        // Only the value's own bytes count: a short value gives the number
        // they form.
        *text_length = snprintf(buffer, IPTC_DECODE_SIZE, "%d",
                                static_cast<int>(big_endian_value(p, length, length == 1 ? 1 : 2)));
        break;
    case IPTC_T_U32:
        *text_length = snprintf(buffer, IPTC_DECODE_SIZE, "%d",
                                static_cast<int32_t>(big_endian_value(p, length, 4)));
        break;
    default:
        *text = reinterpret_cast<const char *>(p);
        *text_length = length;
        break;
    }
    buf_skip(cursor, length);
}

// Display text of a value with a value list: the list's name for it. A
// numeric list names one value of the row's type (one byte for bytes and
// text); a byte-sequence list names the stored bytes. Returns false when the
// value has too few bytes for a numeric value (the plain form is used then).
static bool value_list_text(const IPTC_DATASET_DEF *def, const uint8_t *p, int length,
                            char *buffer, const char **text) {
    const char *name = nullptr;
    if (def->value_list) {
        int width = def->type == IPTC_T_U16 ? 2 : def->type == IPTC_T_U32 ? 4 : 1;
        if (length < width) return false;
        int32_t v = static_cast<int32_t>(big_endian_value(p, length, width));
        if (value_list_find_value(def->value_list, ALL_CAMERAS, v, &name)) {
            *text = name;
        } else {
            snprintf(buffer, IPTC_DECODE_SIZE, "%d", v);
            *text = buffer;
        }
        return true;
    }
    if (bytes_list_find_bytes(def->bytes_list, ALL_CAMERAS, p, length, &name))
        *text = name;
    else
        *text = "Unknown value";
    return true;
}

// True when the cursor walks the APP13 block: its positions are positions
// in app13_data.
static bool in_app13_block(const BUF_CURSOR *c) { return c->start == app13_data; }

// File offset of a position of the cursor: through the segments' parts
// while the APP13 block is walked, else from the window's file offset.
static uint32_t file_offset_at(const BUF_CURSOR *c, int64_t pos) {
    if (!in_app13_block(c)) return static_cast<uint32_t>(c->file_offset + pos);
    for (int i = 0; i < app13_count; i++) {
        const APP13_PART &part = app13_parts[i];
        if (pos < part.start + part.length || i == app13_count - 1)
            return static_cast<uint32_t>(part.file_offset + (pos - part.start));
    }
    return 0;
}

// True when the n bytes from pos are all zero (padding, not data).
static bool all_zero(const BUF_CURSOR *c, int64_t pos, int64_t n) {
    for (int64_t i = 0; i < n; i++)
        if (pos + i >= 0 && pos + i < c->length && c->start[pos + i] != 0) return false;
    return true;
}

int iptc_parse_iim(BUF_CURSOR *cursor, IPTC_LIST *list, const char *resource_name,
                   int name_length) {
    BUF_CURSOR c;
    buf_copy(cursor, &c);
    c.big_endian = 1;  // IIM numbers are big-endian whatever the TIFF's order
    static char buffer[IPTC_DECODE_SIZE];
    uint16_t mark = 0xFFFF;
    int rc = 0;
    bool skipped = false;  // bytes passed over where a dataset should begin
    while (buf_remaining(&c) >= IIM_HEADER_LENGTH && mark != 0 && rc == 0) {
        mark = buf_get2(&c);
        if ((mark >> 8) == IIM_TAG) {
            uint16_t record = mark & 0xFF;
            uint16_t dataset = next_byte(&c);
            int length = buf_get2(&c);
            int row = iptc_find_dataset_def(IPTC_RES_IIM, record, dataset);
            const IPTC_DATASET_DEF *def = &iptc_dataset_table[row];
            int64_t left = buf_remaining(&c);
            if (length > left) {
                exif_warning("Warning: IPTC Field %s long than remaining data length, truncating\n",
                             def->nickname);
                length = static_cast<int>(left);
            }
            int64_t start = c.pos;
            const uint8_t *p = buf_peek(&c, length);
            const char *text = "";
            int text_length = 0;
            if (!exif_settings->raw_values && (def->value_list || def->bytes_list) && p &&
                value_list_text(def, p, length, buffer, &text)) {
                text_length = static_cast<int>(strlen(text));
            } else if (!exif_settings->raw_values && def->type == IPTC_T_DATE && length >= 8 && p) {
                text_length = snprintf(buffer, IPTC_DECODE_SIZE, "%.4s/%.2s/%.2s",
                                       reinterpret_cast<const char *>(p),
                                       reinterpret_cast<const char *>(p + 4),
                                       reinterpret_cast<const char *>(p + 6));
                text = buffer;
            } else {
                iptc_decode_value(&c, row, length, buffer, &text, &text_length);
            }
            exif_trace("IPTC: Mark=%4x, Field=%d:%d, Name=%.*s, Len=%d, Rem=%d\n", mark, record,
                       dataset, text_length, text, length, static_cast<int>(left - length));
            rc = iptc_add_dataset(list, row, IPTC_RES_IIM, record, dataset, text, text_length,
                                  resource_name, name_length, file_offset_at(&c, start),
                                  static_cast<uint32_t>(length));
            buf_set_pos(&c, start + length);
        } else if (mark == 0) {
            exif_trace("IPTC: field mark of 0x0000 ignored\n");
        } else {
            exif_warning("Warning: IPTC Caption field mark missing (%x)\n", mark);
            skipped = true;
        }
    }
    // What the walk did not take is kept only when it is padding: a list
    // without it cannot be written back whole.
    note_fault(rc);
    if (skipped || (rc == 0 && !all_zero(&c, c.pos, buf_remaining(&c)))) note_fault(EXIF_ERR_IPTC_FORMAT);
    return rc;
}

// ---------------------------------------------------------------------------
// Photoshop image resources

static const char *file_type_text(uint16_t type) { return file_type_attrs(type)->name; }

// Records one kept resource; an add that fails leaves the list not whole.
static void add_resource(int row, uint16_t id, const char *value, int value_length,
                         const char *name, int name_length, uint32_t file_offset, uint32_t size) {
    note_fault(iptc_add_dataset(&iptc_list, row, id, 0, 0, value, value_length, name, name_length,
                                file_offset, size));
}

static bool list_has_iim() {
    for (int i = 0; i < iptc_list.count; i++)
        if (iptc_list.datasets[i].resource_id == IPTC_RES_IIM) return true;
    return false;
}

// Records the resource whose n data bytes start at position data of the
// cursor; with iim an IIM resource's datasets are read.
static void take_resource(const BUF_CURSOR *c, uint16_t id, const char *name, int name_length,
                          int64_t data, int64_t n, bool iim) {
    const uint32_t data_offset = file_offset_at(c, data);
    const uint32_t size = static_cast<uint32_t>(n);
    BUF_CURSOR r;
    buf_copy(c, &r);
    buf_set_pos(&r, data);
    r.length = data + n;  // the resource's own bytes only
    const char *value = reinterpret_cast<const char *>(buf_peek(&r, n));
    if (!value) value = "";
    // Texts of the pool are at most this long: a longer value would not fit.
    const int text_length = n < IPTC_POOL_SIZE ? static_cast<int>(n) : IPTC_POOL_SIZE;

    switch (id) {
    case IPTC_RES_IIM:
        if (iim) iptc_parse_iim(&r, &iptc_list, name, name_length);
        break;
    case IPTC_RES_COPYRIGHT: {
        // Bytes missing from a short resource count as zero.
        uint16_t flag = static_cast<uint16_t>(
            big_endian_value(reinterpret_cast<const uint8_t *>(value), static_cast<int>(n < 2 ? n : 2), 2)
            << (n == 1 ? 8 : 0));
        char number[16];
        snprintf(number, sizeof number, "%d", flag);
        const char *text = exif_settings->raw_values ? number : flag ? "Yes" : "No";
        exif_trace("IPTC: Copyright Flag: %s=%s\n", number, text);
        add_resource(iptc_list.copyright_row, id, text, static_cast<int>(strlen(text)), name, name_length,
                     data_offset, size);
        break;
    }
    case IPTC_RES_URL:
        if (n > 0)
            exif_trace("IPTC: Image URL (len %d): %.*s\n", text_length, text_length, value);
        else
            exif_trace("IPTC: Image URL (len %d)\n", text_length);
        add_resource(iptc_list.url_row, id, value, text_length, name, name_length, data_offset, size);
        break;
    case IPTC_RES_EXIF:
        add_resource(iptc_list.exif_row, id, value, text_length, name, name_length, data_offset, size);
        if (file_type_attrs(c->file_type)->eps) {
            exif_trace("IPTC: Embedded EXIF: '%s' to be processed for image type '%s'(%d)\n", name,
                       file_type_text(c->file_type), c->file_type);
            if (tiff_walk) {
                BUF_CURSOR t;
                buf_copy(&r, &t);
                buf_set_tiff_base_here(&t);
                tiff_walk(&t, 0, IPTC_PARENT_EMBEDDED_TIFF);
            }
        } else {
            exif_trace("IPTC: Embedded EXIF present but ignored for file type '%s'(%d)\n",
                       file_type_text(c->file_type), c->file_type);
        }
        break;
    default:
        exif_trace("IPTC: Type=%4x, Name=%s, Len=%d\n", id, name, static_cast<int>(n));
        add_resource(IPTC_UNKNOWN_ROW, id, "Opaque data", 11, name, name_length, data_offset, size);
        break;
    }
}

// End of the segment part that holds position pos of the APP13 block.
static int64_t part_end(int64_t pos) {
    for (int i = 0; i < app13_count; i++) {
        const int64_t end = app13_parts[i].start + app13_parts[i].length;
        if (pos < end) return end;
    }
    return app13_length;
}

static void trace_chunk_header(const BUF_CURSOR *c) {
    uint8_t b[4] = {0, 0, 0, 0};
    int64_t have = buf_remaining(c);
    const uint8_t *p = buf_peek(c, have < 4 ? have : 4);
    for (int i = 0; p && i < 4 && i < have; i++) b[i] = p[i];
    exif_trace("IPTC: Chunk header not found: %x%x%x%x\n", b[0], b[1], b[2], b[3]);
}

// True when pos is where a segment's part of the APP13 block begins.
static bool part_start(int64_t pos) {
    for (int i = 0; i < app13_count; i++)
        if (app13_parts[i].start == pos) return true;
    return false;
}

// Walks the resources from the cursor's position to its end, padding
// counted from *base. In the APP13 block a resource that begins a
// segment's part counts its padding from there, zero bytes up to a
// segment's end are padding, a resource ending exactly at a segment's end
// needs no pad byte there, and a block that goes wrong inside a segment is
// taken up again at the next one. Returns 0 at the end of the data; 42 for a
// resource without "8BIM" (outside the APP13 block), or for one whose header
// or data run past the end: *cut then holds its start and *base what its
// padding counts from, else *cut is -1 (resources recorded before stay).
static int walk_resources(BUF_CURSOR *c, int64_t *base, bool iim, int64_t *cut) {
    const bool segments = in_app13_block(c);
    int rc = 0;
    *cut = -1;
    while (c->pos < c->length) {
        const int64_t at = c->pos;
        if (segments && part_start(at)) *base = at;
        if (!buf_peek_equals(c, RESOURCE_MARK, 4)) {
            if (!segments) {
                trace_chunk_header(c);
                return EXIF_ERR_IPTC_FORMAT;
            }
            const int64_t end = part_end(at);
            if (!all_zero(c, at, end - at)) {
                trace_chunk_header(c);
                rc = EXIF_ERR_IPTC_FORMAT;
                note_fault(rc);
            }
            buf_set_pos(c, end);
            continue;
        }
        buf_skip(c, 4);
        // The id, the name with its length byte and the u32 size must be
        // there; in the APP13 block the next segment may bring the rest.
        bool whole = buf_remaining(c) >= 3;
        uint16_t id = 0;
        int name_length = 0;
        char name[IPTC_NAME_SIZE];
        if (whole) {
            id = buf_get2(c);
            name_length = next_byte(c);
            whole = buf_remaining(c) >= name_length;
        }
        if (whole) {
            get_bytes(c, name, name_length);
            name[name_length] = 0;
            // Length byte and name are padded to an even size; then the u32 size.
            buf_set_pos(c, even_from(*base, c->pos));
            whole = buf_remaining(c) >= 4;
        }
        uint32_t size = whole ? buf_get4(c) : 0;
        if (whole && size > buf_remaining(c)) {
            exif_trace("IPTC: Resource size %u exceeds the data left (%d)\n", size,
                       static_cast<int>(buf_remaining(c)));
            whole = false;
        }
        if (!whole) {
            *cut = at;
            return EXIF_ERR_IPTC_FORMAT;
        }
        const int64_t data = c->pos;
        take_resource(c, id, name, name_length, data, size, iim);
        const int64_t next = data + size;
        const bool at_part_end = segments && size > 0 && next == part_end(next - 1);
        buf_set_pos(c, at_part_end ? next : even_from(*base, next));
    }
    return rc;
}

int iptc_parse_photoshop(BUF_CURSOR *cursor, bool with_header) {
    BUF_CURSOR c;
    buf_copy(cursor, &c);
    c.big_endian = 1;           // Photoshop resources are big-endian
    const int64_t base = c.pos;  // padding counts from the block's first byte
    if (with_header) {
        if (!buf_peek_equals(&c, PHOTOSHOP_HEADER, PHOTOSHOP_HEADER_LENGTH)) {
            exif_trace("APP13 Block does not contain Photoshop IPTC data\n");
            return EXIF_ERR_IPTC_FORMAT;
        }
        exif_trace("IPTC: Photoshop header detected\n");
        buf_set_pos(&c, even_from(base, c.pos + PHOTOSHOP_HEADER_LENGTH));
    }
    int64_t cut = -1, from = base;
    int rc = walk_resources(&c, &from, true, &cut);
    note_fault(rc);
    return rc;
}

int iptc_read_tiff_iim(BUF_CURSOR *cursor) {
    // The Photoshop field of an IFD met first gave the datasets already.
    if (list_has_iim()) return 0;
    return iptc_parse_iim(cursor, &iptc_list, "", 0);
}

int iptc_read_tiff_photoshop(BUF_CURSOR *cursor) {
    BUF_CURSOR c;
    buf_copy(cursor, &c);
    c.big_endian = 1;
    int64_t cut = -1, base = c.pos;
    // Its IIM resource is read when no IPTC-NAA field gave the datasets.
    int rc = walk_resources(&c, &base, !list_has_iim(), &cut);
    note_fault(rc);
    return rc;
}

int iptc_read_app13(const char *directory, const char *file_name, MFILE *file,
                    int32_t data_length) {
    (void)directory;
    (void)file_name;
    if (!file || data_length < 0) return EXIF_ERR_IPTC_FORMAT;
    int64_t position = mftell(file);
    uint8_t header[IPTC_SEGMENT_HEADER];
    const int32_t header_length = data_length < IPTC_SEGMENT_HEADER ? data_length : IPTC_SEGMENT_HEADER;
    size_t got = position < 0 || header_length == 0 ? 0 : mfread(header, 1, static_cast<size_t>(header_length), file);
    if (got < static_cast<size_t>(header_length)) {
        exif_trace("IPTC: APP13 data block too short (%d) to be a Photoshop IPTC data\n", static_cast<int>(got));
        return EXIF_ERR_IPTC_FORMAT;
    }
    if (header_length < PHOTOSHOP_HEADER_LENGTH || memcmp(header, PHOTOSHOP_HEADER, PHOTOSHOP_HEADER_LENGTH) != 0) {
        exif_trace("APP13 Block does not contain Photoshop IPTC data\n");
        return EXIF_ERR_IPTC_FORMAT;
    }
    // The file's IPTC is this block: datasets of a TIFF field give way.
    if (app13_count == 0) clear_list();
    const int64_t n = data_length - header_length;
    if (app13_count == IPTC_MAX_SEGMENTS || n > static_cast<int64_t>(sizeof app13_data) - app13_length) {
        exif_trace("IPTC: APP13 segment %d not read, more than %d bytes\n", app13_count + 1,
                   static_cast<int>(sizeof app13_data));
        note_fault(EXIF_ERR_TOO_MANY_IPTC);
        return EXIF_ERR_TOO_MANY_IPTC;
    }
    size_t rest = n > 0 ? mfread(app13_data + app13_length, 1, static_cast<size_t>(n), file) : 0;
    if (rest < static_cast<size_t>(n)) {
        exif_trace("IPTC: APP13 data block too short (%d) to be a Photoshop IPTC data\n",
                   static_cast<int>(got + rest));
        note_fault(EXIF_ERR_IPTC_FORMAT);
        return EXIF_ERR_IPTC_FORMAT;
    }
    exif_trace("IPTC: Photoshop header detected\n");
    APP13_PART &part = app13_parts[app13_count++];
    part.file_offset = position + header_length;
    part.start = app13_length;
    part.length = n;
    app13_length += n;

    // The walk goes on where it stopped: a resource cut at the last
    // segment's end is read again whole.
    BUF_CURSOR c;
    c.big_endian = 1;
    buf_init(&c, file, app13_data, app13_length, 0);
    c.file_type = FT_JPEG;  // APP13 segments are JPEG segments
    buf_set_pos(&c, app13_next);
    int64_t cut = -1;
    walk_resources(&c, &app13_base, true, &cut);
    app13_next = cut >= 0 ? cut : app13_length;
    return iptc_read_result();
}

int iptc_read_result() {
    if (read_fault != 0) return read_fault;
    return app13_next < app13_length ? EXIF_ERR_IPTC_FORMAT : 0;
}

int iptc_read_stored(MFILE *file, uint32_t stored_offset, uint32_t length, uint8_t *destination, size_t *got) {
    *got = 0;
    int i = 0;
    while (i < app13_count && !(stored_offset >= app13_parts[i].file_offset &&
                                stored_offset < app13_parts[i].file_offset + app13_parts[i].length))
        i++;
    int64_t offset = stored_offset;
    while (length > 0) {
        // A value inside a segment's part may go on in the next segment's.
        uint32_t take = length;
        if (i < app13_count - 1) {
            const int64_t left = app13_parts[i].file_offset + app13_parts[i].length - offset;
            if (left < take) take = static_cast<uint32_t>(left);
        }
        size_t n = 0;
        EXIF_ERROR rc = mf_read_at(file, take, offset, destination + *got, &n);
        *got += n;
        if (rc != EXIF_OK) return rc;
        length -= take;
        if (++i < app13_count) offset = app13_parts[i].file_offset;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Lookups

int iptc_find_dataset_def(uint16_t resource_id, uint16_t record, int32_t dataset) {
    for (int row = 0; row < IPTC_END_ROW; row++) {
        const IPTC_DATASET_DEF &d = iptc_dataset_table[row];
        if (d.resource_id == resource_id && d.record == record &&
            (d.dataset & 0xFF) == (dataset & 0xFF))
            return row;
    }
    return 0;
}

int iptc_find_nickname_from(const char *nickname, int start) {
    if (!nickname) nickname = "";
    if (start < 0) start = 0;
    size_t n = strlen(nickname);
    bool pattern = n > 0 && nickname[n - 1] == '*';
    for (int row = start; row < IPTC_END_ROW; row++) {
        const char *nick = iptc_dataset_table[row].nickname;
        // The first character settles most rows without a call.
        if (n > (pattern ? 1u : 0u) && nick[0] != nickname[0]) continue;
        if (pattern ? strncmp(nick, nickname, n - 1) == 0
                    : strncmp(nick, nickname, IPTC_NICKNAME_MAX) == 0)
            return row;
    }
    return -1;
}

int iptc_find_nickname(const char *nickname) { return iptc_find_nickname_from(nickname, 0); }

int iptc_first_dataset(int row) { return valid_row(row) ? iptc_dataset_table[row].first : 0; }

const char *iptc_field_value_text(int row) {
    if (!valid_row(row)) return "";
    const IPTC_DATASET_DEF &def = iptc_dataset_table[row];
    if (def.count == 0 || def.first >= iptc_list.count) return "";
    const IPTC_DATASET &first = iptc_list.datasets[def.first];
    const char *v = first.value ? first.value : "";
    if (def.count == 1) return v;
    int floor = pool_used;
    char *copy = iptc_pool_add(v, first.value ? first.value_length : 0);
    if (!copy) {
        exif_warning("Warning: String pool full, some values may be truncated\n");
        return "";
    }
    const char separator[2] = {exif_settings->separator, ' '};
    // Every later dataset of the row is joined, also when other datasets
    // stand between them (files do not always keep repeats together).
    for (int i = def.first + 1; i < iptc_list.count; i++) {
        const IPTC_DATASET &e = iptc_list.datasets[i];
        if (e.row != row) continue;
        // A value that does not fit is dropped with its separator.
        pool_join(floor, separator, 2, e.value ? e.value : "", e.value ? e.value_length : 0);
    }
    return copy;
}

}  // namespace pixlore
