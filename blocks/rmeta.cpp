// RMETA block: the Ricoh custom fields of an APP5 segment.
#include "blocks/rmeta.h"

#include <cstring>

#include "core/exif_buf.h"
#include "core/exif_catalogue.h"
#include "core/exif_record.h"

namespace pixlore {

namespace {

const int64_t RMETA_BUFFER_SIZE = 0x40000;  // an APP5 segment holds at most 65533 bytes
const uint16_t ITEM_CHARSET = 0;
const uint16_t ITEM_NAMES = 1;
const uint16_t ITEM_VALUES = 2;

// Pushes the NUL-ended texts at the start of an item (the item_bytes behind
// its length field, cut to the block) as names or values; *taken counts the
// texts of that kind so far. Returns the last push's result.
EXIF_ERROR push_texts(BUF_CURSOR *c, FILE_RECORD *rec, int64_t item_bytes, uint32_t tag_base,
                      const char *trace_label, int *taken) {
    int64_t avail = buf_remaining(c);
    if (avail > item_bytes) avail = item_bytes;
    const uint8_t *text = buf_peek(c, avail);
    EXIF_ERROR rc = EXIF_OK;
    int64_t off = 0;
    while (text != nullptr && off < avail && text[off] != 0 && *taken < RMETA_MAX_FIELDS) {
        int64_t len = 0;
        while (off + len < avail && text[off + len] != 0) len++;
        char value[FIELD_VALUE_SIZE];
        int64_t keep = len < FIELD_VALUE_SIZE - 1 ? len : FIELD_VALUE_SIZE - 1;
        memcpy(value, text + off, (size_t)keep);
        value[keep] = '\0';
        uint32_t n = (uint32_t)++*taken;
        uint32_t tag = tag_base + n;
        int32_t row = catalogue_find_tag(GROUP_RICOH_CUSTOM, tag, true);
        exif_trace("      %s %d = '%s'\n", trace_label, (int)n, value);
        const uint8_t raw[4] = {(uint8_t)n, 0, 0, 0};
        int64_t offset = buf_file_offset(c) + off;
        rc = push_field(rec, GROUP_RICOH_CUSTOM, 0, 0, tag, (uint32_t)row,
                        exif_catalogue[row].long_name, value, (uint32_t)offset, DT_STRING,
                        (uint32_t)len, raw);
        if (rc != EXIF_OK) break;
        off += len + 1;
    }
    return rc;
}

}  // namespace

void rmeta_parse_fields(BUF_CURSOR *c, FILE_RECORD *record) {
    int names = 0;
    int values = 0;
    EXIF_ERROR rc = EXIF_OK;
    const int64_t last_byte = c->length - 1;
    while (c->pos >= 0 && last_byte - c->pos >= 5 && rc == EXIF_OK) {
        uint16_t id = buf_get2(c);
        uint16_t length = buf_get2(c);
        exif_trace("   RMETA: Field %d, Length %d\n", id, length);
        // The length counts two bytes more than the item's bytes behind it
        // (as the cameras write it). An item shorter than 2 skips nothing
        // more; every item still moves the walk on by its id and length.
        int64_t rest = length >= 2 ? (int64_t)length - 2 : 0;
        if (id == ITEM_CHARSET) {
            uint16_t count = buf_get2(c);
            if (count == 5) {
                if (buf_peek_equals(c, "ASCII", 5))
                    exif_trace("      Character set is '%s'\n", "ASCII");
                else
                    exif_trace("      Unexpected character set length '%d' (expected '%s')", count,
                               "ASCII");
            } else {
                exif_trace("      Unexpected character set length %d (expected %d)", count, 5);
            }
        } else if (id == ITEM_NAMES) {
            rc = push_texts(c, record, rest, RMETA_NAME_TAG, "Field Name ", &names);
        } else if (id == ITEM_VALUES) {
            rc = push_texts(c, record, rest, RMETA_VALUE_TAG, "Field Value", &values);
        }
        if (rc == EXIF_OK) buf_skip(c, rest);
    }
    if (c->pos != last_byte - 1)
        exif_trace("   RMETA: Parsing did not finish exactly at end of block (%d)\n",
                   (int)(last_byte - 1 - c->pos));
    if (names != values)
        exif_trace("   RMETA: Number of field names (%d) does not match number of field values (%d)\n",
                   names, values);
}

void rmeta_read_app5(const char *directory, const char *file_name, MFILE *file,
                     int32_t data_length, FILE_RECORD *record) {
    (void)directory;
    (void)file_name;
    if (data_length < 0) data_length = 0;
    if (data_length > RMETA_BUFFER_SIZE) data_length = (int32_t)RMETA_BUFFER_SIZE;
    int64_t at = mftell(file);
    uint8_t *buffer = (uint8_t *)EXIF_MALLOC(RMETA_BUFFER_SIZE, EXIF_OWNER_CB);
    if (buffer == nullptr) return;
    size_t got = data_length > 0 ? mfread(buffer, 1, (size_t)data_length, file) : 0;
    if ((int64_t)got < data_length) {
        exif_trace("RMETA: APP5 data block too short (%d) to be a Photoshop IPTC data\n", (int)got);
        exif_mfree(buffer, EXIF_OWNER_CB);
        return;
    }
    BUF_CURSOR c;
    c.big_endian = 1;
    buf_init(&c, file, buffer, data_length, at);
    if (!buf_peek_equals(&c, "RMETA", 6)) {
        char start[7];
        int i = 0;
        for (; i < 6 && i < data_length && buffer[i] != 0; i++) start[i] = (char)buffer[i];
        start[i] = '\0';
        exif_trace("APP5 block ignored, 'RMETA' header missing ('%s')\n", start);
        exif_mfree(buffer, EXIF_OWNER_CB);
        return;
    }
    if (data_length < RMETA_HEADER_LENGTH) {
        // The header itself is cut short: no byte order, no items.
        exif_trace("RMETA: APP5 data block too short (%d) to be a Photoshop IPTC data\n", (int)got);
        exif_mfree(buffer, EXIF_OWNER_CB);
        return;
    }
    exif_trace("   APP5 'RMETA' block found.\n");
    buf_skip(&c, 6);
    if (buf_peek_equals(&c, "MM", 2)) {
        c.big_endian = 1;
        exif_trace("   RMETA: Byte order is Motorola\n");
    } else if (buf_peek_equals(&c, "II", 2)) {
        c.big_endian = 0;
        exif_trace("   RMETA: Byte order is Intel\n");
    } else {
        exif_error("RMETA: Invalid Byte order '0x%02x%02x'\n", buffer[6], buffer[7]);
        exif_mfree(buffer, EXIF_OWNER_CB);
        return;
    }
    buf_skip(&c, 2 + 4);
    rmeta_parse_fields(&c, record);
    exif_mfree(buffer, EXIF_OWNER_CB);
}

}  // namespace pixlore
