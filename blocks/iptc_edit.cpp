// IPTC editing: dataset values encoded from text, and the new APP13 segment
// built from the file's dataset list.
#include "blocks/iptc_edit.h"

#include <md5.h>

#include <cstdlib>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_charset.h"
#include "core/exif_date.h"
#include "core/exif_encode.h"
#include "core/exif_fileio.h"
#include "core/exif_list.h"
#include "core/exif_filetype.h"
#include "core/exif_memfile.h"
#include "core/exif_template.h"

namespace pixlore {

static uint8_t iptc_block_area[IPTC_BLOCK_CAPACITY];

IPTC_BLOCK iptc_block = {iptc_block_area, IPTC_BLOCK_CAPACITY, 0, nullptr, 0, nullptr, 0, 0, {}};

void iptc_block_init(IPTC_BLOCK *block, uint8_t *buffer, int32_t capacity) {
    block->buffer = buffer;
    block->capacity = capacity;
    block->total_length = 0;
    block->resources = nullptr;
    block->resources_length = 0;
    block->iim = nullptr;
    block->iim_length = 0;
    block->resource_count = 0;
}

// ---------------------------------------------------------------------------
// Encoding

static const int EXPAND_SIZE = 2001;            // buffer of the expanded value text
static const int CONVERT_SIZE = 4 * EXPAND_SIZE;  // the text in the IPTC code page

// Hands out n encoded bytes in the string pool with the given result; in
// validation nothing is stored. 44 when the pool is full.
static EXIF_ERROR hand_out(const void *bytes, int n, EXIF_ERROR result, const uint8_t **value,
                           uint16_t *length, bool validate) {
    if (validate) return result;
    const char *copy = iptc_pool_add(bytes, n);
    if (!copy) return EXIF_ERR_POOL_FULL;
    if (value) *value = reinterpret_cast<const uint8_t *>(copy);
    if (length) *length = static_cast<uint16_t>(n);
    return result;
}

// n cut to at most max bytes, never inside a character of a UTF-8 page.
static int cut_text(const char *text, int n, int max, uint32_t cp) {
    if (n <= max) return n;
    return codepage_is_utf8(cp) ? utf8_whole_length(text, max) : max;
}

// The n bytes of text (command code page) in the IPTC code page, at most
// max bytes of it: the dataset's length counts the bytes stored, so only
// what does not fit once converted is cut, and never inside a character.
// *cut tells whether anything was. out holds max + 1 bytes.
static int iptc_text(const char *text, int n, int max, char *out, bool *cut) {
    const uint32_t cp = exif_settings->iptc_cp;
    if (cp == CP_UNKNOWN) {  // the bytes as given
        int m = cut_text(text, n, max, exif_settings->cmd_cp);
        memcpy(out, text, static_cast<size_t>(m));
        *cut = m < n;
        return m;
    }
    static char16_t wide[EXPAND_SIZE];  // a unit takes at least one byte of the text
    int bytes = n > 0 ? cmd_to_wide(text, n, wide, static_cast<int>(sizeof wide)) : 0;
    if (bytes <= 0) {
        *cut = false;
        return 0;
    }
    int m = wide_to_mb(cp, wide, bytes, out, max + 1);  // cut at a character boundary
    *cut = wide_to_mb_size(wide, bytes, cp) > m;
    return m;
}

// A value from the row's value list (camera 0).
static EXIF_ERROR encode_listed(const IPTC_DATASET_DEF *def, const char *text,
                                const uint8_t **value, uint16_t *length, bool validate) {
    if (def->max_length != 1) {
        const uint8_t *stored = nullptr;
        int32_t n = 0;
        if (!bytes_list_find_text(def->bytes_list, ALL_CAMERAS, text, &stored, &n))
            return EXIF_ERR_INVALID_VALUE;
        return hand_out(stored, n, EXIF_OK, value, length, validate);
    }
    // The number a raw listing shows stands for itself.
    int32_t number = 0;
    if (!value_list_find_text(def->value_list, ALL_CAMERAS, text, &number)) {
        const size_t n = strlen(text);
        if (n == 0 || n > 5 || !is_all_digits(text, static_cast<int>(n)) || atoi(text) > 0xFFFF)
            return EXIF_ERR_INVALID_VALUE;
        number = atoi(text);
    }
    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count = 0;
    switch (def->type) {
    case IPTC_T_BYTES:
    case IPTC_T_TEXT:
        out[0] = static_cast<uint8_t>(number);
        return hand_out(out, 1, EXIF_OK, value, length, validate);
    case IPTC_T_U16:
    case IPTC_T_U32: {
        // The copyright flag is one byte, which the reader takes as the
        // high half of its number.
        if (def->resource_id == IPTC_RES_COPYRIGHT) {
            out[0] = static_cast<uint8_t>(number >> 8);
            return hand_out(out, 1, EXIF_OK, value, length, validate);
        }
        DATA_TYPE type = def->type == IPTC_T_U16 ? DT_USHORT : DT_ULONG;
        EXIF_ERROR rc = encode_enum_value(type, 1, 1, number, out, &count);
        if (rc != EXIF_OK) return rc;
        return hand_out(out, def->type == IPTC_T_U16 ? 2 : 4, EXIF_OK, value, length, validate);
    }
    default:
        exif_trace("Error: Unexpected IPTC datatype %d after decode\n", def->type);
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

EXIF_ERROR iptc_encode_field(int row, const char *text, const uint8_t **value, uint16_t *length,
                             bool validate) {
    if (row < 0 || row >= IPTC_END_ROW) return EXIF_ERR_UNKNOWN_FIELD;
    const IPTC_DATASET_DEF *def = &iptc_dataset_table[row];
    if (!def->editable) return EXIF_ERR_EDIT_NOT_PERMITTED;
    if (!text) text = "";

    char expanded[EXPAND_SIZE];
    bool substituted = template_expand(text, static_cast<int>(strlen(text)), TEMPLATE_FILE, expanded,
                                       static_cast<uint16_t>(sizeof expanded)) == 0;
    int n = static_cast<int>(strlen(expanded));
    // The engine cuts a text that fills its buffer; never inside a character.
    if (n == EXPAND_SIZE - 1 && codepage_is_utf8(exif_settings->cmd_cp)) {
        n = utf8_whole_length(expanded, n);
        expanded[n] = 0;
    }
    if (substituted && validate) return EXIF_OK;  // can only be tested against each file
    if (substituted && n == 0) return EXIF_ERR_EMPTY_SUBSTITUTION;

    if (def->value_list || def->bytes_list) return encode_listed(def, expanded, value, length, validate);

    uint8_t out[EXIF_ENCODE_BUFFER];
    uint32_t count = 0;
    switch (def->type) {
    case IPTC_T_TEXT: {
        static char converted[CONVERT_SIZE];
        bool cut = false;
        int m = iptc_text(expanded, n, def->max_length, converted, &cut);
        return hand_out(converted, m, cut ? EXIF_ERR_VALUE_TRUNCATED : EXIF_OK, value, length, validate);
    }
    case IPTC_T_U16:
    case IPTC_T_U32: {
        EXIF_ERROR rc = encode_number_list(def->type == IPTC_T_U16 ? DT_USHORT : DT_ULONG, 1, expanded, out, &count);
        if (rc != EXIF_OK) return rc;
        // One dataset holds as many numbers as the row allows.
        if (count > def->max_length) return EXIF_ERR_TOO_MANY_VALUES;
        return hand_out(out, static_cast<int>(count) * (def->type == IPTC_T_U16 ? 2 : 4), EXIF_OK, value,
                        length, validate);
    }
    case IPTC_T_DATE:
    case IPTC_T_TIME: {
        PARSED_DATE date;
        bool is_date = def->type == IPTC_T_DATE;
        EXIF_ERROR rc = exif_parse_date(expanded, &date, is_date ? DATE_REQ_DATE : DATE_REQ_TIME);
        if (rc != EXIF_OK) return rc;
        char stored[DATE_TEXT_SIZE];
        if (is_date)
            parsed_date_to_iptc_date(&date, stored, sizeof stored);
        else
            parsed_date_to_iptc_time(&date, stored, sizeof stored);
        return hand_out(stored, static_cast<int>(strlen(stored)), EXIF_OK, value, length, validate);
    }
    default:
        return EXIF_ERR_FORMAT_UNSUPPORTED;
    }
}

EXIF_ERROR iptc_encode_stored(int row, const char *text, const uint8_t **value, uint16_t *length) {
    if (row < 0 || row >= IPTC_END_ROW) return EXIF_ERR_UNKNOWN_FIELD;
    const IPTC_DATASET_DEF *def = &iptc_dataset_table[row];
    if (!def->editable) return EXIF_ERR_EDIT_NOT_PERMITTED;
    // A text's list names stored texts; the raw form is the stored text itself.
    const bool as_text = def->type == IPTC_T_TEXT || def->type == IPTC_T_DATE || def->type == IPTC_T_TIME;
    if (!as_text || def->value_list) return iptc_encode_field(row, text, value, length, false);
    if (!text) text = "";
    static char converted[CONVERT_SIZE];
    bool cut = false;
    int n = iptc_text(text, static_cast<int>(strlen(text)), CONVERT_SIZE - 1, converted, &cut);
    // A dataset's length is 15 bits; a longer one is no plain dataset.
    if (cut || n > IPTC_STORED_MAX) return EXIF_ERR_VALUE_TOO_LONG;
    return hand_out(converted, n, EXIF_OK, value, length, false);
}

// ---------------------------------------------------------------------------
// Block building

static const uint16_t APP13_MARKER = 0xFFED;
static const char PHOTOSHOP_HEADER[] = "Photoshop 3.0";  // written with its NUL
static const uint8_t RESOURCE_MARK[4] = {'8', 'B', 'I', 'M'};
static const uint8_t IIM_TAG = 0x1C;

// Checked writes into the block: each refuses bytes that do not fit, writes
// nothing then, and gives EXIF_ERR_VALUE_TOO_LONG.
static EXIF_ERROR put(BUF_CURSOR *c, const void *bytes, int64_t n) {
    if (n < 0 || n > buf_remaining(c)) return EXIF_ERR_VALUE_TOO_LONG;
    return n > 0 && buf_put_bytes(c, bytes, static_cast<uint32_t>(n)) != 0 ? EXIF_ERR_VALUE_TOO_LONG : EXIF_OK;
}

static EXIF_ERROR put_byte(BUF_CURSOR *c, uint8_t b) { return put(c, &b, 1); }

static EXIF_ERROR put_u16(BUF_CURSOR *c, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return put(c, b, 2);
}

// A 0 byte when the position is odd (positions count from the marker).
static EXIF_ERROR put_align(BUF_CURSOR *c) { return c->pos % 2 ? put_byte(c, 0) : EXIF_OK; }

static EXIF_ERROR put_u32(BUF_CURSOR *c, uint32_t v) {
    EXIF_ERROR rc = put_u16(c, static_cast<uint16_t>(v >> 16));
    return rc ? rc : put_u16(c, static_cast<uint16_t>(v));
}

static void report_too_long(const char *file_name) {
    exif_error("Error: New IPTC data for %s is longer than %d bytes; not written.\n", file_name,
               IPTC_BLOCK_CAPACITY);
}

// Writes an entry's value behind its size (a u16 for an IIM dataset, a u32
// for a resource): the edited bytes, or the stored bytes read from the
// source file (the cursor's file) where the reader found them.
static EXIF_ERROR put_value(BUF_CURSOR *c, const char *file_name, const IPTC_DATASET *e, bool dataset) {
    const uint32_t length = e->edited_value ? e->edited_length : e->stored_length;
    if (dataset && length > 0xFFFF) return EXIF_ERR_VALUE_TOO_LONG;
    EXIF_ERROR rc = dataset ? put_u16(c, static_cast<uint16_t>(length)) : put_u32(c, length);
    if (rc) return rc;
    if (e->edited_value) return put(c, e->edited_value, e->edited_length);
    if (e->stored_length > buf_remaining(c)) return EXIF_ERR_VALUE_TOO_LONG;
    // Read straight into the block; the cursor then moves over what was read.
    uint8_t *at = c->start + c->pos;
    size_t got = 0;
    if (e->stored_length > 0 &&
        (!c->file || iptc_read_stored(c->file, e->stored_offset, e->stored_length, at, &got) != 0 ||
         got != e->stored_length)) {
        exif_error("Error: Internal error reading %s: IPTC field read is shorter than expected (%d/%d)\n",
                   file_name, static_cast<int>(got), static_cast<int>(e->stored_length));
        return EXIF_ERR_TEXT_TOO_SHORT;
    }
    buf_skip(c, e->stored_length);
    return EXIF_OK;
}

EXIF_ERROR iptc_write_datasets(BUF_CURSOR *cursor, const char *file_name, int *index) {
    EXIF_ERROR rc = EXIF_OK;
    for (int i = *index; rc == EXIF_OK && i < iptc_list.count; i++) {
        const IPTC_DATASET *e = &iptc_list.datasets[i];
        if (e->resource_id != IPTC_RES_IIM) break;
        const uint8_t head[3] = {IIM_TAG, static_cast<uint8_t>(e->record), static_cast<uint8_t>(e->dataset)};
        rc = put(cursor, head, 3);
        if (rc == EXIF_OK) rc = put_value(cursor, file_name, e, true);
        if (rc == EXIF_OK) *index = i;
    }
    if (rc == EXIF_ERR_VALUE_TOO_LONG) report_too_long(file_name);
    return rc;
}

// "8BIM", the id, and the name as a Pascal string padded to an even size;
// the 32-bit size follows.
static EXIF_ERROR put_resource_header(BUF_CURSOR *c, const IPTC_DATASET *e) {
    EXIF_ERROR rc = put(c, RESOURCE_MARK, 4);
    if (!rc) rc = put_u16(c, e->resource_id);
    int name_length = e->name_length < IPTC_NAME_SIZE ? e->name_length : IPTC_NAME_SIZE - 1;
    if (!rc) rc = put_byte(c, static_cast<uint8_t>(name_length));
    if (!rc) rc = put(c, e->resource_name, name_length);
    if (!rc) rc = put_align(c);
    return rc;
}

// The IPTC digest of the new datasets into every digest resource, whose
// data start at the positions given. A resource of another size than a
// digest's is left as it was.
void iptc_digest(const uint8_t *iim, size_t n, uint8_t digest[IPTC_DIGEST_SIZE]) {
    static_assert(IPTC_DIGEST_SIZE == MD5_DIGEST_LENGTH, "the digest is an MD5");
    MD5_CTX md5;
    MD5Init(&md5);
    MD5Update(&md5, iim, n);
    MD5Final(digest, &md5);
}

static void put_digests(IPTC_BLOCK *block, const int64_t *at, int n) {
    if (block->iim_length <= 0 || n == 0) return;  // no datasets: the old digest stays
    uint8_t digest[IPTC_DIGEST_SIZE];
    iptc_digest(block->iim, static_cast<size_t>(block->iim_length), digest);
    for (int i = 0; i < n; i++) memcpy(block->buffer + at[i], digest, sizeof digest);
}

EXIF_ERROR iptc_build_block(IPTC_BLOCK *block, const char *path) {
    iptc_block_init(block, iptc_block_area, IPTC_BLOCK_CAPACITY);
    FILE_TYPE type = FT_UNKNOWN;
    MFILE *source = nullptr;
    EXIF_ERROR rc = open_image_file(path, "rb", &type, &source);
    if (rc) {
        exif_error("Error: Can't open image file %s: %s\n", path, exif_strerror(rc));
        return rc;
    }
    BUF_CURSOR c;
    buf_init(&c, source, block->buffer, block->capacity, 0);
    c.big_endian = 1;

    bool reported = false;  // iptc_write_datasets reports its own overflow
    rc = put_u16(&c, APP13_MARKER);
    if (!rc) rc = put_u16(&c, 0);  // the length, written last
    if (!rc) rc = put(&c, PHOTOSHOP_HEADER, sizeof PHOTOSHOP_HEADER - 1);
    if (!rc) rc = put_byte(&c, 0);
    if (!rc) rc = put_align(&c);
    int64_t resources = c.pos;
    int64_t digests[IPTC_MAX_DATASETS];  // where each digest resource's data start
    int digest_count = 0;
    for (int i = 0; rc == EXIF_OK && i < iptc_list.count; i++) {
        const IPTC_DATASET *e = &iptc_list.datasets[i];
        if (e->resource_id == IPTC_RES_REMOVED) continue;
        rc = put_resource_header(&c, e);
        if (rc) break;
        if (e->resource_id == IPTC_RES_IIM) {
            int64_t size_at = c.pos;
            rc = put_u32(&c, 0);
            if (rc) break;
            block->iim = block->buffer + c.pos;
            int64_t start = c.pos;
            rc = iptc_write_datasets(&c, path, &i);
            reported = rc != EXIF_OK;
            // A TIFF holds the datasets in whole LONGs too: padded here, the
            // digest covers the same bytes as the IPTC-NAA field.
            while (rc == EXIF_OK && !file_type_attrs(type)->segment_based && (c.pos - start) % 4 != 0)
                rc = put_byte(&c, 0);
            if (rc) break;
            block->iim_length = static_cast<int32_t>(c.pos - start);
            for (int k = 0; k < 4; k++)
                block->buffer[size_at + k] = static_cast<uint8_t>(block->iim_length >> (24 - 8 * k));
        } else {
            if (e->resource_id == IPTC_RES_DIGEST && !e->edited_value && e->stored_length == IPTC_DIGEST_LENGTH)
                digests[digest_count++] = c.pos + 4;
            rc = put_value(&c, path, e, false);
            reported = rc == EXIF_ERR_TEXT_TOO_SHORT;
            if (rc) break;
        }
        rc = put_align(&c);
        if (rc == EXIF_OK && block->resource_count < IPTC_MAX_DATASETS)
            block->resource_ends[block->resource_count++] = static_cast<int32_t>(c.pos - resources);
    }
    mfclose(source);
    if (rc) {
        if (!reported) report_too_long(path);
        // Nothing of a cut block is handed on.
        iptc_block_init(block, block->buffer, block->capacity);
        return rc;
    }
    put_digests(block, digests, digest_count);
    block->resources = block->buffer + resources;
    block->resources_length = static_cast<int32_t>(c.pos - resources);
    block->total_length = static_cast<int32_t>(c.pos);
    // A block longer than one segment has no one length.
    const int32_t length = block->total_length - 2 <= 0xFFFF ? block->total_length - 2 : 0;
    block->buffer[2] = static_cast<uint8_t>(length >> 8);
    block->buffer[3] = static_cast<uint8_t>(length);
    return EXIF_OK;
}

EXIF_ERROR iptc_write_segments(const IPTC_BLOCK *block, MFILE *out) {
    // A cut goes at an even count, so that each segment's padding keeps the
    // block's.
    const int64_t most = IPTC_SEGMENT_RESOURCES, cut = IPTC_SEGMENT_RESOURCES - 1;
    const int64_t total = block->resources_length;
    int64_t from = 0;
    int k = 0;  // the first resource not yet wholly written
    do {
        int64_t to = from;
        while (k < block->resource_count && block->resource_ends[k] - from <= most) to = block->resource_ends[k++];
        // A resource longer than any segment holds begins in this one and
        // goes on in the next.
        const int64_t next_start = k > 0 ? block->resource_ends[k - 1] : 0;
        if ((k < block->resource_count && block->resource_ends[k] - next_start > most && to < from + cut) || to == from)
            to = from + cut < total ? from + cut : total;
        const uint8_t head[4] = {0xFF, 0xED, static_cast<uint8_t>((to - from + 2 + IPTC_SEGMENT_HEADER) >> 8),
                                 static_cast<uint8_t>(to - from + 2 + IPTC_SEGMENT_HEADER)};
        EXIF_ERROR rc = mf_write_block(out, "output file", head, sizeof head);
        if (rc == EXIF_OK) rc = mf_write_block(out, "output file", PHOTOSHOP_HEADER, IPTC_SEGMENT_HEADER);
        if (rc == EXIF_OK && to > from)
            rc = mf_write_block(out, "output file", block->resources + from, static_cast<size_t>(to - from));
        if (rc != EXIF_OK) return rc;
        from = to;
    } while (from < total);
    return EXIF_OK;
}

}  // namespace pixlore
