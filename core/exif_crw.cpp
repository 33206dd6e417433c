// Canon CRW reader: the metadata block of the heap at the offsets the
// catalogue's Canon raw rows give, and the preview's position.
#include "core/exif_crw.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_date.h"
#include "core/exif_fileio.h"
#include "core/exif_format.h"
#include "core/exif_list.h"
#include "core/exif_record.h"

namespace pixlore {


namespace {

const char ZERO_DATE[] = "0000:00:00 00:00:00";

// Offsets inside the block whose values have a form of their own.
const uint32_t CRW_DATE = 0x0000;
const uint32_t CRW_FOCUS_LOWER = 0x02AA;
const uint32_t CRW_FOCUS_UPPER = 0x02AC;
const uint32_t CRW_SHUTTER = 0x02B0;
const uint32_t CRW_SHUTTER_DELAY = 0x02BE;
const uint32_t CRW_CUSTOM_FIRST = 0x0F1C;  // custom function 2
const uint32_t CRW_CUSTOM_RUN = 0x0F1E;    // custom functions 3.. at even offsets
const uint32_t CRW_CUSTOM_LAST = 0x0F36;
const uint16_t CRW_INFINITY = 0xFFFF;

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

}  // namespace

EXIF_ERROR crw_read_heap(const char *directory, const char *file_name, MFILE *file,
                         uint8_t big_endian, BUF_CURSOR *c, uint32_t *block_size) {
    (void)directory;
    (void)file_name;
    uint32_t h = 0, start = 0, end = 0;
    EXIF_ERROR rc = read_tail_value(file, CRW_HEADER_LENGTH_AT, false, big_endian,
                                    "Error: Can't seek to Canon Raw header len offset: %s\n", &h);
    if (rc != EXIF_OK) return rc;
    rc = read_tail_value(file, CRW_META_START_FROM_END, true, big_endian,
                         "Error: Can't seek to Canon Raw Meta data start offset: %s\n", &start);
    if (rc != EXIF_OK) return rc;
    rc = read_tail_value(file, CRW_META_END_FROM_END, true, big_endian,
                         "Error: Can't seek to Canon Raw Meta data end offset: %s\n", &end);
    if (rc != EXIF_OK) return rc;
    // The block must lie inside the file and its end behind its start.
    int64_t size = file_length(file);
    if (end <= start || size < 0 || (int64_t)h + end > size) {
        exif_error("Error: Canon Raw Meta data block (start %u, end %u) does not lie inside the file\n",
                   start, end);
        return EXIF_ERR_READ;
    }
    const uint32_t n = end - start;
    uint8_t *block = (uint8_t *)EXIF_MALLOC(n, EXIF_OWNER_CR);
    if (block == nullptr) {
        exif_error("Error: Can't allocate memory for Canon Raw info block\n");
        return EXIF_ERR_NO_MEMORY;
    }
    const int64_t at = (int64_t)h + start;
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

EXIF_ERROR crw_find_blocks(const char *directory, const char *file_name, MFILE *file,
                           uint8_t big_endian, uint32_t *thumb_offset, uint32_t *thumb_length) {
    (void)directory;
    (void)file_name;
    uint32_t h = 0, start = 0, length = 0;
    EXIF_ERROR rc = read_tail_value(file, CRW_HEADER_LENGTH_AT, false, big_endian,
                                    "Error: Can't seek to Canon Raw header len offset: %s\n", &h);
    if (rc != EXIF_OK) return rc;
    rc = read_tail_value(file, CRW_THUMB_START_FROM_END, true, big_endian,
                         "Error: Can't seek to Canon Raw Meta thumb start offset: %s\n", &start);
    if (rc != EXIF_OK) return rc;
    rc = read_tail_value(file, CRW_THUMB_LENGTH_FROM_END, true, big_endian,
                         "Error: Can't seek to Canon Raw Meta thumb size offset: %s\n", &length);
    if (rc != EXIF_OK) return rc;
    // A preview that does not lie inside the file is no preview.
    int64_t size = file_length(file);
    int64_t offset = (int64_t)h + start;
    if (size < 0 || offset + length > size) return EXIF_OK;
    *thumb_offset = (uint32_t)offset;
    *thumb_length = length;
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
                      const FILE_RECORD *record, char *out) {
    const FIELD_DEF *def = &exif_catalogue[row];
    out[0] = '\0';
    if (exif_settings->raw_values) {
        format_raw_value(c, type, count, out);
        return;
    }
    if (def->value_list != nullptr || def->bytes_list != nullptr) {
        format_enum_value(c, def->value_list, def->bytes_list, type, count, record->camera_id, out);
        return;
    }
    const uint32_t o = def->tag & 0xFFFF;
    if (o == CRW_DATE) {
        // Seconds since 1970; 0 and times before 1970 stand for no date.
        int32_t t = (int32_t)exif_get4(c);
        if (t <= 0)
            strcpy(out, ZERO_DATE);
        else
            format_time(t, out, FIELD_VALUE_SIZE);
    } else if (o == CRW_FOCUS_LOWER || o == CRW_FOCUS_UPPER) {
        uint16_t v = exif_get2(c);
        if (v == CRW_INFINITY)
            strcpy(out, "Infinity");
        else
            snprintf(out, FIELD_VALUE_SIZE, "%.3f", v * 0.01);
    } else if (o == CRW_SHUTTER) {
        crw_format_shutter((int16_t)exif_get2(c), out);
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
    EXIF_ERROR rc = crw_read_heap(directory, file_name, file, big_endian, &c, &size);
    if (rc != EXIF_OK) return rc;
    int32_t first = first_canon_raw_row();
    if (first < 0) exif_fatal(EXIF_EXIT_FATAL, "Internal Error: Can't find Canon Raw field definitions\n");
    char text[FIELD_VALUE_SIZE];
    for (int32_t r = first; r < EXIF_END_ROW && exif_catalogue[r].group == GROUP_CANON_RAW; r++) {
        const FIELD_DEF *def = &exif_catalogue[r];
        const uint32_t o = def->tag & 0xFFFF;
        // The whole value must lie inside the block.
        uint64_t need = (uint64_t)data_type_size(def->data_type) * (def->count ? def->count : 1);
        if ((uint64_t)o + need > size) continue;
        buf_set_pos(&c, o);
        crw_format_value(&c, r, def->data_type, def->count, record, text);
        rc = push_field(record, GROUP_CANON_RAW, 1, 0, def->tag, (uint32_t)r, def->long_name, text, o,
                        def->data_type, def->count, nullptr);
        if (rc != EXIF_OK) break;
    }
    crw_find_blocks(directory, file_name, file, big_endian, &record->thumb_offset,
                    &record->thumb_length);
    exif_mfree(c.start, EXIF_OWNER_CR);
    return rc;
}

}  // namespace pixlore
